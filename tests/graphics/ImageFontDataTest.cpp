/*
 * Tests how FontData loads a font descriptor. Each test writes UTF-8 descriptor text, encoded as
 * UTF-16, into a temporary asset folder, loads it, and inspects the layers, char map, defines and
 * image cache directly. CommandTable runs one snippet per case after a fixed preamble that creates
 * layer Main with a 64x32 atlas. For each case it compares mLoaded, the last message and an
 * optional check. The other tests cover the logged line of an error, refusing a second load, a
 * missing descriptor, and the alpha-map setting. mCanvas is declared before mAssets, so the
 * software renderer is adopted before any asset or font is created.
 */
#include "engine/graphics/ImageFontData.h"

#include "engine/core/StringUtils.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using korvtest::FixtureAssets;
using korvtest::SoftwareCanvas;

// Layer names are looked up upper-cased, as the cases show ("other" is found as "OTHER"). at()
// throws if the name is missing, which ends the test.
const FontLayer& Layer(const FontData& data, const wchar_t* name) {
    return *data.mLayersByName.at(name);
}

// Returns 0 when the first character has no data, so a missing block reads the same as no kerning.
int Kerning(const FontLayer& layer, wchar_t a, wchar_t b) {
    const CharData* d = layer.GetCharData(static_cast<unsigned>(a));
    return d ? d->GetKerning(static_cast<unsigned>(b)) : 0;
}

class ImageFontDataTest : public ::testing::Test {
protected:
    ImageFontDataTest() {
        // The atlas size sets the bounds the rectangle cases test: x+w may reach 64 and y+h may
        // reach 32.
        mAssets.SolidPng("fonts/atlas.png", 64, 32, 0xFFFFFFFFu);
        // A red-channel mask without colour image, named by the "_" rule.
        mAssets.SolidPng("fonts/mask_a.png", 16, 8, 0xFFFF0000u);
    }

    // The text is UTF-8; the descriptor is written as UTF-16 so that any letter fits.
    std::unique_ptr<FontData> Load(const std::string& text) {
        // Two marker bytes, then each code unit low byte first. Only the low 16 bits of each
        // wchar_t are kept.
        std::string bytes("\xFF\xFE", 2);
        for (wchar_t c : Utf8ToWString(text)) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        mAssets.Write("fonts/test.txt", bytes);
        auto data = std::make_unique<FontData>();
        // Load's return is checked apart from mLoaded. Other tests show it is true on a first call
        // even if the descriptor fails, and false on a repeated call.
        EXPECT_TRUE(data->Load("fonts/test.txt"));
        return data;
    }

    SoftwareCanvas mCanvas;
    FixtureAssets mAssets;
};

struct CommandCase {
    const char* name;
    std::string snippet; // runs after a layer Main with the 64x32 atlas
    // Expected value of mLoaded after the preamble plus snippet.
    bool loaded;
    std::wstring message; // of the last command
    // Optional; a null check is skipped.
    std::function<void(const FontData&)> check;
};

TEST_F(ImageFontDataTest, CommandTable) {
    // Each case shows which commands still apply entries after one entry fails, and which reject
    // the whole command.
    const std::vector<CommandCase> cases = {
        {"words and layer names in any case", "createlayer Other; LAYERSETASCENT other 7;", true,
         L"", [](const FontData& d) { EXPECT_EQ(Layer(d, L"OTHER").mAscent, 7); }},
        {"span rect list", "CreateHorzSpanRectList Spans (10 20 0 30) (5 7 9);", true, L"",
         [](const FontData& d) {
             // GetDefine is not const, hence the cast. Rects run side by side from x=10: 10,
             // 10+5=15, 15+7=22, with widths 5, 7 and 9, and y=20 and height 30 copied to each.
             EXPECT_EQ(
                 DescParserW::DataElementToString(const_cast<FontData&>(d).GetDefine(L"spans")),
                 L"((10, 20, 5, 30), (15, 20, 7, 30), (22, 20, 9, 30))");
         }},
        {"span rect list keeps signs and the int limits",
         "CreateHorzSpanRectList Edges (-5 -2147483648 0 2147483647) (0 -3);", true, L"",
         [](const FontData& d) {
             // Negative widths are kept and x moves by them; the extreme int values pass through
             // without change.
             EXPECT_EQ(
                 DescParserW::DataElementToString(const_cast<FontData&>(d).GetDefine(L"edges")),
                 L"((-5, -2147483648, 0, 2147483647), (-5, -2147483648, -3, 2147483647))");
         }},
        {"span rect needs four numbers", "CreateHorzSpanRectList S (1 2 3) (5);", false,
         L"Invalid Paramater Type", nullptr},
        {"char map applies good entries, then fails",
         "SetCharMap (\"a\" \"bc\" \"d\") (\"x\" \"y\" \"z\");", false, L"Invalid Paramater Type",
         [](const FontData& d) {
             // Entries pair up by position. The two-letter "bc" is skipped, but 'a' and the later
             // 'd' are still mapped, and 'b' keeps its identity mapping.
             EXPECT_EQ(d.mCharMap['a'], 'x');
             EXPECT_EQ(d.mCharMap['b'], 'b');
             EXPECT_EQ(d.mCharMap['d'], 'z');
         }},
        {"char map lists of other lengths", "SetCharMap (\"a\") (\"x\" \"y\");", false,
         L"List Size Mismatch", [](const FontData& d) { EXPECT_EQ(d.mCharMap['a'], 'a'); }},
        {"draw mode 1", "LayerSetDrawMode Main 1;", true, L"",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mDrawMode, 1); }},
        {"draw mode 2", "LayerSetDrawMode Main 2;", false, L"Invalid Paramater Type", nullptr},
        {"draw mode -1", "LayerSetDrawMode Main -1;", false, L"Invalid Paramater Type", nullptr},
        {"colour multiplier", "LayerSetColorMult Main (1 0.5 0 1);", true, L"",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mColorMult.argb, 0xFFFF7F00u); }},
        {"colour addend", "LayerSetColorAdd Main (0 0 1 0.5);", true, L"",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mColorAdd.argb, 0x7F0000FFu); }},
        {"colour of three values", "LayerSetColorMult Main (1 1 1);", false,
         L"Invalid Paramater Type",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mColorMult.argb, 0xFFFFFFFFu); }},
        {"image map before an image",
         "CreateLayer Bare; LayerSetImageMap Bare (\"a\") ((0 0 1 1));", false,
         L"Layer image not set", nullptr},
        {"rect ending on the right edge", "LayerSetImageMap Main (\"a\") ((59 0 5 4));", true, L"",
         [](const FontData& d) {
             // 59+5 = 64 equals the atlas width, so a rect ending exactly on the edge is accepted.
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('a')->mImageRect, (TRect{59, 0, 5, 4}));
         }},
        {"rect one past the right edge",
         "LayerSetImageMap Main (\"a\" \"b\") ((0 0 1 1) (60 0 5 4));", false,
         L"Image rectangle out of bounds",
         [](const FontData& d) {
             // 60+5 = 65 is rejected after 'a' was already set. The glyph height stays 0 even
             // though 'a' has height 1, so it is not recomputed after this failure.
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('a')->mImageRect, (TRect{0, 0, 1, 1}));
             EXPECT_EQ(Layer(d, L"MAIN").mGlyphHeight, 0);
         }},
        {"rect past the bottom edge", "LayerSetImageMap Main (\"a\") ((0 28 1 5));", false,
         L"Image rectangle out of bounds", nullptr},
        {"rect left of the image", "LayerSetImageMap Main (\"a\") ((-1 0 1 1));", false,
         L"Image rectangle out of bounds", nullptr},
        {"image map skips bad entries",
         "LayerSetImageMap Main (\"a\" \"xy\" \"c\") ((0 0 1 1) (0 0 1 1) (1 1 2));", false,
         L"Invalid Paramater Type",
         [](const FontData& d) {
             // "xy" is skipped and 'c' has only three numbers, so 'c' keeps an empty rect while
             // 'a' is set.
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('a')->mImageRect, (TRect{0, 0, 1, 1}));
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('c')->mImageRect, (TRect{}));
         }},
        {"image map lists of other lengths", "LayerSetImageMap Main (\"a\" \"b\") ((0 0 1 1));",
         false, L"List Size Mismatch", nullptr},
        {"glyph height over every character",
         "LayerSetCharOffsets Main (\"a\" \"b\") ((0 3) (0 -1));"
         "LayerSetImageMap Main (\"b\") ((4 0 4 12));"
         "LayerSetImageMap Main (\"a\") ((0 0 4 10));"
         "LayerSetCharOffsets Main (\"a\") ((0 9));",
         true, L"",
         [](const FontData& d) {
             // Each image map sets the glyph height to the highest offsetY + height: after the
             // second one it is max(3+10, -1+12) = 13. The later offset change to 9 leaves it at
             // 13.
             EXPECT_EQ(Layer(d, L"MAIN").mGlyphHeight, 13);
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('a')->mGlyphOffsetY, 9);
         }},
        {"rects and chars through defines",
         "Define Chars (\"a\" \"b\"); CreateHorzSpanRectList R (2 1 0 8) (3 4); LayerSetImageMap "
         "Main Chars R;",
         true, L"",
         [](const FontData& d) {
             // Both defines expand in place: 'b' starts at 2+3 = 5 with width 4. Both glyphs are 8
             // high with offset 0, so the glyph height is 8.
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('b')->mImageRect, (TRect{5, 1, 4, 8}));
             EXPECT_EQ(Layer(d, L"MAIN").mGlyphHeight, 8);
         }},
        {"two layers share one image", "CreateLayer B; LayerSetImage B \"../fonts/atlas.png\";",
         true, L"",
         [](const FontData& d) {
             // "../fonts/atlas.png" and "atlas.png" resolve to the same cached image, so the cache
             // holds one entry and both layers point to it.
             EXPECT_EQ(Layer(d, L"B").mImage.Get(), Layer(d, L"MAIN").mImage.Get());
             EXPECT_EQ(d.mImageCache.size(), 1u);
         }},
        {"a missing image", "LayerSetImage Main \"nothing.png\";", false, L"Failed to Load Image",
         nullptr},
        {"underscore name without extension is a red mask",
         "CreateLayer M; LayerSetImage M \"mask_a\";", true, L"",
         [](const FontData& d) {
             // The name without an extension finds the 16x8 mask_a.png, while naming the ".png"
             // file directly fails to load.
             ASSERT_FALSE(Layer(d, L"M").mImage.IsEmpty());
             EXPECT_EQ(Layer(d, L"M").mImage->GetWidth(), 16u);
         }},
        {"underscore name with extension fails", "CreateLayer M; LayerSetImage M \"mask_a.png\";",
         false, L"Failed to Load Image", nullptr},
        {"kerning pairs wrap to signed bytes",
         "LayerSetCharWidths Main (\"A\" \"V\") (10 9); LayerSetKerningPairs Main (\"AV\" \"VA\") "
         "(-2 200);",
         true, L"",
         [](const FontData& d) {
             // Kerning is stored as a signed byte: 200 wraps to 200-256 = -56. The widths list
             // sets mAdvance.
             EXPECT_EQ(Kerning(Layer(d, L"MAIN"), 'A', 'V'), -2);
             EXPECT_EQ(Kerning(Layer(d, L"MAIN"), 'V', 'A'), -56);
             EXPECT_EQ(Layer(d, L"MAIN").GetCharData('A')->mAdvance, 10);
         }},
        {"kerning stops quietly at a first character without block",
         "LayerSetCharWidths Main (\"A\") (1);"
         "LayerSetKerningPairs Main (\"AV\" \"\u0416A\" \"VA\") (-2 -3 -4);",
         true, L"",
         [](const FontData& d) {
             // The first character of the pair "ЖA" falls in block 4, which does not exist. The
             // pair loop stops there with no error, so "VA" is never set and block 4 is not
             // created.
             EXPECT_EQ(Kerning(Layer(d, L"MAIN"), 'A', 'V'), -2);
             EXPECT_EQ(Kerning(Layer(d, L"MAIN"), 'V', 'A'), 0);
             EXPECT_FALSE(Layer(d, L"MAIN").HasBlock(4));
         }},
        {"kerning into another block",
         "LayerSetCharWidths Main (\"A\") (1); LayerSetKerningPairs Main (\"A\u0416\") (3);", true,
         L"", [](const FontData& d) { EXPECT_EQ(Kerning(Layer(d, L"MAIN"), 'A', 0x416), 3); }},
        {"duplicate layer name keeps the first", "LayerSetAscent Main 4; CreateLayer main;", true,
         L"Layer Already Exists",
         [](const FontData& d) {
             // The repeated name only sets a message; the load still succeeds. The second layer is
             // added to mLayers, but the name lookup keeps the first one.
             ASSERT_EQ(d.mLayers.size(), 2u);
             EXPECT_EQ(&Layer(d, L"MAIN"), d.mLayers[0].get());
             EXPECT_EQ(Layer(d, L"MAIN").mAscent, 4);
         }},
        {"layer copy takes everything but glyphs",
         "LayerSetAscent Main 5; LayerSetColorMult Main (0 0 0 0.5); LayerSetOffset Main (1 2);"
         "LayerRequireTags Main (\"bold\" 'x'); LayerExcludeTags Main (\"thin\"); LayerPointRange "
         "Main 12 -1;"
         "LayerSetImageMap Main (\"a\") ((0 0 2 2)); LayerSetBaseOrder Main 3; CreateLayerFrom "
         "Shadow Main;",
         true, L"",
         [](const FontData& d) {
             const FontLayer& s = Layer(d, L"SHADOW");
             EXPECT_EQ(s.mImage.Get(), Layer(d, L"MAIN").mImage.Get());
             EXPECT_EQ(s.mAscent, 5);
             // A channel of 0.5 becomes 0x7F (0.5 * 255 = 127.5, truncated), and channels are read
             // as r g b a: (1 0.5 0 1) gives 0xFFFF7F00.
             EXPECT_EQ(s.mColorMult.argb, 0x7F000000u);
             EXPECT_EQ(s.mLayerOffsetX, 1);
             EXPECT_EQ(s.mLayerOffsetY, 2);
             // Tag names are upper-cased, and a single-quoted 'x' is accepted like a string.
             EXPECT_EQ(s.mRequiredTags, (std::vector<std::wstring>{L"BOLD", L"X"}));
             EXPECT_EQ(s.mExcludedTags, std::vector<std::wstring>{L"THIN"});
             EXPECT_EQ(s.mMinPointSize, 12);
             EXPECT_EQ(s.mMaxPointSize, -1);
             EXPECT_EQ(s.mBaseOrder, 3);
             // The glyph height of 2 is copied over, but the glyph blocks are not (block 0 is
             // absent).
             EXPECT_EQ(s.mGlyphHeight, 2);
             EXPECT_FALSE(s.HasBlock(0));
         }},
        {"layer copy from an unknown layer", "CreateLayerFrom S Nope;", false, L"Undefined Layer",
         nullptr},
        {"single values of a layer",
         "SetDefaultPointSize 16; LayerSetSpacing Main 2; LayerSetAscentPadding Main 3;"
         "LayerSetLineSpacingOffset Main -2; LayerSetBaseOrder Main -1; LayerSetPointSize Main "
         "0x10;"
         "LayerSetCharOrders Main (\"a\" \"b\") (1 -1);",
         true, L"",
         [](const FontData& d) {
             const FontLayer& m = Layer(d, L"MAIN");
             EXPECT_EQ(d.mDefaultPointSize, 16);
             EXPECT_EQ(m.mSpacing, 2);
             EXPECT_EQ(m.mAscentPadding, 3);
             EXPECT_EQ(m.mLineSpacingOffset, -2);
             EXPECT_EQ(m.mBaseOrder, -1);
             // The hex number 0x10 is read as 16.
             EXPECT_EQ(m.mPointSize, 16);
             EXPECT_EQ(m.GetCharData('a')->mOrder, 1);
             EXPECT_EQ(m.GetCharData('b')->mOrder, -1);
         }},
        {"negative layer point size is clamped", "LayerSetPointSize Main -5;", true, L"",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mPointSize, 0); }},
        {"offset of one number", "LayerSetOffset Main (1);", false, L"Invalid Paramater Type",
         nullptr},
        {"list where a number is wanted", "LayerSetAscent Main (1);", false,
         L"Invalid Paramater Type", nullptr},
        {"number that does not convert", "LayerSetAscent Main 1.5;", false,
         L"Invalid Paramater Type", nullptr},
        {"unknown layer", "LayerSetAscent Nope 1;", false, L"Undefined Layer", nullptr},
        {"unknown command", "Frobnicate 1;", false, L"Unknown Command", nullptr},
        {"syntax error after a reported one", "CreateLayer main; LayerSetAscent Main (1;", false,
         L"Unterminated List", nullptr},
        {"undefined name in a list", "LayerSetCharWidths Main (\"a\" b) (1 2);", false,
         L"Unable to Dereference \"b\"", nullptr},
        {"one parameter too many stops the load", "LayerSetAscent Main 3 4; LayerSetAscent Main 9;",
         false, L"Invalid Number of Parameters",
         [](const FontData& d) { EXPECT_EQ(Layer(d, L"MAIN").mAscent, 0); }},
    };
    // Every case loads fresh FontData over the same "fonts/test.txt"; the images written by the
    // constructor stay in place.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Load("CreateLayer Main;\nLayerSetImage Main \"atlas.png\";\n" + c.snippet);
        EXPECT_EQ(data->mLoaded, c.loaded);
        // Compared as UTF-8 so a failure prints readable text. Only the last message counts:
        // "Layer Already Exists" can appear with a successful load, and a later syntax error
        // replaces an earlier message.
        EXPECT_EQ(WStringToUtf8(data->GetLastMessage()), WStringToUtf8(c.message));
        if (c.check) {
            c.check(*data);
        }
    }
}

TEST_F(ImageFontDataTest, LoadsOnceAndLogsAFailureWithItsLine) {
    korvtest::LogCapture log;
    auto data = Load("CreateLayer Main;\n\n# note\nLayerSetAscent\n  Main 1 2;\n");
    EXPECT_FALSE(data->mLoaded);
    EXPECT_TRUE(log.Contains(
        "Font Descriptor Error in fonts/test.txt line 4: Invalid Number of Parameters"));
    // The layer created before the failing command stays.
    EXPECT_EQ(data->mLayers.size(), 1u);

    auto good = Load("CreateLayer Main;");
    EXPECT_TRUE(good->mLoaded);
    // A second Load on data that is already loaded returns false and adds no layers.
    EXPECT_FALSE(good->Load("fonts/test.txt"));
    EXPECT_EQ(good->mLayers.size(), 1u);
}

TEST_F(ImageFontDataTest, MissingDescriptorLeavesTheDataEmpty) {
    korvtest::LogCapture log;
    FontData data;
    // A missing file still returns true; only mLoaded and the log show the failure.
    EXPECT_TRUE(data.Load("fonts/none.txt"));
    EXPECT_FALSE(data.mLoaded);
    EXPECT_TRUE(data.mLayers.empty());
    EXPECT_TRUE(log.Contains("error load font file fonts/none.txt"));
}

TEST_F(ImageFontDataTest, FontImagesGetNoAlphaMapAndTheSwitchIsRestored) {
    auto data = Load("CreateLayer Main; LayerSetImage Main \"atlas.png\";");
    ASSERT_TRUE(data->mLoaded);
    // The font image has no alpha map, while the global mBuildAlphaMap reads true after the load.
    EXPECT_FALSE(Layer(*data, L"MAIN").mImage->HasAlphaMap());
    EXPECT_TRUE(mBuildAlphaMap);
}

} // namespace
