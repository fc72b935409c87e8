// A new player's first secret board in the whole game driven by pointer
// input, on The Tide Pool: the stroke that opens the crab brings the hint
// tip, and the tip that teaches the secret ("TipLogicMode") is due a second
// later while the hint tip is still up. A click beside the crab keeps it open
// only while that tip is really shown: with the hint tip up the click closes
// the crab, and the secret's tip comes once the hint tip has gone with the
// crab still open. Its dismissal brings "TipClickToCloseBoard", which comes
// only over an open, unsolved secret and goes unread with it, as the secret's
// tip does. A click on a HUD control under any tip acts on the control and
// leaves the crab open. The profile keeps every tip read. (A level left with a
// secret's tip due: FirstSecretLeaveTest.cpp; the strokes and clicks beside
// the open crab: FirstSecretBesideTheCrabTest.cpp.)
#include "tests/app/FirstSecretSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using korvtest::FirstSecretTipTest;
using layouttest::Marks;
using layouttest::NumbersShown;

// The hint tip up over the crab: a click beside it closes the crab, as it
// does whenever the secret's tip is not shown, and reads the hint tip. The
// secret's tip then stays away while the crab is closed, and comes with the
// crab opened again, over which a click beside keeps the crab until it is
// read; then "TipClickToCloseBoard", and a click beside closes the crab.
TEST_F(FirstSecretTipTest, AClickBesideClosesTheCrabWhileTheHintTipIsUp) {
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    Click(kBesideTheBoardX, kBesideTheBoardY);
    EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "the crab held by a tip that is not shown";
    EXPECT_TRUE(Seen("TipHint"));
    ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));
    Steps(120);
    EXPECT_TRUE(TipGone()) << "the secret's tip came with no secret open";
    EXPECT_FALSE(Seen("TipLogicMode"));

    ClickCell(mChained);
    ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    ReadTheSecretTipBesideTheCrab();
    ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
    Click(kBesideTheBoardX, kBesideTheBoardY);
    EXPECT_EQ(mLayout->mOpenSecret, nullptr);
    EXPECT_TRUE(Seen("TipClickToCloseBoard"));
    ExpectKeptAsRead();
}

// The hint tip read on its own box with the crab left open: the secret's tip
// comes in its place, and a click beside the crab keeps it exactly while
// that tip is shown. After it, a click beside closes the crab: at once, when
// "TipClickToCloseBoard" then waits for the crab opened again; or once that
// tip has come, which the click reads.
struct AfterTheTipCase {
    const char* name;
    bool waitForTheNextTip;
};

void PrintTo(const AfterTheTipCase& row, std::ostream* os) {
    *os << row.name;
}

class SecretTipAfterTheHintTipTest : public FirstSecretTipTest,
                                     public testing::WithParamInterface<AfterTheTipCase> {};

TEST_P(SecretTipAfterTheHintTipTest, TheSecretTipComesOnceTheHintTipGoes) {
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    DismissTip();
    EXPECT_TRUE(Seen("TipHint"));
    EXPECT_EQ(mLayout->mOpenSecret, mCrab);
    ReadTheSecretTipBesideTheCrab();
    ASSERT_FALSE(HasFatalFailure());

    if (GetParam().waitForTheNextTip) {
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "the crab held after its tip was read";
        EXPECT_TRUE(Seen("TipClickToCloseBoard"));
    } else {
        ASSERT_TRUE(TipGone());
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "the crab held after its tip was read";
        Steps(120);
        EXPECT_TRUE(TipGone()) << "the close tip came over the main board";
        EXPECT_FALSE(Seen("TipClickToCloseBoard"));
        ClickCell(mChained);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 120))
            << "the close tip did not come with the crab opened again";
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, nullptr);
        EXPECT_TRUE(Seen("TipClickToCloseBoard"));
    }
    ExpectKeptAsRead();
}

INSTANTIATE_TEST_SUITE_P(BesideTheCrab, SecretTipAfterTheHintTipTest,
                         testing::Values(AfterTheTipCase{"AtOnce", false},
                                         AfterTheTipCase{"AfterTheNextTip", true}),
                         [](const testing::TestParamInfo<AfterTheTipCase>& row) {
                             return std::string(row.param.name);
                         });

// The stroke that reads the secret's tip, a click on the crab's last cell,
// also solves it: the close tip, due 0.3 s later, finds the crab solved.
TEST_F(FirstSecretTipTest, TheCloseTipWaitsWhenTheClickThatReadsTheSecretTipSolvesTheCrab) {
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    DismissTip();
    ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
    MosaicItem_t* last = PaintTheCrabButOne();
    ASSERT_NE(last, nullptr);
    ClickCell(last);
    EXPECT_TRUE(Seen("TipLogicMode"));
    EXPECT_TRUE(mCrab->mSolved);
    ExpectTheTipWaitsForTheShell("TipClickToCloseBoard");
}

// A secret's tip comes while the player holds the stroke that solves the
// crab, pressed before it came: the release ends the stroke, and the tip
// goes unread as the crab is solved. The secret's own tip ("TipLogicMode")
// as the close tip.
class HeldStrokeUnderTipTest : public FirstSecretTipTest,
                               public testing::WithParamInterface<const char*> {};

TEST_P(HeldStrokeUnderTipTest, TheTipGoesUnreadWhenAHeldStrokeSolvesTheCrabUnderIt) {
    const std::string key = GetParam();
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    DismissTip();
    if (key == "TipClickToCloseBoard") {
        ReadTheSecretTipBesideTheCrab();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(TipGone());
    MosaicItem_t* last = PaintTheCrabButOne();
    ASSERT_NE(last, nullptr);
    const int x = CentreX(last);
    const int y = CentreY(last);
    MoveTo(x, y);
    PushButton(x, y, true);
    Step();
    ASSERT_TRUE(StepUntil([&key]() { return TipShown(key.c_str()); }, 120));
    PushButton(x, y, false);
    Step();
    EXPECT_TRUE(mCrab->mSolved);
    EXPECT_EQ(last->mColor, last->mSolution);
    ExpectTheTipWaitsForTheShell(key);
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, HeldStrokeUnderTipTest,
                         testing::Values("TipLogicMode", "TipClickToCloseBoard"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param);
                         });

// A click on a HUD control with the crab open, under the hint tip, under the
// close tip or under no tip: it acts on the control and leaves the crab open,
// and only a click beside closes it. The tip up is read by the click.
enum class TipUp { Hint, Close, None };
enum class HudTarget { Colour, Hint, MenuThenResume, Preview, TileArrow, Beside };

struct HudClickCase {
    TipUp tip;
    HudTarget on;
};

const char* const kTipNames[] = {"HintTip", "CloseTip", "NoTip"};
const char* const kTargetNames[] = {"Colour",  "Hint",      "MenuThenResume",
                                    "Preview", "TileArrow", "Beside"};

const char* Name(TipUp tip) {
    return kTipNames[static_cast<int>(tip)];
}

const char* Name(HudTarget on) {
    return kTargetNames[static_cast<int>(on)];
}

void PrintTo(const HudClickCase& row, std::ostream* os) {
    *os << Name(row.tip) << " " << Name(row.on);
}

class HudClickUnderTipTest : public FirstSecretTipTest,
                             public testing::WithParamInterface<HudClickCase> {};

TEST_P(HudClickUnderTipTest, AClickOnTheHudActsOnItAndLeavesTheSecretOpen) {
    const HudClickCase row = GetParam();
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    if (row.tip != TipUp::Hint) {
        BringTheCloseTip();
        ASSERT_FALSE(HasFatalFailure());
    }
    if (row.tip == TipUp::None) {
        DismissTip();
        ASSERT_TRUE(TipGone());
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    }

    TBoardMahjong* board = Board();
    switch (row.on) {
    case HudTarget::Colour: {
        const int other = mCrab->mCurrentColor == 0 ? 1 : 0;
        ASSERT_LT(other, mCrab->GetColorCount());
        Click(board->mHud.mColourImages[static_cast<size_t>(other)]);
        EXPECT_EQ(mCrab->mCurrentColor, other) << "the colour was not picked";
        break;
    }
    case HudTarget::Hint: {
        const int32_t used = board->mHintsUsed;
        Click(board->mHud.mHintButton);
        EXPECT_EQ(board->mHintsUsed, used + 1) << "the hint was not given";
        break;
    }
    case HudTarget::MenuThenResume:
        Click(board->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }))
            << "the game menu did not open";
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4)); // continue
        ASSERT_TRUE(StepUntil(
            []() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }, 300));
        break;
    case HudTarget::Preview: {
        // The tile-look preview: its click does nothing at all.
        TMyImage* preview = board->mHud.mShapeImage;
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->mVisible);
        const int colour = mCrab->mCurrentColor;
        Click(preview);
        EXPECT_EQ(mCrab->mCurrentColor, colour);
        EXPECT_TRUE(preview->mVisible);
        break;
    }
    case HudTarget::TileArrow:
        ASSERT_NE(board->mHud.mTileArrow, nullptr);
        ASSERT_FALSE(board->mHud.mTileArrow->mDisabled) << "The Tide Pool offers tile looks";
        Click(board->mHud.mTileArrow);
        Steps(2);
        EXPECT_GT(board->mHud.mTilePanel.GetAlpha(), 0.0f) << "the tile looks did not show";
        break;
    case HudTarget::Beside:
        Click(kBesideTheBoardX, kBesideTheBoardY);
        break;
    }
    Steps(2);
    if (row.on == HudTarget::Beside) {
        EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "a click beside left the crab open";
    } else {
        EXPECT_EQ(mLayout->mOpenSecret, mCrab) << "a click on the HUD closed the crab";
    }
    EXPECT_EQ(mChained->mSecretState, 1);

    // The tip up was read by the click, whatever it fell on.
    EXPECT_TRUE(Seen("TipHint"));
    EXPECT_EQ(Seen("TipClickToCloseBoard"), row.tip != TipUp::Hint);
    if (row.tip == TipUp::Hint) {
        // The secret's tip waited for the hint tip: it comes over the crab
        // still open, and stays away from the crab closed.
        if (row.on == HudTarget::Beside) {
            Steps(120);
            EXPECT_TRUE(TipGone());
            EXPECT_FALSE(Seen("TipLogicMode"));
        } else {
            EXPECT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
            EXPECT_EQ(mLayout->mOpenSecret, mCrab);
        }
    } else {
        Steps(60);
        EXPECT_TRUE(TipGone());
    }
}

std::vector<HudClickCase> EveryTipAndControl() {
    std::vector<HudClickCase> rows;
    for (TipUp tip : {TipUp::Hint, TipUp::Close, TipUp::None}) {
        for (HudTarget on : {HudTarget::Colour, HudTarget::Hint, HudTarget::MenuThenResume,
                             HudTarget::Preview, HudTarget::TileArrow, HudTarget::Beside}) {
            rows.push_back({tip, on});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, HudClickUnderTipTest, testing::ValuesIn(EveryTipAndControl()),
                         [](const testing::TestParamInfo<HudClickCase>& row) {
                             return std::string(Name(row.param.tip)) + Name(row.param.on);
                         });

} // namespace
