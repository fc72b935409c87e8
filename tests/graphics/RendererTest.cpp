/*
 * Exercises the renderer's drawing paths on a small software canvas. Textures are filled through a
 * lock and drawn with DrawParams (placement, scale matrix, source rectangle, flips, pivot and
 * angle, alpha, colour, blend mode), then read back pixel by pixel through the canvas's At, Count
 * and CountAll. Further tests cover rectangle drawing, the viewport scope, the design-size canvas
 * bracketed by BeginCanvas and EndCanvas, the vsync judge and software-rasteriser detection. Each
 * DrawTest builds its 64x64 canvas before the body runs, and TRenderer draws with that canvas's
 * renderer. Tests that change the global design size or scale put the old values back before they
 * finish.
 */
#include "engine/graphics/Renderer.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Colours as the canvas's At returns them: alpha in the top byte, then red, green and blue, which
// is how the channel checks below shift them out.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

// Creates a w x h texture with access mode 1 (streaming, as CreateBlankAccessModes shows) and
// fills each texel with pixel(x, y) through Lock. Lock's pitch counts pixels, not bytes, so row y
// starts at y * pitch. If creation or the lock fails, the texture comes back unfilled or null.
RefHandle<TTexture> MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    RefHandle<TTexture> texture = TTexture::CreateBlank(w, h, 1);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch)) {
        auto* p = static_cast<uint32_t*>(pixels);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                p[y * pitch + x] = pixel(x, y);
            }
        }
        texture->Unlock();
    }
    return texture;
}

RefHandle<TTexture> Solid(int w, int h, uint32_t argb) {
    return MakeTexture(w, h, [argb](int, int) { return argb; });
}

// Each test gets its own 64x64 canvas, which starts black as the kBlack counts below assume.
class DrawTest : public testing::Test {
protected:
    korvtest::SoftwareCanvas canvas{64, 64};
};

TEST_F(DrawTest, PlacesAndScalesTheRegion) {
    RefHandle<TTexture> red = Solid(4, 4, kRed);
    // DrawParams takes x, y, alpha, scale and flags. A 4x4 texture at (10, 5) with scale 1 covers
    // the 16 pixels from (10, 5) up to, but not including, (14, 9).
    red->Draw(DrawParams(10.0f, 5.0f, 1.0f, 1.0f, 0));
    EXPECT_EQ(canvas.CountAll(kRed), 16);
    EXPECT_EQ(canvas.Count(kRed, 10, 5, 14, 9), 16);

    canvas.Clear();
    // Scale 2 doubles both sides: 8 x 8 = 64 pixels from (20, 30).
    red->Draw(DrawParams(20.0f, 30.0f, 1.0f, 2.0f, 0));
    EXPECT_EQ(canvas.CountAll(kRed), 64);
    EXPECT_EQ(canvas.Count(kRed, 20, 30, 28, 38), 64);

    // Row lengths of the matrix give the scale on each axis.
    canvas.Clear();
    DrawParams stretched(0.0f, 0.0f, 1.0f, 1.0f, 0);
    // Scale(3, 0.5) on the identity turns the 4x4 texture into a 12x2 block of 24 pixels.
    stretched.matrix.Scale(3.0f, 0.5f);
    red->Draw(stretched);
    EXPECT_EQ(canvas.Count(kRed, 0, 0, 12, 2), 24);
    EXPECT_EQ(canvas.CountAll(kRed), 24);
}

TEST_F(DrawTest, SourceRectangleAndFlips) {
    // Left half red, right half green; top row marked blue on the left.
    RefHandle<TTexture> texture = MakeTexture(8, 4, [](int x, int y) {
        if (y == 0 && x < 4) {
            return kBlue;
        }
        return x < 4 ? kRed : kGreen;
    });
    // Each case names the texel that must land on the drawn top-left, top-right and bottom-left
    // pixels. FlipH moves the blue row to the top right and the green half to the left. FlipV
    // moves the blue row to the bottom. With both flips, the blue row ends at the bottom right,
    // which no case checks.
    const struct {
        const char* name;
        int flags;
        TRectF src;
        uint32_t topLeft;
        uint32_t topRight;
        uint32_t bottomLeft;
    } cases[] = {
        {"plain", 0, {}, kBlue, kGreen, kRed},
        {"flip h", DrawFlags::FlipH, {}, kGreen, kBlue, kGreen},
        {"flip v", DrawFlags::FlipV, {}, kRed, kGreen, kBlue},
        {"both", DrawFlags::FlipH | DrawFlags::FlipV, {}, kGreen, kRed, kGreen},
        {"source right half", DrawFlags::SourceRect, {4, 0, 4, 4}, kGreen, kGreen, kGreen},
        {"source left half", DrawFlags::SourceRect, {0, 0, 4, 4}, kBlue, kBlue, kRed},
    };
    for (const auto& c : cases) {
        canvas.Clear();
        DrawParams params(16.0f, 16.0f, 1.0f, 1.0f, c.flags);
        params.srcRect = c.src;
        texture->Draw(params);
        // A source rectangle narrows the drawn width to its 4 columns; otherwise all 8 are drawn.
        const int w = (c.flags & DrawFlags::SourceRect) ? 4 : 8;
        EXPECT_EQ(canvas.At(16, 16), c.topLeft) << c.name;
        EXPECT_EQ(canvas.At(16 + w - 1, 16), c.topRight) << c.name;
        EXPECT_EQ(canvas.At(16, 19), c.bottomLeft) << c.name;
        // The draw must fill the whole w x 4 box with no black left inside, and must not reach the
        // column just past it.
        EXPECT_EQ(canvas.At(16 + w, 17), kBlack) << c.name;
        EXPECT_EQ(canvas.Count(kBlack, 16, 16, 16 + w, 20), 0) << c.name;
    }
}

TEST_F(DrawTest, TurnsAboutThePivotInSourcePixels) {
    // A 9x3 bar turned a quarter about its pixel (1, 1), drawn at (20, 20)
    // with scale 2: the pivot lands at (22, 22) and the bar hangs down from it.
    RefHandle<TTexture> bar = Solid(9, 3, kRed);
    DrawParams params(20.0f, 20.0f, 1.0f, 2.0f, DrawFlags::Pivot);
    params.pivotX = 1.0f;
    params.pivotY = 1.0f;
    // A positive quarter turn runs the bar's length downward on screen. The pivot sits 1 source
    // pixel into the 9-pixel bar, so at scale 2 the bar spans from 2 above the pivot to 16 below
    // it, and its 6-pixel width spans 18 to 24 in x.
    params.angle = kPi / 2.0f;
    bar->Draw(params);
    EXPECT_EQ(canvas.At(22, 35), kRed);   // far along the turned bar
    EXPECT_EQ(canvas.At(21, 22), kRed);   // around the pivot
    EXPECT_EQ(canvas.At(30, 22), kBlack); // where the unturned bar would be
    EXPECT_EQ(canvas.At(22, 40), kBlack); // past its end (2 * 8 below the pivot)
    const int area = canvas.CountAll(kRed);
    // The turned bar keeps its 18 x 6 area, within a tolerance for edge sampling.
    EXPECT_NEAR(area, 18 * 6, 12);

    // Without the pivot flag the bar turns about its top-left corner.
    canvas.Clear();
    // pivotX and pivotY still hold 1 but count for nothing once the flag is cleared. The turn is
    // then about the origin (20, 20), so the length runs down from there and the width lies to its
    // left, x 14 to 20.
    params.flags = 0;
    bar->Draw(params);
    EXPECT_EQ(canvas.At(17, 30), kRed);
    EXPECT_EQ(canvas.At(22, 30), kBlack);
}

TEST_F(DrawTest, AlphaAndColourAreClampedAndZeroAlphaDrawsNothing) {
    RefHandle<TTexture> white = Solid(2, 2, kWhite);
    // Alpha 0, and then alpha -1, leave every one of the 4096 pixels black.
    DrawParams params(0.0f, 0.0f, 0.0f, 1.0f, 0);
    white->Draw(params);
    params.alpha = -1.0f;
    white->Draw(params);
    EXPECT_EQ(canvas.CountAll(kBlack), 64 * 64);

    // Alpha above 1 and colour channels above 1 are clamped, so white tinted by (2, 2, 2) stays
    // exactly white.
    params.alpha = 1.5f;
    params.color = TColorF(2.0f, 2.0f, 2.0f, 1.0f);
    white->Draw(params);
    EXPECT_EQ(canvas.At(0, 0), kWhite);

    params.alpha = 0.5f;
    params.color = TColorF(1.0f, 0.0f, 1.0f, 1.0f);
    // Row 2 of the matrix holds the translation, so writing m[2][0] moves this draw 10 pixels
    // right, clear of the white square at the origin.
    params.matrix.m[2][0] = 10.0f;
    white->Draw(params);
    // White at half alpha, tinted (1, 0, 1), over black gives about 127 in red and blue and 0 in
    // green.
    const uint32_t half = canvas.At(10, 0);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 127, 2);
    EXPECT_EQ((half >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
}

TEST_F(DrawTest, BlendModes) {
    RefHandle<TTexture> texture = Solid(1, 1, 0x80604020u);
    // The source texel has alpha 0x80, about one half. None, and the unnamed mode 7, copy the
    // texel with its alpha. Additive adds the half-weighted colour (0x30, 0x20, 0x10) to the
    // background. Modulate multiplies by the background, whose red and green are zero.
    const struct {
        int mode;
        uint32_t expected;
    } cases[] = {
        {BlendMode::None, 0x80604020u},
        {BlendMode::Additive,
         0xFF604020u + 0x00000010u}, // half of the source added to (0, 0, 0x10)
        {BlendMode::Modulate, 0xFF000000u},
        {7, 0x80604020u},
    };
    for (const auto& c : cases) {
        // A background with blue 0x10 makes the additive and modulate results differ from a plain
        // copy.
        canvas.Clear(0xFF000010u);
        DrawParams params(0.0f, 0.0f, 1.0f, 1.0f, 0);
        params.blendMode = c.mode;
        texture->Draw(params);
        // Blended results depend on rounding, so they are checked per channel with a tolerance.
        if (c.mode == BlendMode::Additive) {
            const uint32_t p = canvas.At(0, 0);
            EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x30, 2);
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x20, 2);
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x10 + 0x10, 2);
        } else if (c.mode == BlendMode::Modulate) {
            EXPECT_EQ(canvas.At(0, 0) & 0x00FFFF00u, 0u);
        } else {
            EXPECT_EQ(canvas.At(0, 0), c.expected) << c.mode;
        }
    }
    // Alpha blending over a colour.
    canvas.Clear(0xFF0000FFu);
    // Default AlphaBlend over pure blue: red is 0x60 x 0x80 / 255, about 0x30, and blue is half of
    // 0x20 plus half of 0xFF, about 0x10 + 0x7F.
    DrawParams blend(0.0f, 0.0f, 1.0f, 1.0f, 0);
    texture->Draw(blend);
    const uint32_t p = canvas.At(0, 0);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x30, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x7F + 0x10, 3);
}

TEST_F(DrawTest, TexturedTriangleGoesThroughGeometry) {
    RefHandle<TTexture> red = Solid(2, 2, kRed);
    const SDL_Vertex vertices[3] = {
        {{10.0f, 10.0f}, {255, 255, 255, 255}, {0.0f, 0.0f}},
        {{30.0f, 10.0f}, {255, 255, 255, 255}, {1.0f, 0.0f}},
        {{10.0f, 30.0f}, {255, 255, 255, 255}, {0.0f, 1.0f}},
    };
    // The vertices carry screen positions and the origin is 0, so the triangle is the upper-left
    // half of the square from (10, 10) to (30, 30): about 20 x 20 / 2 = 200 pixels. (28, 28) lies
    // past its long side.
    red->DrawMesh(vertices, 3, DrawParams(0.0f, 0.0f, 1.0f, 1.0f, 0));
    EXPECT_EQ(canvas.At(12, 12), kRed);
    EXPECT_EQ(canvas.At(28, 28), kBlack);
    EXPECT_NEAR(canvas.CountAll(kRed), 200, 30);
}

TEST_F(DrawTest, RectFrameSkipsEdgesStartingOffCanvas) {
    // An edge is drawn only when its first pixel is on the canvas. At (-1, 0) only the right edge,
    // x = 8, starts inside. At (0, -1) only the bottom edge, y = 8, does. At (-12, 3) even the
    // right edge, x = -3, is off.
    const struct {
        int x, y;
        bool top, bottom, left, right;
    } cases[] = {
        {5, 5, true, true, true, true},
        {-1, 0, false, false, false, true},
        {0, -1, false, true, false, false},
        {-12, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        canvas.Clear();
        TRenderer::DrawRectFrame(c.x, c.y, 10, 10, TColorF(1.0f, 0.0f, 0.0f, 1.0f));
        // right and bottom are the last column and row covered by the 10-pixel frame.
        const int right = c.x + 9;
        const int bottom = c.y + 9;
        EXPECT_EQ(canvas.At(c.x + 4, c.y) == kRed, c.top) << c.x << "," << c.y;
        EXPECT_EQ(canvas.At(c.x + 4, bottom) == kRed, c.bottom) << c.x << "," << c.y;
        EXPECT_EQ(canvas.At(c.x, c.y + 4) == kRed, c.left) << c.x << "," << c.y;
        EXPECT_EQ(canvas.At(right, c.y + 4) == kRed, c.right) << c.x << "," << c.y;
    }
    // The renderer's own draw colour survives.
    SDL_SetRenderDrawColor(canvas.Renderer(), 1, 2, 3, 4);
    // FillRect draws in its own colour but leaves the renderer's draw colour as it found it: red
    // and alpha still read back as 1 and 4.
    TRenderer::FillRect(TRect{0, 0, 2, 2}, TColorF(0.0f, 1.0f, 0.0f, 1.0f));
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(canvas.Renderer(), &r, &g, &b, &a);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(canvas.At(1, 1), kGreen);
}

TEST_F(DrawTest, ViewportScopeShiftsInDesignUnitsAndRestores) {
    const float savedX = mScaleX;
    const float savedY = mScaleY;
    // At global scale 2, one design unit is two pixels.
    mScaleX = 2.0f;
    mScaleY = 2.0f;
    SDL_RenderSetScale(canvas.Renderer(), mScaleX, mScaleY);
    RefHandle<TTexture> red = Solid(1, 1, kRed);
    {
        // The scope moves the origin to (5, 3) design units and scales by 1.5 x 1. GetViewportX
        // and GetViewportY report the origin in design units.
        RenderViewportScope scope(5.0f, 3.0f, 1.5f, 1.0f);
        EXPECT_EQ(TRenderer::Instance()->GetViewportX(), 5);
        EXPECT_EQ(TRenderer::Instance()->GetViewportY(), 3);
        red->Draw(DrawParams(0.0f, 0.0f, 1.0f, 1.0f, 0));
        // A nested change keeps the origin in design units too.
        TRenderer::SetRenderViewportAndScale(5.0f, 3.0f, 1.5f, 1.0f);
        // The repeated viewport lands this draw on the same pixels as the first, so the count
        // below stays 6.
        red->Draw(DrawParams(0.0f, 0.0f, 1.0f, 1.0f, 0));
    }
    // Origin (5, 3) design units = (10, 6) pixels; the 1x1 texel covers 3 x 2 pixels.
    EXPECT_EQ(canvas.Count(kRed, 10, 6, 13, 8), 6);
    EXPECT_EQ(canvas.CountAll(kRed), 6);
    // After the scope closes, the SDL scale, the SDL viewport and the renderer's own origin are
    // all back as they were before it.
    float sx = 0.0f, sy = 0.0f;
    SDL_RenderGetScale(canvas.Renderer(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    EXPECT_EQ(TRenderer::Instance()->GetViewportX(), 0);
    SDL_Rect viewport;
    SDL_RenderGetViewport(canvas.Renderer(), &viewport);
    EXPECT_EQ(viewport.x, 0);
    EXPECT_EQ(viewport.y, 0);
    // The global scale is put back because later tests read it.
    mScaleX = savedX;
    mScaleY = savedY;
}

TEST_F(DrawTest, RendererQueries) {
    EXPECT_FALSE(TRenderer::IsDirect3D());
    EXPECT_FALSE(TRenderer::RenderTargetsFlipped());
    // The renderer TRenderer hands out is the fixture canvas's own.
    EXPECT_EQ(TRenderer::Get(), canvas.Renderer());
}

// Recreate builds a renderer on a real hidden window and logs a line containing "Renderer: ".
// Destroy takes the renderer away and clears the SDL texture of a texture still held, and after
// that CreateBlank yields nothing. The vsync check applies only when SDL chose its software
// renderer.
TEST(RendererLifetimeTest, RecreateOnAWindowAndDestroy) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    korvtest::LogCapture log;
    ASSERT_TRUE(TRenderer::Recreate(window));
    EXPECT_NE(TRenderer::Get(), nullptr);
    EXPECT_TRUE(log.Contains("Renderer: "));
    SDL_RendererInfo info;
    SDL_GetRendererInfo(TRenderer::Get(), &info);
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        EXPECT_FALSE(TRenderer::HasVsync());
    }
    RefHandle<TTexture> blank = TTexture::CreateBlank(4, 4, 0);
    ASSERT_NE(blank->GetSdlTexture(), nullptr);
    TRenderer::Destroy();
    EXPECT_EQ(TRenderer::Get(), nullptr);
    EXPECT_EQ(blank->GetSdlTexture(), nullptr);
    EXPECT_FALSE(TTexture::CreateBlank(4, 4, 0));
    SDL_DestroyWindow(window);
}

} // namespace

namespace {

// A scene of blended, scaled and clipped draws, as screens make them.
void DrawCanvasScene(const RefHandle<TTexture>& gradient, const RefHandle<TTexture>& solid) {
    gradient->Draw(DrawParams(3.0f, 4.0f, 0.5f, 1.0f, 0));
    gradient->Draw(DrawParams(20.0f, 6.0f, 1.0f, 2.0f, 0));
    TRenderer::FillRect(TRect{40, 30, 30, 20}, TColorF{0.2f, 0.8f, 0.4f, 0.6f});
    TRenderer::DrawRectFrame(2, 40, 20, 12, TColorF{1.0f, 1.0f, 1.0f, 1.0f});
    // The scope lasts until the function returns, so only the last draw is shifted and scaled, and
    // the viewport is restored before the caller reads pixels.
    RenderViewportScope scope(50.0f, 5.0f, 1.5f, 1.5f);
    solid->Draw(DrawParams(2.0f, 2.0f, 0.75f, 1.0f, 0));
}

// Saves the global design size and scale before each test and restores them afterwards, since both
// tests overwrite them.
class CanvasTest : public testing::Test {
protected:
    void SetUp() override { mSaved = {mDesignWidth, mDesignHeight, mScaleX, mScaleY}; }
    void TearDown() override {
        mDesignWidth = std::get<0>(mSaved);
        mDesignHeight = std::get<1>(mSaved);
        mScaleX = std::get<2>(mSaved);
        mScaleY = std::get<3>(mSaved);
    }
    std::tuple<int, int, float, float> mSaved;
};

TEST_F(CanvasTest, FrameIsUnchangedWhereTheWindowHasTheDesignSize) {
    korvtest::SoftwareCanvas window{96, 64};
    mDesignWidth = 96;
    mDesignHeight = 64;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    RefHandle<TTexture> gradient = MakeTexture(16, 12, [](int x, int y) {
        // Alpha rises with x in steps of 16, green rises with y in steps of 20, and red and blue
        // are fixed, so the draws blend with partial alpha.
        return static_cast<uint32_t>(((x * 16) & 0xFF) << 24 | 0xC00000u | (y * 20) << 8 | 0x30u);
    });
    RefHandle<TTexture> solid = Solid(10, 10, 0x80FF8000u);
    ASSERT_TRUE(gradient && solid);
    SDL_SetTextureBlendMode(gradient->GetSdlTexture(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(solid->GetSdlTexture(), SDL_BLENDMODE_BLEND);

    window.Clear(0xFF161A26u);
    DrawCanvasScene(gradient, solid);
    // direct is the reference frame: the scene drawn straight onto the window cleared to
    // 0xFF161A26.
    std::vector<uint32_t> direct;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            direct.push_back(window.At(x, y));
        }
    }

    // Through the canvas (as comparisons ask for it) and, as the game draws
    // at this size, straight onto the cleared window: the same pixels.
    for (const bool straight : {false, true}) {
        window.Clear(kBlack);
        // False makes BeginCanvas open a canvas even though the window has the design size. True
        // lets it draw straight to the window and return false. The switch goes back to true as
        // soon as BeginCanvas has chosen.
        TRenderer::SetDirectAtDesignSize(straight);
        // Both passes start from a black window yet must match direct, so the colour given here,
        // (22, 26, 38) (the same as 0xFF161A26), has to become the background either way.
        const bool canvas = TRenderer::BeginCanvas(22, 26, 38);
        TRenderer::SetDirectAtDesignSize(true);
        ASSERT_EQ(canvas, !straight);
        EXPECT_EQ(TRenderer::CanvasActive(), !straight);
        // At design size the draw scale inside the canvas is 1.
        EXPECT_FLOAT_EQ(TRenderer::DrawScaleX(), 1.0f);
        DrawCanvasScene(gradient, solid);
        TRenderer::EndCanvas();
        EXPECT_FALSE(TRenderer::CanvasActive());
        int differing = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 96; ++x) {
                differing += window.At(x, y) != direct[static_cast<size_t>(y * 96 + x)];
            }
        }
        EXPECT_EQ(differing, 0) << straight;
    }
}

// A window larger than the design space: the canvas is drawn at design size
// and reaches the window in one copy over the whole output.
TEST_F(CanvasTest, OneScaledCopyCoversTheWindow) {
    korvtest::SoftwareCanvas window{96, 64};
    mDesignWidth = 48;
    mDesignHeight = 32;
    mScaleX = 2.0f;
    mScaleY = 2.0f;
    window.Clear(kBlack);
    ASSERT_TRUE(TRenderer::BeginCanvas(0, 0, 255));
    TRenderer::FillRect(TRect{10, 10, 8, 8}, TColorF{1.0f, 0.0f, 0.0f, 1.0f});
    TRenderer::EndCanvas();
    EXPECT_EQ(window.At(28, 28), kRed);
    EXPECT_EQ(window.At(5, 5), kBlue);
    EXPECT_EQ(window.At(95, 63), kBlue);
    EXPECT_EQ(window.CountAll(kBlack), 0);
}

// Vsync is believed while presents wait about a display interval; presents
// that return at once make the loop pace itself, and waiting again restores it.
TEST(VsyncJudgeTest, TrustFollowsMeasuredPresents) {
    // Trust needs a reported vsync and an interval. Forty presents of 0.2 ms against a 16.7 ms
    // interval withdraw it, forty of 16 ms give it back, and a reported false withdraws it
    // whatever was measured.
    TVsyncJudge judge;
    EXPECT_FALSE(judge.Trusted());
    judge.SetReported(true);
    judge.SetIntervalMs(1000.0 / 60.0);
    EXPECT_TRUE(judge.Trusted());
    for (int i = 0; i < 40; ++i) {
        judge.AddPresent(0.2);
    }
    EXPECT_FALSE(judge.Trusted());
    for (int i = 0; i < 40; ++i) {
        judge.AddPresent(16.0);
    }
    EXPECT_TRUE(judge.Trusted());
    judge.SetReported(false);
    EXPECT_FALSE(judge.Trusted());
}

} // namespace

namespace {

// OpenGL on the CPU is told by its renderer string; a GPU's is not.
TEST(SoftwareRasteriserTest, KnownByTheOpenGlRendererName) {
    // CPU rasteriser names count as software. A GPU driver's name, the empty string and null do
    // not, and null must be accepted without being read.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [name, software] : cases) {
        EXPECT_EQ(TRenderer::IsSoftwareGlRenderer(name), software) << (name ? name : "null");
    }
}

// SDL's own software renderer is a CPU rasteriser too.
TEST(SoftwareRasteriserTest, SdlSoftwareRendererIsOne) {
    // Opening the canvas is enough: the renderer it sets up is SDL's software one, and
    // IsSoftwareRasteriser reports it.
    korvtest::SoftwareCanvas window{8, 8};
    EXPECT_TRUE(TRenderer::IsSoftwareRasteriser());
}

} // namespace

namespace {

// SDL's software renderer on a window presents through the window's own
// surface: framebuffer acceleration would route each frame through an
// OpenGL renderer (on a machine without a GPU, a second CPU rasterising).
TEST(SoftwareRasteriserTest, SoftwareRendererPresentsWithoutFramebufferAcceleration) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The render-driver hint is saved here and put back at the end, so later tests keep their
    // driver.
    const std::string driver =
        SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : "";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SDL_Window* window = SDL_CreateWindow("software", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_TRUE(TRenderer::Recreate(window));
    EXPECT_TRUE(TRenderer::IsSoftwareRasteriser());
    // Framebuffer acceleration was asked for above, but Recreate is expected to have set the hint
    // to "0" once it ended up on the software renderer.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    TRenderer::Destroy();
    SDL_DestroyWindow(window);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
