/*
 * Plays mouse input on a layout loaded from a fixed five-by-five, three-colour picture. It checks
 * what strokes, right clicks, marks, crosses and mistakes do to the cells, to the events the
 * recording listener collects and to the mistake count. The shared helpers build the input: At
 * makes an event on a given column and row, Stroke plays a press, drags and a release over a list
 * of cells, UseColor picks the current colour, and Shown gives one row as text in that colour's
 * view. Later tests cover appear and vanish timing, rewards, hints, the solved test and the
 * correct percentage.
 */
#include "game/mosaic/MosaicLayout.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using layouttest::At;
using layouttest::RecordingListener;
using layouttest::Shown;
using layouttest::Stroke;
using layouttest::UseColor;

// Button values used in the events: 1 for the left button, 2 for the right.
constexpr int L = 1;
constexpr int R = 2;

// Three colours; row 1 is colour 2 with a colour-3 cell in the middle, (4, 0)
// and (1, 3) are picture cells without colour.
const std::vector<std::string> kPicture = {"11220", "22322", "11111", "30003", "33033"};

class LayoutStrokeTest : public mosaictest::AssetsFixture {
protected:
    // Writes and loads the picture, then attaches the listener after the load, so every case
    // starts from a fresh board with its events going to mEvents.
    void Load(const std::string& extra = "") {
        Write("layouts/t.xml", layouttest::LayoutXml(kPicture, extra));
        ASSERT_TRUE(mLayout.LoadFromFile("layouts/t.xml", nullptr, "", nullptr, false));
        mLayout.SetListener(&mEvents);
    }

    MosaicLayout_t mLayout;
    RecordingListener mEvents;
};

// A colour, a button, and the cells handed to Stroke in order.
struct StrokeStep {
    int color;
    int buttons;
    std::vector<std::pair<int, int>> cells;
};

struct StrokeCase {
    const char* name;
    std::vector<StrokeStep> steps;
    std::vector<std::string> events;
    int row;           // the row whose view is checked, in the last step's colour
    const char* shown; // what that row shows afterwards
    int mistakes;      // the layout's count afterwards
};

// Colour 2 along row 1 from (0,1) to (2,1). The two colour-2 cells are painted on the release.
// (2,1), which is colour 3, is crossed as a mistake, and the count of coloured cells ends at 2.
const std::vector<std::string> kColorTwoWithCross = {
    "over 1,1",    "over 2,1",    "touched 0,1", "colored 0,1", "touched 1,1",
    "colored 1,1", "touched 2,1", "mistake 2,1", "mistakes 1",  "done 2"};

// Takes the first list by value and appends the second, so a two-step case's events can extend the
// one-step list.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For a left stroke, "over" follows the pointer during the drag, "touched", "colored" and
// "mistake" come per cell on the release, and "done" carries the number of cells coloured. In
// Shown's text a digit is a painted colour, 0 is empty, x is a cross, and . is a mark or a cell
// the view leaves out.
const StrokeCase kStrokeCases[] = {
    {"left drag along a row colours all five on release",
     {{1, L, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}},
     {"over 1,2", "over 2,2", "over 3,2", "over 4,2", "touched 0,2", "colored 0,2", "touched 1,2",
      "colored 1,2", "touched 2,2", "colored 2,2", "touched 3,2", "colored 3,2", "touched 4,2",
      "colored 4,2", "done 5"},
     2,
     "11111",
     0},
    {"a diagonal drag colours nothing",
     {{1, L, {{0, 0}, {1, 1}}}},
     {"over 1,1", "done 0"},
     0,
     "00000",
     0},
    {"a click is a one-cell stroke",
     {{1, L, {{0, 0}}}},
     {"touched 0,0", "colored 0,0", "done 1"},
     0,
     "10000",
     0},
    {"painting over a cell of another colour crosses it and goes on",
     {{2, L, {{0, 1}, {1, 1}, {2, 1}}}},
     kColorTwoWithCross,
     1,
     "22x00",
     1},
    {"a later stroke of the same colour stops at its own cross",
     {{2, L, {{0, 1}, {1, 1}, {2, 1}}}, {2, L, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}},
     Join(kColorTwoWithCross, {"over 1,1", "over 2,1", "over 3,1", "over 4,1", "touched 0,1",
                               "touched 1,1", "touched 2,1", "done 0"}),
     1,
     "22x00",
     1},
    {"the crossed cell takes its own colour",
     {{2, L, {{0, 1}, {1, 1}, {2, 1}}}, {3, L, {{2, 1}}}},
     Join(kColorTwoWithCross, {"touched 2,1", "colored 2,1", "done 1"}),
     1,
     "223..",
     1}, // the row holds no more colour 3
    {"right drag over cells of the current colour punishes each at once and fills it",
     {{1, R, {{0, 2}, {1, 2}, {2, 2}}}},
     {"over 0,2", "over 1,2", "mistake 1,2", "mistakes 1", "over 2,2", "mistake 2,2", "mistakes 1",
      "done 0"},
     2,
     "01100",
     2},
    {"right press on a cell without colour marks it and the release leaves it",
     {{3, R, {{1, 3}}}},
     {"over 1,3", "done 0"},
     3,
     "0.000",
     0},
    {"right click on a cell of another colour marks it",
     {{1, R, {{2, 0}}}},
     {"over 2,0", "done 0"},
     0,
     "00.00",
     0},
    {"right click on a cell of the current colour is a mistake that fills it",
     {{1, R, {{0, 0}}}},
     {"over 0,0", "mistake 0,0", "colored 0,0", "mistakes 1", "done 0"},
     0,
     "10000",
     1},
};

// Each case reloads the board and clears the events before playing its steps. Whatever the case
// did, no press, current cell or stroke is left after the last release.
TEST_F(LayoutStrokeTest, StrokesMarksAndMistakes) {
    for (const StrokeCase& c : kStrokeCases) {
        SCOPED_TRACE(c.name);
        Load();
        mEvents.mEvents.clear();
        // In the right-drag case the press cell (0,2) stays empty, while (1,2) and (2,2) are each
        // punished and filled as the drag reaches them, giving 01100 and a count of 2. In the
        // second-stroke case (3,1) and (4,1) are passed over but never touched.
        for (const StrokeStep& step : c.steps) {
            UseColor(mLayout, step.color);
            Stroke(mLayout, step.buttons, step.cells);
        }
        EXPECT_EQ(mEvents.mEvents, c.events);
        EXPECT_EQ(Shown(mLayout, c.row), c.shown);
        EXPECT_EQ(mLayout.mMistakes, c.mistakes);
        EXPECT_EQ(mLayout.mPressColumn, -1);
        EXPECT_EQ(mLayout.mCurrentColumn, -1);
        EXPECT_TRUE(mLayout.mStroke.empty());
    }
}

// A press or a release on no cell works no cell, whatever an earlier press
// left: a left stroke held over three cells whose release never came, then
// a click beside the board with either button; or a right click beside the
// board after the pointer rested on a cell of the current colour. Nothing is
// painted, marked or crossed, no mistake counts, and the release still ends
// the move.
TEST_F(LayoutStrokeTest, APressOrReleaseOnNoCellWorksNoCell) {
    const struct {
        const char* name;
        bool strokeHeld; // else the pointer only rests on the cell
        int buttons;     // of the click beside the board
    } rows[] = {
        {"left click beside after a held stroke", true, L},
        {"right click beside after a held stroke", true, R},
        {"right click beside the board", false, R},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load();
        UseColor(mLayout, 1);
        TObjectMouseEvent beside = layouttest::Point(5, 5, row.buttons);
        ASSERT_EQ(mLayout.FindCellAt(beside.x, beside.y), nullptr);
        bool handled = false;
        // A move with no button makes (0,2), a colour-1 cell, the current cell first. The marks
        // are read after that move, so only the press and release beside can change them.
        TObjectMouseEvent event = At(mLayout, 0, 2, 0);
        mLayout.OnMouseMove(&event, &handled);
        const std::vector<int> before = layouttest::Marks(mLayout);
        if (row.strokeHeld) {
            event = At(mLayout, 0, 2, L);
            mLayout.OnMouseDown(&event);
            event = At(mLayout, 2, 2, L);
            mLayout.OnMouseDrag(&event);
            ASSERT_EQ(layouttest::NumbersShown(mLayout), 3);
        }
        mLayout.OnMouseDown(&beside);
        // The events are cleared between the press beside and its release. The check therefore
        // sees only the release's own events: a bare "done 0" ending the move, with the held
        // stroke's counters hidden.
        mEvents.mEvents.clear();
        mLayout.OnMouseUp(&beside);
        EXPECT_EQ(layouttest::Marks(mLayout), before) << "a cell was worked";
        EXPECT_EQ(Shown(mLayout, 2), "00000");
        EXPECT_EQ(mLayout.mMistakes, 0);
        EXPECT_EQ(mEvents.mEvents, (std::vector<std::string>{"done 0"}));
        EXPECT_EQ(layouttest::NumbersShown(mLayout), 0);
        EXPECT_TRUE(mLayout.mStroke.empty());
    }
}

// A right stroke pressed on a cell (the pointer came there by a move), let
// go beside the board: a right drag leaves the current cell where the press
// found it, so the release works the cell the stroke began on as a right
// click does, and the drag marked the cells it passed. The colour is 1.
TEST_F(LayoutStrokeTest, ARightStrokeLetGoBesideWorksTheCellItBeganOn) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> cells; // pressed on the first, dragged over the rest
        int row;                                // the row whose view is checked
        const char* shown;
        std::vector<std::string> events;
        int mistakes;
    } rows[] = {
        {"press on a cell of another colour", {{2, 0}}, 0, "00.00", {"over 2,0", "done 0"}, 0},
        {"flick along the row over a second cell of another colour",
         {{2, 0}, {3, 0}},
         0,
         "00..0",
         {"over 2,0", "over 3,0", "done 0"},
         0},
        {"press on a cell of the current colour",
         {{0, 2}},
         2,
         "10000",
         {"over 0,2", "mistake 0,2", "colored 0,2", "mistakes 1", "done 0"},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load();
        UseColor(mLayout, 1);
        TObjectMouseEvent beside = layouttest::Point(5, 5, R);
        ASSERT_EQ(mLayout.FindCellAt(beside.x, beside.y), nullptr);
        // The first pair is the press cell. A plain move brings the pointer there, so it is the
        // current cell when the right press lands.
        const auto [column, line] = row.cells.front();
        bool handled = false;
        TObjectMouseEvent event = At(mLayout, column, line, 0);
        mLayout.OnMouseMove(&event, &handled);
        const std::vector<int> before = layouttest::Marks(mLayout);
        mEvents.mEvents.clear();
        event = At(mLayout, column, line, R);
        mLayout.OnMouseDown(&event);
        for (size_t i = 1; i < row.cells.size(); ++i) {
            event = At(mLayout, row.cells[i].first, row.cells[i].second, R);
            mLayout.OnMouseDrag(&event);
        }
        // The last drag leaves the board, and the release there works the press cell as a right
        // click would. It marks a cell of another colour; on a cell of the current colour it
        // counts a mistake and fills the cell.
        mLayout.OnMouseDrag(&beside);
        mLayout.OnMouseUp(&beside);
        EXPECT_EQ(Shown(mLayout, row.row), row.shown);
        // Every stroke cell changes exactly once: the press cell by the release, the others by the
        // drag's marks.
        EXPECT_EQ(layouttest::CellsChanged(before, layouttest::Marks(mLayout)),
                  static_cast<int>(row.cells.size()))
            << "the stroke did not work just its own cells";
        EXPECT_EQ(mEvents.mEvents, row.events);
        EXPECT_EQ(mLayout.mMistakes, row.mistakes);
        EXPECT_EQ(layouttest::NumbersShown(mLayout), 0);
        EXPECT_EQ(mLayout.mCurrentColumn, -1);
        EXPECT_TRUE(mLayout.mStroke.empty());
    }
}

TEST_F(LayoutStrokeTest, DragShowsCountersThatTheReleaseHides) {
    Load();
    UseColor(mLayout, 1);
    TObjectMouseEvent event = At(mLayout, 0, 2, L);
    // The press returns true, and the drag and release false. During the drag each of the five
    // cells shows a counter whose strip row is its distance from the press cell times 40, so (4,2)
    // reads 160.
    EXPECT_TRUE(mLayout.OnMouseDown(&event));
    event = At(mLayout, 4, 2, L);
    EXPECT_FALSE(mLayout.OnMouseDrag(&event));
    for (int c = 0; c < 5; ++c) {
        const StaticImage& counter = mLayout.GetItem(c, 2)->mCounterImage;
        EXPECT_TRUE(counter.mVisible) << c;
        EXPECT_FLOAT_EQ(counter.mDrawParams.srcRect.y, static_cast<float>(c * 40)) << c;
    }
    EXPECT_EQ(Shown(mLayout, 2), "00000") << "nothing is coloured before the release";
    EXPECT_FALSE(mLayout.OnMouseUp(&event));
    for (int c = 0; c < 5; ++c) {
        EXPECT_FALSE(mLayout.GetItem(c, 2)->mCounterImage.mVisible);
    }
    // A drag back up a column counts from the press cell.
    event = At(mLayout, 0, 2, L);
    mLayout.OnMouseDown(&event);
    event = At(mLayout, 0, 0, L);
    mLayout.OnMouseDrag(&event);
    // Dragging from (0,2) up to (0,0) keeps the stroke in order from the press cell, so (0,0) is
    // third and its counter row is 2 * 40 = 80.
    ASSERT_EQ(mLayout.mStroke.size(), 3u);
    EXPECT_EQ(mLayout.mStroke[0]->mRow, 2);
    EXPECT_EQ(mLayout.mStroke[2]->mRow, 0);
    EXPECT_FLOAT_EQ(mLayout.GetItem(0, 0)->mCounterImage.mDrawParams.srcRect.y, 80.0f);
}

TEST_F(LayoutStrokeTest, RewardIsFoundOnALaterReleaseOnlyOnce) {
    // The pair 1,1 counts column and row from one, so it names cell (0,0).
    Load("rewards=\"1,1\"");
    ASSERT_TRUE(mLayout.GetItem(0, 0)->mReward);
    UseColor(mLayout, 1);
    Stroke(mLayout, L, {{0, 0}});
    EXPECT_TRUE(mEvents.Only("reward").empty()) << "the colouring release finds nothing";
    // The second release on the painted cell finds the reward and clears its flag, so the third
    // release finds nothing.
    Stroke(mLayout, L, {{0, 0}});
    Stroke(mLayout, L, {{0, 0}});
    EXPECT_EQ(mEvents.Only("reward"), std::vector<std::string>{"reward 0,0"});
    EXPECT_FALSE(mLayout.GetItem(0, 0)->mReward);
}

TEST_F(LayoutStrokeTest, InputIsIgnoredWhileAppearing) {
    Load();
    UseColor(mLayout, 1);
    // State 0 is the appearing phase. The press, drag and move return true, the release returns
    // false, and no cell or event changes.
    mLayout.mAppearState = 0;
    TObjectMouseEvent event = At(mLayout, 0, 0, L);
    EXPECT_TRUE(mLayout.OnMouseDown(&event));
    EXPECT_TRUE(mLayout.OnMouseDrag(&event));
    bool handled = false;
    EXPECT_TRUE(mLayout.OnMouseMove(&event, &handled));
    EXPECT_FALSE(mLayout.OnMouseUp(&event));
    EXPECT_TRUE(mEvents.mEvents.empty());
    EXPECT_EQ(Shown(mLayout, 0), "00000");
}

// The board appears and vanishes in the same time at every display rate:
// ten 60 Hz frames, whatever the number of updates that cover them.
TEST_F(LayoutStrokeTest, AppearingAndVanishingTakeTheSameTimeAtEveryRate) {
    Load();
    for (const int rate : {30, 60, 144}) {
        for (const int state : {0, 1}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, state " << state);
            // Each run starts a phase afresh: state 0 from alpha 0, or state 1 from alpha 1.
            // Updates of one frame's dt are counted until the state reaches 2, and the cap of 1000
            // keeps a stalled phase from hanging the test.
            mLayout.mAppearState = state;
            mLayout.mAlpha = state == 0 ? 0.0f : 1.0f;
            const float dt = 1.0f / static_cast<float>(rate);
            int updates = 0;
            while (mLayout.mAppearState != 2 && updates < 1000) {
                mLayout.Update(dt);
                ++updates;
            }
            const float seconds = static_cast<float>(updates) * dt;
            // About five updates at 30 Hz and about twenty-four at 144 Hz cover 10/60 s. The
            // tolerance allows one frame more or less.
            EXPECT_NEAR(seconds, 10.0f / 60.0f, dt + 1e-4f);
            EXPECT_FLOAT_EQ(mLayout.mAlpha, state == 0 ? 1.0f : 0.0f);
        }
    }
}

TEST_F(LayoutStrokeTest, SolvedOnceEveryColourIsPaintedAndRunsAreWorkedOut) {
    Load();
    // Every cell is painted with single-cell left clicks, colour by colour, so the layout works
    // out the runs itself. A second IsSolved call must not raise "solved" again.
    for (int color = 1; color <= 3; ++color) {
        UseColor(mLayout, color);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (mLayout.GetItem(c, r)->mSolution == color) {
                    Stroke(mLayout, L, {{c, r}});
                }
            }
        }
    }
    EXPECT_TRUE(mLayout.IsSolved());
    EXPECT_EQ(mEvents.Only("solved").size(), 1u);
    EXPECT_TRUE(mLayout.IsSolved());
    EXPECT_EQ(mEvents.Only("solved").size(), 1u) << "raised once";
    EXPECT_EQ(mLayout.GetCorrectPercent(), 100);
    EXPECT_EQ(mLayout.mMistakes, 0);
}

TEST_F(LayoutStrokeTest, SolvedTestReadsRunFlagsAsLastWorkedOut) {
    Load();
    for (auto& line : mLayout.mItems) {
        for (auto& item : line) {
            if (item->mSolution > 0) {
                // SetItemColor paints every solution colour without working out the runs. IsSolved
                // reads the run flags, so it still says no until UpdateCompletedRegions has run.
                mLayout.SetItemColor(item.get(), TMosaicColorRef{item->mSolution, 0}, true);
            }
        }
    }
    EXPECT_FALSE(mLayout.IsSolved()) << "runs were not worked out again";
    mLayout.UpdateCompletedRegions(false);
    EXPECT_TRUE(mLayout.IsSolved());
}

TEST_F(LayoutStrokeTest, CrossesOnCellsWithoutColourDoNotBlockTheSolution) {
    Load();
    UseColor(mLayout, 1);
    // With colour 1 both cells are crossed and counted as mistakes. A cross on a cell with no
    // colour counts as correct even in the strict test; the cross on a coloured cell does not.
    Stroke(mLayout, L, {{3, 0}, {4, 0}}); // (3, 0) is colour 2, (4, 0) no colour
    EXPECT_EQ(mLayout.mMistakes, 2);
    MosaicItem_t* empty = mLayout.GetItem(4, 0);
    EXPECT_EQ(empty->mColor, -2);
    EXPECT_TRUE(empty->IsCorrect(true));
    EXPECT_FALSE(mLayout.GetItem(3, 0)->IsCorrect(false));
}

TEST_F(LayoutStrokeTest, HintNamesAnEmptyCellOfTheCurrentColour) {
    Load();
    UseColor(mLayout, 2);
    // The fixed seed makes the random choice of hint cell repeatable.
    std::srand(7);
    std::vector<MosaicItem_t*> hint;
    // The colour-2 cells are (2,0), (3,0), (0,1), (1,1), (3,1) and (4,1). The hint names one of
    // them that is still empty.
    ASSERT_TRUE(mLayout.CollectHintCells(hint));
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0]->mSolution, 2);
    EXPECT_EQ(hint[0]->mColor, 0);
    // With every colour-2 cell painted there is nothing left to hint.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (mLayout.GetItem(c, r)->mSolution == 2) {
                Stroke(mLayout, L, {{c, r}});
            }
        }
    }
    hint.clear();
    EXPECT_FALSE(mLayout.CollectHintCells(hint));
    EXPECT_TRUE(hint.empty());
    mLayout.SetCurrentColor(TMosaicColorRef{5, 0});
    EXPECT_FALSE(mLayout.CollectHintCells(hint)) << "a colour the picture lacks";
}

TEST_F(LayoutStrokeTest, CorrectPercentCountsRecordedCorrectCells) {
    Load();
    EXPECT_EQ(mLayout.GetCorrectPercent(), 0);
    UseColor(mLayout, 1);
    // The picture has 4 + 5 + 5 + 2 + 4 = 20 coloured cells, so five correct ones give 5 * 100 /
    // 20 = 25.
    Stroke(mLayout, L, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
    // 5 of the 20 coloured cells.
    EXPECT_EQ(mLayout.GetCorrectPercent(), 25);

    // An all-empty picture has no coloured cell, and its percentage must come out as 0.
    Write("layouts/none.xml", layouttest::LayoutXml({"000", "000"}));
    MosaicLayout_t blank;
    ASSERT_TRUE(blank.LoadFromFile("layouts/none.xml", nullptr, "", nullptr, false));
    EXPECT_EQ(blank.GetCorrectPercent(), 0) << "no coloured cell: no division";
}

} // namespace
