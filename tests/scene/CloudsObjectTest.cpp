/*
 * Checks TCloudsObject end to end: each case loads an object from one XML element with LoadObject,
 * calls LoadGraphics, then Update or Draw on a small software canvas filled from solid fixture
 * textures, and reads back offsets, settings fields or counted pixels. Offsets must stay in
 * bounded wrapped ranges for each scroll direction, even after one very long step. Drawing must
 * finish and cover the screen even from huge rects. Attributes must map to settings fields, the
 * object alpha must blend the layers over an opaque back, and the renderer clip must be set to the
 * rect and the enclosing clip put back.
 */
#include "engine/scene/CloudsObject.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Opaque red in the ARGB order that the alpha test reads back with shifts of 16 and 8.
constexpr uint32_t kRed = 0xFFFF0000u;

TEST(CloudsObject, LayerOffsetsWrapEvenAfterALongFrame) {
    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    // The wide texture is 1500 across and the tall one 800 high, against a 1366 by 768 rect, so a
    // rightward offset past the rect width drops back by the texture width: 1360 + 30 = 1390 >
    // 1366 gives 1390 - 1500 = -110.
    assets.SolidPng("textures/wide.png", 1500, 2, kRed);
    assets.SolidPng("textures/tall.png", 2, 800, kRed);
    // low and high bound the offset after one Update(dt) from start at speed, and equal bounds
    // mean an exact value: -30 wraps up to 1470, 810 past 800 wraps to 10, and -10 wraps to 790.
    // The stall cases move 30 x 1000 = 30000 units in one step and must still land in a single
    // wrapped range.
    const struct {
        const char* name;
        bool vertical;
        float speed;
        float start;
        float dt;
        float low;
        float high;
    } cases[] = {
        {"right, no wrap", false, 30.0f, 100.0f, 1.0f, 130.0f, 130.0f},
        {"right past the rect width", false, 30.0f, 1360.0f, 1.0f, -110.0f, -110.0f},
        {"left below 0", false, -30.0f, 0.0f, 1.0f, 1470.0f, 1470.0f},
        {"down past the texture height", true, 20.0f, 790.0f, 1.0f, 10.0f, 10.0f},
        {"up below 0", true, -20.0f, 10.0f, 1.0f, 790.0f, 790.0f},
        {"right after a stall", false, 30.0f, 0.0f, 1000.0f, -1500.0f, 1366.0f},
        {"left after a stall", false, -30.0f, 0.0f, 1000.0f, 0.0f, 1500.0f},
        {"down after a stall", true, 20.0f, 0.0f, 1000.0f, 0.0f, 800.0f},
    };
    for (const auto& c : cases) {
        TCloudsObject clouds;
        LoadObject(clouds, std::string(R"(<object rect="0,0,1366,768" imgclouds=")") +
                               (c.vertical ? "tall" : "wide") + R"(" up=")" +
                               (c.vertical ? "1" : "0") + R"("/>)");
        clouds.LoadGraphics();
        // Speed and start are written straight into layer 0 rather than through the speed
        // attribute, so each case fixes its own motion.
        clouds.mSpeeds[0] = c.speed;
        clouds.mOffsets[0] = c.start;
        clouds.Update(c.dt);
        EXPECT_GE(clouds.GetOffset(0), c.low) << c.name;
        EXPECT_LE(clouds.GetOffset(0), c.high) << c.name;
        EXPECT_FLOAT_EQ(clouds.GetOffset(1), 0.0f) << c.name; // no texture: no scrolling
    }
    // Hidden clouds do not scroll.
    TCloudsObject hidden;
    // With v set to 0 the object is hidden here, so one second at speed 30 leaves the offset at 0
    // instead of 30.
    LoadObject(hidden, R"(<object rect="0,0,100,100" imgclouds="wide" speed="30" v="0"/>)");
    hidden.LoadGraphics();
    hidden.Update(1.0f);
    EXPECT_FLOAT_EQ(hidden.GetOffset(0), 0.0f);
}

TEST(CloudsObject, ALayerFarToTheRightDrawsInBoundedTimeAndKeepsItsPlace) {
    // A narrow layer whose rect starts a billion units to the right: stepping
    // back one width at a time from there took minutes, and at that size a
    // float step of one unit changed nothing, so it never ended.
    korvtest::SoftwareCanvas canvas(16, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/thin.png", 1, 8, kRed);
    // The rect starts far to the right, at the largest 32-bit int, or at a modest 16390. Each
    // start must still fill all 16 x 8 pixels with the 1-pixel-wide texture.
    for (const char* rect : {"1000000000,0,16,8", "2147483647,0,16,8", "16390,0,16,8"}) {
        SCOPED_TRACE(rect);
        canvas.Clear();
        TCloudsObject clouds;
        LoadObject(clouds, std::string(R"(<object setcliprect="0" imgclouds="thin" rect=")") +
                               rect + R"("/>)");
        clouds.LoadGraphics();
        // FinishesWithin bounds the Draw call, so a loop that never ends fails the test instead of
        // stalling it.
        korvtest::FinishesWithin(20, [&clouds] { clouds.Draw(1.0f); });
        // Tiles reach back to the left edge of the screen, as from any start.
        EXPECT_EQ(canvas.CountAll(kRed), 16 * 8);
    }
}

TEST(CloudsObject, SettingsKeysAndApply) {
    TCloudsObject clouds;
    LoadObject(clouds,
               R"(<object rect="200,100,900,500" imgback="sky" imgclouds="c1" imgclouds2="c2")"
               R"( udf="0" speed="12" speed2="-4" up="1" canusefilter="1" setcliprect="0"/>)",
               "textures/land/");
    // The back image takes the path prefix passed to LoadObject, while layer images get textures/
    // whatever that prefix is.
    EXPECT_EQ(clouds.mSettings.backImage, "textures/land/sky");
    EXPECT_EQ(clouds.mSettings.layerImages[0], "textures/c1");
    // rect, speed2, up, canusefilter and setcliprect land in the working rect, mSpeeds[1],
    // mVertical, mFilter and mClip.
    EXPECT_EQ(clouds.GetWorkingRect(), (TRect{200, 100, 900, 500}));
    EXPECT_FLOAT_EQ(clouds.mSpeeds[1], -4.0f);
    EXPECT_TRUE(clouds.mVertical);
    EXPECT_TRUE(clouds.mFilter);
    EXPECT_FALSE(clouds.mClip);
    // ApplySettings re-reads mSettings, so the new rect takes effect, while the scroll offset set
    // just before survives.
    clouds.mOffsets[0] = 3.0f;
    clouds.mSettings.rect = TRect{0, 0, 10, 10};
    clouds.ApplySettings();
    EXPECT_EQ(clouds.GetWorkingRect(), (TRect{0, 0, 10, 10}));
    EXPECT_FLOAT_EQ(clouds.GetOffset(0), 3.0f);

    korvtest::LogCapture log;
    TCloudsObject bad;
    // A rect with a non-numeric part is logged with the word rect and leaves the working rect
    // fully empty, not holding the 1 and 2 that did parse.
    LoadObject(bad, R"(<object rect="1,2,x"/>)");
    EXPECT_TRUE(log.Contains("rect"));
    EXPECT_EQ(bad.GetWorkingRect(), TRect{});
}

TEST(CloudsObject, LayersTakeTheObjectAlphaAndTheBackStaysOpaque) {
    korvtest::SoftwareCanvas canvas(16, 16);
    korvtest::FixtureAssets assets;
    // An opaque green back sits under a red layer drawn at a=0.5. Half red over full green gives
    // about 128 in each channel, which holds only if the back is drawn opaque and the layer takes
    // the object alpha.
    assets.SolidPng("textures/back.png", 16, 16, 0xFF00FF00u);
    assets.SolidPng("textures/layer.png", 16, 16, kRed);
    TCloudsObject clouds;
    LoadObject(clouds, R"(<object rect="0,0,16,16" imgback="back" imgclouds="layer" a="0.5"/>)");
    clouds.LoadGraphics();
    clouds.Draw(1.0f);
    const uint32_t pixel = canvas.At(5, 5);
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    EXPECT_NEAR(red, 128, 3);
    EXPECT_NEAR(green, 128, 3);
}

TEST(CloudsObject, ClipsToItsRectAndRestoresTheEnclosingClip) {
    korvtest::SoftwareCanvas canvas(64, 16);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/layer.png", 8, 16, kRed);
    SDL_Renderer* renderer = canvas.Renderer();
    // The layer is 8 wide and the rect spans x 4 to 12. Clipped, only the 8 x 16 rect pixels turn
    // red. Unclipped, tiles at -4 and 4 cover columns 0 to 11, giving 12 x 16.
    const struct {
        const char* xml;
        int redPixels;
    } cases[] = {
        {R"(<object rect="4,0,8,16" imgclouds="layer"/>)", 8 * 16},
        {R"(<object rect="4,0,8,16" imgclouds="layer" setcliprect="0"/>)", 12 * 16},
        // No rect: nothing to clip to, so the layer draws unclipped.
        {R"(<object imgclouds="layer"/>)", 8 * 16},
    };
    for (const auto& c : cases) {
        canvas.Clear();
        TCloudsObject clouds;
        LoadObject(clouds, c.xml);
        clouds.LoadGraphics();
        // Each case starts with no clip, so after Draw clipping must be disabled again rather than
        // left on the object's rect.
        SDL_RenderSetClipRect(renderer, nullptr);
        clouds.Draw(1.0f);
        EXPECT_EQ(canvas.CountAll(kRed), c.redPixels) << c.xml;
        EXPECT_EQ(SDL_RenderIsClipEnabled(renderer), SDL_FALSE) << c.xml;
    }
    // A rect far wider than any screen still draws a bounded number of tiles.
    TCloudsObject huge;
    // A 2e9-wide rect scrolled at speed 1e30: Update and Draw must both return, and nothing beyond
    // finishing is asserted.
    LoadObject(huge, R"(<object rect="0,0,2000000000,16" imgclouds="layer" speed="1e30"/>)");
    huge.LoadGraphics();
    huge.Update(1.0f);
    huge.Draw(1.0f);
    // Clears any clip before the enclosing-clip check so that check starts from none.
    SDL_RenderSetClipRect(renderer, nullptr);

    TCloudsObject clouds;
    LoadObject(clouds, R"(<object rect="4,0,8,16" imgclouds="layer"/>)");
    clouds.LoadGraphics();
    const SDL_Rect board{0, 0, 40, 16};
    // An enclosing 40-wide clip is set before Draw. The object clips to its own rect while drawing
    // and must then restore this clip, not just disable clipping.
    SDL_RenderSetClipRect(renderer, &board);
    clouds.Draw(1.0f);
    ASSERT_EQ(SDL_RenderIsClipEnabled(renderer), SDL_TRUE);
    SDL_Rect after{};
    SDL_RenderGetClipRect(renderer, &after);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.w, 40);
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace
