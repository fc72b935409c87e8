/*
 * Covers how image paths in font descriptors are resolved, how LoadFontsFromXml fills the
 * TFontManager registry, how GetTextureAuto picks mask pairs, and how the bundled demo fonts
 * render. The fixtures write small descriptors and images into FixtureAssets and call
 * TFontManager::Destroy in their destructors, so the singleton starts empty for the next test.
 * Texture cache counts show that replacing or clearing fonts releases their images.
 */
#include "engine/graphics/FontManager.h"

#include "engine/graphics/ImageFont.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using korvtest::FixtureAssets;
using korvtest::SoftwareCanvas;

TEST(ResolveRelativePathTest, CombinesWithTheDescriptorFolder) {
    struct Case {
        const char* rel;
        const char* base;
        const char* result;
    };
    // A leading "./" is dropped, and each leading "../" removes the last part of the base until
    // the base has no parts left. A base ending in ".." grows instead. The walk ends at the first
    // ordinary part. Absolute and drive-qualified paths, and any path on an empty base, come back
    // unchanged. When either path contains a backslash, the joined result uses backslashes
    // throughout.
    const std::vector<Case> cases = {
        {"a.png", "fonts", "fonts/a.png"},
        {"a.png", "fonts/", "fonts/a.png"},
        {"./a.png", "fonts", "fonts/a.png"},
        {"./../a.png", "f/g", "f/a.png"},
        {"../a.png", "fonts/sub", "fonts/a.png"},
        {"../../a.png", "fonts", "../a.png"},            // the directory runs out of parts
        {"../a.png", "x/..", "x/../../a.png"},           // a ".." directory grows
        {"img/../a.png", "fonts", "fonts/img/../a.png"}, // the first ordinary part ends the walk
        {"/abs/a.png", "fonts", "/abs/a.png"},
        {"a.png", "", "a.png"},
        {"../a.png", "", "../a.png"},
        {"a\\b.png", "", "a\\b.png"},
        {"a.png", "C:fonts", "C:fonts/a.png"},
        {"a.png", "C:\\fonts", "C:\\fonts\\a.png"},
        {"D:/x/a.png", "fonts\\big", "D:/x/a.png"}, // drive-qualified: untouched
        {"sub/a.png", "fonts\\big", "fonts\\big\\sub\\a.png"},
        {"sub\\a.png", "fonts/big", "fonts\\big\\sub\\a.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveRelativePath(c.rel, c.base), c.result) << c.rel << " in " << c.base;
    }
    // The variant for loading gives forward slashes where the plain form gave backslashes.
    EXPECT_EQ(ResolveRelativePathForLoad("sub/a.png", "fonts\\big"), "fonts/big/sub/a.png");
}

class FontRegistryTest : public ::testing::Test {
protected:
    FontRegistryTest() {
        // The three descriptors differ only by ascent (5, 7, 9), so GetAscent tells which file a
        // font came from.
        mAssets.SolidPng("fonts/a.png", 4, 4, 0xFFFFFFFFu);
        mAssets.SolidPng("fonts/b.png", 4, 4, 0xFFFFFFFFu);
        mAssets.SolidPng("fonts/c.png", 4, 4, 0xFFFFFFFFu);
        mAssets.Write("fonts/a.txt",
                      "CreateLayer M; LayerSetAscent M 5; LayerSetImage M \"a.png\";");
        mAssets.Write("fonts/b.txt",
                      "CreateLayer M; LayerSetAscent M 7; LayerSetImage M \"b.png\";");
        mAssets.Write("fonts/c.txt",
                      "CreateLayer M; LayerSetAscent M 9; LayerSetImage M \"c.png\";");
    }
    ~FontRegistryTest() override { TFontManager::Destroy(); }

    SoftwareCanvas mCanvas;
    FixtureAssets mAssets;
};

TEST_F(FontRegistryTest, LoadsFontsByIdAndReplacesDuplicates) {
    // Only font elements count. The second "x" replaces the first, a font without an id is
    // registered under the empty id, and a font without a name is registered but never loaded.
    // That makes three entries: x, the empty id, and noname.
    mAssets.Write("fonts.xml", "<list>"
                               "<font id=\"x\" name=\"fonts/c.txt\"/>"
                               "<other id=\"y\" name=\"fonts/a.txt\"/>"
                               "<font id=\"x\" name=\"fonts/b.txt\"/>"
                               "<font name=\"fonts/a.txt\"/>"
                               "<font id=\"noname\"/>"
                               "</list>");
    const int cachedBefore = TTexture::CachedCount();
    korvtest::LogCapture log;
    LoadFontsFromXml();
    EXPECT_TRUE(log.Contains("load fonts complete"));

    TFontManager* fonts = TFontManager::Instance();
    EXPECT_EQ(fonts->GetCount(), 3u);
    ASSERT_NE(fonts->GetFont("x"), nullptr);
    EXPECT_EQ(fonts->GetFont("x")->GetAscent(), 7);
    // Ids match case-sensitively.
    EXPECT_EQ(fonts->GetFont("X"), nullptr);
    EXPECT_EQ(fonts->GetFont("y"), nullptr);
    ASSERT_NE(fonts->GetFont(""), nullptr);
    EXPECT_EQ(fonts->GetFont("")->GetAscent(), 5);
    ASSERT_NE(fonts->GetFont("noname"), nullptr);
    EXPECT_FALSE(fonts->GetFont("noname")->IsLoaded());
    EXPECT_EQ(fonts->GetFont("noname")->StringWidthW(L"abc"), 0);
    // The replaced font is gone, and with it its image.
    EXPECT_EQ(TTexture::CachedCount(), cachedBefore + 2);

    fonts->Clear();
    EXPECT_EQ(fonts->GetFont("x"), nullptr);
    EXPECT_EQ(TTexture::CachedCount(), cachedBefore);
}

// A missing list still logs completion and leaves every lookup empty.
TEST_F(FontRegistryTest, MissingListLeavesTheRegistryEmpty) {
    korvtest::LogCapture log;
    LoadFontsFromXml("no-fonts.xml");
    EXPECT_TRUE(log.Contains("load fonts complete"));
    EXPECT_EQ(TFontManager::Instance()->GetCount(), 0u);
    EXPECT_EQ(TFontManager::Instance()->GetFont("default"), nullptr);
}

TEST_F(FontRegistryTest, TextureNamesWithUnderscoreAreMaskPairs) {
    mAssets.SolidPng("fonts/glyph_mask.png", 8, 4, 0xFFFF0000u);
    // A name with an underscore and no extension loads as a pair with a mask path. The same name
    // with ".png" added gives an empty handle.
    RefHandle<TTexture> pair = GetTextureAuto("fonts/glyph_mask", false);
    ASSERT_FALSE(pair.IsEmpty());
    EXPECT_FALSE(pair->GetMaskPath().empty());
    EXPECT_TRUE(GetTextureAuto("fonts/glyph_mask.png", false).IsEmpty());

    RefHandle<TTexture> plain = GetTextureAuto("fonts/a.png", false);
    ASSERT_FALSE(plain.IsEmpty());
    EXPECT_TRUE(plain->GetMaskPath().empty());
    // A plain name loads a single texture, and it is the same object the cache holds under that
    // path.
    EXPECT_EQ(plain.Get(), TTexture::GetCached("fonts/a.png").Get());
}

// The demo fonts of assets/fonts.xml, drawn on the software renderer.
class DemoFontTest : public ::testing::Test {
protected:
    DemoFontTest() { LoadFontsFromXml(); }
    ~DemoFontTest() override { TFontManager::Destroy(); }

    // Pure white pixels of the canvas.
    std::vector<std::pair<int, int>> White() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (mCanvas.At(x, y) == 0xFFFFFFFFu) {
                    out.emplace_back(x, y);
                }
            }
        }
        return out;
    }

    static constexpr int kW = 120;
    static constexpr int kH = 60;
    // 120 × 60 pixels, the size White scans.
    SoftwareCanvas mCanvas{kW, kH};
};

TEST_F(DemoFontTest, EveryNamedFontCoversLatinAndCyrillic) {
    for (const char* id : {"default", "default1", "defaultnumbers", "big", "maproomname"}) {
        ImageFont* font = TFontManager::Instance()->GetFont(id);
        ASSERT_NE(font, nullptr) << id;
        EXPECT_TRUE(font->IsLoaded()) << id;
        EXPECT_GT(font->GetAscent(), 0) << id;
        EXPECT_GT(font->GetHeight(), font->GetAscent()) << id;
        // The characters cover ASCII letters, a digit, space, punctuation, Latin-1 letters and
        // Cyrillic letters.
        for (wchar_t c : std::wstring(L"Az7 ?\u00e9\u00df\u00ff\u0416\u044f\u0401")) {
            EXPECT_GT(font->CharWidthW(c), 0) << id << " U+" << std::hex << static_cast<int>(c);
        }
    }
    ImageFont* numbers = TFontManager::Instance()->GetFont("defaultnumbers");
    for (wchar_t digit = L'1'; digit <= L'9'; ++digit) {
        EXPECT_EQ(numbers->CharWidthW(digit), numbers->CharWidthW(L'0')); // clue columns line up
    }
    // defaultnumbers draws a single layer; default draws two, the main layer and the shadow below
    // it.
    EXPECT_EQ(numbers->GetActiveLayerCount(), 1u);
    EXPECT_EQ(TFontManager::Instance()->GetFont("default")->GetActiveLayerCount(), 2u);
}

TEST_F(DemoFontTest, TextSitsOnTheBaselineWithItsShadowBeneath) {
    ImageFont* font = TFontManager::Instance()->GetFont("default");
    ASSERT_NE(font, nullptr);
    const int baseline = 40;
    const TColor white;

    std::vector<TRect> rects;
    font->DrawStringExW(10, baseline, L"H", white, TRect{}, &rects, nullptr, false);
    ASSERT_EQ(rects.size(), 2u); // the main layer, then the shadow one pixel down and right
    EXPECT_EQ(rects[0].y, baseline - font->GetAscent());
    EXPECT_EQ(rects[1].x, rects[0].x + 1);
    EXPECT_EQ(rects[1].y, rects[0].y + 1);

    mCanvas.Clear(0xFF808080u);
    font->DrawStringW(10, baseline, L"H", white, TRect{}, true);
    const auto one = White();
    ASSERT_FALSE(one.empty());
    int bottom = 0;
    int top = kH;
    int covered = 0;
    for (auto [x, y] : one) {
        bottom = std::max(bottom, y);
        top = std::min(top, y);
        // Where the glyph covers the shadow of its own neighbour, the glyph is on top.
        covered += mCanvas.At(x - 1, y - 1) == 0xFFFFFFFFu ? 1 : 0;
    }
    // The lowest white pixel sits one row above the baseline, so glyphs end just above it; the top
    // more than 10 rows up shows the glyph has height.
    EXPECT_EQ(bottom, baseline - 1);
    EXPECT_LT(top, baseline - 10);
    EXPECT_GT(covered, 5);
    // The shadow shows below and right of the strokes, darker than the background.
    EXPECT_LT(mCanvas.At(one.back().first + 1, one.back().second + 1) & 0xFFu, 0x80u);

    // The second letter is the first moved by the advance.
    const int advance = font->CharWidthKernW(L'H', L'H');
    EXPECT_EQ(font->StringWidthW(L"HH"), font->CharWidthW(L'H') + advance);
    mCanvas.Clear(0xFF808080u);
    font->DrawStringW(10, baseline, L"HH", white, TRect{}, true);
    auto two = White();
    // The "HH" white pixels must be exactly the single "H" pixels plus a copy shifted by the
    // advance. Sorting both lists first makes the comparison ignore order.
    std::vector<std::pair<int, int>> expected = one;
    for (auto [x, y] : one) {
        expected.emplace_back(x + advance, y);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, expected);
}

} // namespace
