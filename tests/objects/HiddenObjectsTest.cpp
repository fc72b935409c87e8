/*
 * Tests hidden objects that show only through a tool's lens. ScriptedRandom installs a scripted
 * random source, so flee targets land on known points. An infrared object composes its picture
 * through the lens mark, flees from its tool when given a speed, is caught by a press with its
 * tool, and keeps its caught state across save and load. A ghost does the same with an alpha
 * movie: it shows only under the lens's clear part and flees at a speed shared by all ghosts.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/HiddenObjectRules.h"
#include "engine/objects/InfraredObject.h"
#include "tests/objects/ObjectsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using scenetest::EventAt;
using scenetest::FakeTool;
using scenetest::LoadObject;
using scenetest::RecordingListener;

// Scripts the random source for the life of the object.
class ScriptedRandom final {
public:
    // Each draw returns the next value, wrapping round the list. The installed lambda holds this,
    // so copying is deleted, and the destructor removes the source before the values go away.
    explicit ScriptedRandom(std::vector<int> values) : mValues(std::move(values)) {
        SetHiddenObjectRandom([this] {
            const int value = mValues[mNext % mValues.size()];
            ++mNext;
            return value;
        });
    }
    ~ScriptedRandom() { SetHiddenObjectRandom(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

private:
    std::vector<int> mValues;
    size_t mNext = 0;
};

// PickFleeTarget draws y and then x. Each range reaches 200 on either side of home and is capped
// by 768 less twice the height or 1366 less the width, and the result is the low end plus the draw
// modulo the range size. With home y 700 and height 100 the range is [500, 568), 68 wide, so a
// draw of 67 gives 567 and a draw of 68 wraps to 500.
TEST(FleeTargetTest, StaysNearHomeInsideTheScreen) {
    struct Case {
        int homeX, homeY, width, height;
        std::vector<int> random; // y first, then x
        int x, y;
    };
    const Case cases[] = {
        // y in [500, 568): 768 less twice the height is the limit.
        {600, 700, 50, 100, {0, 0}, 400, 500},
        {600, 700, 50, 100, {67, 399}, 799, 567},
        {600, 700, 50, 100, {68, 400}, 400, 500},
        // x at most 1366 less the width.
        {1300, 300, 100, 10, {0, 165}, 1265, 100},
        // Empty and inverted ranges give their low end, whatever is drawn.
        {600, 300, 1366, 10, {5, 7}, 400, 105},
        {600, 900, 10, 100, {5, 7}, 405, 700},
    };
    // In the last case y's range is inverted, 700 above 568, and takes no draw, so x gets the
    // first value: 400 + 5 = 405. In the case before it, x's range tops out at 0, below its low
    // end of 400, while y takes the 5: 100 + 5 = 105.
    for (const Case& c : cases) {
        ScriptedRandom random(c.random);
        const TFleeTarget target = PickFleeTarget(c.homeX, c.homeY, c.width, c.height);
        EXPECT_EQ(target.x, c.x) << c.homeX << "," << c.homeY;
        EXPECT_EQ(target.y, c.y) << c.homeX << "," << c.homeY;
    }
    // Flee time is the distance over 500 times the speed: 500 / (2 * 500) = 0.5 s. A zero or
    // negative speed gives no time.
    EXPECT_FLOAT_EQ(FleeDuration(500.0f, 2.0f), 0.5f);
    EXPECT_EQ(FleeDuration(500.0f, 0.0f), 0.0f);
    EXPECT_EQ(FleeDuration(500.0f, -1.0f), 0.0f);
}

class HiddenObjectsTest : public ::testing::Test {
protected:
    HiddenObjectsTest() {
        // A 4 x 4 image: opaque except its last row (alpha 0x80), colour by column.
        mAssets.Png("hidden/glow.png", 4, 4, [](int x, int y) {
            // Column 1 gives red 60 (0x3C) with green 0x20 and blue 0x30, so its opaque pixel
            // reads 0xFF3C2030, and row 3 of column 0 reads 0x80002030.
            const uint32_t alpha = y == 3 ? 0x80u : 0xFFu;
            return alpha << 24 | static_cast<uint32_t>(60 * x) << 16 | 0x2000u | 0x30u;
        });
        // The lens: opaque over its left half, clear over its right half.
        mAssets.Png("hidden/lens.png", 4, 4,
                    [](int x, int) { return x < 2 ? 0xFF000000u : 0x00000000u; });
        mAssets.Write("movies/alpha.ogv", objectstest::AlphaMovie());
        mLens = RefHandle<TTexture>(new TTexture("hidden/lens"));
    }

    // The composed image's pixel (ARGB as written).
    uint32_t Composed(TInfraredObject& object, int x, int y) {
        // Copying without blending writes the composed pixels, alpha included, exactly as they
        // are; a blended copy would mix them with the cleared canvas.
        mCanvas.Clear(0x00000000u);
        SDL_Texture* texture = object.GetComposed()->GetSdlTexture();
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_Rect where{0, 0, 4, 4};
        SDL_RenderCopy(mCanvas.Renderer(), texture, nullptr, &where);
        return mCanvas.At(x, y);
    }

    // The name glow and the folder hidden/ point at the fixture's glow picture, and every infrared
    // object here answers to the catcher tool.
    void LoadInfrared(TInfraredObject& object, const std::string& attributes) {
        LoadObject(object,
                   "<object id=\"warm\" name=\"glow\" tool=\"catcher\" " + attributes + "/>",
                   "hidden/");
        object.SetObjectListener(&mListener);
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    RefHandle<TTexture> mLens;
    RecordingListener mListener;
    FakeTool mCatcher{"catcher"};
    FakeTool mOther{"lamp"};
};

TEST_F(HiddenObjectsTest, InfraredReadsItsAttributes) {
    TInfraredObject object;
    LoadInfrared(object, "x=\"100\" y=\"200\" speed=\"2.5\" canbecatched=\"0\" cachergb=\"0\"");
    EXPECT_EQ(object.GetType(), 23);
    // cachergb="0" is given, yet the cache flag is expected to stay set.
    EXPECT_TRUE(object.mCacheRgb);
    EXPECT_FALSE(object.mCanBeCatched);
    EXPECT_FLOAT_EQ(object.mSpeed, 2.5f);
    EXPECT_EQ(object.mHomeX, 100);
    EXPECT_EQ(object.mHomeY, 200);
    // Hold-after-use of 1, no tool sound and a findinfrared flag group come with the object
    // without being given.
    EXPECT_EQ(object.mHoldToolAfterUse, 1);
    EXPECT_TRUE(object.mSoundTool.empty());
    ASSERT_EQ(object.mToolFlags.size(), 1u);
    EXPECT_EQ(object.mToolFlags[0][0].name, "findinfrared");
}

TEST_F(HiddenObjectsTest, ComposesTheImageThroughTheLens) {
    TInfraredObject object;
    LoadInfrared(object, "x=\"10\" y=\"20\"");
    object.LoadGraphics();
    ASSERT_TRUE(object.GetComposed());
    EXPECT_TRUE(object.mCheckOnlyBounds);
    // The view covers the whole 4 x 4 object at (10, 20), and the mark puts the lens on its
    // corner, so every pixel lies under the lens.
    object.mShownThroughTool = true;
    object.mViewRect = {10.0f, 20.0f, 4.0f, 4.0f};
    object.SetToolMark(0, 0, mLens);
    object.Update(0.0f);
    EXPECT_TRUE(object.mMaskedVisible);
    // Under the opaque lens the image shows at its own alpha; under the clear
    // lens it is invisible.
    EXPECT_EQ(Composed(object, 1, 0), 0xFF3C2030u);
    EXPECT_EQ(Composed(object, 0, 3), 0x80002030u);
    EXPECT_EQ(Composed(object, 2, 0) >> 24, 0u);
    EXPECT_EQ(Composed(object, 3, 3) >> 24, 0u);

    // A lens moved off the object hides it all.
    object.SetToolMark(-4, 0, mLens);
    object.Update(0.0f);
    EXPECT_FALSE(object.mMaskedVisible);
    EXPECT_EQ(Composed(object, 1, 0) >> 24, 0u);

    // Views that stick out of the object are kept inside it; only the view's
    // part is composed.
    object.SetToolMark(0, 0, mLens);
    for (const TRectF view : {TRectF{0.0f, 0.0f, 100.0f, 100.0f}, TRectF{13.0f, 23.0f, 50.0f, 9.0f},
                              TRectF{-1e9f, 1e9f, 1e9f, -5.0f}}) {
        object.mViewRect = view;
        object.Update(0.0f);
    }
    // The view (11, 20, 1, 2) is column 1, rows 0 and 1, of the object. So (1, 1) shows, while (0,
    // 0) beside it and (1, 2) below it stay clear.
    object.mViewRect = {11.0f, 20.0f, 1.0f, 2.0f};
    object.Update(0.0f);
    EXPECT_EQ(Composed(object, 1, 1), 0xFF3C2030u);
    EXPECT_EQ(Composed(object, 0, 0) >> 24, 0u);
    EXPECT_EQ(Composed(object, 1, 2) >> 24, 0u);

    // Without the lens nothing shows.
    object.ClearToolMark();
    object.Update(0.0f);
    EXPECT_FALSE(object.mMaskedVisible);
    object.NotifyChildrenD(0);
    object.DrawComposed();
}

TEST_F(HiddenObjectsTest, InfraredFleesOnlyWithItsToolAndASpeed) {
    ScriptedRandom random({0, 0});
    TInfraredObject still;
    // With no speed attribute, the move is taken but nothing flees.
    LoadInfrared(still, "x=\"600\" y=\"300\"");
    still.LoadGraphics();
    TObjectMouseEvent over = EventAt(601, 301, &mCatcher);
    bool handled = false;
    EXPECT_TRUE(still.OnMouseMove(&over, &handled));
    EXPECT_FALSE(still.mMover.mRunning);

    TInfraredObject quick;
    LoadInfrared(quick, "x=\"600\" y=\"300\" speed=\"1\"");
    quick.LoadGraphics();
    TObjectMouseEvent withOther = EventAt(601, 301, &mOther);
    TObjectMouseEvent withNone = EventAt(601, 301);
    handled = false;
    // Moves with another tool, or with none, are refused and start no flight.
    EXPECT_FALSE(quick.OnMouseMove(&withOther, &handled));
    EXPECT_FALSE(quick.OnMouseMove(&withNone, &handled));
    EXPECT_FALSE(quick.mMover.mRunning);
    handled = false;
    // Both draws are 0, so the target is the low corner (400, 100).
    EXPECT_TRUE(quick.OnMouseMove(&over, &handled));
    ASSERT_TRUE(quick.mMover.mRunning);
    // To (400, 100): 282.8 units at speed 1 take 0.566 s.
    for (int step = 0; step < 6; ++step) {
        quick.Update(0.1f);
    }
    // Six updates make 0.6 s, longer than the 0.566 s flight, so it has stopped on the target.
    EXPECT_FLOAT_EQ(quick.mX, 400.0f);
    EXPECT_FLOAT_EQ(quick.mY, 100.0f);
    EXPECT_FALSE(quick.mMover.mRunning);
}

TEST_F(HiddenObjectsTest, CaughtByAPressWithItsToolOnly) {
    TInfraredObject object;
    LoadInfrared(object, "x=\"10\" y=\"10\"");
    object.LoadGraphics();
    // A press needs the catcher: no tool and the lamp are refused, and so is a catcher press off
    // the object.
    for (TTool* tool : {static_cast<TTool*>(nullptr), static_cast<TTool*>(&mOther)}) {
        TObjectMouseEvent press = EventAt(11, 11, tool);
        EXPECT_FALSE(object.OnMouseDown(&press));
    }
    EXPECT_FALSE(object.mCaught);
    TObjectMouseEvent miss = EventAt(50, 50, &mCatcher);
    EXPECT_FALSE(object.OnMouseDown(&miss));
    TObjectMouseEvent press = EventAt(11, 11, &mCatcher);
    EXPECT_TRUE(object.OnMouseDown(&press));
    EXPECT_TRUE(object.mCaught);
    // The appended flag group is raised at the first tool use.
    EXPECT_TRUE(std::any_of(mListener.calls.begin(), mListener.calls.end(), [](const auto& call) {
        return call.rfind("flag findinfrared ", 0) == 0;
    }));

    TInfraredObject stubborn;
    // canbecatched="0" refuses even the right tool.
    LoadInfrared(stubborn, "x=\"10\" y=\"10\" canbecatched=\"0\"");
    stubborn.LoadGraphics();
    EXPECT_FALSE(stubborn.OnMouseDown(&press));
    EXPECT_FALSE(stubborn.mCaught);
}

TEST_F(HiddenObjectsTest, CaughtSurvivesSaveAndLoadAndStopsLoading) {
    TInfraredObject object;
    LoadInfrared(object, "");
    object.mCaught = true;
    TBaseBuffer buffer;
    // Loading must consume exactly what saving wrote.
    object.SaveState(buffer);

    TInfraredObject copy;
    LoadInfrared(copy, "");
    copy.LoadState(buffer);
    EXPECT_TRUE(copy.mCaught);
    EXPECT_TRUE(buffer.IsAtEnd());
    // A caught object loads no composed image and no sprite, and it is hit by its bounds only.
    copy.LoadGraphics();
    EXPECT_FALSE(copy.GetComposed());
    EXPECT_EQ(copy.mSprite, nullptr);
    EXPECT_TRUE(copy.mCheckOnlyBounds);

    TGhostObject ghost;
    LoadObject(ghost, "<object id=\"boo\" name=\"alpha.ogv\" withalpha=\"1\"/>", "movies/");
    ghost.mCaught = true;
    TBaseBuffer ghostBuffer;
    ghost.SaveState(ghostBuffer);
    TGhostObject ghostCopy;
    LoadObject(ghostCopy, "<object id=\"boo\" name=\"alpha.ogv\" withalpha=\"1\"/>", "movies/");
    ghostCopy.LoadState(ghostBuffer);
    EXPECT_TRUE(ghostCopy.mCaught);
    EXPECT_TRUE(ghostBuffer.IsAtEnd());
    // A caught ghost opens no movie reader.
    ghostCopy.LoadGraphics();
    EXPECT_EQ(ghostCopy.GetReader(), nullptr);
}

TEST_F(HiddenObjectsTest, GhostShowsOnlyWhereTheLensIsClear) {
    TGhostObject ghost;
    LoadObject(ghost,
               "<object id=\"boo\" name=\"alpha.ogv\" withalpha=\"1\" tool=\"catcher\" "
               "testalpha=\"10\" loop=\"-1\" x=\"100\" y=\"100\"/>",
               "movies/");
    ghost.SetObjectListener(&mListener);
    EXPECT_EQ(ghost.GetType(), 22);
    ASSERT_EQ(ghost.mToolFlags.size(), 1u);
    EXPECT_EQ(ghost.mToolFlags[0][0].name, "findghost");
    EXPECT_EQ(ghost.mHomeX, 100);
    ghost.LoadGraphics();
    ASSERT_NE(ghost.GetReader(), nullptr);
    ghost.mShownThroughTool = true;
    ghost.ActivateAt(0, 0, 0);

    // The movie is opaque from column 8 on; the lens (4 x 4) lies at frame
    // columns 20..23: its clear right half lets columns 22 and 23 through.
    ghost.SetToolMark(-20, 0, mLens);
    ghost.Update(0.1f);
    EXPECT_TRUE(ghost.GetReader()->mMaskedVisible);
    // The object sits at x 100, so frame columns 22 and 23 are screen x 122 and 123.
    EXPECT_TRUE(ghost.ContainsPoint(122, 102));
    EXPECT_FALSE(ghost.ContainsPoint(121, 102)); // under the opaque half
    EXPECT_FALSE(ghost.ContainsPoint(110, 102)); // outside the lens

    // Only the opaque half over the ghost: nothing shows.
    ghost.SetToolMark(-22, 0, mLens);
    ghost.ClearToolMark();
    ghost.Update(0.1f);
    EXPECT_TRUE(ghost.GetReader()->mMaskedVisible == false);
    ghost.DrawFrame();

    // Caught by a press with the right tool where it shows.
    ghost.SetToolMark(-20, 0, mLens);
    ghost.Update(0.1f);
    TObjectMouseEvent other = EventAt(122, 102, &mOther);
    // Where the ghost shows, a press with the lamp is refused and one with the catcher catches it.
    EXPECT_FALSE(ghost.OnMouseDown(&other));
    TObjectMouseEvent press = EventAt(122, 102, &mCatcher);
    EXPECT_TRUE(ghost.OnMouseDown(&press));
    EXPECT_TRUE(ghost.mCaught);
}

TEST_F(HiddenObjectsTest, GhostFleesOnlyWithAGhostSpeed) {
    ScriptedRandom random({0, 0});
    TGhostObject ghost;
    LoadObject(ghost,
               "<object id=\"boo\" name=\"alpha.ogv\" withalpha=\"1\" tool=\"catcher\" "
               "checkcoords=\"1\" x=\"600\" y=\"300\"/>",
               "movies/");
    ghost.LoadGraphics();
    TObjectMouseEvent over = EventAt(601, 301, &mCatcher);
    bool handled = false;
    EXPECT_TRUE(ghost.OnMouseMove(&over, &handled));
    EXPECT_FALSE(ghost.mMover.mRunning);

    // The speed is shared by every ghost, so it goes back to 0 right after the move, the value
    // under which the first move above fled nowhere.
    TGhostObject::SetGhostSpeed(1.0f);
    handled = false;
    EXPECT_TRUE(ghost.OnMouseMove(&over, &handled));
    TGhostObject::SetGhostSpeed(0.0f);
    ASSERT_TRUE(ghost.mMover.mRunning);
    // Same draws and speed as the infrared case, so six 0.1 s updates reach (400, 100).
    for (int step = 0; step < 6; ++step) {
        ghost.Update(0.1f);
    }
    EXPECT_FLOAT_EQ(ghost.mX, 400.0f);
    EXPECT_FLOAT_EQ(ghost.mY, 100.0f);
}

} // namespace
