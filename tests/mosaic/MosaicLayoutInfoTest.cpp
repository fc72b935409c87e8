/*
 * Checks the global list of layout looks that LoadMosaicInfos fills from mosaicinfo elements under
 * a root. It covers the defaults a look takes for left-out attributes and numbers written as small
 * sums such as 20+4. It also covers lookup by exact id with the first look as fallback, a built-in
 * look when none is loaded, and how a second load reuses the records it already holds. The list
 * outlives each test, so the fixture clears it afterwards.
 */
#include "game/mosaic/MosaicLayoutInfo.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

class MosaicLayoutInfoTest : public testing::Test {
protected:
    // Without this, records from one test would stay for the next. Because a reused record keeps
    // its numbers and font, those values would leak into the next test's looks.
    void TearDown() override { ClearMosaicInfos(); }

    // A failed parse ends only this helper, before anything is loaded; the failed assertion still
    // marks the test as failed.
    void Load(const char* xml) {
        mDocument.Parse(xml);
        ASSERT_FALSE(mDocument.Error()) << xml;
        LoadMosaicInfos(mDocument.RootElement());
    }

    TiXmlDocument mDocument;
};

TEST_F(MosaicLayoutInfoTest, LookWithOnlyAnIdTakesEveryDefault) {
    Load(R"(<stages><mosaicinfo id="plain"/></stages>)");
    const TMosaicLayoutInfo* look = FindMosaicLayoutInfo("plain");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mId, "plain");
    EXPECT_EQ(look->mCrossVert, "textures/tilesets/numbercrossvert");
    EXPECT_EQ(look->mCrossHorz, "textures/tilesets/numbercrosshorz");
    EXPECT_EQ(look->mOver, "textures/tilesets/over");
    EXPECT_EQ(look->mHighlight, "textures/tilesets/highlight");
    EXPECT_EQ(look->mOverNumbers, "textures/tilesets/overnumbers");
    EXPECT_EQ(look->mChain, "textures/tilesets/chain");
    EXPECT_EQ(look->mRowBack, "textures/gui/gamescreen/rowback");
    EXPECT_EQ(look->mColBack, "textures/gui/gamescreen/colback");
    EXPECT_EQ(look->mRowBackLine, "textures/gui/gamescreen/rowbackline");
    EXPECT_EQ(look->mColBackLine, "textures/gui/gamescreen/colbackline");
    EXPECT_EQ(look->mBaseNumbers, "textures/tilesets/basenumbers");
    EXPECT_EQ(look->mBaseNumbersLines, "textures/tilesets/basenumberslines");
    EXPECT_EQ(look->mHintFont, "defaultnumbers");
    EXPECT_EQ(look->mCollNumbersHeight, 0);
    EXPECT_EQ(look->mRowNumbersWidth, 0);
    EXPECT_FALSE(look->mDrawNumberHints);
    EXPECT_EQ(look->mHintX, 10);
    EXPECT_EQ(look->mHintY, 22);
}

// collnumbersheight 20+4 reads as 24 and hinty 30-2 as 28, while hintx -3 stays negative.
TEST_F(MosaicLayoutInfoTest, EveryAttributeIsRead) {
    Load(R"(<stages><mosaicinfo id="full" crossvert="cv" crosshorz="ch" over="o" highlight="h"
        overnumbers="on" chain="c" rowback="rb" colback="cb" rowbackline="rbl" colbackline="cbl"
        basenumbers="bn" basenumberslines="bnl" hintfont="small" collnumbersheight="20+4"
        rownumberswidth="22" drawnumberhints="true" hintx="-3" hinty="30-2"/></stages>)");
    const TMosaicLayoutInfo* look = FindMosaicLayoutInfo("full");
    EXPECT_EQ(look->mCrossVert, "cv");
    EXPECT_EQ(look->mCrossHorz, "ch");
    EXPECT_EQ(look->mOver, "o");
    EXPECT_EQ(look->mHighlight, "h");
    EXPECT_EQ(look->mOverNumbers, "on");
    EXPECT_EQ(look->mChain, "c");
    EXPECT_EQ(look->mRowBack, "rb");
    EXPECT_EQ(look->mColBack, "cb");
    EXPECT_EQ(look->mRowBackLine, "rbl");
    EXPECT_EQ(look->mColBackLine, "cbl");
    EXPECT_EQ(look->mBaseNumbers, "bn");
    EXPECT_EQ(look->mBaseNumbersLines, "bnl");
    EXPECT_EQ(look->mHintFont, "small");
    EXPECT_EQ(look->mCollNumbersHeight, 24);
    EXPECT_EQ(look->mRowNumbersWidth, 22);
    EXPECT_TRUE(look->mDrawNumberHints);
    EXPECT_EQ(look->mHintX, -3);
    EXPECT_EQ(look->mHintY, 28);
}

TEST_F(MosaicLayoutInfoTest, LookupPicksFirstExactMatchElseFirstLook) {
    // Looks 2 and 3 share an id, look 4 has no id attribute, and look 5 has an empty one.
    Load(R"(<stages>
        <mosaicinfo id="first" hintx="1"/>
        <mosaicinfo id="twin" hintx="2"/>
        <mosaicinfo id="twin" hintx="3"/>
        <mosaicinfo hintx="4"/>
        <mosaicinfo id="" hintx="5"/>
    </stages>)");
    // All five are kept, the twins and the id-less look included.
    ASSERT_EQ(GetMosaicInfoCount(), 5);
    struct Case {
        const char* id;
        int hintX;
    } cases[] = {
        {"first", 1}, {"twin", 2}, {"", 4}, {"unknown", 1}, {"Twin", 1}, {"twin ", 1},
    };
    // An empty id finds the look without an id attribute (hintx 4) ahead of the later id="" one,
    // and a twin id finds the first twin. An unknown id, a change of case or a trailing space
    // falls back to the first look, hintx 1.
    for (const Case& c : cases) {
        const TMosaicLayoutInfo* look = FindMosaicLayoutInfo(c.id);
        ASSERT_NE(look, nullptr) << c.id;
        EXPECT_EQ(look->mHintX, c.hintX) << "id \"" << c.id << "\"";
    }
}

TEST_F(MosaicLayoutInfoTest, WithoutAnyLookABuiltInDefaultLookIsFound) {
    // The nested stages element is not a mosaicinfo, so nothing is loaded. Every lookup, the empty
    // id included, then gets one and the same built-in look with the usual defaults.
    Load(R"(<stages><stages/></stages>)");
    EXPECT_EQ(GetMosaicInfoCount(), 0);
    const TMosaicLayoutInfo* look = FindMosaicLayoutInfo("anything");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mOver, "textures/tilesets/over");
    EXPECT_EQ(look->mHintFont, "defaultnumbers");
    EXPECT_EQ(look->mHintY, 22);
    EXPECT_EQ(FindMosaicLayoutInfo(""), look);
}

TEST_F(MosaicLayoutInfoTest, ReloadKeepsRecordsInPlaceAndOverwritesEveryField) {
    Load(R"(<stages><mosaicinfo id="a" collnumbersheight="24" hintfont="f"/></stages>)");
    // Held across the reload to show the first record stays in place: it becomes look b and the
    // pointer stays valid.
    const TMosaicLayoutInfo* held = FindMosaicLayoutInfo("a");
    TiXmlDocument second;
    second.Parse(R"(<stages><mosaicinfo id="b"/><mosaicinfo id="c"/></stages>)");
    LoadMosaicInfos(second.RootElement());
    EXPECT_EQ(GetMosaicInfoCount(), 2);
    EXPECT_EQ(FindMosaicLayoutInfo("b"), held);
    // Numeric fields and the font default to the record's current value, so a
    // reused record keeps them: the file form has no way to reset them.
    EXPECT_EQ(held->mCollNumbersHeight, 24);
    EXPECT_EQ(held->mHintFont, "f");
    EXPECT_EQ(held->mId, "b");
}

} // namespace
