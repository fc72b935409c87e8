// Reading a layout file's values, before anything is built from them.
#include "game/mosaic/MosaicLayoutData.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// Parses the text and hands its root element to ParseMosaicLayout under the fixed name
// layouts/test.xml, which the refusal messages below quote. For an empty string the document has
// no root, so the parser gets a null element.
bool Parse(const std::string& xml, bool mono, TMosaicLayoutData& data) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    return ParseMosaicLayout(document.RootElement(), "layouts/test.xml", mono, data);
}

// Each case adds its attributes to the info element of a 2 × 3 layout. Out-of-range numbers are
// held to their ranges rather than refused: startx 99999999 becomes 10000, collwidth -4 becomes 0,
// and a separator period of 5000 becomes 1000. A zero start reads as if left out, so 312 and 155
// stay.
TEST(MosaicLayoutDataTest, ReadsPlacementSizesAndRewardsHeldToTheirRanges) {
    struct Case {
        const char* what;
        std::string extra;
        int startX, startY, cellWidth, cellHeight, separatorSize, separatorPeriod;
        int rewardCount;
        std::vector<std::pair<int, int>> rewardPoints;
    };
    // In the last case the rewards list decides the count, giving 3 points even though
    // rewardscount says 7. Each 1-based pair drops by one, so 3,2 becomes column 2, row 1; the
    // pair 0,0 comes out as 0,0, not -1,-1.
    const Case cases[] = {
        {"nothing given", "", 312, 155, 40, 40, 2, 5, 0, {}},
        {"a zero start is the default", "startx=\"0\" starty=\"0\"", 312, 155, 40, 40, 2, 5, 0, {}},
        {"placed and sized",
         "startx=\"20\" starty=\"-30\" collwidth=\"32\" collheight=\"36\"",
         20,
         -30,
         32,
         36,
         2,
         5,
         0,
         {}},
        {"garbled sizes held",
         "startx=\"99999999\" collwidth=\"-4\" mosaicseparator=\"5000\"",
         10000,
         155,
         0,
         40,
         2,
         1000,
         0,
         {}},
        {"separators",
         "mosaicseparatorsize=\"3\" mosaicseparator=\"0\"",
         312,
         155,
         40,
         40,
         3,
         0,
         0,
         {}},
        {"a reward count", "rewardscount=\"4\"", 312, 155, 40, 40, 2, 5, 4, {}},
        {"reward cells win over the count, 1-based in the file",
         "rewardscount=\"7\" rewards=\"1,1;3,2;0,0\"",
         312,
         155,
         40,
         40,
         2,
         5,
         3,
         {{0, 0}, {2, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMosaicLayoutData data;
        ASSERT_TRUE(Parse(layouttest::LayoutXml({"120", "003"}, c.extra), false, data));
        EXPECT_EQ(data.mRows, 2);
        EXPECT_EQ(data.mColumns, 3);
        EXPECT_EQ(data.mStartX, c.startX);
        EXPECT_EQ(data.mStartY, c.startY);
        EXPECT_EQ(data.mCellWidth, c.cellWidth);
        EXPECT_EQ(data.mCellHeight, c.cellHeight);
        EXPECT_EQ(data.mSeparatorSize, c.separatorSize);
        EXPECT_EQ(data.mSeparatorPeriod, c.separatorPeriod);
        EXPECT_EQ(data.mRewardCount, c.rewardCount);
        EXPECT_EQ(data.mRewardPoints, c.rewardPoints);
    }
}

// The number sizes and separators a file leaves out keep what the layout had.
TEST(MosaicLayoutDataTest, LeftOutNumberSizesKeepTheValuesHeld) {
    // Left-out separators keep 4 and 3 here. So the 2 and 5 seen in the first test are what a
    // freshly made TMosaicLayoutData holds.
    TMosaicLayoutData data;
    data.mColNumbersHeight = 17;
    data.mRowNumbersWidth = 23;
    data.mSeparatorSize = 4;
    data.mSeparatorPeriod = 3;
    ASSERT_TRUE(Parse(layouttest::LayoutXml({"1"}, "rownumberswidth=\"30\""), false, data));
    EXPECT_EQ(data.mColNumbersHeight, 17);
    EXPECT_EQ(data.mRowNumbersWidth, 30);
    EXPECT_EQ(data.mSeparatorSize, 4);
    EXPECT_EQ(data.mSeparatorPeriod, 3);
}

// Cells come from the first rows lines and the first cols characters of each. Row 0 reads 1, 2,
// then 0 for the x; the 4 and 5 lie past column 2, and row 1 has only the 6. HasCell tells apart a
// cell that reads as 0, like the x at column 2, from one its line never reached.
TEST(MosaicLayoutDataTest, CellsReadOnlyWithinTheGrid) {
    TMosaicLayoutData data;
    // Rows and columns say 2 × 3: the third line and the fourth character are no cells.
    ASSERT_TRUE(Parse("<m><info rows=\"2\" cols=\"3\" name=\"Cat\" info=\"look\"/>"
                      "<line line=\"12x45\"/><line line=\"6\"/><line line=\"777\"/></m>",
                      false, data));
    EXPECT_EQ(data.mName, "Cat");
    EXPECT_EQ(data.mLookId, "look");
    EXPECT_EQ(data.mLines.size(), 2u);
    const int expected[2][4] = {{1, 2, 0, 0}, {6, 0, 0, 0}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(data.ColorAt(c, r), expected[r][c]) << c << "," << r;
        }
    }
    EXPECT_TRUE(data.HasCell(2, 0));
    EXPECT_FALSE(data.HasCell(1, 1)) << "the line ends before";
    EXPECT_FALSE(data.HasCell(3, 0)) << "past the columns";
    EXPECT_FALSE(data.HasCell(0, 2)) << "past the rows";
}

// Each refusal returns false and logs exactly one line naming the file. An empty string and a root
// without an info element give the same message, and seven distinct colours pass the limit of six.
TEST(MosaicLayoutDataTest, RefusedFilesLogOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::string xml;
        bool mono;
        const char* line;
    };
    const Case cases[] = {
        {"no document", "", false, "Layout layouts/test.xml has no info element"},
        {"no info element", "<m><line line=\"1\"/></m>", false,
         "Layout layouts/test.xml has no info element"},
        {"seven colours", layouttest::LayoutXml({"1234567"}), false,
         "Layout layouts/test.xml has 7 colours, at most 6 are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture is made per case, so the one-line count sees only that case's parse.
        korvtest::LogCapture log;
        TMosaicLayoutData data;
        EXPECT_FALSE(Parse(c.xml, c.mono, data));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.line)) << log.Lines().front();
    }
    // A one-colour picture of the same file is one colour.
    TMosaicLayoutData data;
    // With mono set, every non-zero character reads as colour 1. Seven characters therefore make
    // one colour and the limit is never reached; the 0 at column 5 stays empty.
    ASSERT_TRUE(Parse(layouttest::LayoutXml({"1234507"}), true, data));
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(data.ColorAt(c, 0), c == 5 ? 0 : 1) << c;
    }
}

} // namespace
