// A new player's first secret board in the whole game driven by pointer
// input, on The Tide Pool, the crab open: a stroke begun in the crab and let
// go outside it ends unapplied and leaves no numbers on it, and a click
// beside the crab never works the main board's cells under it, whatever tip
// is up over it.
#include "tests/app/FirstSecretSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using korvtest::FirstSecretTipTest;
using layouttest::Marks;
using layouttest::NumbersShown;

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

// A stroke in the open crab held through a focus loss, carried on over the
// crab's cells under the pause box and let go over the game, during the
// pause or after the return: nothing it crossed under the box is worked,
// the crab stays open and the main board is untouched.
using HeldStroke = korvtest::AppDriverTest::HeldStroke;

class CrabStrokeThroughThePauseTest
    : public BesideTheOpenCrabTest,
      public testing::WithParamInterface<std::tuple<HeldStroke, bool>> {};

TEST_P(CrabStrokeThroughThePauseTest, MovesUnderThePauseBoxWorkNoCell) {
    const auto [stroke, letGoPaused] = GetParam();
    OpenTheCrabWith(OverTheCrab::NoTip);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> mainBoard = Marks(*mLayout);
    StrokeThroughThePause(*mCrab, stroke, letGoPaused);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mLayout->mOpenSecret, mCrab) << "the crab closed";
    EXPECT_EQ(Marks(*mLayout), mainBoard) << "the stroke worked the main board";
}

INSTANTIATE_TEST_SUITE_P(
    FirstSecret, CrabStrokeThroughThePauseTest,
    testing::Combine(testing::Values(HeldStroke::RightDrag, HeldStroke::LeftLine), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<HeldStroke, bool>>& row) {
        return testing::PrintToString(std::get<0>(row.param)) +
               (std::get<1>(row.param) ? "LetGoDuringThePause" : "LetGoAfterTheReturn");
    });

} // namespace
