// The puzzle without its pictures: cells painted through the model, runs
// crossed, lines and the whole picture completed. No renderer is made.
#include "game/mosaic/MosaicPuzzle.h"
#include "engine/graphics/Renderer.h"
#include "game/mosaic/MosaicLayoutData.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// A cell that counts the completions it hears of.
class CountingItem final : public MosaicItem_t {
public:
    // Counts the OnRegionComplete calls the puzzle sends this cell, so a test can see how many
    // completed runs the cell was told of.
    void OnRegionComplete() override { ++mCompletions; }
    int mCompletions = 0;
};

class MosaicPuzzleTest : public testing::Test {
protected:
    // With no renderer made, every check below rests on the model alone.
    void SetUp() override { ASSERT_EQ(TRenderer::Get(), nullptr) << "the puzzle needs none"; }

    // Builds the puzzle of the lines the way a layout does, with counting cells.
    void Build(const std::vector<std::string>& lines) {
        TiXmlDocument document;
        document.Parse(layouttest::LayoutXml(lines).c_str());
        TMosaicLayoutData data;
        ASSERT_TRUE(ParseMosaicLayout(document.RootElement(), "test", false, data));
        // SetSolution needs the cells that CreateCells makes. ActivatePicture takes the box
        // PictureBox gives once the regions are built; cells outside that box stay inactive, like
        // column 0 in the first test.
        mPuzzle.CreateCells(data.mRows, data.mColumns,
                            [] { return std::make_unique<CountingItem>(); });
        mPuzzle.SetSolution(data);
        mPuzzle.BuildColorRegions();
        mPuzzle.ActivatePicture(mPuzzle.PictureBox());
    }

    // The cast holds because Build's factory makes only CountingItem cells.
    CountingItem& Cell(int column, int row) {
        return static_cast<CountingItem&>(*mPuzzle.GetItem(column, row));
    }

    // Paints (column, row, colour number) as the player's, with the colour's
    // index current, then checks the runs as a finished stroke does.
    void Paint(const std::vector<std::array<int, 3>>& cells) {
        for (const auto& [column, row, color] : cells) {
            // Colour number 1 uses index 0 and 2 uses index 1; a -1 mark or a 0 uses index 0.
            const int index = color > 0 ? color - 1 : 0;
            mPuzzle.Paint(mPuzzle.GetItem(column, row), TMosaicColorRef{color, 0}, true, index);
        }
        // Completed runs are checked before the line flags are set, the same order a finished
        // stroke uses.
        mPuzzle.UpdateCompletedRegions(false);
        mPuzzle.UpdateLineDoneFlags();
    }

    TMosaicPuzzle mPuzzle;
};

TEST_F(MosaicPuzzleTest, RunsOfEachColourFollowTheLines) {
    // Colour 1 sits at columns 1 and 2 of row 0 and at column 1 of row 1. Colour 2 sits at columns
    // 4 and 5 of row 0 and at column 6 of rows 1 and 2. So colour 2's row 1 is {1}, its column 6
    // is {2}, and the two colours together span columns 1 to 6 over 3 rows.
    Build({"0110220", "0100002", "0000002"});
    ASSERT_EQ(mPuzzle.GetColorCount(), 2);
    EXPECT_EQ(mPuzzle.ColorNumber(0), 1);
    EXPECT_EQ(mPuzzle.ColorNumber(1), 2);
    EXPECT_EQ(mPuzzle.RowClues(0, 0), std::vector<int>{2});
    EXPECT_EQ(mPuzzle.RowClues(1, 0), std::vector<int>{2});
    EXPECT_EQ(mPuzzle.RowClues(1, 1), std::vector<int>{1}) << "a run ends at the last column";
    EXPECT_EQ(mPuzzle.ColumnClues(0, 1), std::vector<int>{2});
    EXPECT_EQ(mPuzzle.ColumnClues(1, 6), std::vector<int>{2});
    EXPECT_EQ(mPuzzle.ColumnClues(1, 0), std::vector<int>{});
    EXPECT_EQ(mPuzzle.RowClues(2, 0), std::vector<int>{}) << "no third colour";

    const MosaicColorRecord& two = *mPuzzle.GetColorRecord(1);
    EXPECT_EQ((std::array{two.mX, two.mY, two.mW, two.mH}), (std::array{4, 0, 3, 3}));
    const TRect box = mPuzzle.PictureBox();
    EXPECT_EQ((std::array{box.x, box.y, box.w, box.h}), (std::array{1, 0, 6, 3}));
    // Column 0 lies outside the picture; an empty cell inside needs a -1 mark.
    EXPECT_FALSE(mPuzzle.GetItem(0, 0)->mActive);
    EXPECT_TRUE(mPuzzle.GetItem(3, 0)->mActive);
    EXPECT_EQ(mPuzzle.GetItem(3, 0)->mSolution, -1);
    // The 18 active cells are the 6 × 3 picture box; 7 of them are coloured, 3 of colour 1 and 4
    // of colour 2.
    EXPECT_EQ(mPuzzle.mActiveCount, 18);
    EXPECT_EQ(mPuzzle.mColoredCount, 7);
}

TEST_F(MosaicPuzzleTest, PaintedCellsCrossRunsLinesAndThePicture) {
    // Colour 1: row 0 {2}, row 1 {1}; colour 2: row 0 {1}, row 1 {2}.
    const std::vector<std::string> lines = {"1102", "0122"};
    struct Line {
        int colorIndex;
        bool row;
        int index;
        bool done;
    };
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> paints;
        std::vector<Line> lines;
        bool complete;
        int percent;
    };
    // A line with no cell of the colour counts as done from the start, as colour 1's column 2
    // does. In the last case, the wrong colour 2 at column 1 of row 1 leaves colour 1's row 1 and
    // column 1 open. Colour 2's row 1 is still done beside it.
    const Case cases[] = {
        {"nothing painted",
         {},
         {{0, true, 0, false}, {0, false, 2, true}, {1, false, 0, true}},
         false,
         0},
        {"a row's run of colour 1",
         {{0, 0, 1}, {1, 0, 1}},
         {{0, true, 0, true}, {0, false, 0, true}, {0, false, 1, false}, {1, true, 0, false}},
         false,
         33},
        {"a wrong colour leaves its run open",
         {{0, 0, 1}, {1, 0, 2}},
         {{0, true, 0, false}, {0, false, 0, true}, {0, false, 1, false}},
         false,
         16},
        {"a -1 mark on an empty cell counts for nothing",
         {{2, 0, -1}, {0, 1, -1}},
         {{0, true, 0, false}, {1, true, 1, false}},
         false,
         0},
        {"every colour painted",
         {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {3, 0, 2}, {2, 1, 2}, {3, 1, 2}},
         {{0, true, 0, true}, {0, true, 1, true}, {1, false, 3, true}, {1, true, 1, true}},
         true,
         100},
        {"every colour painted, one cell wrong",
         {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {3, 0, 2}, {2, 1, 2}, {3, 1, 2}},
         {{0, true, 1, false}, {0, false, 1, false}, {1, true, 1, true}},
         false,
         83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, so no paint carries over from the case before.
        Build(lines);
        Paint(c.paints);
        for (const Line& line : c.lines) {
            const MosaicColorRecord& record = *mPuzzle.GetColorRecord(line.colorIndex);
            EXPECT_EQ(line.row ? mPuzzle.IsRowDone(record, line.index)
                               : mPuzzle.IsColumnDone(record, line.index),
                      line.done)
                << "colour index " << line.colorIndex << (line.row ? " row " : " column ")
                << line.index;
        }
        EXPECT_EQ(mPuzzle.IsComplete(), c.complete);
        // The percent is correct coloured cells over the 6 coloured ones, rounded down: 2 gives
        // 33, 1 gives 16 and 5 gives 83. A wrongly painted cell takes nothing off, and a mark on
        // an empty cell adds nothing.
        EXPECT_EQ(mPuzzle.GetCorrectPercent(), c.percent);
        // In every case the records' own completeness agrees with the puzzle's.
        bool allRuns = true;
        for (int k = 0; k < mPuzzle.GetColorCount(); ++k) {
            allRuns = allRuns && mPuzzle.GetColorRecord(k)->IsComplete();
        }
        EXPECT_EQ(allRuns, c.complete);
    }
}

// A run inside a larger one completed with it is not told apart: the cells
// hear of the larger run once, and a finished run is not told again.
TEST_F(MosaicPuzzleTest, CompletionIsToldOnceForTheLargestRun) {
    // Colour 1 fills column 0 and the right cell of row 1. Painting column 0 completes its run of
    // 2, which contains row 0's run of 1, so the top cell hears only once. Painting (1, 1) then
    // completes row 1 and tells both its cells; column 1's run of 1 lies inside it and adds
    // nothing.
    Build({"10", "11"});
    Paint({{0, 0, 1}, {0, 1, 1}});
    EXPECT_EQ(Cell(0, 0).mCompletions, 1) << "the column run; its row run lies inside";
    EXPECT_EQ(Cell(0, 1).mCompletions, 1);
    EXPECT_EQ(Cell(1, 1).mCompletions, 0);
    Paint({{1, 1, 1}});
    EXPECT_EQ(Cell(0, 1).mCompletions, 2) << "row 1's run completes now";
    EXPECT_EQ(Cell(1, 1).mCompletions, 1) << "its column run lies inside the row run";
    EXPECT_EQ(Cell(0, 0).mCompletions, 1);
    Paint({});
    EXPECT_EQ(Cell(0, 1).mCompletions, 2) << "nothing completes twice";
    EXPECT_TRUE(mPuzzle.IsComplete());

    // A cell painted over breaks its run only on a full recheck.
    mPuzzle.Paint(mPuzzle.GetItem(0, 0), TMosaicColorRef{0, 0}, true, 0);
    mPuzzle.UpdateCompletedRegions(false);
    EXPECT_TRUE(mPuzzle.IsRowDone(*mPuzzle.GetColorRecord(0), 0));
    EXPECT_FALSE(mPuzzle.IsComplete()) << "the cell itself is wrong";
    mPuzzle.UpdateCompletedRegions(true);
    EXPECT_FALSE(mPuzzle.IsRowDone(*mPuzzle.GetColorRecord(0), 0));
}

// A -1 mark belongs to the colour it was made with; a colour is the cell's.
TEST_F(MosaicPuzzleTest, PaintRecordsColoursAndMarksForTheColourIndex) {
    Build({"12", "21"});
    MosaicItem_t& cell = *mPuzzle.GetItem(0, 0);
    // A -1 mark made at colour index 1 lands in mMarks[1] and leaves index 0 alone. With record
    // set, it also becomes the recorded value.
    mPuzzle.Paint(&cell, TMosaicColorRef{-1, 0}, true, 1);
    EXPECT_EQ(cell.mColor, -1);
    EXPECT_EQ(cell.mRecorded, (TMosaicColorRef{-1, 0}));
    EXPECT_EQ(cell.mMarks[1], -1);
    EXPECT_EQ(cell.mMarks[0], 0);
    // With record false the colour is only shown, and mRecorded keeps the earlier mark.
    mPuzzle.Paint(&cell, TMosaicColorRef{2, 0}, false, 0);
    EXPECT_EQ(cell.mColor, 2) << "shown";
    EXPECT_EQ(cell.mRecorded, (TMosaicColorRef{-1, 0})) << "not recorded";
    // ResetCells returns both the shown colour and the recorded value to a default
    // TMosaicColorRef.
    mPuzzle.ResetCells();
    EXPECT_EQ(cell.mColor, 0);
    EXPECT_EQ(cell.mRecorded, TMosaicColorRef{});
}

// Everything that can change what is drawn from the puzzle counts up its
// change counter; asking it does not.
TEST_F(MosaicPuzzleTest, ChangesAreCountedAndQuestionsAreNot) {
    // The steps run in order on one puzzle, and each is judged only by whether the counter moved
    // across it.
    Build({"11", "01"});
    struct Step {
        const char* what;
        std::function<void()> act;
        bool counts;
    };
    const Step steps[] = {
        {"a cell painted",
         [&] {
             mPuzzle.Paint(mPuzzle.GetItem(0, 0), TMosaicColorRef{1, 0}, true, 0);
         },
         true},
        {"runs checked", [&] { mPuzzle.UpdateCompletedRegions(false); }, true},
        {"line flags set", [&] { mPuzzle.UpdateLineDoneFlags(); }, true},
        {"a change made from outside", [&] { mPuzzle.NoteChange(); }, true},
        {"cells reset", [&] { mPuzzle.ResetCells(); }, true},
        {"questions asked",
         [&] {
             (void)mPuzzle.IsComplete();
             (void)mPuzzle.GetCorrectPercent();
             (void)mPuzzle.RowClues(0, 0);
             (void)mPuzzle.GetItem(1, 1);
             (void)mPuzzle.PictureBox();
         },
         false},
        {"a missing cell painted",
         [&] {
             // A null cell has nothing to paint, so the counter must stay put.
             mPuzzle.Paint(nullptr, TMosaicColorRef{1, 0}, true, 0);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = mPuzzle.GetChanges();
        step.act();
        EXPECT_EQ(mPuzzle.GetChanges() != before, step.counts);
    }
}

} // namespace
