/*
 * Tests loading, placement and play of the main mosaic layout, using small picture files written
 * for each test. The areas covered are placement defaults and ranges, separator gaps and board
 * size, and the runs and clues built per colour. Further tests cover trimming to the coloured box,
 * rewards, rejected files, each colour's view, hover, completion notices, tile choice, and secret
 * sub-boards opened from a painted cell. The secret tests share a setup that places one secret on
 * cell (1,0). Parameter sets then check that input beside the open secret never works the main
 * board.
 */
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/Tileset.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using layouttest::At;
using layouttest::LayoutXml;
using layouttest::Marks;
using layouttest::NumbersShown;
using layouttest::RecordingListener;
using layouttest::Shown;
using layouttest::Stroke;
using layouttest::UseColor;

class LayoutTest : public mosaictest::AssetsFixture {
protected:
    // Writes layouts/t.xml and loads it into the layout given, so a test can reload one object or
    // load a fresh one. The level is passed through for the secret tests.
    bool Load(MosaicLayout_t& layout, const std::vector<std::string>& lines,
              const std::string& extra = "", const TLevelInfoMosaic* level = nullptr) {
        Write("layouts/t.xml", LayoutXml(lines, extra));
        return layout.LoadFromFile("layouts/t.xml", level, "", nullptr, false);
    }

    MosaicLayout_t mLayout;
};

TEST_F(LayoutTest, PlacementDefaultsAndValuesReusedFromThePreviousFile) {
    ASSERT_TRUE(Load(mLayout, {"11", "11"},
                     "startx=\"0\" mosaicseparator=\"3\" mosaicseparatorsize=\"4\""));
    // A start of 0 counts as unset and takes the default 312; starty, not given, takes 155, and
    // the layout's position follows the start.
    EXPECT_EQ(mLayout.mStartX, 312);
    EXPECT_EQ(mLayout.mStartY, 155);
    EXPECT_FLOAT_EQ(mLayout.mX, 312.0f);
    EXPECT_EQ(mLayout.mSeparatorPeriod, 3);
    // The same object keeps the period and size a later file does not give.
    ASSERT_TRUE(Load(mLayout, {"11", "11"}, "startx=\"400\""));
    EXPECT_EQ(mLayout.mStartX, 400);
    EXPECT_EQ(mLayout.mSeparatorPeriod, 3);
    EXPECT_EQ(mLayout.mSeparatorSize, 4);
    // A fresh object gets the defaults: period 5 and size 2.
    MosaicLayout_t fresh;
    ASSERT_TRUE(Load(fresh, {"11", "11"}));
    EXPECT_EQ(fresh.mSeparatorPeriod, 5);
    EXPECT_EQ(fresh.mSeparatorSize, 2);
}

// Found by fuzzing: a start position at the int limit overflowed as the clue
// backgrounds were laid out row after row. Placement numbers are held to ranges
// far beyond any screen.
TEST_F(LayoutTest, WildPlacementNumbersAreHeldToTheirRanges) {
    ASSERT_TRUE(Load(mLayout, {"11", "11"},
                     "startx=\"-99999999999\" starty=\"99999999999\" collheight=\"2147483647\" "
                     "collwidth=\"-7\" mosaicseparator=\"1\" mosaicseparatorsize=\"99999999\" "
                     "collnumbersheight=\"99999\" rownumberswidth=\"-3\""));
    // Each number is clamped: the start to plus or minus 10000, the cell height, separator size
    // and column-clue height to at most 1000, and negative widths to 0.
    EXPECT_EQ(mLayout.mStartX, -10000);
    EXPECT_EQ(mLayout.mStartY, 10000);
    EXPECT_EQ(mLayout.mCellHeight, 1000);
    EXPECT_EQ(mLayout.mCellWidth, 0);
    EXPECT_EQ(mLayout.mSeparatorSize, 1000);
    EXPECT_EQ(mLayout.mColNumbersHeight, 1000);
    EXPECT_EQ(mLayout.mRowNumbersWidth, 0);
}

TEST_F(LayoutTest, CellsGetSeparatorGapsAndTheBoardSizeFormula) {
    struct Case {
        const char* extra;
        int column4X; // left edge of column 4 (0-based)
        int column5X;
        int boardWidth; // 12 columns of 40
    };
    // With period 4 the gap follows the fourth column, so column 4 already sits 3 further right
    // (312 + 160 + 3), and the width adds 12 / 4 = 3 gaps of 3. With period 5 the gap follows the
    // fifth column and moves column 5 only.
    const Case cases[] = {
        {"mosaicseparator=\"5\" mosaicseparatorsize=\"2\"", 312 + 160, 312 + 200 + 2, 494},
        // Period 0: no gaps, yet the width counts one separator per column.
        {"mosaicseparator=\"0\" mosaicseparatorsize=\"2\"", 312 + 160, 312 + 200, 480 + 24},
        {"mosaicseparator=\"4\" mosaicseparatorsize=\"3\"", 312 + 163, 312 + 203, 480 + 3 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        MosaicLayout_t layout;
        ASSERT_TRUE(Load(layout, {"111111111111", "111111111111"}, c.extra));
        EXPECT_EQ(layout.GetItem(5, 0)->mX, c.column5X);
        EXPECT_EQ(layout.GetItem(4, 0)->mX, c.column4X);
        EXPECT_EQ(layout.mBoardWidth, c.boardWidth);
        EXPECT_FLOAT_EQ(layout.mWidth, static_cast<float>(c.boardWidth));
    }
}

TEST_F(LayoutTest, RunsAreBuiltColourByColour) {
    // Row 0 has a colour-1 run at columns 1-2 and a colour-2 run at columns 4-5. Column 6 is
    // colour 2 in rows 1 and 2.
    ASSERT_TRUE(Load(mLayout, {"0110220", "1000002", "1111112"}));
    ASSERT_EQ(mLayout.GetColorCount(), 2);
    const MosaicColorRecord& one = *mLayout.GetColorRecord(0);
    const MosaicColorRecord& two = *mLayout.GetColorRecord(1);
    EXPECT_EQ(one.mColor, 1);
    ASSERT_EQ(one.mRowRegions[0].size(), 1u);
    EXPECT_EQ(one.mRowRegions[0][0]->mX, 1);
    EXPECT_EQ(one.mRowRegions[0][0]->Value(), 2);
    ASSERT_EQ(two.mRowRegions[0].size(), 1u);
    EXPECT_EQ(two.mRowRegions[0][0]->mX, 4);
    EXPECT_EQ(two.mRowRegions[0][0]->Value(), 2);
    // A run reaching the last column or row ends there.
    ASSERT_EQ(two.mColRegions[6].size(), 1u);
    EXPECT_EQ(two.mColRegions[6][0]->mY, 1);
    EXPECT_EQ(two.mColRegions[6][0]->mH, 2);
    EXPECT_EQ(one.mRowRegions[2][0]->Value(), 6);
    EXPECT_EQ(one.mColRegions[0][0]->Value(), 2);
    EXPECT_TRUE(two.mRowRegions[1].size() == 1u && two.mRowRegions[1][0]->mX == 6);
    // Bounding boxes.
    EXPECT_EQ((std::vector<int>{one.mX, one.mY, one.mW, one.mH}), (std::vector<int>{0, 0, 6, 3}));
    EXPECT_EQ((std::vector<int>{two.mX, two.mY, two.mW, two.mH}), (std::vector<int>{4, 0, 3, 3}));
}

TEST_F(LayoutTest, PictureIsTrimmedToItsColouredBox) {
    // Rows 2-12 hold ten colour-1 cells in columns 0-9, with a hole at (4,5). The box is x 0, y 2,
    // 10 wide and 11 high, so 110 cells are active and 109 coloured.
    std::vector<std::string> lines(15, std::string(15, '0'));
    for (int r = 2; r <= 12; ++r) {
        lines[static_cast<size_t>(r)] = "1111111111" + std::string(5, '0');
    }
    lines[5][4] = '0';
    ASSERT_TRUE(Load(mLayout, lines));
    EXPECT_EQ(mLayout.mPictureBox, (TRect{0, 2, 10, 11}));
    EXPECT_EQ(mLayout.mActiveCount, 110);
    EXPECT_EQ(mLayout.mColoredCount, 109);
    EXPECT_EQ(mLayout.GetItem(4, 5)->mSolution, -1) << "a gap inside the box must stay empty";
    EXPECT_TRUE(mLayout.GetItem(4, 5)->mActive);
    MosaicItem_t* outside = mLayout.GetItem(12, 5);
    EXPECT_FALSE(outside->mActive);
    EXPECT_EQ(outside->mSolution, 0);
    EXPECT_EQ(outside->mColor, -1);
    EXPECT_FALSE(outside->HitTest(outside->mX + 1, outside->mY + 1));
    // The board and its clues still count every row and column of the file.
    EXPECT_EQ(mLayout.mBoardWidth, 15 * 40 + 3 * 2);
    EXPECT_EQ(mLayout.GetColorRecord(0)->mColNumbers.size(), 15u);
}

TEST_F(LayoutTest, MonoMakesOneColour) {
    Write("layouts/m.xml", LayoutXml({"123", "456"}));
    // With the mono flag each non-zero digit becomes colour 1, so six different digits give a
    // single colour record.
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/m.xml", nullptr, "", nullptr, true));
    ASSERT_EQ(mLayout.GetColorCount(), 1);
    EXPECT_EQ(mLayout.GetColorRecord(0)->mColor, 1);
    EXPECT_EQ(mLayout.GetItem(2, 1)->mSolution, 1);
}

TEST_F(LayoutTest, RewardCellsFromPairsOrChosenAtRandom) {
    // Reward pairs count column and row from one: 1,1 is (0,0), 3,2 is (2,1), and 3,1 is (2,0).
    ASSERT_TRUE(Load(mLayout, {"110", "011"}, "rewards=\"1,1;3,2;3,1\" rewardscount=\"5\""));
    std::vector<std::pair<int, int>> rewards;
    for (auto& line : mLayout.mItems) {
        for (auto& item : line) {
            if (item->mReward) {
                rewards.emplace_back(item->mColumn, item->mRow);
                EXPECT_TRUE(item->mRewardImageShown);
            }
        }
    }
    // (3, 1) has no colour and is ignored; the count is not used.
    EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));

    // Without pairs the count picks cells at random, seeded so the test repeats. The picture has
    // four coloured cells, so asking for nine gives four, each on a coloured cell.
    std::srand(3);
    ASSERT_TRUE(Load(mLayout, {"110", "011"}, "rewardscount=\"9\""));
    int count = 0;
    for (auto& line : mLayout.mItems) {
        for (auto& item : line) {
            count += item->mReward ? 1 : 0;
            EXPECT_TRUE(!item->mReward || item->mSolution > 0);
        }
    }
    EXPECT_EQ(count, 4) << "clamped to the coloured cells";
}

TEST_F(LayoutTest, BadFilesAreTurnedAway) {
    struct Case {
        const char* name;
        std::string content;
        bool loads;
        const char* logged;
    };
    // Each bad file fails to load. The layout still keeps the file name and has no colour records,
    // and a seven-colour picture is turned away with its count in the log.
    const Case cases[] = {
        {"no info element", "<mosaic><line line=\"11\"/></mosaic>", false, "has no info element"},
        {"seven colours", LayoutXml({"1234567"}), false, "has 7 colours"},
        {"garbled", "<mosaic><info", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("layouts/bad.xml", c.content);
        MosaicLayout_t layout;
        korvtest::LogCapture log;
        EXPECT_EQ(layout.LoadFromFile("layouts/bad.xml", nullptr, "", nullptr, false), c.loads);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(layout.mFileName, "layouts/bad.xml");
        EXPECT_EQ(layout.GetColorCount(), 0);
    }
    // A missing file, a name climbing out of the asset folder and an absolute path all fail to
    // load, and at least one refusal is logged.
    korvtest::LogCapture log;
    EXPECT_FALSE(mLayout.LoadFromFile("layouts/none.xml", nullptr, "", nullptr, false));
    EXPECT_FALSE(mLayout.LoadFromFile("../stages.xml", nullptr, "", nullptr, false));
    EXPECT_FALSE(mLayout.LoadFromFile("/etc/passwd", nullptr, "", nullptr, false));
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(LayoutTest, ExtraLinesAndCharactersAreIgnored) {
    // The info element asks for 2 by 2, so the third and fourth lines are dropped and the first is
    // cut to 11. Colours 1 and 2 remain, and the line "2" fills only (0,1).
    Write("layouts/long.xml",
          "<mosaic><info rows=\"2\" cols=\"2\"/><line line=\"1111111\"/>"
          "<line line=\"2\"/><line line=\"3333\"/><line line=\"44\"/></mosaic>");
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/long.xml", nullptr, "", nullptr, false));
    EXPECT_EQ(mLayout.mItems.size(), 2u);
    EXPECT_EQ(mLayout.mItems[0].size(), 2u);
    EXPECT_EQ(mLayout.GetColorCount(), 2);
    EXPECT_EQ(mLayout.GetItem(1, 1)->mSolution, -1) << "a short line leaves its cells empty";
    // A negative column count becomes 0, and a huge row count is held to at most 100.
    Write("layouts/huge.xml", "<mosaic><info rows=\"100000\" cols=\"-4\"/></mosaic>");
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/huge.xml", nullptr, "", nullptr, false));
    EXPECT_EQ(mLayout.mColumns, 0);
    EXPECT_LE(mLayout.mRows, 100);
}

TEST_F(LayoutTest, ClueNumbersStandBesideTheirLines) {
    TMosaicLayoutInfo look;
    // The look matters only for the second load, where it is passed in.
    look.Load(nullptr);
    ASSERT_TRUE(Load(mLayout, {"1010101", "1000000", "1000000"}));
    const MosaicColorRecord& record = *mLayout.GetColorRecord(0);
    ASSERT_EQ(record.mRowNumbers[0].size(), 4u);
    // The last run of a line stands nearest the board.
    EXPECT_EQ(record.mRowNumbers[0][0]->mX, 312 - 10 - 4 * 28);
    EXPECT_EQ(record.mRowNumbers[0][3]->mX, 312 - 10 - 28);
    EXPECT_EQ(record.mRowNumbers[0][0]->mY, 155);
    EXPECT_EQ(record.mRowNumbers[0][0]->mH, 40);
    EXPECT_EQ(record.mRowNumbers[1][0]->mY, 195);
    ASSERT_EQ(record.mColNumbers[0].size(), 1u);
    // Column 0 is one run of three. Its 20-high clue ends 10 above the board, at 155 - 10 - 20 =
    // 125, and column 2's clue stands at 312 + 2 * 40.
    EXPECT_EQ(record.mColNumbers[0][0]->mY, 155 - 10 - 20);
    EXPECT_EQ(record.mColNumbers[0][0]->mValue, 3);
    EXPECT_EQ(record.mColNumbers[0][0]->mText, "3");
    EXPECT_EQ(record.mColNumbers[2][0]->mX, 312 + 80);
    // A look's positive clue sizes win over the file's.
    look.mCollNumbersHeight = 24;
    look.mRowNumbersWidth = 0;
    Write("layouts/l.xml", LayoutXml({"11"}, "collnumbersheight=\"30\" rownumberswidth=\"33\""));
    MosaicLayout_t other;
    ASSERT_TRUE(other.LoadFromFile("layouts/l.xml", nullptr, "", &look, false));
    // The look's 24 replaces the file's 30, while its 0 leaves the file's 33 in place.
    EXPECT_EQ(other.mColNumbersHeight, 24);
    EXPECT_EQ(other.mRowNumbersWidth, 33);
}

TEST_F(LayoutTest, TooManyCluesAreLoggedAndBuiltAllTheSame) {
    const std::string nine = "10101010101010101";
    const std::string eight = "101010101010101";
    korvtest::LogCapture log;
    // nine has nine runs and eight plus 00 has eight. All nine clues are still built, and only the
    // nine-run row is logged.
    ASSERT_TRUE(Load(mLayout, {nine, eight + "00"}));
    EXPECT_EQ(mLayout.GetColorRecord(0)->mRowNumbers[0].size(), 9u);
    int rowLines = 0;
    for (const std::string& line : log.Lines()) {
        rowLines +=
            line.find("Too many rows in layouts/t.xml  col=1 rowscount= 9  color count 1") !=
            std::string::npos;
        EXPECT_EQ(line.find("col=2 rowscount"), std::string::npos);
    }
    EXPECT_EQ(rowLines, 1);
    log.Clear();
    std::vector<std::string> tall;
    // Fifteen rows alternating 1 and 0 make column 0 a column of eight one-cell runs. That is
    // logged as too many for a column, though eight runs in a row were not.
    for (int r = 0; r < 15; ++r) {
        tall.push_back(r % 2 == 0 ? "1" : "0");
    }
    ASSERT_TRUE(Load(mLayout, tall));
    EXPECT_TRUE(log.Contains("Too many cols in layouts/t.xml  col=1 rowscount= 8  color count 1"));
}

TEST_F(LayoutTest, EachColourHasItsOwnView) {
    ASSERT_TRUE(Load(mLayout, {"11220", "22322", "11111", "30003", "33033"}));
    // Cells outside the current colour's box, and lines without its runs, show -1.
    UseColor(mLayout, 2);
    EXPECT_EQ(Shown(mLayout, 2), ".....");
    EXPECT_EQ(Shown(mLayout, 0), "00000");
    // A mark holds for the colour it was made with only.
    UseColor(mLayout, 1);
    // A right press and release (button value 2) on (4,0), which is empty in the picture, marks it
    // in colour 1's view only.
    TObjectMouseEvent event = At(mLayout, 4, 0, 2);
    mLayout.OnMouseDown(&event);
    mLayout.OnMouseUp(&event);
    EXPECT_EQ(Shown(mLayout, 0), "0000.");
    UseColor(mLayout, 2);
    EXPECT_EQ(Shown(mLayout, 0), "00000");
    UseColor(mLayout, 1);
    EXPECT_EQ(Shown(mLayout, 0), "0000.");
    // A cross shows while its colour is current; otherwise the cell keeps -2
    // behind the plain tile and can still take another colour.
    UseColor(mLayout, 2);
    // (2,1) is colour 3, so clicking it with colour 2 crosses it.
    Stroke(mLayout, 1, {{2, 1}});
    EXPECT_EQ(Shown(mLayout, 1), "00x00");
    UseColor(mLayout, 3);
    MosaicItem_t* crossed = mLayout.GetItem(2, 1);
    EXPECT_EQ(crossed->mColor, -2);
    EXPECT_EQ(crossed->mTileImage.GetTexturePtr(), nullptr);
    // Painted colours show in every view.
    Stroke(mLayout, 1, {{2, 1}});
    UseColor(mLayout, 2);
    EXPECT_EQ(crossed->mColor, 3);
}

TEST_F(LayoutTest, PointerMovesHoverClueNumbersAndSetTheCurrentCell) {
    ASSERT_TRUE(Load(mLayout, {"101", "111"}));
    UseColor(mLayout, 1);
    TMosaicNumberItem& clue = *mLayout.GetColorRecord(0)->mRowNumbers[0][0];
    bool handled = false;
    // A move one pixel inside a row clue hovers that clue and leaves no current cell. Moving onto
    // a cell clears the hover and makes the cell current, and each move returns false.
    TObjectMouseEvent over = layouttest::Point(clue.mX + 1, clue.mY + 1, 0);
    EXPECT_FALSE(mLayout.OnMouseMove(&over, &handled));
    EXPECT_TRUE(clue.mHover);
    EXPECT_EQ(mLayout.mCurrentColumn, -1);
    TObjectMouseEvent cell = At(mLayout, 2, 1, 0);
    EXPECT_FALSE(mLayout.OnMouseMove(&cell, &handled));
    EXPECT_FALSE(clue.mHover);
    EXPECT_EQ(mLayout.mCurrentColumn, 2);
    EXPECT_EQ(mLayout.mCurrentRow, 1);
    mLayout.OnMouseMove(&over, &handled);
    // ClearNumberHover drops the hover set by the move just before.
    mLayout.ClearNumberHover();
    EXPECT_FALSE(clue.mHover);
}

// Counts the completion notices its cells receive.
class CountingItem final : public MosaicItem_t {
public:
    explicit CountingItem(int* counter) : mCounter(counter) {}
    void OnRegionComplete() override { ++*mCounter; }

private:
    // Points at mNotices of the CountingLayout that made this cell, so all its cells add to one
    // total.
    int* mCounter;
};

class CountingLayout final : public MosaicLayout_t {
public:
    // The layout gets each cell from CreateItem, so returning a CountingItem here gives every cell
    // of a load the shared counter.
    std::unique_ptr<MosaicItem_t> CreateItem() override {
        return std::make_unique<CountingItem>(&mNotices);
    }
    int mNotices = 0;
};

TEST_F(LayoutTest, OnlyTheLargerOfNestedCompletedRunsIsAnnounced) {
    CountingLayout layout;
    ASSERT_TRUE(Load(layout, {"100", "100", "100"}));
    UseColor(layout, 1);
    // Painting column 0 completes the three-cell column run and the three one-cell row runs inside
    // it. Three notices, one per cell, mean each cell is told once rather than once per run.
    Stroke(layout, 1, {{0, 0}, {0, 1}, {0, 2}});
    // Three one-cell row runs lie inside the completed column run.
    EXPECT_EQ(layout.mNotices, 3);
    EXPECT_TRUE(layout.GetColorRecord(0)->IsComplete());
    EXPECT_TRUE(layout.GetColorRecord(0)->mRowNumbers[1][0]->mLineDone);
}

TEST_F(LayoutTest, StrictCorrectnessWaitsForTheSecret) {
    MosaicItem_t item;
    // A cell whose secret is pending (state 1) passes the loose test but not the strict one until
    // the secret reaches state 2. A cross on an empty cell counts as correct.
    item.mSolution = 2;
    item.mColor = 2;
    item.mSecretState = 1;
    EXPECT_TRUE(item.IsCorrect(false));
    EXPECT_FALSE(item.IsCorrect(true));
    item.mSecretState = 2;
    EXPECT_TRUE(item.IsCorrect(true));
    item.mSolution = -1;
    item.mColor = -2;
    EXPECT_TRUE(item.IsCorrect(false));
}

class LayoutTilesTest : public LayoutTest {
protected:
    // Registers three tilesets. a has an empty tile (group 9, type 0), a no-colour tile (type -1),
    // two colour tiles in group 0 and one in group 1. b has only an empty tile, and "empty" points
    // at a file that is never written. Clearing before and after keeps these out of other tests.
    void SetUp() override {
        LayoutTest::SetUp();
        ClearTilesets();
        Write("tilesets/tilesets.xml", "<t><tileset name=\"a\" path=\"tilesets/a.xml\"/>"
                                       "<tileset name=\"b\" path=\"tilesets/b.xml\"/>"
                                       "<tileset name=\"empty\" path=\"tilesets/none.xml\"/></t>");
        Write("tilesets/a.xml", "<tileset><tile group=\"9\" type=\"0\" sprite=\"e\"/>"
                                "<tile group=\"9\" type=\"-1\" sprite=\"n\"/>"
                                "<tile group=\"0\" type=\"1\" sprite=\"a1\"/><tile group=\"0\" "
                                "type=\"1\" sprite=\"a2\"/>"
                                "<tile group=\"1\" type=\"1\" sprite=\"b1\"/></tileset>");
        Write("tilesets/b.xml", "<tileset><tile group=\"9\" type=\"0\" sprite=\"z\"/></tileset>");
        LoadTilesets("tilesets/tilesets.xml");
    }
    void TearDown() override {
        ClearTilesets();
        LayoutTest::TearDown();
    }
    // Returns the sprite of the tile the cell shows, or "(none)" from a static string so the
    // returned reference stays valid.
    const std::string& Sprite(int column, int row) {
        static const std::string none = "(none)";
        const TilesetTile* tile = mLayout.GetItem(column, row)->mShownTile;
        return tile ? tile->mSprite : none;
    }
};

TEST_F(LayoutTilesTest, TilesComeFromTheGroupWithSafeFallbacks) {
    Write("layouts/t.xml", LayoutXml({"12", "30"}));
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/t.xml", nullptr, "a", nullptr, false));
    EXPECT_EQ(mLayout.GetTileset()->mName, "a");
    EXPECT_EQ(Sprite(0, 0), "e");
    TMosaicColorRef color{2, 0};
    mLayout.SetItemColor(mLayout.GetItem(1, 0), color, true);
    // Colour 2 takes the second colour tile of group 0, a2.
    EXPECT_EQ(Sprite(1, 0), "a2");
    mLayout.SetItemColor(mLayout.GetItem(0, 1), TMosaicColorRef{3, 0}, false);
    EXPECT_EQ(Sprite(0, 1), "a1") << "a group too short for the colour gives its first tile";
    mLayout.SetItemColor(mLayout.GetItem(1, 1), TMosaicColorRef{-1, 0}, false);
    // Colour -1 shows tileset a's type -1 tile.
    EXPECT_EQ(Sprite(1, 1), "n");
    // A painted cell never shows the empty tile: a short group gives its own
    // first tile, a missing group the first colour group's.
    mLayout.SetTileGroup(1);
    EXPECT_EQ(Sprite(1, 0), "b1");
    EXPECT_EQ(mLayout.GetItem(1, 0)->mRecorded, color) << "showing again records nothing";
    mLayout.SetTileGroup(7);
    EXPECT_EQ(Sprite(1, 0), "a2");
    mLayout.SetTileGroup(0);
    EXPECT_EQ(Sprite(1, 0), "a2");
}

TEST_F(LayoutTilesTest, UnknownOrEmptyTilesetsDrawNothingAndDoNotCrash) {
    Write("layouts/t.xml", LayoutXml({"12"}));
    korvtest::LogCapture log;
    // Asking for b makes it the current tileset, and that tileset then stands in for the unknown
    // name.
    GetTileset("b");
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/t.xml", nullptr, "nosuch", nullptr, false));
    EXPECT_TRUE(log.Contains("no tileset 'nosuch'"));
    EXPECT_EQ(mLayout.GetTileset()->mName, "b") << "the current tileset stands in";
    // The empty tileset's file was never written. A painted cell gets no tile and no texture,
    // drawing it must still work, and GetTileTexture returns an empty handle.
    ASSERT_TRUE(mLayout.LoadFromFile("layouts/t.xml", nullptr, "empty", nullptr, false));
    mLayout.SetItemColor(mLayout.GetItem(0, 0), TMosaicColorRef{1, 0}, true);
    EXPECT_EQ(mLayout.GetItem(0, 0)->mShownTile, nullptr);
    EXPECT_EQ(mLayout.GetItem(0, 0)->mTileImage.GetTexturePtr(), nullptr);
    mLayout.GetItem(0, 0)->Draw(1.0f);
    EXPECT_EQ(mLayout.GetTileTexture(1, 10).Get(), nullptr);
}

class LayoutSecretTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // The secret's file lies under layouts/secrets and places its board at 600,300. The level
        // lists it with point 2,1, counted from one, so it sits on cell (1,0) of a 3 by 2 board of
        // colour 1.
        Write("layouts/secrets/s.xml", LayoutXml({"10", "01"}, "startx=\"600\" starty=\"300\""));
        mLevel.mSecrets = {"s.xml"};
        mLevel.mSecretPoints = {{2, 1}};
        ASSERT_TRUE(Load(mLayout, {"111", "111"}, "", &mLevel));
        mLayout.SetListener(&mEvents);
        UseColor(mLayout, 1);
    }

    TLevelInfoMosaic mLevel;
    RecordingListener mEvents;
};

TEST_F(LayoutSecretTest, OpensAfterColouringFliesInAndClosesOnAnOutsidePress) {
    ASSERT_EQ(mLayout.GetSecrets().size(), 1u);
    MosaicLayout_t* secret = mLayout.GetSecrets()[0].get();
    MosaicItem_t* cell = mLayout.GetItem(1, 0);
    EXPECT_EQ(cell->mSecretState, 1);
    EXPECT_EQ(secret->mParentItem, cell);
    EXPECT_TRUE(secret->mIsSecret);
    // The first stroke paints the cell; only a second release on the painted cell opens the
    // secret.
    Stroke(mLayout, 1, {{1, 0}});
    EXPECT_TRUE(mEvents.Only("opened").empty()) << "the colouring release does not open it";
    korvtest::LogCapture log;
    Stroke(mLayout, 1, {{1, 0}});
    ASSERT_EQ(mEvents.Only("opened").size(), 1u);
    ASSERT_EQ(mLayout.mOpenSecret, secret);
    EXPECT_TRUE(log.Contains("endx=600.000000 endy=300.000000")) << "the end point is not mirrored";
    // The fly-in starts small at the cell and lands on the sub-board's own place.
    EXPECT_FLOAT_EQ(secret->GetScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(secret->mX, static_cast<float>(cell->mX));
    // Up to 40 updates of 0.01 s let the fly-in finish, and the loop stops as soon as the effector
    // is gone.
    for (int i = 0; i < 40 && secret->GetPocketEffector(); ++i) {
        mLayout.Update(0.01f);
    }
    EXPECT_EQ(secret->GetPocketEffector(), nullptr);
    EXPECT_FLOAT_EQ(secret->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(secret->mX, 600.0f);
    EXPECT_FLOAT_EQ(secret->mY, 300.0f);
    // Input inside goes to the sub-board.
    TObjectMouseEvent inside = At(*secret, 0, 0, 1);
    EXPECT_TRUE(mLayout.OnMouseDown(&inside));
    EXPECT_TRUE(mLayout.OnMouseUp(&inside));
    EXPECT_EQ(secret->GetItem(0, 0)->mColor, 1);
    EXPECT_FALSE(mLayout.IsSolved()) << "the secret is not done";
    // A press outside closes it; the secret stays closed and can open again.
    TObjectMouseEvent outside = layouttest::Point(5, 5, 1);
    EXPECT_FALSE(mLayout.OnMouseDown(&outside));
    EXPECT_EQ(mEvents.Only("closed").size(), 1u);
    EXPECT_EQ(mLayout.mOpenSecret, nullptr);
    EXPECT_EQ(cell->mSecretState, 1);
    // Painting both main rows completes the board. It still is not solved while the cell's secret
    // is pending, and setting state 2 finishes it.
    Stroke(mLayout, 1, {{0, 0}, {1, 0}, {2, 0}});
    Stroke(mLayout, 1, {{0, 1}, {1, 1}, {2, 1}});
    mLayout.mOpenSecret = nullptr;
    EXPECT_FALSE(mLayout.IsSolved());
    cell->mSecretState = 2;
    EXPECT_TRUE(mLayout.IsSolved());
}

TEST_F(LayoutSecretTest, OutsideClicksKeepTheSecretOpenWhenSwitchedOff) {
    Stroke(mLayout, 1, {{1, 0}});
    Stroke(mLayout, 1, {{1, 0}});
    ASSERT_NE(mLayout.mOpenSecret, nullptr);
    // Switching closing off on the main board reaches the secret too. The outside press then
    // returns true and leaves the secret open.
    mLayout.SetCloseSecretOnOutsideClick(false);
    EXPECT_FALSE(mLayout.GetSecrets()[0]->mCloseSecretOnOutsideClick);
    TObjectMouseEvent outside = layouttest::Point(5, 5, 1);
    EXPECT_TRUE(mLayout.OnMouseDown(&outside));
    EXPECT_NE(mLayout.mOpenSecret, nullptr);
    EXPECT_TRUE(mEvents.Only("closed").empty());
}

TEST_F(LayoutSecretTest, RandomSecretsTakeDistinctCellsAndMissingFilesLeaveEmptyBoards) {
    // Four names but only two points. The name with .. is skipped and the missing file still
    // yields a board. For each of five seeds, the three kept secrets must land on three different
    // cells, each cell's index matching its secret's place in the list.
    mLevel.mSecrets = {"s.xml", "s.xml", "gone.xml", "../s.xml"};
    mLevel.mSecretPoints = {{-1, -1}, {-1, -1}};
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::srand(seed);
        ASSERT_TRUE(Load(mLayout, {"111", "111"}, "", &mLevel));
        std::set<MosaicItem_t*> cells;
        for (const auto& secret : mLayout.GetSecrets()) {
            cells.insert(secret->mParentItem);
        }
        EXPECT_EQ(cells.size(), 3u) << "the unsafe name is skipped";
        ASSERT_EQ(mLayout.GetSecrets().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(mLayout.GetSecrets()[i]->mParentItem->mSecretIndex, static_cast<int>(i));
        }
    }
    // The third kept secret comes from gone.xml.
    MosaicLayout_t* missing = mLayout.GetSecrets()[2].get();
    EXPECT_EQ(missing->GetColorCount(), 0);
    EXPECT_TRUE(missing->IsSolved()) << "an empty sub-board counts as solved";
}

// A secret placed at random never takes the cell the level places another
// on, listed before or after it: both keep a cell of their own, each
// pointing at its own sub-board, whatever the shuffle.
TEST_F(LayoutSecretTest, ARandomSecretNeverTakesThePlacedOnesCell) {
    mLevel.mSecrets = {"s.xml", "s.xml"};
    // Point 1,1 is cell (0,0). It comes first in one order and second in the other, with the
    // random secret taking the other entry.
    const std::vector<std::pair<int, int>> orders[] = {{{1, 1}, {-1, -1}}, {{-1, -1}, {1, 1}}};
    for (const auto& points : orders) {
        mLevel.mSecretPoints = points;
        // Where the placed secret sits in the list, whichever the order.
        const size_t placed = points[0].first == 1 ? 0 : 1;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("placed secret " + std::to_string(placed) + ", seed " +
                         std::to_string(seed));
            // Eight seeds vary the shuffle that places the random secret.
            std::srand(seed);
            ASSERT_TRUE(Load(mLayout, {"11", "01"}, "", &mLevel));
            ASSERT_EQ(mLayout.GetSecrets().size(), 2u);
            EXPECT_EQ(mLayout.GetSecrets()[placed]->mParentItem, mLayout.GetItem(0, 0));
            EXPECT_NE(mLayout.GetSecrets()[0]->mParentItem, mLayout.GetSecrets()[1]->mParentItem);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(mLayout.GetSecrets()[i]->mParentItem->mSecretIndex, static_cast<int>(i));
            }
        }
    }
}

// A level that places two secrets on one cell keeps the first there, its
// cell pointing at it, and says in the log that the second was left out;
// the secrets after it keep their own cells and indexes.
TEST_F(LayoutSecretTest, TwoSecretsPlacedOnOneCellKeepTheFirstAndLogTheSecond) {
    mLevel.mSecrets = {"s.xml", "s.xml", "s.xml"};
    // These points name cells (0,0), (0,0) and (1,0). The second secret is dropped, so the third
    // becomes index 1 on (1,0).
    mLevel.mSecretPoints = {{1, 1}, {1, 1}, {2, 1}};
    korvtest::LogCapture log;
    ASSERT_TRUE(Load(mLayout, {"11", "01"}, "", &mLevel));
    ASSERT_EQ(mLayout.GetSecrets().size(), 2u);
    EXPECT_EQ(mLayout.GetSecrets()[0]->mParentItem, mLayout.GetItem(0, 0));
    EXPECT_EQ(mLayout.GetSecrets()[1]->mParentItem, mLayout.GetItem(1, 0));
    EXPECT_EQ(mLayout.GetItem(0, 0)->mSecretIndex, 0);
    EXPECT_EQ(mLayout.GetItem(1, 0)->mSecretIndex, 1);
    EXPECT_TRUE(log.Contains("Secret layout 's.xml' skipped: its cell 1,1 holds another"));
}

// Beside the open secret, on a cell of the main board, with the closing of
// the secret by a click beside on or off (off while the secret's tip is
// read). The main board lies under the secret: nothing done beside it works
// the main board's cells.
class LayoutBesideTheSecretTest : public LayoutSecretTest {
protected:
    // The secret opened from its painted cell and flown into its place.
    MosaicLayout_t* OpenTheSecret(bool closes) {
        Stroke(mLayout, 1, {{1, 0}});
        Stroke(mLayout, 1, {{1, 0}});
        MosaicLayout_t* secret = mLayout.mOpenSecret;
        for (int i = 0; i < 40 && secret && secret->GetPocketEffector(); ++i) {
            mLayout.Update(0.01f);
        }
        // Closing is set only once the secret is open. The events are then cleared, so each test
        // sees only its own.
        mLayout.SetCloseSecretOnOutsideClick(closes);
        mEvents.mEvents.clear();
        return secret;
    }
};

// A click, left or right, on an empty cell of the main board beside the open
// secret, the pointer still or dragged over the next cell between press and
// release: it closes the secret when the closing is on, and otherwise does
// nothing; no cell is painted, marked nor crossed, and no mistake counts
// (the main board's cells are of the current colour: a right click or drag
// on one would be one).
struct ClickBesideCase {
    // Whether a press beside the open secret closes it.
    bool closes;
    // 1 for left, 2 for right.
    int buttons;
    // Whether the pointer is dragged over (0,1) and (1,1) and let go on (1,1).
    bool dragged;
};

// Gives gtest a readable description of a case in its failure output.
void PrintTo(const ClickBesideCase& row, std::ostream* os) {
    *os << (row.closes ? "closing" : "kept open") << ", buttons " << row.buttons
        << (row.dragged ? ", dragged" : "");
}

class LayoutClickBesideTheSecretTest : public LayoutBesideTheSecretTest,
                                       public testing::WithParamInterface<ClickBesideCase> {};

TEST_P(LayoutClickBesideTheSecretTest, TheClickWorksNoCellOfTheMainBoard) {
    const ClickBesideCase row = GetParam();
    MosaicLayout_t* secret = OpenTheSecret(row.closes);
    ASSERT_NE(secret, nullptr);
    TObjectMouseEvent beside = At(mLayout, 0, 0, row.buttons);
    // Cell (0,0) of the main board lies clear of the secret placed at 600,300, as the assertion
    // checks.
    ASSERT_FALSE(secret->HitTest(&beside));
    const std::vector<int> before = Marks(mLayout);

    // The press returns false when it closes the secret and true when the secret stays open.
    EXPECT_EQ(mLayout.OnMouseDown(&beside), !row.closes);
    if (row.dragged) {
        for (const int column : {0, 1}) {
            TObjectMouseEvent drag = At(mLayout, column, 1, row.buttons);
            ASSERT_FALSE(secret->HitTest(&drag));
            mLayout.OnMouseDrag(&drag);
        }
        // A dragged click is let go on (1,1), where the drag ended.
        beside = At(mLayout, 1, 1, row.buttons);
    }
    EXPECT_EQ(NumbersShown(mLayout), 0) << "the drag showed a stroke";
    EXPECT_FALSE(mLayout.OnMouseUp(&beside));

    EXPECT_EQ(mLayout.mOpenSecret, row.closes ? nullptr : secret);
    EXPECT_EQ(mEvents.Only("closed").size(), row.closes ? 1u : 0u);
    EXPECT_EQ(Marks(mLayout), before) << "the click worked the main board";
    EXPECT_EQ(mLayout.mMistakes, 0);
    EXPECT_TRUE(mEvents.Only("colored").empty());
    EXPECT_TRUE(mEvents.Only("mistake").empty());
    EXPECT_TRUE(mEvents.Only("done").empty()) << "a click that did nothing ended a move";
    EXPECT_EQ(mLayout.mPressColumn, -1);
}

// All eight combinations of closing, button and drag.
std::vector<ClickBesideCase> EveryClickBeside() {
    std::vector<ClickBesideCase> rows;
    for (const bool closes : {true, false}) {
        for (const int buttons : {1, 2}) {
            for (const bool dragged : {false, true}) {
                rows.push_back({closes, buttons, dragged});
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Beside, LayoutClickBesideTheSecretTest,
                         testing::ValuesIn(EveryClickBeside()),
                         [](const testing::TestParamInfo<ClickBesideCase>& row) {
                             // Names each case from its fields, such as ClosingLeftDragged or
                             // KeptOpenRight.
                             return std::string(row.param.closes ? "Closing" : "KeptOpen") +
                                    (row.param.buttons == 1 ? "Left" : "Right") +
                                    (row.param.dragged ? "Dragged" : "");
                         });

// A stroke over two cells of the open secret, let go on the main board beside
// it: the stroke ends unapplied, its numbers hidden, its press forgotten;
// the secret closes when the closing is on. The next click in the secret
// paints only its own cell.
class LayoutStrokeOutOfTheSecretTest : public LayoutBesideTheSecretTest,
                                       public testing::WithParamInterface<bool> {};

TEST_P(LayoutStrokeOutOfTheSecretTest, TheStrokeEndsUnappliedWithNoNumbersLeft) {
    const bool closes = GetParam();
    MosaicLayout_t* secret = OpenTheSecret(closes);
    ASSERT_NE(secret, nullptr);
    const std::vector<int> mainBoard = Marks(mLayout);
    const std::vector<int> secretBoard = Marks(*secret);
    // Press on the secret's (0,0) and drag over its (1,0) so that two counters show. Then drag out
    // onto the main board's (0,0) and let go there.
    TObjectMouseEvent event = At(*secret, 0, 0, 1);
    mLayout.OnMouseDown(&event);
    event = At(*secret, 1, 0, 1);
    mLayout.OnMouseDrag(&event);
    ASSERT_EQ(NumbersShown(*secret), 2);
    event = At(mLayout, 0, 0, 1);
    mLayout.OnMouseDrag(&event);
    EXPECT_FALSE(mLayout.OnMouseUp(&event));

    EXPECT_EQ(mLayout.mOpenSecret, closes ? nullptr : secret);
    EXPECT_EQ(NumbersShown(*secret), 0) << "the stroke's numbers stayed on the secret";
    EXPECT_EQ(NumbersShown(mLayout), 0);
    EXPECT_EQ(Marks(*secret), secretBoard) << "the stroke let go beside was applied";
    EXPECT_EQ(Marks(mLayout), mainBoard) << "the release worked the main board";
    EXPECT_EQ(secret->mPressColumn, -1);
    EXPECT_EQ(secret->mCurrentColumn, -1);

    // When the secret closed, one stroke on its already painted cell opens it again, with no
    // counters left from the old stroke.
    if (closes) {
        Stroke(mLayout, 1, {{1, 0}});
        ASSERT_EQ(mLayout.mOpenSecret, secret);
        EXPECT_EQ(NumbersShown(*secret), 0);
    }
    // A click on the secret's second cell paints that cell alone: the old
    // press is gone.
    event = At(*secret, 1, 0, 1);
    mLayout.OnMouseDown(&event);
    mLayout.OnMouseUp(&event);
    // The secret's (0,0) was part of the abandoned stroke. Its recorded colour staying 0 shows the
    // old press did not come back.
    EXPECT_EQ(secret->GetItem(0, 0)->mRecorded.mColor, 0);
}

// Runs the test once with closing on and once with it off.
INSTANTIATE_TEST_SUITE_P(Beside, LayoutStrokeOutOfTheSecretTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Closing" : "KeptOpen");
                         });

} // namespace
