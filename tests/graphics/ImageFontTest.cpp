/*
 * Tests ImageFont measuring on top of its base TMyFont. Each test writes a descriptor with
 * MakeFont, then checks widths, kerning, per-layer point-size scaling, layer selection by point
 * range and tags, metrics folded over layers, defines, duplication and failed loads. Which layers
 * apply is worked out lazily: tag changes mark the font unprepared, and a measurement or
 * EnsurePrepared works them out again. The canvas is declared before the assets, as in the data
 * tests.
 */
#include "engine/graphics/ImageFont.h"

#include "engine/graphics/ImageFontData.h"
#include "tests/graphics/FontTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvtest::FixtureAssets;
using korvtest::MakeFont;
using korvtest::SoftwareCanvas;

// A, V and B with spacing 1 and the pair A V kerned by -2.
const char kOneLayer[] = "CreateLayer Main;"
                         "LayerSetCharWidths Main (\"A\" \"V\" \"B\") (10 9 7);"
                         "LayerSetSpacing Main 1;"
                         "LayerSetKerningPairs Main (\"AV\") (-2);";

class ImageFontTest : public ::testing::Test {
protected:
    SoftwareCanvas mCanvas;
    FixtureAssets mAssets;
};

TEST(MyFontTest, BaseMeasuresNothing) {
    // A plain TMyFont measures everything as 0, and Duplicate returns nullptr.
    TMyFont font;
    EXPECT_EQ(font.GetAscent(), 0);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetDescent(), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    EXPECT_EQ(font.StringWidth(L"abc"), 0);
    EXPECT_EQ(font.StringWidthW(L"abc"), 0);
    EXPECT_EQ(font.CharWidthKernW(L'a', L'b'), 0);
    EXPECT_EQ(font.Duplicate(), nullptr);

    struct Short final : TMyFont {
        Short() {
            mAscent = 12;
            mFontHeight = 10;
            mLineSpacingOffset = 3;
        }
    } shortFont;
    // Descent is height minus ascent (10-12 = -2); line spacing is height plus offset (10+3 = 13).
    EXPECT_EQ(shortFont.GetDescent(), -2);
    EXPECT_EQ(shortFont.GetLineSpacing(), 13);
}

TEST_F(ImageFontTest, WidthsSumAdvancesSpacingAndKerning) {
    // The first character adds its advance. Each later one adds advance + spacing + kerning of the
    // pair, e.g. "AV" = 10 + (9+1-2) = 18.
    auto font = MakeFont(mAssets, kOneLayer);
    ASSERT_TRUE(font->IsLoaded());
    struct Case {
        std::wstring text;
        int width;
    };
    const std::vector<Case> cases = {
        {L"", 0},
        {L"A", 10},
        {L"AV", 10 + 9 + 1 - 2},
        {L"VA", 9 + 10 + 1},
        {L"AVB", 10 + (9 + 1 - 2) + (7 + 1)},
        {L"A\u0416V", 10 + 0 + 9}, // an uncovered letter: no advance, and no spacing after it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->StringWidthW(c.text), c.width) << WStringToUtf8(c.text);
    }
    EXPECT_EQ(font->StringWidth(L"AV"), 18);
    // The second argument is the preceding character: V after A is 9 + 1 - 2 = 8.
    EXPECT_EQ(font->CharWidthKern8('V', 'A'), 8);
    EXPECT_EQ(font->CharWidthKernW(L'V', L'A'), 8);
    EXPECT_EQ(font->CharWidthKernW(L'V', 0), 9); // after character 0: no spacing, no kerning
    EXPECT_EQ(font->CharWidthW(L'A'), 10);
    EXPECT_EQ(font->CharWidth8('B'), 7);
    EXPECT_EQ(font->CharWidthW(L'\u0416'), 0);
    EXPECT_EQ(font->StringWidth(L"\u0141"), 10);   // narrow: low 8 bits of U+0141 is "A"
    EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 9); // the base operation ignores kerning
}

// Each character takes the widest result over the layers.
TEST_F(ImageFontTest, EachCharacterCountsItsWidestLayer) {
    auto font =
        MakeFont(mAssets, std::string(kOneLayer) +
                              "CreateLayer Wide; LayerSetCharWidths Wide (\"A\" \"V\") (12 5);");
    // V after A is 9+1-2 = 8 in Main and 5 in Wide (no spacing, no pair), so 8. A after V is 10+1
    // = 11 in Main against 12 in Wide, so 12.
    EXPECT_EQ(font->StringWidthW(L"AV"), 12 + 8);
    EXPECT_EQ(font->StringWidthW(L"VA"), 9 + 12);
}

TEST_F(ImageFontTest, CharMapTranslatesNarrowCodes) {
    // Both the wide and narrow forms go through the map, so "a" measures as "A" and "aV" gives
    // 10+9+1-2 = 18.
    auto font = MakeFont(mAssets, std::string(kOneLayer) + "SetCharMap (\"a\") (\"A\");");
    EXPECT_EQ(font->StringWidthW(L"a"), 10);
    EXPECT_EQ(font->StringWidth(L"aV"), 18);
}

TEST_F(ImageFontTest, NarrowFormLooksOnlyInBlockZero) {
    auto font = MakeFont(
        mAssets, "CreateLayer Cyr; LayerSetCharWidths Cyr (\"\u0416\" \"\u0417\") (12 11);"
                 "LayerSetSpacing Cyr 2; LayerSetKerningPairs Cyr (\"\u0416\u0417\") (-5);");
    // Wide: 12 + (11+2-5) = 20; the narrow form finds no Cyrillic glyphs and gives 0.
    EXPECT_EQ(font->StringWidthW(L"\u0416\u0417"), 12 + 11 + 2 - 5);
    EXPECT_EQ(font->StringWidth(L"\u0416\u0417"), 0);
    EXPECT_EQ(font->CharWidth(L'\u0416'), 0);
}

TEST_F(ImageFontTest, LayersAwayFromTheDefaultPointSizeAreScaled) {
    auto font =
        MakeFont(mAssets, "SetDefaultPointSize 16;"
                          "CreateLayer Half; LayerSetPointSize Half 32; LayerSetAscent Half 9;"
                          "LayerSetCharWidths Half (\"A\") (9);"
                          "CreateLayer Same; LayerSetPointSize Same 16; LayerSetAscent Same 3;"
                          "LayerSetCharWidths Same (\"B\") (7);");
    EXPECT_EQ(font->GetPointSize(), 16);
    // A layer is scaled by default size over layer size; the ascent is the larger of 9*16/32 = 4
    // and 3.
    EXPECT_EQ(font->CharWidthW(L'A'), 4); // 9 x 16 / 32, truncated
    EXPECT_EQ(font->CharWidthW(L'B'), 7);
    EXPECT_EQ(font->GetAscent(), 4);

    // With scale 2: 9*16*2/32 = 9, 7*2 = 14, and ascent max(9, 6) = 9.
    font->SetScale(2.0f);
    EXPECT_EQ(font->CharWidthW(L'A'), 9);
    EXPECT_EQ(font->CharWidthW(L'B'), 14);
    EXPECT_EQ(font->GetAscent(), 9);
}

TEST_F(ImageFontTest, LayerSelectionByPointRangeAndTags) {
    struct Case {
        const char* name;
        std::string layer;
        int pointSize;
        std::vector<std::string> tags;
        bool applies;
    };
    // Range ends count as inside and -1 leaves an end open. Every required tag must be present,
    // and any excluded tag removes the layer; tags match in any case.
    const std::vector<Case> cases = {
        {"open range at any size", "LayerPointRange L -1 -1;", 3, {}, true},
        {"from 12 up, at 12", "LayerPointRange L 12 -1;", 12, {}, true},
        {"from 12 up, at 40", "LayerPointRange L 12 -1;", 40, {}, true},
        {"from 12 up, at 11", "LayerPointRange L 12 -1;", 11, {}, false},
        {"up to 20, at 20", "LayerPointRange L -1 20;", 20, {}, true},
        {"up to 20, at 21", "LayerPointRange L -1 20;", 21, {}, false},
        {"required tag missing", "LayerRequireTags L (\"bold\");", 16, {}, false},
        {"required tag in other case", "LayerRequireTags L (\"bold\");", 16, {"BoLd"}, true},
        {"one of two required tags", "LayerRequireTags L (\"bold\" \"big\");", 16, {"bold"}, false},
        {"excluded tag absent", "LayerExcludeTags L (\"thin\");", 16, {"bold"}, true},
        {"excluded tag present", "LayerExcludeTags L (\"thin\");", 16, {"Thin"}, false},
    };
    for (const Case& c : cases) {
        auto font = MakeFont(mAssets, "SetDefaultPointSize 16; CreateLayer L;" + c.layer);
        font->SetPointSize(c.pointSize);
        for (const std::string& tag : c.tags) {
            font->AddTag(tag);
        }
        font->EnsurePrepared();
        EXPECT_EQ(font->GetActiveLayerCount(), c.applies ? 1u : 0u) << c.name;
    }
}

TEST_F(ImageFontTest, TagsMatchInAnyCase) {
    auto font = MakeFont(mAssets, "CreateLayer L;");
    // AddTag returns false when the tag is already there in any case; RemoveTag returns false when
    // it is absent.
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_TRUE(font->HasTag("Bold"));
    EXPECT_TRUE(font->AddTag("big"));
    EXPECT_TRUE(font->RemoveTag("bOLD"));
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_TRUE(font->HasTag("BIG"));
    EXPECT_FALSE(font->RemoveTag("bold"));
}

TEST_F(ImageFontTest, MetricsFoldOverTheAppliedLayers) {
    auto font = MakeFont(mAssets, "CreateLayer A; LayerSetAscent A 10; LayerSetAscentPadding A -2;"
                                  "LayerSetLineSpacingOffset A -3;"
                                  "CreateLayer B; LayerSetAscent B 14; LayerSetAscentPadding B 5;"
                                  "LayerSetLineSpacingOffset B -1;");
    // Ascent takes the largest (14), padding the smallest (min(-2, 5) = -2) and line spacing
    // offset the largest (max(-3, -1) = -1).
    EXPECT_EQ(font->GetAscent(), 14);
    EXPECT_EQ(font->GetAscentPadding(), -2);
    EXPECT_EQ(font->GetLineSpacingOffset(), -1);

    // An unnamed layer of a repeated name still counts in the metrics.
    auto repeated = MakeFont(mAssets, "CreateLayer Main; LayerSetAscentPadding Main 3;"
                                      "LayerSetLineSpacingOffset Main 4; CreateLayer main;");
    EXPECT_EQ(repeated->GetActiveLayerCount(), 2u);
    // The second "main" layer has default values of 0, so the padding becomes min(3, 0) = 0 while
    // the offset stays max(4, 0) = 4.
    EXPECT_EQ(repeated->GetAscentPadding(), 0);
    EXPECT_EQ(repeated->GetLineSpacingOffset(), 4);
}

TEST_F(ImageFontTest, MetricGettersWaitForTheNextMeasurement) {
    auto font = MakeFont(mAssets,
                         "CreateLayer Base; LayerSetAscent Base 10;"
                         "CreateLayer Big; LayerRequireTags Big (\"big\"); LayerSetAscent Big 20;");
    EXPECT_EQ(font->GetAscent(), 10);
    font->AddTag("big");
    // Adding a tag only marks the font unprepared; the getters keep the old value until a
    // measurement runs.
    EXPECT_FALSE(font->IsPrepared());
    EXPECT_EQ(font->GetAscent(), 10);
    font->StringWidthW(L"");
    // Even an empty measurement prepares again, now with Big applied: max(10, 20).
    EXPECT_EQ(font->GetAscent(), 20);
}

TEST_F(ImageFontTest, DefinesReadBackAsText) {
    auto font = MakeFont(mAssets, "Define c 2; Define Pair (1 \"b\" (C)); Define Q \"x\";");
    // Define names match in any case, and list items are joined with ", ". The nested C expands to
    // 2, a string inside a list prints without quotes, a string on its own keeps them, and an
    // unknown name gives "".
    EXPECT_EQ(font->GetDefine("pair"), L"(1, b, (2))");
    EXPECT_EQ(font->GetDefine("q"), L"\"x\"");
    EXPECT_EQ(font->GetDefine("none"), L"");
}

TEST_F(ImageFontTest, DuplicateOutlivesTheOriginal) {
    auto font = MakeFont(mAssets, kOneLayer);
    font->AddTag("x");
    std::unique_ptr<ImageFont> copy(font->Duplicate());
    // The copy shares the same FontData, and mUseCount counts each font holding it.
    EXPECT_EQ(copy->GetFontData(), font->GetFontData());
    EXPECT_EQ(font->GetFontData()->mUseCount, 2);
    font.reset();
    EXPECT_EQ(copy->GetFontData()->mUseCount, 1);
    EXPECT_TRUE(copy->HasTag("X"));
    EXPECT_EQ(copy->StringWidthW(L"AV"), 18);
    std::vector<TRect> rects;
    copy->DrawStringExW(0, 0, L"AV", TColor(), TRect{}, &rects, nullptr, false);
    // The shared data and the copied tag stay usable after the original is gone; one rect is given
    // per character of "AV".
    EXPECT_EQ(rects.size(), 2u);
}

TEST_F(ImageFontTest, FailedDescriptorMeasuresAndDrawsNothing) {
    korvtest::LogCapture log;
    auto font = MakeFont(mAssets, std::string(kOneLayer) + "LayerSetAscent Main 5; Broken;");
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(font->GetAscent(), 0);
    EXPECT_EQ(font->StringWidthW(L"AV"), 0);
    EXPECT_EQ(font->StringWidth(L"AV"), 0);
    std::vector<TRect> rects{TRect{1, 2, 3, 4}};
    int width = 99;
    // Even with a pre-filled vector and width, a failed font clears the rects and sets the width
    // to 0.
    font->DrawStringExW(0, 0, L"AV", TColor(), TRect{}, &rects, &width, true);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());

    ImageFont missing("fonts/none.txt");
    // A missing descriptor measures as 0 in the same way.
    EXPECT_EQ(missing.StringWidthW(L"AV"), 0);
    EXPECT_EQ(missing.GetHeight(), 0);
}

} // namespace
