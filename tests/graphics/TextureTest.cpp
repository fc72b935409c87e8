/*
 * Tests TTexture loading, caching and per-pixel maps against fixture files that each test writes
 * through FixtureAssets. GetCached resolves a name to a file, trying png before jpg and taking a
 * leading slash as a full path, shares one texture while handles hold it, and loads anew once they
 * are gone. GetCachedLockable pairs a colour jpg with a png mask whose red gives opacity. Alpha
 * maps are checked against SDL's own decoding in each pixel format, and converted pictures are
 * drawn beside SDL's own conversion on a 64x64 software canvas. Blank textures, locking, renderer
 * teardown, Matrix3 and DrawParams come last.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/Renderer.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// JPEG is lossy: channels within a small tolerance.
bool Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 3 || e - a > 3) {
            return false;
        }
    }
    return true;
}

class TextureTest : public testing::Test {
protected:
    korvtest::SoftwareCanvas canvas{64, 64};
    korvtest::FixtureAssets assets;
};

TEST_F(TextureTest, NameWithoutExtensionTriesPngThenJpg) {
    assets.SolidPng("both.png", 2, 2, kRed);
    assets.SolidJpg("both.jpg", 3, 3, 0x00FF00);
    assets.SolidJpg("jpgonly.jpg", 5, 4, 0x0000FF);

    // With both files present the png wins, since its 2x2 size comes back.
    RefHandle<TTexture> both = TTexture::GetCached("both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->GetWidth(), 2u);
    EXPECT_EQ(both->GetFilePath(), assets.Root() + "both.png");

    RefHandle<TTexture> jpg = TTexture::GetCached("jpgonly");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->GetWidth(), 5u);
    EXPECT_EQ(jpg->GetHeight(), 4u);
    // The name is kept as asked, without the extension that was found.
    EXPECT_EQ(jpg->GetName(), "jpgonly");

    // An explicit extension is not retried with another one.
    EXPECT_FALSE(TTexture::GetCached("jpgonly.png"));
    EXPECT_FALSE(TTexture::GetCached("missing"));
    // A back-slashed name still opens.
    assets.SolidPng("sub/dir/img.png", 1, 1, kRed);
    EXPECT_TRUE(TTexture::GetCached("sub\\dir\\img"));
}

TEST_F(TextureTest, NameStartingWithSlashIsAFullPath) {
    assets.SolidPng("abs.png", 7, 1, kRed);
    // Root() plus a bare name is a full path without an extension, and png is still tried on it.
    RefHandle<TTexture> texture = TTexture::GetCached(assets.Root() + "abs");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 7u);
}

TEST_F(TextureTest, CacheSharesWhileHeldAndReloadsAfterwards) {
    assets.SolidPng("shared.png", 4, 4, kRed);
    TTexture* first = nullptr;
    {
        RefHandle<TTexture> a = TTexture::GetCached("shared");
        RefHandle<TTexture> b = TTexture::GetCached("shared");
        ASSERT_TRUE(a);
        // While both handles live, the two requests share one object and UseCount counts both.
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(a.UseCount(), 2);
        first = a.Get();
    }
    // The count is read after both handles are gone, so the next request adds a new live texture
    // instead of reusing the old one.
    const int liveBefore = TTexture::LiveCount();
    // The file changes while nothing holds the texture: the next request loads it anew.
    assets.SolidPng("shared.png", 6, 6, kRed);
    RefHandle<TTexture> again = TTexture::GetCached("shared");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetWidth(), 6u);
    EXPECT_EQ(TTexture::LiveCount(), liveBefore + 1);
    (void)first;

    // Failures are not cached: once the file appears the name loads.
    EXPECT_FALSE(TTexture::GetCached("late"));
    assets.SolidPng("late.png", 1, 1, kRed);
    EXPECT_TRUE(TTexture::GetCached("late"));
}

TEST_F(TextureTest, AlphaMapAnswersPerPixelAndNothingOutside) {
    assets.Png("alpha.png", 3, 2,
               [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) * 40) << 24; });
    RefHandle<TTexture> texture = TTexture::GetCached("alpha");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetAlphaAt(0, 0), 0);
    EXPECT_EQ(texture->GetAlphaAt(2, 0), 80);
    EXPECT_EQ(texture->GetAlphaAt(0, 1), 120);
    EXPECT_EQ(texture->GetAlphaAt(2, 1), 200);
    // Outside the picture on either axis: never the neighbouring row's pixel.
    EXPECT_EQ(texture->GetAlphaAt(3, 0), 0);
    EXPECT_EQ(texture->GetAlphaAt(-1, 1), 0);
    EXPECT_EQ(texture->GetAlphaAt(0, 2), 0);
    uint8_t rgb[3];
    EXPECT_FALSE(texture->GetColorAt(0, 0, rgb)); // no colour map by default
}

// The alpha map reads each format straight from the decoded rows; whatever the
// format, it must say what SDL_GetRGBA says of the same decoded picture.
TEST_F(TextureTest, AlphaMapAgreesWithTheDecodedPixelsInEveryFormat) {
    const uint32_t graded[4] = {0x00000000u, 0x40FF0000u, 0xC000FF00u, 0xFF0000FFu};
    const uint32_t opaque[3] = {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu};
    const uint32_t keyed[3] = {0xFF102030u, 0x00000000u, 0xFFFFFFFFu};
    const auto diagonal = [](int x, int y) { return (x + y) % 3; };
    // Alpha x * 50 + y gives every texel its own partial value.
    assets.Png("fmt/rgba.png", 5, 3, [](int x, int y) { return uint32_t(x * 50 + y) << 24; });
    assets.RgbPng("fmt/rgb.png", 5, 3, 0x102030);
    assets.SolidJpg("fmt/photo.jpg", 5, 3, 0x405060);
    // A palette whose entries carry partial alpha decodes without a palette, as the table below
    // records. The opaque and keyed palettes stay 8-bit palette pictures.
    assets.PalettePng("fmt/graded.png", 5, 3, graded, 4, [](int x, int y) { return (x + y) % 4; });
    assets.PalettePng("fmt/opaque.png", 5, 3, opaque, 3, diagonal);
    assets.PalettePng("fmt/keyed.png", 5, 3, keyed, 3, diagonal);
    {
        // An 8-bit BMP keeps its palette through the loader.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
        const SDL_Color colors[2] = {{0, 0, 0, 255}, {200, 100, 50, 255}};
        SDL_SetPaletteColors(s->format->palette, colors, 0, 2);
        // Only pixel 1 of the first row uses palette entry 1; the other pixels keep index 0.
        static_cast<Uint8*>(s->pixels)[1] = 1;
        SDL_SaveBMP(s, (assets.Root() + "fmt/indexed.bmp").c_str());
        SDL_FreeSurface(s);
    }
    const struct {
        const char* name;
        bool palette; // decoded as an 8-bit palette picture (the table path)
    } cases[] = {
        {"fmt/rgba.png", false},   {"fmt/rgb.png", false},   {"fmt/photo.jpg", false},
        {"fmt/graded.png", false}, {"fmt/opaque.png", true}, {"fmt/keyed.png", true},
        {"fmt/indexed.bmp", true},
    };
    bool gradedSeen = false;
    for (const auto& c : cases) {
        SDL_Surface* decoded = IMG_Load((assets.Root() + c.name).c_str());
        ASSERT_NE(decoded, nullptr) << c.name;
        // The palette flag is checked first, so each case really reaches the decoding path it
        // names.
        EXPECT_EQ(decoded->format->palette != nullptr, c.palette) << c.name;
        RefHandle<TTexture> texture = TTexture::GetCached(c.name);
        ASSERT_TRUE(texture) << c.name;
        ASSERT_TRUE(texture->HasAlphaMap()) << c.name;
        SDL_LockSurface(decoded);
        for (int y = 0; y < decoded->h; ++y) {
            for (int x = 0; x < decoded->w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch +
                                 x * decoded->format->BytesPerPixel;
                Uint32 pixel = 0;
                // Copies just BytesPerPixel bytes into a zeroed 32-bit word for SDL_GetRGBA to
                // read through the surface format.
                std::memcpy(&pixel, p, decoded->format->BytesPerPixel);
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, decoded->format, &r, &g, &b, &a);
                EXPECT_EQ(texture->GetAlphaAt(x, y), a) << c.name << " " << x << "," << y;
                gradedSeen = gradedSeen || (a != 0 && a != 255);
            }
        }
        SDL_UnlockSurface(decoded);
        SDL_FreeSurface(decoded);
    }
    EXPECT_TRUE(gradedSeen); // the fixtures really carry partial alpha
}

// The map is built on the first hit test, from the file the texture came from.
TEST_F(TextureTest, AlphaMapIsBuiltOnTheFirstHitTestOfEachLoad) {
    const auto left = [](int x, int) { return x == 0 ? kRed : 0x00000000u; };
    const auto right = [](int x, int) { return x == 1 ? 0x7F000000u : 0x00000000u; };
    assets.Png("lazy.png", 2, 1, left);
    {
        // Never drawn, asked at once.
        RefHandle<TTexture> texture = TTexture::GetCached("lazy");
        ASSERT_TRUE(texture);
        // Asking HasAlphaMap before any draw builds the map from lazy.png and finds it present.
        EXPECT_TRUE(texture->HasAlphaMap());
        EXPECT_EQ(texture->GetAlphaAt(0, 0), 255);
        EXPECT_EQ(texture->GetAlphaAt(1, 0), 0);
    }
    // Released and loaded again after the file changed: the new load answers
    // for the new picture.
    assets.Png("lazy.png", 2, 1, right);
    RefHandle<TTexture> again = TTexture::GetCached("lazy");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetAlphaAt(0, 0), 0);
    // The new load reports the new picture's partial alpha 0x7F as it is.
    EXPECT_EQ(again->GetAlphaAt(1, 0), 0x7F);

    // A file gone, or replaced by another size, before the first hit test:
    // no map (nothing is hit), one log line, and the texture still draws.
    const struct {
        const char* name;
        bool remove; // else rewritten at another size
        const char* logged;
    } cases[] = {{"gone", true, "cannot be read again"}, {"resized", false, "changed its size"}};
    for (const auto& c : cases) {
        assets.Png(std::string(c.name) + ".png", 2, 1, left);
        RefHandle<TTexture> texture = TTexture::GetCached(c.name);
        ASSERT_TRUE(texture) << c.name;
        if (c.remove) {
            std::remove((assets.Root() + c.name + ".png").c_str());
        } else {
            assets.Png(std::string(c.name) + ".png", 3, 1, left);
        }
        // Capturing starts after the load, so the single expected line comes from the failed
        // build. Three queries still give one line, so the failure is reported once, not per
        // query.
        korvtest::LogCapture log;
        EXPECT_EQ(texture->GetAlphaAt(0, 0), 0) << c.name;
        EXPECT_EQ(texture->GetAlphaAt(1, 0), 0) << c.name;
        EXPECT_FALSE(texture->HasAlphaMap()) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        // Drawing still uses the first load's pixels: the red left column shows at (0, 20).
        texture->Draw(DrawParams(0.0f, 20.0f, 1.0f, 1.0f, 0));
        EXPECT_EQ(canvas.At(0, 20), kRed) << c.name;
    }
}

// Opaque palette and 24-bit pictures are converted straight into the texture;
// they must draw exactly as SDL's own conversion draws them, plain, scaled
// with half alpha, and added.
TEST_F(TextureTest, ConvertedPicturesDrawAsSdlConvertsThem) {
    const uint32_t grey[3] = {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu};
    assets.PalettePng("conv/palette.png", 6, 5, grey, 3, [](int x, int y) { return (x + y) % 3; });
    assets.Png("conv/rgb.png", 6, 5, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 50);
    });
    {
        // The same colours saved without alpha: a 24-bit picture.
        SDL_Surface* rgba = IMG_Load((assets.Root() + "conv/rgb.png").c_str());
        ASSERT_NE(rgba, nullptr);
        // RGB24 drops the alpha channel, so this png is saved as a 24-bit picture.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        IMG_SavePNG(rgb, (assets.Root() + "conv/rgb24.png").c_str());
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(rgba);
    }
    assets.SolidJpg("conv/photo.jpg", 6, 5, 0x3366CC);
    const struct {
        float scale;
        float alpha;
        int blend;
    } draws[] = {{1.0f, 1.0f, BlendMode::AlphaBlend},
                 {2.5f, 0.5f, BlendMode::AlphaBlend},
                 {1.0f, 0.6f, BlendMode::AlphaBlend}, // a screen shade
                 {1.0f, 1.0f, BlendMode::Additive}};
    for (const char* name : {"conv/palette.png", "conv/rgb24.png", "conv/photo.jpg"}) {
        RefHandle<TTexture> texture = TTexture::GetCached(name);
        ASSERT_TRUE(texture) << name;
        SDL_Surface* decoded = IMG_Load((assets.Root() + name).c_str());
        ASSERT_NE(decoded, nullptr);
        // None of the three decodes to 4 bytes per pixel, so each takes the direct conversion into
        // the texture.
        EXPECT_NE(decoded->format->BytesPerPixel, 4) << name; // the converted kind
        // SDL builds the reference texture from the same decoded surface.
        SDL_Texture* reference = SDL_CreateTextureFromSurface(canvas.Renderer(), decoded);
        SDL_FreeSurface(decoded);
        ASSERT_NE(reference, nullptr);
        for (const auto& d : draws) {
            DrawParams params(1.0f, 2.0f, d.alpha, d.scale, 0);
            params.blendMode = d.blend;
            canvas.Clear(0xFF204060u);
            texture->Draw(params);
            std::vector<uint32_t> ours;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    ours.push_back(canvas.At(x, y));
                }
            }
            canvas.Clear(0xFF204060u);
            SDL_SetTextureBlendMode(reference, d.blend == BlendMode::Additive
                                                  ? SDL_BLENDMODE_ADD
                                                  : SDL_BLENDMODE_BLEND);
            // The alpha byte is alpha x 255 truncated, so 0.5 gives 127. The engine's own draw
            // must arrive at the same byte for the pixels to agree exactly.
            SDL_SetTextureAlphaMod(reference, static_cast<Uint8>(d.alpha * 255.0f));
            SDL_RenderCopyExFloat(canvas.Renderer(), reference, 0.0f, 0.0f, 6.0f, 5.0f, 1.0f, 2.0f,
                                  d.scale, d.scale, 0.0, 0.0f, 0.0f, 0);
            for (int y = 0, i = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x, ++i) {
                    // ASSERT stops the test at the first differing pixel, so a failing draw yields
                    // one message.
                    ASSERT_EQ(ours[static_cast<size_t>(i)], canvas.At(x, y))
                        << name << " scale " << d.scale << " at " << x << "," << y;
                }
            }
        }
        SDL_DestroyTexture(reference);
        // A picture without alpha is opaque in the alpha map.
        EXPECT_EQ(texture->GetAlphaAt(0, 0), 255) << name;
    }
}

TEST_F(TextureTest, LoadSwitchesChooseTheMaps) {
    assets.SolidPng("maps.png", 2, 2, 0x80102030u);
    assets.RgbPng("opaque.png", 2, 2, 0x102030);
    mBuildAlphaMap = false;
    mBuildColorMap = true;
    // The switches take effect when the texture loads, so flipping them back right after GetCached
    // does not change this texture's maps.
    RefHandle<TTexture> maps = TTexture::GetCached("maps");
    mBuildAlphaMap = true;
    mBuildColorMap = false;
    ASSERT_TRUE(maps);
    // Without an alpha map, GetAlphaAt answers 0 everywhere, even where the picture is half
    // opaque.
    EXPECT_EQ(maps->GetAlphaAt(0, 0), 0);
    EXPECT_EQ(maps->GetAlphaAt(1, 1), 0);
    uint8_t rgb[3] = {0, 0, 0};
    ASSERT_TRUE(maps->GetColorAt(1, 1, rgb));
    EXPECT_EQ(rgb[0], 0x10);
    EXPECT_EQ(rgb[1], 0x20);
    EXPECT_EQ(rgb[2], 0x30);
    // The colour map holds the stored RGB and refuses points outside the 2x2 picture.
    EXPECT_FALSE(maps->GetColorAt(2, 0, rgb));

    // An image without alpha is opaque everywhere.
    RefHandle<TTexture> opaque = TTexture::GetCached("opaque");
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->GetAlphaAt(1, 0), 255);
}

TEST_F(TextureTest, LockablePairTakesOpacityFromTheMaskRed) {
    assets.SolidJpg("pair.jpg", 4, 4, 0x0000FF);
    assets.Png("pair.png", 4, 4, [](int x, int) { return x < 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    // Colour comes from pair.jpg and the mask from pair.png; the file path names the jpg and the
    // mask path the png.
    RefHandle<TTexture> pair = TTexture::GetCachedLockable("pair", "pair", true);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->GetFilePath(), assets.Root() + "pair.jpg");
    EXPECT_EQ(pair->GetMaskPath(), assets.Root() + "pair.png");
    // Hit tests read the mask's own alpha (opaque here), drawing its red.
    EXPECT_EQ(pair->GetAlphaAt(3, 0), 255);

    DrawParams params(10.0f, 10.0f, 1.0f, 1.0f, 0);
    pair->Draw(params);
    // JPEG decoding is lossy, so the blue is compared with Near. The two left columns have mask
    // red 255 and draw fully.
    EXPECT_TRUE(Near(canvas.At(10, 10), kBlue)) << std::hex << canvas.At(10, 10);
    EXPECT_TRUE(Near(canvas.At(11, 13), kBlue));
    EXPECT_EQ(canvas.At(12, 10), kBlack); // mask red 0: transparent
}

TEST_F(TextureTest, LockableFailuresAndMaskOnly) {
    assets.SolidJpg("big.jpg", 64, 64, 0xFF0000);
    assets.SolidPng("big.png", 64, 32, kWhite);
    // A 64x64 colour file and a 64x32 mask make no pair.
    EXPECT_FALSE(TTexture::GetCachedLockable("big", "big", false));

    // Only the mask: white, with the mask's red as opacity.
    assets.Png("maskonly.png", 2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF000000u; });
    // With no maskonly.jpg, the call fails when the third argument is true. With false it builds a
    // white texture whose opacity is the mask's red: 255 in column 0 and 0 in column 1.
    EXPECT_FALSE(TTexture::GetCachedLockable("maskonly", "maskonly", true));
    RefHandle<TTexture> white = TTexture::GetCachedLockable("maskonly", "maskonly", false);
    ASSERT_TRUE(white);
    DrawParams params(0.0f, 0.0f, 1.0f, 1.0f, 0);
    white->Draw(params);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(1, 0), kBlack);

    // The same path for colour and mask is no pair.
    assets.SolidPng("same.png", 2, 2, kRed);
    // The same file given as both colour and mask is refused.
    EXPECT_FALSE(TTexture::GetCachedLockable("same.png", "same.png", false));
}

TEST_F(TextureTest, PaletteMaskUsesThePaletteRed) {
    const uint32_t palette[2] = {0xFF000000u, 0xFFFF8080u};
    assets.SolidJpg("pal.jpg", 2, 2, 0x00FF00);
    assets.PalettePng("pal.png", 2, 2, palette, 2, [](int x, int) { return x; });
    // Each pixel's mask red comes from the palette entry it indexes. Entry 0 has red 0 and entry 1
    // red 0xFF, so column 0 is transparent and column 1 opaque.
    RefHandle<TTexture> texture = TTexture::GetCachedLockable("pal", "pal", true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetAlphaAt(0, 0), 0);
    EXPECT_EQ(texture->GetAlphaAt(1, 0), 255);
    DrawParams params(0.0f, 0.0f, 1.0f, 1.0f, 0);
    texture->Draw(params);
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_TRUE(Near(canvas.At(1, 1), kGreen)) << std::hex << canvas.At(1, 1);
}

TEST_F(TextureTest, CreateBlankAccessModes) {
    const struct {
        int access;
        int expected;
    } cases[] = {
        {0, SDL_TEXTUREACCESS_STATIC},
        {1, SDL_TEXTUREACCESS_STREAMING},
        {2, SDL_TEXTUREACCESS_TARGET},
        {5, SDL_TEXTUREACCESS_STATIC},
    };
    for (const auto& c : cases) {
        RefHandle<TTexture> blank = TTexture::CreateBlank(8, 4, c.access);
        ASSERT_TRUE(blank) << c.access;
        int access = -1, w = 0, h = 0;
        SDL_QueryTexture(blank->GetSdlTexture(), nullptr, &access, &w, &h);
        EXPECT_EQ(access, c.expected) << c.access;
        EXPECT_EQ(blank->GetWidth(), 8u);
        EXPECT_EQ(blank->GetHeight(), 4u);
        EXPECT_TRUE(blank->GetName().empty());
    }
}

TEST_F(TextureTest, LockGivesPitchInPixels) {
    RefHandle<TTexture> streaming = TTexture::CreateBlank(8, 2, 1);
    void* pixels = nullptr;
    int pitch = 0;
    // The pitch comes back in pixels, at least the width of 8, so rows are indexed as y * pitch
    // through a uint32_t view.
    ASSERT_TRUE(streaming->Lock(&pixels, &pitch, 2));
    EXPECT_TRUE(streaming->IsLocked());
    EXPECT_NE(pixels, nullptr);
    EXPECT_GE(pitch, 8);
    auto* p = static_cast<uint32_t*>(pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            p[y * pitch + x] = kRed;
        }
    }
    streaming->Unlock();
    EXPECT_FALSE(streaming->IsLocked());
    streaming->Draw(DrawParams(0.0f, 0.0f, 1.0f, 1.0f, 0));
    // All 16 written texels reach the canvas once the texture is unlocked.
    EXPECT_EQ(canvas.Count(kRed, 0, 0, 64, 64), 16);

    TTexture empty;
    // A default-constructed TTexture has nothing to lock, so Lock returns false.
    EXPECT_FALSE(empty.Lock(&pixels, &pitch));
}

TEST_F(TextureTest, TexturesLoseTheirSdlTextureBeforeTheRendererGoes) {
    assets.SolidPng("held.png", 2, 2, kRed);
    RefHandle<TTexture> held;
    {
        korvtest::SoftwareCanvas inner(8, 8);
        // The texture is loaded while the inner canvas's renderer exists. That renderer goes away
        // at the end of the block, and the handle keeps the texture alive beyond it.
        held = TTexture::GetCached("held");
        ASSERT_TRUE(held);
        ASSERT_NE(held->GetSdlTexture(), nullptr);
    }
    // The renderer is gone; the texture survives without SDL texture and draws nothing.
    EXPECT_EQ(held->GetSdlTexture(), nullptr);
    held->Draw(DrawParams(0.0f, 0.0f, 1.0f, 1.0f, 0));
}

TEST(Matrix3Test, MultiplyKeepsTheFirstTranslation) {
    Matrix3 a;
    a.m[0][0] = 2.0f;
    a.m[0][1] = 1.0f;
    a.m[1][0] = 3.0f;
    a.m[1][1] = 4.0f;
    a.m[2][0] = 10.0f;
    a.m[2][1] = 20.0f;
    Matrix3 b;
    b.m[0][0] = 5.0f;
    b.m[0][1] = 6.0f;
    b.m[1][0] = 7.0f;
    b.m[1][1] = 8.0f;
    b.m[2][0] = 99.0f;
    b.m[2][1] = 98.0f;
    // Only the 2x2 linear parts are multiplied, rows of a by columns of b, for example 2 x 5 + 1 x
    // 7. The result keeps a's translation, ignores b's (99, 98), and has (0, 0, 1) as its third
    // column.
    const Matrix3 c = Matrix3::Multiply(a, b);
    EXPECT_FLOAT_EQ(c.m[0][0], 2 * 5 + 1 * 7);
    EXPECT_FLOAT_EQ(c.m[0][1], 2 * 6 + 1 * 8);
    EXPECT_FLOAT_EQ(c.m[1][0], 3 * 5 + 4 * 7);
    EXPECT_FLOAT_EQ(c.m[1][1], 3 * 6 + 4 * 8);
    EXPECT_FLOAT_EQ(c.m[0][2], 0.0f);
    EXPECT_FLOAT_EQ(c.m[1][2], 0.0f);
    EXPECT_FLOAT_EQ(c.m[2][0], 10.0f);
    EXPECT_FLOAT_EQ(c.m[2][1], 20.0f);
    EXPECT_FLOAT_EQ(c.m[2][2], 1.0f);

    Matrix3 s = a;
    // Scale multiplies column 0 of the linear part by 2 and column 1 by 3 (2 x 2 = 4, 1 x 3 = 3, 4
    // x 3 = 12) and leaves the translation row as it was.
    s.Scale(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(s.m[0][0], 4.0f);
    EXPECT_FLOAT_EQ(s.m[0][1], 3.0f);
    EXPECT_FLOAT_EQ(s.m[1][1], 12.0f);
    EXPECT_FLOAT_EQ(s.m[2][0], 10.0f);
}

TEST(DrawParamsTest, ConstructorScalesOnlyWhenAsked) {
    // The constructor puts x and y into row 2 and keeps alpha and flags as given. Blend mode
    // defaults to AlphaBlend, colour red to 1, and scale 1 leaves the identity diagonal.
    const DrawParams plain(3.0f, 4.0f, 0.5f, 1.0f, DrawFlags::FlipH);
    EXPECT_FLOAT_EQ(plain.matrix.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(plain.matrix.m[2][0], 3.0f);
    EXPECT_FLOAT_EQ(plain.matrix.m[2][1], 4.0f);
    EXPECT_FLOAT_EQ(plain.alpha, 0.5f);
    EXPECT_EQ(plain.flags, DrawFlags::FlipH);
    EXPECT_EQ(plain.blendMode, BlendMode::AlphaBlend);
    EXPECT_FLOAT_EQ(plain.color.r, 1.0f);
    // Scale 2 goes onto both diagonal entries.
    const DrawParams scaled(0.0f, 0.0f, 1.0f, 2.0f, 0);
    EXPECT_FLOAT_EQ(scaled.matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(scaled.matrix.m[1][1], 2.0f);
}

} // namespace
