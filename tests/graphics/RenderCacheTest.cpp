/*
 * Tests TRenderCache, which draws content once into a render target covering an area and later
 * copies that picture back with Draw. A build is BeginBuild, the drawing, then EndBuild. IsCurrent
 * tells whether the stored picture still matches an area, and it turns false after Invalidate,
 * Release, a different area or TRenderer::NoteTargetsReset. The tests compare the copy with live
 * drawing of the same half-transparent fills. They also check that the renderer's target and clip
 * come back after a build, that a failed fill is logged once and not retried until the targets
 * reset, and that scaled, shifted or off-target drawing is not cached.
 */
#include "engine/graphics/RenderCache.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kSize = 96;
// The background is compared directly with canvas.At, so it is in the canvas's pixel layout, with
// alpha in the top byte.
constexpr uint32_t kBack = 0xFF3070A0u;

// Layered half-transparent fills, some overlapping, one opaque, one off the target.
void Content(SDL_Renderer* renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    struct Fill {
        SDL_Rect rect;
        Uint8 r, g, b, a;
    };
    // The last fill runs from 80 to 120 on a 96-pixel canvas, so part of it falls off the target;
    // the white one is opaque.
    const Fill fills[] = {
        {{10, 10, 40, 40}, 255, 0, 0, 128},     {{30, 30, 40, 40}, 0, 255, 60, 90},
        {{20, 50, 20, 20}, 250, 250, 250, 255}, {{60, 5, 30, 20}, 10, 20, 200, 30},
        {{80, 80, 40, 40}, 200, 100, 0, 200},
    };
    for (const Fill& fill : fills) {
        SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRect(renderer, &fill.rect);
    }
}

// Largest difference in any of the three low bytes, with alpha left out; for example, 0xFF102030
// against 0xFF112030 gives 1.
int WorstDifference(korvtest::SoftwareCanvas& canvas, const std::vector<uint32_t>& expected) {
    int worst = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint32_t a = expected[static_cast<size_t>(y * kSize + x)];
            const uint32_t b = canvas.At(x, y);
            for (int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                 static_cast<int>((b >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

std::vector<uint32_t> Pixels(korvtest::SoftwareCanvas& canvas) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            pixels.push_back(canvas.At(x, y));
        }
    }
    return pixels;
}

TEST(RenderCacheTest, CopyBlendsLikeTheLiveDrawingAndLeavesTheRestAlone) {
    korvtest::SoftwareCanvas canvas(kSize, kSize);
    SDL_Renderer* renderer = canvas.Renderer();
    canvas.Clear(kBack);
    Content(renderer);
    const std::vector<uint32_t> live = Pixels(canvas);

    TRenderCache cache;
    ASSERT_TRUE(TRenderCache::CanCache());
    // Only part of the content: what lies outside the area is not cached.
    const TRect area{0, 0, 75, 75};
    ASSERT_TRUE(cache.BeginBuild(area));
    Content(renderer);
    ASSERT_TRUE(cache.EndBuild());
    EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr) << "the target is given back";
    EXPECT_TRUE(cache.IsCurrent(area));

    canvas.Clear(kBack);
    // The cached half-transparent picture is blended over the same background that the live
    // drawing had.
    cache.Draw();
    // Inside the area: the live pixels, within rounding. Outside it and where
    // nothing was drawn: the background, untouched.
    std::vector<uint32_t> expected = live;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x >= 75 || y >= 75) {
                expected[static_cast<size_t>(y * kSize + x)] = kBack;
            }
        }
    }
    // A tolerance of 3 allows for rounding when the fills are blended into the target and then
    // onto the background.
    EXPECT_LE(WorstDifference(canvas, expected), 3);
    // No fill covers (5,5) or (74,74); the red fill ends at 49 and the green one at 69.
    EXPECT_EQ(canvas.At(5, 5), kBack);
    EXPECT_EQ(canvas.At(74, 74), kBack);
    // (25,55) lies only under the opaque white fill, so the copy must match 250,250,250 exactly.
    EXPECT_EQ(canvas.At(25, 55), 0xFFFAFAFAu) << "opaque content is copied as it is";
    // (80,82) lies under the orange fill but outside the area.
    EXPECT_EQ(canvas.At(80, 82), kBack);
}

TEST(RenderCacheTest, BuildPutsBackTheRendererStateAndKeepsAnEnclosingClip) {
    korvtest::SoftwareCanvas canvas(kSize, kSize);
    SDL_Renderer* renderer = canvas.Renderer();
    canvas.Clear(kBack);
    const SDL_Rect clip{0, 0, 40, kSize};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
    TRenderCache cache;
    // The area is the whole canvas, but the fill made during the build must still keep to the
    // 40-pixel clip.
    ASSERT_TRUE(cache.BeginBuild(TRect{0, 0, kSize, kSize}));
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderFillRect(renderer, nullptr);
    ASSERT_TRUE(cache.EndBuild());
    SDL_Rect after;
    SDL_RenderGetClipRect(renderer, &after);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(renderer));
    EXPECT_EQ(after.w, 40);
    // The clip is removed before Draw, so the cut at x = 40 can only come from the build.
    SDL_RenderSetClipRect(renderer, nullptr);
    cache.Draw();
    EXPECT_EQ(canvas.At(39, 10), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(40, 10), kBack) << "drawn under the clip, as it would be live";
}

TEST(RenderCacheTest, CurrentUntilInvalidatedResetOrAskedForAnotherArea) {
    korvtest::SoftwareCanvas canvas(kSize, kSize);
    TRenderCache cache;
    const TRect area{10, 10, 50, 50};
    auto build = [&]() {
        ASSERT_TRUE(cache.BeginBuild(area));
        Content(canvas.Renderer());
        ASSERT_TRUE(cache.EndBuild());
    };
    build();
    EXPECT_TRUE(cache.IsCurrent(area));
    // An area one pixel wider does not match.
    EXPECT_FALSE(cache.IsCurrent(TRect{10, 10, 51, 50}));
    cache.Invalidate();
    EXPECT_FALSE(cache.IsCurrent(area));
    build();
    // After a target reset the stored picture is treated as lost.
    TRenderer::NoteTargetsReset();
    EXPECT_FALSE(cache.IsCurrent(area)) << "targets lost their content";
    build();
    // The three builds are counted.
    EXPECT_EQ(cache.GetBuildCount(), 3);
    cache.Release();
    EXPECT_FALSE(cache.IsCurrent(area));
}

TEST(RenderCacheTest, AFailedFillIsNotRetriedEveryFrameUntilTheTargetsAreReset) {
    korvtest::SoftwareCanvas canvas(kSize, kSize);
    TRenderCache cache;
    const TRect area{10, 10, 50, 50};
    korvtest::LogCapture log;
    ASSERT_TRUE(cache.BeginBuild(area));
    Content(canvas.Renderer());
    // The picture is lost under the build: filling it fails.
    TTexture::ReleaseAllSdlTextures();
    EXPECT_FALSE(cache.EndBuild());
    EXPECT_FALSE(cache.IsCurrent(area));
    for (int frame = 0; frame < 3; ++frame) {
        // After the failure BeginBuild refuses without filling again, so the log keeps a single
        // failure line.
        EXPECT_FALSE(cache.BeginBuild(area)) << frame; // the owner draws live
    }
    int failures = 0;
    for (const std::string& line : log.Lines()) {
        failures += line.find("Cannot fill the drawing cache") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(failures, 1);
    // A target reset clears the failure, and the next build succeeds.
    TRenderer::NoteTargetsReset();
    ASSERT_TRUE(cache.BeginBuild(area));
    Content(canvas.Renderer());
    EXPECT_TRUE(cache.EndBuild());
    EXPECT_TRUE(cache.IsCurrent(area));
}

TEST(RenderCacheTest, OnlyUnscaledUnshiftedDrawingIsCached) {
    korvtest::SoftwareCanvas canvas(kSize, kSize);
    SDL_Renderer* renderer = canvas.Renderer();
    struct Case {
        const char* what;
        std::function<void()> set;
        bool cached;
    };
    const Case cases[] = {
        {"plain", [] {}, true},
        {"scaled", [&] { SDL_RenderSetScale(renderer, 2.0f, 2.0f); }, false},
        {"shifted",
         [&] {
             const SDL_Rect viewport{5, 0, kSize - 5, kSize};
             SDL_RenderSetViewport(renderer, &viewport);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scale and viewport are put back each round, since the previous case changed them.
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer, nullptr);
        c.set();
        EXPECT_EQ(TRenderCache::CanCache(), c.cached);
        TRenderCache cache;
        EXPECT_EQ(cache.BeginBuild(TRect{0, 0, 10, 10}), c.cached);
        // EndBuild is called whatever BeginBuild returned, and its result is not checked.
        cache.EndBuild();
    }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    TRenderCache outside;
    // The area starts at x = kSize, entirely off the target.
    EXPECT_FALSE(outside.BeginBuild(TRect{kSize, 0, 10, 10})) << "nothing of it on the target";
}

} // namespace
