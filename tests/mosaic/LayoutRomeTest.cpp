/*
 * Checks where the Rome layout puts its clue numbers and how it draws them. Its clues are one cell
 * wide and 20 high, and the gaps between its clue lines fall every fifth line. Each test writes a
 * small layout file, loads it into one MosaicLayoutRome_t, and reads the first colour record's
 * clue items, the captured log, or the numeral strip after a draw.
 */
#include "game/mosaic/MosaicLayoutRome.h"
#include "game/screens/UserInfo.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"

#include <gtest/gtest.h>

namespace {

class LayoutRomeTest : public mosaictest::AssetsFixture {
protected:
    // Writes the picture lines and any extra info attributes to layouts/r.xml, then loads that
    // file into mLayout with only the file name given.
    bool Load(const std::vector<std::string>& lines, const std::string& extra = "") {
        Write("layouts/r.xml", layouttest::LayoutXml(lines, extra));
        return mLayout.LoadFromFile("layouts/r.xml", nullptr, "", nullptr, false);
    }

    MosaicLayoutRome_t mLayout;
};

TEST_F(LayoutRomeTest, CluesAreCellWideAndTwentyHigh) {
    struct Case {
        int cellHeight;
        int below; // how far under the row's top the clue sits
    };
    // The clue sits centred in its row: (40 - 20) / 2 = 10, and with integer halving (25 - 20) / 2
    // = 2.
    for (const Case c : {Case{40, 10}, Case{25, 2}}) {
        SCOPED_TRACE(c.cellHeight);
        ASSERT_TRUE(Load({"101", "011"}, "startx=\"400\" starty=\"300\" collheight=\"" +
                                             std::to_string(c.cellHeight) + "\""));
        const MosaicColorRecord& record = *mLayout.GetColorRecord(0);
        ASSERT_EQ(record.mRowNumbers[0].size(), 2u);
        const TMosaicNumberItem& nearest = *record.mRowNumbers[0][1];
        // Row 0 ("101") has two one-cell runs and cells are 40 wide. The last run stands nearest
        // the board, its right edge 10 left of startx at 390. The first run stands one clue
        // further out, at 400 - 10 - 80 = 310.
        EXPECT_EQ(nearest.mX + nearest.mW, 400 - 10);
        EXPECT_EQ(record.mRowNumbers[0][0]->mX, 400 - 10 - 2 * 40);
        EXPECT_EQ(nearest.mY, 300 + c.below);
        EXPECT_EQ(nearest.mW, 40);
        EXPECT_EQ(nearest.mH, 20);
        EXPECT_EQ(record.mRowNumbers[1][0]->mY, 300 + c.cellHeight + c.below);
        const TMosaicNumberItem& column = *record.mColNumbers[0][0];
        // Column clues end 15 above starty, at 285, and line up with their column's left edge.
        EXPECT_EQ(column.mY + column.mH, 300 - 15);
        EXPECT_EQ(column.mX, 400);
    }
}

TEST_F(LayoutRomeTest, GapsFollowEveryFifthLineWhateverThePeriod) {
    const std::string row(7, '1');
    ASSERT_TRUE(Load({row, row, row, row, row, row, row},
                     "mosaicseparator=\"4\" mosaicseparatorsize=\"6\""));
    const MosaicColorRecord& record = *mLayout.GetColorRecord(0);
    // With period 4 the cells gap after the fourth line, but the clues still gap after the fifth.
    // Row 4's clue gets no gap (155 + 160 + 10), while row 5's gains the 6 (155 + 200 + 6 + 10).
    // The 10 centres the 20-high clue in a 40-high row.
    EXPECT_EQ(record.mRowNumbers[4][0]->mY, 155 + 4 * 40 + 10);
    EXPECT_EQ(record.mRowNumbers[5][0]->mY, 155 + 5 * 40 + 6 + 10);
    EXPECT_EQ(record.mColNumbers[4][0]->mX, 312 + 4 * 40);
    EXPECT_EQ(record.mColNumbers[5][0]->mX, 312 + 5 * 40 + 6);
    // The cells themselves keep the file's period.
    EXPECT_EQ(mLayout.GetItem(4, 0)->mX, 312 + 4 * 40 + 6);
}

TEST_F(LayoutRomeTest, LongRowsAreLoggedOncePerLayoutAndColumnsNever) {
    korvtest::LogCapture log;
    // Seventeen characters alternating, so nine runs; eight ends in 00 and so has eight.
    const std::string nine = "10101010101010101";
    const std::string eight = "10101010101010100";
    std::vector<std::string> lines = {nine, eight, nine, nine};
    // Sixteen more rows alternate between empty and a single 1 in the last column. Column 16 then
    // holds runs at row 0, at rows 2-3 and at the eight odd rows 5 to 19: ten runs, which are
    // built and never logged.
    for (int r = 0; r < 16; ++r) {
        lines.push_back(r % 2 == 0 ? std::string(17, '0') : std::string(16, '0') + "1");
    }
    ASSERT_TRUE(Load(lines));
    int rows = 0;
    for (const std::string& line : log.Lines()) {
        rows +=
            line.find("Too many rows in layouts/r.xml  col=1 rowscount= 9") != std::string::npos;
        EXPECT_EQ(line.find("col=2 "), std::string::npos);
        EXPECT_EQ(line.find("Too many cols"), std::string::npos);
    }
    // Three rows carry nine runs; one detailed line is logged, and the summary reports the other
    // two.
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(log.Contains("Too many clues in layouts/r.xml: 2 more rows, 0 more cols"));
    EXPECT_EQ(mLayout.GetColorRecord(0)->mColNumbers[16].size(), 10u);
}

TEST_F(LayoutRomeTest, NumeralFrameAndHintFollowTheirOwnRules) {
    ASSERT_TRUE(Load({"111111111111"}));
    const MosaicColorRecord& record = *mLayout.GetColorRecord(0);
    TMosaicNumberItem& twelve = *record.mRowNumbers[0][0];
    EXPECT_EQ(twelve.mValue, 12);
    EXPECT_FALSE(twelve.mDrawHints) << "the look's hint switch is not taken";
    EXPECT_EQ(twelve.mStrip, &mLayout.mRomeStrip);
    // Drawing picks the numeral from the strip by value: row (12 - 1) * 20 = 220 of the strip, 40
    // wide, drawn 2 above the clue's top.
    twelve.Draw(1.0f);
    EXPECT_FLOAT_EQ(mLayout.mRomeStrip.mDrawParams.srcRect.y, 11.0f * 20.0f);
    EXPECT_FLOAT_EQ(mLayout.mRomeStrip.mDrawParams.srcRect.w, 40.0f);
    EXPECT_FLOAT_EQ(mLayout.mRomeStrip.mY, static_cast<float>(twelve.mY - 2));
    EXPECT_EQ(twelve.mCrossImage.GetImageName(), "textures/tilesets/numbercrosshorzrome");
    EXPECT_EQ(record.mColNumbers[0][0]->mCrossImage.GetImageName(),
              "textures/tilesets/numbercrosshorzrome");
}

} // namespace
