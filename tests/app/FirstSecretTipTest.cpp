// A new player's first secret board in the whole game driven by pointer
// input, on The Tide Pool: the stroke that opens the crab brings the hint
// tip, and the tip that teaches the secret ("TipLogicMode") is due a second
// later while the hint tip is still up. A click beside the crab keeps it open
// only while that tip is really shown: with the hint tip up the click closes
// the crab, and the secret's tip comes once the hint tip has gone with the
// crab still open. Its dismissal brings "TipClickToCloseBoard", which comes
// only over an open, unsolved secret and goes unread with it, as the secret's
// tip does. A click on a HUD control under any tip acts on the control and
// leaves the crab open. A level left with a secret's tip due takes the tip
// with it, unread. The profile keeps every tip read. A stroke begun in the
// crab and let go outside it ends unapplied and leaves no numbers on it, and
// a click beside the crab never works the main board's cells under it.
#include "engine/gui/TutorialWindow.h"
#include "engine/scene/ObjectRecords.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using layouttest::Marks;
using layouttest::NumbersShown;

class FirstSecretTipTest : public korvtest::LevelPlayTest {
protected:
    // A new player on The Tide Pool: the first stroke paints the crab's
    // chained cell and brings the tile-look tip, which is read on its own
    // box; the next click on the cell opens the crab and brings the hint tip.
    // Left a second and a half later, when the secret's tip was due.
    void OpenTheCrabUnderTheHintTip() {
        StartNewPlayerToMap(2, "Tove");
        Steps(120);
        DismissTip();
        OpenLevel(2, 5); // The Tide Pool
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TipGone());
        mLayout = Board()->GetLayout();
        ASSERT_FALSE(mLayout->GetSecrets().empty());
        mCrab = mLayout->GetSecrets()[0].get();
        mChained = SecretCell(0);
        ASSERT_NE(mChained, nullptr);
        PickColour(mLayout, mChained->mSolution);
        ClickCell(mChained);
        ASSERT_EQ(mChained->mColor, mChained->mSolution);
        ASSERT_EQ(mLayout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipChangeTileset"); }, 300));
        DismissTip();
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));

        ClickCell(mChained);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipHint"); }, 300));
        Steps(90);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        ASSERT_TRUE(TipShown("TipHint")) << "the hint tip is read by a click";
    }

    static bool Seen(const char* key) { return TUserInfo::Instance()->HasPair("IHelpShown", key); }

    // The secret's tip up, a click beside the crab: the crab stays open and
    // the tip is read; the next tip follows 0.3 s later.
    void ReadTheSecretTipBesideTheCrab() {
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, mCrab) << "a click beside closed the crab under its tip";
        EXPECT_TRUE(Seen("TipLogicMode"));
        EXPECT_FALSE(TipShown("TipLogicMode"));
    }

    // From the hint tip over the crab: the hint tip read on its box, the
    // secret's tip read beside the crab, and "TipClickToCloseBoard" up.
    void BringTheCloseTip() {
        DismissTip();
        ReadTheSecretTipBesideTheCrab();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    }

    // Every cell of the open crab painted but one, stroke by stroke at the
    // crab itself and in no time: painted by pointer, the clicks would read
    // the tips the test waits for. The cell left is returned, its colour
    // current.
    MosaicItem_t* PaintTheCrabButOne() {
        const int lastRecord = mCrab->GetColorCount() - 1;
        MosaicItem_t* last =
            lastRecord < 0
                ? nullptr
                : layouttest::CellToPaint(*mCrab, mCrab->GetColorRecord(lastRecord)->mColor);
        if (!last) {
            ADD_FAILURE() << "the crab has no cells left to paint";
            return nullptr;
        }
        layouttest::PaintPicture(*mCrab, last);
        mCrab->SetCurrentColor(TMosaicColorRef{lastRecord + 1, 0});
        EXPECT_EQ(last->mColor, 0);
        EXPECT_FALSE(mCrab->IsSolved());
        return last;
    }

    // The crab solved under a tip, or by a stroke held while one came: it
    // closes, and the secret's tip due (`key`: "TipLogicMode" or
    // "TipClickToCloseBoard") stays away unread while no secret is open. The
    // shell, the next secret opened, shows it.
    void ExpectTheTipWaitsForTheShell(const std::string& key) {
        ASSERT_TRUE(StepUntil([this]() { return mLayout->mOpenSecret == nullptr; }, 120));
        EXPECT_EQ(mChained->mSecretState, 2) << "the crab closed unsolved";
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 60))
            << "the secret's tip stays over the main board";
        Steps(120);
        EXPECT_TRUE(TipGone()) << "a secret's tip came over no secret";
        EXPECT_FALSE(Seen(key.c_str()));
        EXPECT_FALSE(Seen("TipClickToCloseBoard"));

        MosaicLayout_t* shell = OpenSecret(1);
        ASSERT_NE(shell, nullptr);
        if (key == "TipLogicMode") {
            ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120))
                << "the secret's tip did not come with the next secret";
            Click(kBesideTheBoardX, kBesideTheBoardY);
            EXPECT_EQ(mLayout->mOpenSecret, shell) << "a click beside closed it under its tip";
            EXPECT_TRUE(Seen("TipLogicMode"));
        }
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 120))
            << "the close tip did not come with the next secret";
        EXPECT_EQ(mLayout->mOpenSecret, shell);
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, nullptr);
        EXPECT_TRUE(Seen("TipClickToCloseBoard"));
        ExpectKeptAsRead();
    }

    // Closed and started again: every tip read is in the profile read from its file.
    void ExpectKeptAsRead() {
        CloseTheWindow();
        ASSERT_TRUE(StartUp());
        for (const char* key :
             {"TipHint", "TipChangeTileset", "TipLogicMode", "TipClickToCloseBoard"}) {
            EXPECT_TRUE(Seen(key)) << key;
        }
    }

    MosaicLayout_t* mLayout = nullptr;
    MosaicLayout_t* mCrab = nullptr;
    MosaicItem_t* mChained = nullptr;
};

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

// The level left by the game menu while a secret's tip is due, its timer held
// by the menu: "TipLogicMode" (the hint tip read by the click on the menu
// button), the close tip (the secret's tip read so) or the skip tip (the
// shell, the second secret, just opened). No secret's tip comes over the menu,
// on the way out, over the map or the main menu; it stays unread, in the
// profile read again too, and comes over the crab opened again.
enum class DueTip { Logic, Close, Skip };
enum class LeaveBy { Map, MainMenu };

struct LeaveCase {
    DueTip due;
    LeaveBy by;
};

const char* const kDueKeys[] = {"TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"};

std::string Name(const LeaveCase& row) {
    return std::string(kDueKeys[static_cast<int>(row.due)]) +
           (row.by == LeaveBy::Map ? "ThenMap" : "ThenMainMenu");
}

void PrintTo(const LeaveCase& row, std::ostream* os) {
    *os << Name(row);
}

class LeaveWithATipDueTest : public FirstSecretTipTest,
                             public testing::WithParamInterface<LeaveCase> {
protected:
    // One of the secret's tips is up.
    static bool SecretTipUp() {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (!tip || !tip->mVisible || tip->mAlpha == 0.0f) {
            return false;
        }
        for (const char* key : kDueKeys) {
            if (tip->GetCurrentKey() == key) {
                return true;
            }
        }
        return false;
    }
    // Frames stepped until the condition holds, none with a secret's tip up.
    void StepWithNoSecretTipUntil(const std::function<bool()>& condition, int frames,
                                  const char* where) {
        for (int i = 0; i < frames && !condition(); ++i) {
            Step();
            ASSERT_FALSE(SecretTipUp()) << "a secret's tip came " << where;
        }
        ASSERT_TRUE(condition()) << where;
    }
    void StepWithNoSecretTipFor(int frames, const char* where) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ASSERT_FALSE(SecretTipUp()) << "a secret's tip came " << where;
        }
    }
};

TEST_P(LeaveWithATipDueTest, TheDueTipWaitsUnreadForTheCrabOpenedAgain) {
    const LeaveCase row = GetParam();
    const char* key = kDueKeys[static_cast<int>(row.due)];
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    if (row.due != DueTip::Logic) {
        DismissTip();
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
    }
    if (row.due == DueTip::Skip) {
        // The secret's tip read beside the crab, the close tip beside it too,
        // which closes the crab; then the shell, the second secret opened.
        Click(kBesideTheBoardX, kBesideTheBoardY);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
        Click(kBesideTheBoardX, kBesideTheBoardY);
        ASSERT_EQ(mLayout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 60));
        MosaicItem_t* shell = SecretCell(1);
        ASSERT_NE(shell, nullptr);
        // Opened without the steps of its flight: the skip tip is due half a
        // second after.
        PickColour(mLayout, shell->mSolution);
        ClickCell(shell);
        ASSERT_EQ(shell->mColor, shell->mSolution);
        DismissTip();
        ClickCell(shell);
        ASSERT_NE(mLayout->mOpenSecret, nullptr);
        ASSERT_GE(TUserInfo::Instance()->mSecretsOpened, 2);
    }
    ASSERT_FALSE(TipShown(key)) << "the tip came before the menu";
    MosaicLayout_t* open = mLayout->mOpenSecret;
    ASSERT_NE(open, nullptr);

    // The tip up, if any, is read by this click; the next is due.
    Click(board->mHud.mMenuButton);
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    StepWithNoSecretTipFor(90, "over the game menu");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mLayout->mOpenSecret, open);

    if (row.by == LeaveBy::Map) {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 9));
        StepWithNoSecretTipUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000,
                                 "on the way to the map");
        ASSERT_FALSE(HasFatalFailure());
        StepWithNoSecretTipFor(150, "over the map");
    } else {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 3));
        StepWithNoSecretTipUntil([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }, 600,
                                 "over the question");
        ASSERT_FALSE(HasFatalFailure());
        Click(ChildWithId(ShownDialog(WINDOW_ID_QUIT_GAME), 1));
        StepWithNoSecretTipUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000,
                                 "on the way to the main menu");
        ASSERT_FALSE(HasFatalFailure());
        StepWithNoSecretTipFor(150, "over the main menu");
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Seen(key)) << "the tip was read where it did not belong";

    // Closed and started again: still unread, and the secret's first tip
    // unread comes over the crab opened again. The way by the map saved the
    // profile, so that is this one; the main menu read the profile stored
    // before the level, which may lack tips read in it too.
    CloseTheWindow();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    EXPECT_FALSE(Seen(key));
    const char* next = !Seen("TipLogicMode")           ? "TipLogicMode"
                       : !Seen("TipClickToCloseBoard") ? "TipClickToCloseBoard"
                                                       : "TipSecretSkip";
    if (row.by == LeaveBy::Map) {
        EXPECT_STREQ(next, key) << "the tips read before the level was left were lost";
    }
    Click(TopScreen()->FindChildByName("main_play"));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000));
    Steps(30);
    OpenLevel(2, 5);
    ASSERT_FALSE(HasFatalFailure());
    mLayout = Board()->GetLayout();
    mCrab = mLayout->GetSecrets()[0].get();
    ASSERT_EQ(OpenSecret(0), mCrab);
    // The stroke that opened it may have brought a tip of the main board's
    // (the hint tip, to a profile read before it): read on its box first.
    if (!TipGone() && !SecretTipUp()) {
        DismissTip();
    }
    ASSERT_TRUE(StepUntil([next]() { return TipShown(next); }, 120))
        << next << " did not come over the crab opened again";
    EXPECT_EQ(mLayout->mOpenSecret, mCrab);
}

std::vector<LeaveCase> EveryDueTipAndWayOut() {
    std::vector<LeaveCase> rows;
    for (DueTip due : {DueTip::Logic, DueTip::Close, DueTip::Skip}) {
        for (LeaveBy by : {LeaveBy::Map, LeaveBy::MainMenu}) {
            rows.push_back({due, by});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, LeaveWithATipDueTest,
                         testing::ValuesIn(EveryDueTipAndWayOut()),
                         [](const testing::TestParamInfo<LeaveCase>& row) {
                             return Name(row.param);
                         });

// The tip over the open crab while the player works beside it: none (every
// secret tip read), the hint tip (the crab just opened), the secret's own tip
// "TipLogicMode" (a click beside keeps the crab open) or the close tip.
enum class OverTheCrab { NoTip, HintTip, LogicTip, CloseTip };

const char* const kOverTheCrabNames[] = {"NoTip", "HintTip", "LogicTip", "CloseTip"};
const char* const kOverTheCrabKeys[] = {"", "TipHint", "TipLogicMode", "TipClickToCloseBoard"};

class BesideTheOpenCrabTest : public FirstSecretTipTest {
protected:
    // The crab open on The Tide Pool with that tip up.
    void OpenTheCrabWith(OverTheCrab tip) {
        OpenTheCrabUnderTheHintTip();
        ASSERT_FALSE(HasFatalFailure());
        switch (tip) {
        case OverTheCrab::NoTip:
            BringTheCloseTip();
            ASSERT_FALSE(HasFatalFailure());
            DismissTip();
            ASSERT_TRUE(TipGone());
            break;
        case OverTheCrab::HintTip:
            break;
        case OverTheCrab::LogicTip:
            DismissTip();
            ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
            break;
        case OverTheCrab::CloseTip:
            BringTheCloseTip();
            ASSERT_FALSE(HasFatalFailure());
            break;
        }
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    }
    bool InTheCrab(int x, int y) const {
        TObjectMouseEvent at;
        at.x = x;
        at.y = y;
        return mCrab->HitTest(&at);
    }
    // A free cell of the main board beside the open crab (a stroke of the
    // current colour would work it); one of another colour than the main
    // board's current one where there is such, unless `ownColour` asks for
    // one of that colour.
    MosaicItem_t* MainCellBesideTheCrab(bool ownColour = false) const {
        const int current = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
        const auto besideTheCrab = [this](const MosaicItem_t* cell) {
            return !InTheCrab(CentreX(cell), CentreY(cell));
        };
        MosaicItem_t* wanted = FreeCell(*mLayout, [&](const MosaicItem_t* cell) {
            return besideTheCrab(cell) && (cell->mSolution == current) == ownColour;
        });
        return wanted ? wanted : FreeCell(*mLayout, besideTheCrab);
    }
    // Two neighbours in a row of the open crab, of its current colour,
    // empty and on no tip's box.
    MosaicItem_t* CrabNeighbours(MosaicItem_t*& second) const {
        const int current = mCrab->GetColorRecord(mCrab->mCurrentColor)->mColor;
        const std::vector<MosaicItem_t*> pair = CellsInARow(*mCrab, current, 2);
        second = pair.empty() ? nullptr : pair[1];
        return pair.empty() ? nullptr : pair[0];
    }
};

// A stroke over two cells of the open crab, let go outside it: on a cell of
// the main board beside it, beside the board, or on the tile-look preview.
// The crab closes (or, under "TipLogicMode", stays open), the stroke ends
// unapplied and no number stays on the crab, also when it is opened again;
// the main board is not worked.
enum class LetGoAt { MainCell, BesideTheBoard, Preview };

struct CrabStrokeCase {
    OverTheCrab tip;
    LetGoAt at;
};

const char* const kLetGoAtNames[] = {"OnAMainBoardCell", "BesideTheBoard", "OnThePreview"};

std::string Name(const CrabStrokeCase& row) {
    return std::string(kOverTheCrabNames[static_cast<int>(row.tip)]) +
           kLetGoAtNames[static_cast<int>(row.at)];
}

void PrintTo(const CrabStrokeCase& row, std::ostream* os) {
    *os << Name(row);
}

class CrabStrokeLetGoOutsideTest : public BesideTheOpenCrabTest,
                                   public testing::WithParamInterface<CrabStrokeCase> {};

TEST_P(CrabStrokeLetGoOutsideTest, TheStrokeEndsUnappliedAndLeavesNoNumbers) {
    const CrabStrokeCase row = GetParam();
    OpenTheCrabWith(row.tip);
    ASSERT_FALSE(HasFatalFailure());
    MosaicItem_t* second = nullptr;
    MosaicItem_t* first = CrabNeighbours(second);
    ASSERT_NE(first, nullptr);
    int x = kBesideTheBoardX;
    int y = kBesideTheBoardY;
    switch (row.at) {
    case LetGoAt::MainCell: {
        const MosaicItem_t* cell = MainCellBesideTheCrab();
        ASSERT_NE(cell, nullptr);
        x = CentreX(cell);
        y = CentreY(cell);
        break;
    }
    case LetGoAt::BesideTheBoard:
        break;
    case LetGoAt::Preview:
        ASSERT_NE(Board()->mHud.mShapeImage, nullptr);
        CentreOf(Board()->mHud.mShapeImage, x, y);
        break;
    }
    ASSERT_FALSE(InTheCrab(x, y));
    ASSERT_FALSE(OnTheTipsBox(x, y));
    const std::vector<int> mainBoard = Marks(*mLayout);
    const std::vector<int> crab = Marks(*mCrab);

    MoveTo(CentreX(first), CentreY(first));
    PushButton(CentreX(first), CentreY(first), true);
    Step();
    MoveTo(CentreX(second), CentreY(second));
    ASSERT_EQ(NumbersShown(*mCrab), 2) << "the held stroke shows no numbers on the crab";
    MoveTo(x, y);
    PushButton(x, y, false);
    Step();
    Steps(2);

    const bool keptOpen = row.tip == OverTheCrab::LogicTip;
    EXPECT_EQ(mLayout->mOpenSecret, keptOpen ? mCrab : nullptr);
    EXPECT_EQ(NumbersShown(*mCrab), 0) << "the stroke's numbers stayed on the crab";
    EXPECT_EQ(NumbersShown(*mLayout), 0);
    EXPECT_EQ(Marks(*mCrab), crab) << "the stroke let go outside was applied";
    EXPECT_EQ(Marks(*mLayout), mainBoard) << "the release worked the main board";
    EXPECT_EQ(mLayout->mMistakes + mCrab->mMistakes, 0);
    EXPECT_EQ(Board()->mMistakesShown, 0);
    if (row.tip != OverTheCrab::NoTip) {
        EXPECT_TRUE(Seen(kOverTheCrabKeys[static_cast<int>(row.tip)]))
            << "the release did not read the tip";
    }
    if (!keptOpen) {
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));
        ClickCell(mChained);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab) << "the crab did not open again";
        Steps(40);
        EXPECT_EQ(NumbersShown(*mCrab), 0) << "the crab opened again shows the stroke's numbers";
    }
    // The next stroke in the crab is the player's own, from its own press.
    MoveTo(CentreX(first), CentreY(first));
    PushButton(CentreX(first), CentreY(first), true);
    Step();
    EXPECT_EQ(NumbersShown(*mCrab), 0) << "a press alone shows a stroke";
    PushButton(CentreX(first), CentreY(first), false);
    Step();
    EXPECT_EQ(first->mRecorded.mColor, first->mSolution)
        << "a click on the crab's cell did not paint it";
    EXPECT_EQ(Marks(*mLayout), mainBoard);
}

std::vector<CrabStrokeCase> EveryTipAndLetGo() {
    std::vector<CrabStrokeCase> rows;
    for (OverTheCrab tip : {OverTheCrab::NoTip, OverTheCrab::HintTip, OverTheCrab::LogicTip}) {
        for (LetGoAt at : {LetGoAt::MainCell, LetGoAt::BesideTheBoard, LetGoAt::Preview}) {
            rows.push_back({tip, at});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, CrabStrokeLetGoOutsideTest,
                         testing::ValuesIn(EveryTipAndLetGo()),
                         [](const testing::TestParamInfo<CrabStrokeCase>& row) {
                             return Name(row.param);
                         });

// A click, left or right, on a cell of the main board beside the open crab,
// under every tip that can be up over it, the pointer still or moved two
// pixels between the press and the release as a hand on a mouse does; the
// cell of another colour than the main board's current one, or of that
// colour (a right click working it would be a mistake). The crab closes as
// a click beside does (under "TipLogicMode" it stays open), the tip is
// read, and no cell of the main board is painted, marked or crossed, and no
// mistake counts; the next click paints its own cell alone.
struct ClickBesideCase {
    OverTheCrab tip;
    bool right;
    bool moved;
    bool ownColour;
};

std::string Name(const ClickBesideCase& row) {
    return std::string(kOverTheCrabNames[static_cast<int>(row.tip)]) +
           (row.right ? "RightClick" : "LeftClick") + (row.moved ? "MovedTwoPixels" : "") +
           (row.ownColour ? "OnTheCurrentColour" : "");
}

void PrintTo(const ClickBesideCase& row, std::ostream* os) {
    *os << Name(row);
}

class ClickOnTheMainBoardBesideTheCrabTest : public BesideTheOpenCrabTest,
                                             public testing::WithParamInterface<ClickBesideCase> {};

TEST_P(ClickOnTheMainBoardBesideTheCrabTest, TheClickWorksNoCellOfTheMainBoard) {
    const ClickBesideCase row = GetParam();
    OpenTheCrabWith(row.tip);
    ASSERT_FALSE(HasFatalFailure());
    MosaicItem_t* cell = MainCellBesideTheCrab(row.ownColour);
    ASSERT_NE(cell, nullptr);
    const int number = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
    ASSERT_EQ(cell->mSolution == number, row.ownColour);
    const int x = CentreX(cell);
    const int y = CentreY(cell);
    const int releaseX = row.moved ? x + 2 : x;
    ASSERT_EQ(mLayout->FindCellAt(releaseX, y), cell);
    const std::vector<int> mainBoard = Marks(*mLayout);
    const std::vector<int> crab = Marks(*mCrab);
    const int shown = cell->mColor;
    const int lit = LitMistakeIcons();
    const Uint8 button = row.right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;

    MoveTo(x, y);
    PushButton(x, y, true, button);
    Step();
    if (row.moved) {
        MoveTo(x + 1, y);
        MoveTo(releaseX, y);
        EXPECT_EQ(NumbersShown(*mLayout), 0) << "the drag showed a stroke";
    }
    PushButton(releaseX, y, false, button);
    Step();
    Steps(2);

    EXPECT_EQ(mLayout->mOpenSecret, row.tip == OverTheCrab::LogicTip ? mCrab : nullptr);
    EXPECT_EQ(cell->mRecorded.mColor, 0) << "the click worked the main board's cell";
    EXPECT_EQ(cell->mColor, shown) << "the main board's cell shows what it did not";
    EXPECT_EQ(Marks(*mLayout), mainBoard) << "the click worked the main board";
    EXPECT_EQ(Marks(*mCrab), crab) << "the click worked the crab";
    EXPECT_EQ(mLayout->mMistakes + mCrab->mMistakes, 0);
    EXPECT_EQ(Board()->mMistakesShown, 0) << "a mistake was counted";
    EXPECT_EQ(LitMistakeIcons(), lit) << "a mistake icon was lit";
    EXPECT_EQ(NumbersShown(*mLayout) + NumbersShown(*mCrab), 0);
    EXPECT_FALSE(Board()->mHasPress) << "the board kept the press";
    if (row.tip != OverTheCrab::NoTip) {
        EXPECT_TRUE(Seen(kOverTheCrabKeys[static_cast<int>(row.tip)]))
            << "the click did not read the tip";
    }
    EXPECT_EQ(Board()->mState, BOARD_PLAYING);
    if (row.tip == OverTheCrab::LogicTip) {
        ExpectAClickPaintsOnlyItsCell(*mCrab, mLayout);
    } else {
        ExpectAClickPaintsOnlyItsCell(*mLayout, mCrab);
    }
}

std::vector<ClickBesideCase> EveryTipAndButton() {
    std::vector<ClickBesideCase> rows;
    for (OverTheCrab tip :
         {OverTheCrab::NoTip, OverTheCrab::HintTip, OverTheCrab::LogicTip, OverTheCrab::CloseTip}) {
        for (const bool right : {false, true}) {
            for (const bool moved : {false, true}) {
                rows.push_back({tip, right, moved, false});
            }
        }
        rows.push_back({tip, true, true, true});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, ClickOnTheMainBoardBesideTheCrabTest,
                         testing::ValuesIn(EveryTipAndButton()),
                         [](const testing::TestParamInfo<ClickBesideCase>& row) {
                             return Name(row.param);
                         });

} // namespace
