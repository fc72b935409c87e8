/*
 * Draws ImageFont text onto a software canvas and checks glyph placement, width reporting, colour
 * blending, layer order and the glyph command cap. Each test builds a font from descriptor text
 * with MakeFont, over a 24x8 fixture image holding a red, a green and a white 8x8 glyph. With its
 * last argument false, DrawStringExW only fills the glyph rectangles and the pen width; with true
 * it also paints onto the canvas.
 */
#include "engine/graphics/ImageFont.h"

#include "tests/graphics/FontTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using korvtest::FixtureAssets;
using korvtest::MakeFont;
using korvtest::SoftwareCanvas;

const uint32_t kBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kRed = 0xFFFF0000u;
const uint32_t kGreen = 0xFF00FF00u;

// Three 8x8 glyphs side by side: "r" red, "g" green, "w" white (advance 10);
// r and g do not advance, so they land on one another.
const char kGlyphs[] = "CreateLayer Main; LayerSetImage Main \"three.png\";"
                       "LayerSetImageMap Main (\"r\" \"g\" \"w\") ((0 0 8 8) (8 0 8 8) (16 0 8 8));"
                       "LayerSetCharWidths Main (\"r\" \"g\" \"w\") (0 0 10);";

// Compares all four 8-bit channels, allowing a difference of 1 for rounding in blending; 0.5 × 255
// = 127.5 lands on 0x7F.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

class FontDrawTest : public ::testing::Test {
protected:
    FontDrawTest() {
        // Columns 0-7 are red, 8-15 green and 16-23 white, matching the three rectangles of the
        // image map.
        mAssets.Png("fonts/three.png", 24, 8, [](int x, int) {
            return x < 8 ? kRed : x < 16 ? kGreen : kWhite;
        });
    }

    SoftwareCanvas mCanvas;
    FixtureAssets mAssets;
};

TEST_F(FontDrawTest, GlyphsSitOnTheBaselineAtThePen) {
    auto font = MakeFont(mAssets, std::string(kGlyphs) +
                                      "LayerSetAscent Main 20; LayerSetOffset Main (2 3);"
                                      "LayerSetCharOffsets Main (\"w\") ((1 -4));");
    std::vector<TRect> rects;
    int width = 0;
    font->DrawStringExW(5, 50, L"ww", TColor(), TRect{}, &rects, &width, false);
    // x is pen 5 plus character offset 1 plus layer offset 2, giving 8. y is baseline 50, plus
    // character offset -4, minus ascent 20, plus layer offset 3, giving 29. The second glyph
    // starts one advance of 10 later.
    EXPECT_EQ(rects, (std::vector<TRect>{{5 + 1 + 2, 50 - 4 - 20 + 3, 8, 8},
                                         {15 + 1 + 2, 50 - 4 - 20 + 3, 8, 8}}));
    EXPECT_EQ(width, 20);
    EXPECT_EQ(mCanvas.CountAll(kBlack), 64 * 64); // measuring draws nothing

    font->DrawStringExW(5, 50, L"w", TColor(), TRect{}, &rects, &width, true);
    // The painted glyph covers exactly the 8×8 square from (8,29), and no other pixel turns white.
    EXPECT_EQ(mCanvas.Count(kWhite, 8, 29, 16, 37), 64);
    EXPECT_EQ(mCanvas.CountAll(kWhite), 64);
}

TEST_F(FontDrawTest, WidthOutputMatchesTheMeasurement) {
    auto font = MakeFont(mAssets, std::string(kGlyphs) +
                                      "LayerSetCharWidths Main (\"A\" \"V\") (10 9);"
                                      "LayerSetSpacing Main 1;"
                                      "LayerSetKerningPairs Main (\"AV\" \"wA\") (-2 3);");
    // Spacing and the kerning pairs must show up the same in the reported width and in
    // StringWidth, for both the wide and narrow calls. The empty string is checked too.
    for (const std::wstring text : {L"", L"A", L"AVw", L"wAVA", L"rgAV"}) {
        int width = -1;
        font->DrawStringExW(0, 0, text, TColor(), TRect{}, nullptr, &width, false);
        EXPECT_EQ(width, font->StringWidthW(text)) << WStringToUtf8(text);
        font->DrawStringEx(0, 0, text, TColor(), TRect{}, nullptr, &width, false);
        EXPECT_EQ(width, font->StringWidth(text)) << WStringToUtf8(text);
    }
}

TEST_F(FontDrawTest, GlyphColourIsCallerTimesMultiplyPlusAdd) {
    struct Case {
        uint32_t caller;
        const char* layer;
        uint32_t pixel;
    };
    const std::vector<Case> cases = {
        {0xFF336699u, "", 0xFF336699u},
        {kWhite, "LayerSetColorMult Main (0.5 1 0 1);", 0xFF7FFF00u},
        {0xFFC08040u, "LayerSetColorAdd Main (1 0 0.25 0);", 0xFFFF8080u},
    };
    for (const Case& c : cases) {
        auto font = MakeFont(mAssets, std::string(kGlyphs) + c.layer);
        mCanvas.Clear();
        TColor caller;
        caller.argb = c.caller;
        font->DrawStringW(0, 0, L"w", caller, TRect{}, true);
        EXPECT_TRUE(Near(mCanvas.At(3, 3), c.pixel))
            << std::hex << mCanvas.At(3, 3) << " for " << c.layer;
    }
}

TEST_F(FontDrawTest, OrderBucketsDecideWhatLiesOnTop) {
    struct Case {
        const char* name;
        std::string extra;
        std::wstring text;
        uint32_t top;
    };
    const std::string shadow = "CreateLayerFrom Shadow Main;"
                               "LayerSetImageMap Shadow (\"w\") ((16 0 8 8));"
                               "LayerSetColorMult Shadow (0 0 0 1);";
    // r and g advance 0, so both land at the same pen. The Shadow layer copies Main, maps w to the
    // white glyph and multiplies it to black, so black on top means Shadow drew last. Orders clamp
    // into the 0-255 buckets, so -300 and -200 tie and the later character, r, wins.
    const std::vector<Case> cases = {
        {"later text on top", "", L"rg", kGreen},
        {"character order +1 after its layer", "LayerSetCharOrders Main (\"r\") (1);", L"rg", kRed},
        {"base order -1 under the main layer", shadow + "LayerSetBaseOrder Shadow -1;", L"w",
         kWhite},
        {"same order: later layer on top", shadow, L"w", kBlack},
        // Clamped into one bucket, the text order decides.
        {"both below -128 share bucket 0", "LayerSetCharOrders Main (\"r\" \"g\") (-300 -200);",
         L"gr", kRed},
        {"both above 127 share bucket 255", "LayerSetCharOrders Main (\"r\" \"g\") (200 300);",
         L"gr", kRed},
    };
    for (const Case& c : cases) {
        auto font = MakeFont(mAssets, kGlyphs + c.extra);
        // A grey background keeps black and white glyph pixels apart from the empty canvas.
        mCanvas.Clear(0xFF808080u);
        font->DrawStringW(10, 10, c.text, TColor(), TRect{}, true);
        EXPECT_EQ(mCanvas.At(13, 13), c.top) << c.name;
    }
}

TEST_F(FontDrawTest, NarrowFormUsesTheLowByte) {
    auto font = MakeFont(mAssets, kGlyphs);
    std::vector<TRect> rects;
    // The narrow call keeps only the low byte, so U+0177 becomes 0x77 "w". The wide call looks up
    // U+0177 itself, which has no glyph and gives no rectangle.
    font->DrawStringEx(0, 0, L"\u0177", TColor(), TRect{}, &rects, nullptr, false); // low byte "w"
    EXPECT_EQ(rects.size(), 1u);
    font->DrawStringExW(0, 0, L"\u0177", TColor(), TRect{}, &rects, nullptr, false);
    EXPECT_TRUE(rects.empty());
}

TEST_F(FontDrawTest, CommandPoolCapStopsThePen) {
    auto font = MakeFont(mAssets, kGlyphs);
    std::vector<TRect> rects;
    int width = 0;
    font->DrawStringExW(0, 0, std::wstring(5000, L'w'), TColor(), TRect{}, &rects, &width, false);
    // The pen stops when the command pool fills, so the rectangle count and the width both end at
    // the cap.
    EXPECT_EQ(rects.size(), static_cast<size_t>(ImageFont::kMaxGlyphCommands));
    EXPECT_EQ(width, 10 * ImageFont::kMaxGlyphCommands);

    auto twoLayers = MakeFont(mAssets, std::string(kGlyphs) + "CreateLayerFrom S Main;"
                                                              "LayerSetCharWidths S (\"w\") (10);");
    twoLayers->DrawStringExW(0, 0, std::wstring(2100, L'w'), TColor(), TRect{}, &rects, &width,
                             false);
    EXPECT_EQ(width, 10 * ImageFont::kMaxGlyphCommands / 2);
    // The pool is reused from its start by the next call.
    twoLayers->DrawStringExW(0, 0, L"ww", TColor(), TRect{}, &rects, &width, false);
    EXPECT_EQ(width, 20);
}

TEST_F(FontDrawTest, ScaledLayerDrawsScaledGlyphs) {
    // A layer size of 16 over a default of 8 halves everything: glyphs drop from 8×8 to 4×4 and
    // the advance from 10 to 5, so the second rectangle starts at 4+5=9 and 2 × 16 pixels turn
    // white.
    auto font = MakeFont(mAssets, std::string("SetDefaultPointSize 8;") + kGlyphs +
                                      "LayerSetPointSize Main 16;");
    std::vector<TRect> rects;
    int width = 0;
    font->DrawStringExW(4, 4, L"ww", TColor(), TRect{}, &rects, &width, true);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(rects, (std::vector<TRect>{{4, 4, 4, 4}, {9, 4, 4, 4}}));
    EXPECT_EQ(mCanvas.CountAll(kWhite), 32);
    EXPECT_EQ(mCanvas.Count(kWhite, 4, 4, 8, 8), 16);
}

TEST_F(FontDrawTest, LayerWithoutImageAdvancesButDrawsNothing) {
    // A layer with widths but no image still advances the pen (2 × 6 = 12) and reports rectangles,
    // but paints nothing.
    auto font = MakeFont(mAssets, "CreateLayer Bare; LayerSetCharWidths Bare (\"w\") (6);");
    std::vector<TRect> rects;
    int width = 0;
    font->DrawStringExW(0, 0, L"ww", TColor(), TRect{}, &rects, &width, true);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(rects.size(), 2u);
    EXPECT_EQ(mCanvas.CountAll(kBlack), 64 * 64);
}

} // namespace
