/*
 * Tests a TObject's placement maths, per-update work, state changes, activation sounds, effector
 * binding and drawing. The logging helpers can share one call vector, so a single list shows the
 * order in which Update reaches the executer, the effector and the children. FinishingEffect
 * counts its own destructions, so tests can see when an object drops a finished hint effect.
 * FrameRun builds a four-frame strip and records the current frame after each Update. Drawing
 * tests render into a software canvas with fixture PNGs, then read back pixels and the SDL clip
 * state.
 */
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StaticImage.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace scenetest;

namespace {

using Calls = std::vector<std::string>;

// Logs each effector call into its own list and, when a shared log is given, into that too, so its
// position among executer calls can be compared.
class LoggingEffector : public TEffector {
public:
    explicit LoggingEffector(std::string name, Calls* log = nullptr) : mLog(log) {
        mName = std::move(name);
    }
    void Update(float) override { Log("effector update"); }
    // The base SetOwner runs first so that mOwner is set, which the binding test reads back.
    void SetOwner(DrawObject* owner) override {
        TEffector::SetOwner(owner);
        Log("owner " + (owner != nullptr ? owner->mName : std::string("none")));
    }
    void Start() override { Log("start"); }
    void Stop() override { Log("stop"); }
    Calls calls;

private:
    void Log(const std::string& line) {
        calls.push_back(line);
        if (mLog != nullptr) {
            mLog->push_back(line);
        }
    }
    Calls* mLog;
};

// Writes the updated object's name into the shared log, which must outlive this executer.
class LoggingExecuter : public TExecuter {
public:
    explicit LoggingExecuter(Calls* log) : mLog(log) {}
    void Update(TObject* object, float) override {
        mLog->push_back("executer update " + object->mName);
    }

private:
    Calls* mLog;
};

// Finishes on its first Update. Each destruction bumps the counter, so the counter equals how many
// such effects the object has destroyed.
class FinishingEffect : public DrawObject {
public:
    explicit FinishingEffect(int* destroyed) : mDestroyed(destroyed) {}
    ~FinishingEffect() override { ++*mDestroyed; }
    bool Update(float) override {
        mFinished = true;
        return true;
    }

private:
    int* mDestroyed;
};

// Four 8-pixel frames are laid side by side, and the returned vector holds mStartFrame after each
// update. With the default delay of 0.1, an update of 0.1 s moves one frame.
std::vector<int> FrameRun(int animMode, int updates, float dt, float delay = 0.1f) {
    TObject object;
    for (int i = 0; i < 4; ++i) {
        object.mFrames.push_back(TFrameRect{i * 8, 0, i * 8 + 8, 8});
    }
    object.mAnimMode = animMode;
    object.mFrameDelay = delay;
    std::vector<int> shown;
    for (int i = 0; i < updates; ++i) {
        object.Update(dt);
        shown.push_back(object.mStartFrame);
    }
    return shown;
}

} // namespace

// Scaled size is 40*0.5 by 20*0.5, or 20 by 10. Type 1 centres (100-10, 200-5 = 90, 195), type 2
// gives (100+20, 200-10), type 4 gives (100-10, 200-10), and types 0, 3 and 5 keep the position.
TEST(ObjectPlacement, DrawnBoxByDrawTypeCentreAndOwnerOffset) {
    struct Case {
        int drawType;
        float left;
        float top;
        bool offsets;
    };
    // x 100, y 200, own size 40.7 x 20 (truncated 40 x 20), scale 0.5, no sprite.
    const Case cases[] = {
        {0, 100, 200, true}, {1, 90, 195, true}, {2, 120, 190, true},
        {3, 100, 200, true}, {4, 90, 190, true}, {5, 100, 200, false},
    };
    FakeSpace space("room");
    space.translateX = 10;
    space.translateY = 20;
    for (const auto& c : cases) {
        for (bool withOffsets : {false, true}) {
            TObject object;
            object.mX = 100;
            object.mY = 200;
            object.mWidth = 40.7f;
            object.mHeight = 20;
            object.SetScaleXY(0.5f, 0.5f);
            object.mDrawType = c.drawType;
            // The texture centre (3,4) and the space translation (10,20) add up to the 13 and 24
            // expected below.
            if (withOffsets) {
                object.SetTextureCentre(3, 4);
                object.mOwner = &space;
            }
            // Type 5 never takes the offsets, even when both are set.
            const bool add = withOffsets && c.offsets;
            EXPECT_FLOAT_EQ(object.GetX(), c.left + (add ? 13.0f : 0.0f))
                << c.drawType << " " << withOffsets;
            EXPECT_FLOAT_EQ(object.GetY(), c.top + (add ? 24.0f : 0.0f))
                << c.drawType << " " << withOffsets;
            // GetIntX truncates GetX toward zero.
            EXPECT_EQ(object.GetIntX(), static_cast<int>(object.GetX()));
            const TRectF rect = object.GetDrawRect();
            EXPECT_FLOAT_EQ(rect.x, object.GetX());
            // The draw rectangle keeps the unscaled, untruncated own width.
            EXPECT_FLOAT_EQ(rect.w, 40.7f); // not scaled
        }
    }
}

TEST(ObjectPlacement, SpriteSizeAnchorsCentresButBottomRightUsesTheOwnWidth) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/plank.png", 16, 8, 0xFFFFFFFFu);
    TObject object;
    object.mTextureName = "textures/plank";
    object.mX = 100;
    object.mY = 200;
    object.mWidth = 40;
    object.mHeight = 30;
    object.SetScaleXY(0.5f, 0.5f);
    object.LoadGraphics();
    ASSERT_FLOAT_EQ(object.mWidth, 40.0f); // a size given by data stays
    // The 16 by 8 sprite scales to 8 by 4, so centring uses that: 100-4 = 96 and 200-2 = 198.
    object.mDrawType = 1;
    EXPECT_FLOAT_EQ(object.GetX(), 96.0f);
    EXPECT_FLOAT_EQ(object.GetY(), 198.0f);
    // Type 2 mixes sizes: x adds the own width scaled (100+20 = 120), while y subtracts the sprite
    // height scaled (200-4 = 196).
    object.mDrawType = 2;
    EXPECT_FLOAT_EQ(object.GetX(), 120.0f);
    EXPECT_FLOAT_EQ(object.GetY(), 196.0f);
}

TEST(ObjectPlacement, CentredObjectOfScaleTwoCoversItsScaledBox) {
    TObject object;
    object.mDrawType = 1;
    object.mX = 500;
    object.mY = 300;
    object.mWidth = 100;
    object.mHeight = 50;
    object.mCheckOnlyBounds = true;
    // Scale 2 makes the box 200 by 100, centred on (500,300), so it spans 400 to 599 and 250 to
    // 349. The right and bottom edges are exclusive.
    object.SetScaleXY(2.0f, 2.0f);
    EXPECT_FLOAT_EQ(object.GetX(), 400.0f);
    EXPECT_FLOAT_EQ(object.GetY(), 250.0f);
    EXPECT_TRUE(object.ContainsPoint(400, 250));
    EXPECT_TRUE(object.ContainsPoint(599, 349));
    EXPECT_FALSE(object.ContainsPoint(600, 300));
    EXPECT_FALSE(object.ContainsPoint(500, 350));
}

TEST(ObjectPlacement, AnchorBlinkPointAndMoves) {
    TObject object;
    object.mX = 10;
    object.mY = 10;
    object.mWidth = 20;
    object.mHeight = 10;
    // The blink point is the centre of the unscaled box: 10+20/2 = 20 and 10+10/2 = 15.
    EXPECT_EQ(object.GetBlinkX(), 20);
    EXPECT_EQ(object.GetBlinkY(), 15);
    object.SetScaleXY(2.0f, 2.0f);
    // The anchor moves to the centre of the scaled box, 10+40/2 = 30 and 10+20/2 = 20. A second
    // call changes nothing, as the type is already 1.
    object.SetCentreAnchor();
    EXPECT_EQ(object.mDrawType, 1);
    EXPECT_FLOAT_EQ(object.mX, 30.0f);
    EXPECT_FLOAT_EQ(object.mY, 20.0f);
    object.SetCentreAnchor();
    EXPECT_FLOAT_EQ(object.mX, 30.0f);
    EXPECT_EQ(object.GetBlinkX(), 30);
    EXPECT_EQ(object.GetBlinkY(), 20);

    // Children move by the parent's offset from their own positions, so a
    // centred child does not jump by its anchor offset.
    TObject parent;
    parent.mX = 50;
    parent.mY = 50;
    auto child = MakeBox("child", 60, 60, 10, 10);
    child->mDrawType = 1;
    TObject* childPtr = child.get();
    parent.AddChild(std::move(child));
    // The parent moves by (10,5), so the child goes from (60,60) to (70,65). With false, the next
    // move leaves the child where it is.
    parent.SetPosition(60, 55, true);
    EXPECT_FLOAT_EQ(childPtr->mX, 70.0f);
    EXPECT_FLOAT_EQ(childPtr->mY, 65.0f);
    parent.SetPosition(0, 0, false);
    EXPECT_FLOAT_EQ(childPtr->mX, 70.0f);

    parent.mDrawType = 1;
    parent.mWidth = 10;
    parent.mHeight = 4;
    // The parent goes from (0,0) to (7,-3). The integer position is its drawn top-left for a 10 by
    // 4 centred box, 7-5 = 2 and -3-2 = -5.
    parent.MoveBy(7, -3);
    EXPECT_FLOAT_EQ(parent.mX, 7.0f);
    EXPECT_FLOAT_EQ(childPtr->mX, 77.0f);
    EXPECT_EQ(parent.mIntPosX, 2);
    EXPECT_EQ(parent.mIntPosY, -5);
}

TEST(ObjectUpdate, FrameAnimationLoopsOrStopsAndAdvancesOneFramePerUpdate) {
    // Mode 1 loops, mode 2 stops on the last frame, and mode 0 never moves. A 1 s step still
    // advances only one frame, not ten.
    EXPECT_EQ(FrameRun(1, 6, 0.1f), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(FrameRun(2, 6, 0.1f), (std::vector<int>{1, 2, 3, 3, 3, 3}));
    EXPECT_EQ(FrameRun(1, 2, 1.0f), (std::vector<int>{1, 2}));
    EXPECT_EQ(FrameRun(0, 2, 1.0f), (std::vector<int>{0, 0}));
    // At 0.06 s per step the first step stays on frame 0; the second reaches 0.12 and shows frame
    // 1 with 0.02 left over; the third totals 0.08 and stays.
    EXPECT_EQ(FrameRun(1, 3, 0.06f), (std::vector<int>{0, 1, 1}));
    // The time past a frame's end counts towards the next: eight updates of
    // 5/32 s show five frames of a quarter second, as at any other rate.
    EXPECT_EQ(FrameRun(1, 8, 0.15625f, 0.25f), (std::vector<int>{0, 1, 1, 2, 3, 3, 0, 1}));

    // A start frame beyond the strip still wraps.
    TObject object;
    object.mFrames = {TFrameRect{0, 0, 8, 8}, TFrameRect{8, 0, 16, 8}};
    object.mAnimMode = 1;
    object.mStartFrame = 7;
    object.Update(0.0f);
    EXPECT_EQ(object.mStartFrame, 0);
}

TEST(ObjectUpdate, UpdateRunsDelayHintExecuterEffectorFramesSpriteThenChildren) {
    Calls log;
    LoggingExecuter executer(&log);
    LoggingEffector effector("fx", &log);
    int effectsDestroyed = 0;
    korvtest::FakeSceneHost host;
    host.mMakeHintEffect = [&effectsDestroyed](const TRect&) {
        return std::make_unique<FinishingEffect>(&effectsDestroyed);
    };

    TObject parent;
    parent.mName = "parent";
    parent.mExecuter = &executer;
    parent.mEffectorName = "fx";
    parent.mDelayLeft = 0.05f;
    parent.mFrames = {TFrameRect{0, 0, 8, 8}, TFrameRect{8, 0, 16, 8}};
    parent.mAnimMode = 1;
    // LoadGraphics without a texture name still makes a sprite, and ShowXoHint asks the host for a
    // hint effect.
    parent.LoadGraphics(); // a sprite without an image, so SyncSprite has work to do
    parent.ShowXoHint();
    ASSERT_TRUE(parent.BindEffector(&effector));
    auto child = std::make_unique<TObject>();
    child->mName = "child";
    child->mExecuter = &executer;
    parent.AddChild(std::move(child));
    // Clearing drops what binding logged, so only the calls made by Update are compared.
    log.clear();

    // Update returns false for the object. The log shows the parent's executer, then its effector,
    // then the child's executer.
    EXPECT_FALSE(parent.Update(0.1f));
    EXPECT_EQ(log, (Calls{"executer update parent", "effector update", "executer update child"}));
    // A delay of 0.05 minus a 0.1 s step leaves the remaining delay below zero.
    EXPECT_LT(parent.mDelayLeft, 0.0f);
    EXPECT_EQ(effectsDestroyed, 1); // the finished hint effect is gone
    EXPECT_EQ(parent.mHintEffect, nullptr);
    EXPECT_EQ(parent.mStartFrame, 1);
    // Frame 1 starts at x 8, and the sprite is switched to draw from a source rectangle.
    EXPECT_FLOAT_EQ(parent.mSprite->mDrawParams.srcRect.x, 8.0f);
    EXPECT_TRUE(parent.mSprite->mDrawParams.flags & DrawFlags::SourceRect);
}

TEST(ObjectUpdate, SpriteFollowsTheObjectEveryUpdate) {
    TObject object;
    object.LoadGraphics();
    object.mX = 40;
    object.mY = 30;
    object.mAlpha = 0.5f;
    object.mAngle = 0.25f;
    object.mBlendMode = 2;
    object.SetTextureCentre(4, 6);
    object.SetScaleXY(2.0f, 3.0f);
    // Update copies the state into the sprite. Its position is the object position plus the
    // texture centre, 40+4 = 44 and 30+6 = 36, and its pivot is that centre.
    object.Update(0.0f);
    const StaticImage& sprite = *object.mSprite;
    EXPECT_FLOAT_EQ(sprite.mX, 44.0f);
    EXPECT_FLOAT_EQ(sprite.mY, 36.0f);
    EXPECT_FLOAT_EQ(sprite.mAlpha, 0.5f);
    EXPECT_FLOAT_EQ(sprite.mAngle, 0.25f);
    EXPECT_FLOAT_EQ(sprite.mObjScaleX, 2.0f);
    EXPECT_EQ(sprite.mDrawParams.blendMode, 2);
    EXPECT_FLOAT_EQ(sprite.mDrawParams.pivotX, 4.0f);
    EXPECT_TRUE(sprite.mCustomPivot);
    EXPECT_TRUE(sprite.mDrawParams.flags & DrawFlags::Pivot);

    // A dummy keeps its sprite but never synchronises it.
    object.mDummy = true;
    object.mX = 0;
    object.Update(0.0f);
    EXPECT_FLOAT_EQ(object.mSprite->mX, 44.0f);
}

TEST(ObjectChanges, AlphaVisibilityAndLockChanges) {
    int destroyed = 0;
    korvtest::FakeSceneHost host;
    host.mMakeHintEffect = [&destroyed](const TRect&) {
        return std::make_unique<FinishingEffect>(&destroyed);
    };
    TObject object;
    object.LoadGraphics();
    const struct {
        float value;
        float expected;
    } alphas[] = {{1.5f, 1.0f}, {-0.1f, 1.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& a : alphas) {
        // Values above 1 or below 0 leave an alpha of 1, while 0 and values in between are kept.
        // The sprite's alpha follows each time.
        object.SetAlpha(a.value);
        EXPECT_FLOAT_EQ(object.mAlpha, a.expected) << a.value;
        EXPECT_FLOAT_EQ(object.mSprite->mAlpha, a.expected) << a.value;
    }

    object.ShowXoHint();
    ASSERT_NE(object.mHintEffect, nullptr);
    // Hiding destroys the hint effect, and showing again does not bring it back.
    object.SetVisible(false);
    EXPECT_EQ(object.mHintEffect, nullptr);
    object.SetVisible(true);
    EXPECT_EQ(object.mHintEffect, nullptr);
    object.ShowXoHint();
    // Locking also destroys a shown hint effect, so two effects were destroyed by the end.
    object.Lock();
    EXPECT_TRUE(object.IsLocked());
    EXPECT_EQ(object.mHintEffect, nullptr);
    object.Unlock();
    EXPECT_FALSE(object.IsLocked());
    EXPECT_EQ(destroyed, 2);
}

TEST(ObjectLifecycle, LoadedShowHideAndActivationSounds) {
    SoundRecorder sounds;
    FakeSpace outer("outer");
    FakeSpace inner("inner", &outer);
    TObject object;
    object.mOwner = &inner;
    object.mActive = true;
    object.mSoundsOnActivate = {"wind", "birds"};
    object.mX = 50;
    object.mY = 60;
    object.SetTextureCentre(5, 6);
    auto child = std::make_unique<TObject>();
    child->mActive = true;
    child->mSoundsOnActivate = {"child"};
    child->mOwner = &inner;
    object.AddChild(std::move(child));

    // The child's activation sound plays before the object's own sounds. OnLoaded also moves the
    // object back by its texture centre, 50-5 = 45 and 60-6 = 54.
    object.OnLoaded();
    EXPECT_EQ(sounds.sounds, (Calls{"play child", "play wind", "play birds"}));
    EXPECT_FLOAT_EQ(object.mX, 45.0f);
    EXPECT_FLOAT_EQ(object.mY, 54.0f);

    sounds.sounds.clear();
    // Deactivation stops only the object's own activation sounds, in their listed order.
    object.Deactivate();
    EXPECT_FALSE(object.IsActive());
    EXPECT_EQ(sounds.sounds, (Calls{"stop wind", "stop birds"}));

    sounds.sounds.clear();
    object.OnLoaded(); // inactive now: nothing plays
    // The still-active child plays again while the inactive parent stays silent.
    EXPECT_EQ(sounds.sounds, (Calls{"play child"}));

    // Without a space there is nobody to play through.
    sounds.sounds.clear();
    TObject lonely;
    lonely.mSoundsOnActivate = {"x"};
    // With no owner space the object still becomes active but plays nothing.
    lonely.ActivateAt(3, 1, 2);
    EXPECT_TRUE(lonely.IsActive());
    EXPECT_TRUE(sounds.sounds.empty());
}

TEST(ObjectEffector, BindsTheFirstMatchDepthFirstAndStartsIt) {
    TObject root;
    root.mName = "root";
    auto first = MakeBox("first", 0, 0, 1, 1);
    auto deep = MakeBox("deep", 0, 0, 1, 1);
    deep->mEffectorName = "fx";
    first->AddChild(std::move(deep));
    root.AddChild(std::move(first));
    auto second = MakeBox("second", 0, 0, 1, 1);
    second->mEffectorName = "fx";
    root.AddChild(std::move(second));

    LoggingEffector effector("fx");
    // The search is depth-first, so "deep" under "first" is bound before "second", and only one
    // object receives the effector.
    EXPECT_TRUE(root.BindEffector(&effector));
    TObject* deepPtr = root.FindObject("deep");
    EXPECT_EQ(deepPtr->mEffector, &effector);
    EXPECT_EQ(root.FindObject("second")->mEffector, nullptr);
    EXPECT_EQ(effector.mOwner, deepPtr);
    // Start and stop reach the effector only through the bound object; the root has none, so its
    // StartEffector logs nothing.
    deepPtr->StartEffector();
    deepPtr->StopEffector();
    root.StartEffector(); // nothing bound there
    EXPECT_EQ(effector.calls, (Calls{"owner deep", "start", "stop"}));

    LoggingEffector stray("nobody");
    // An unmatched name returns false without calling SetOwner, and an unnamed object binds
    // nothing either.
    EXPECT_FALSE(root.BindEffector(&stray));
    EXPECT_TRUE(stray.calls.empty());
    TObject unnamed;
    LoggingEffector nameless("");
    EXPECT_FALSE(unnamed.BindEffector(&nameless));
}

TEST(ObjectGraphics, LoadTakesTheImageSizeAndRestoresTheLoadSwitches) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/bounds.png", 12, 6, 0xFFFF0000u);
    assets.SolidPng("textures/rgb.png", 12, 6, 0xFF00FF00u);

    TObject bounds;
    bounds.mTextureName = "textures/bounds";
    bounds.mCheckOnlyBounds = true;
    // A bounds-only object takes its 12 by 6 size from the image and gets no alpha map. The global
    // alpha-map switch is back on afterwards.
    bounds.LoadGraphics();
    EXPECT_FLOAT_EQ(bounds.mWidth, 12.0f);
    EXPECT_FLOAT_EQ(bounds.mHeight, 6.0f);
    EXPECT_FALSE(bounds.mSprite->GetTexturePtr()->HasAlphaMap());
    EXPECT_TRUE(mBuildAlphaMap);

    TObject rgb;
    rgb.mTextureName = "textures/rgb";
    rgb.mCacheRgb = true;
    rgb.mWidth = 3;
    // A width given beforehand stays at 3, while the unset height comes from the image. mCacheRgb
    // builds a colour map and an alpha map, and the colour-map switch is off again after loading.
    rgb.LoadGraphics();
    EXPECT_FLOAT_EQ(rgb.mWidth, 3.0f);
    EXPECT_FLOAT_EQ(rgb.mHeight, 6.0f);
    EXPECT_TRUE(rgb.mSprite->GetTexturePtr()->HasColorMap());
    EXPECT_TRUE(rgb.mSprite->GetTexturePtr()->HasAlphaMap());
    EXPECT_FALSE(mBuildColorMap);

    // Releasing graphics drops the sprite entirely.
    rgb.ReleaseGraphics();
    EXPECT_EQ(rgb.mSprite, nullptr);
}

TEST(ObjectGraphics, DrawSelfClipsAndRestoresAnEnclosingClip) {
    korvtest::SoftwareCanvas canvas(64, 16);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/red.png", 64, 16, 0xFFFF0000u);
    TObject object;
    object.mTextureName = "textures/red";
    object.LoadGraphics();
    object.mClipRect = TRect{16, 0, 8, 16};

    SDL_Renderer* renderer = canvas.Renderer();
    const SDL_Rect outer{0, 0, 40, 16};
    SDL_RenderSetClipRect(renderer, &outer);
    // The object's clip, columns 16 to 23, lies inside the outer clip of 0 to 39, so only 8 by 16
    // red pixels are drawn.
    object.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFFFF0000u), 8 * 16);
    EXPECT_EQ(canvas.At(16, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(24, 0), 0xFF000000u);
    // Drawing puts back the enclosing clip that was set before it, with the same x and width.
    ASSERT_EQ(SDL_RenderIsClipEnabled(renderer), SDL_TRUE);
    SDL_Rect after{};
    SDL_RenderGetClipRect(renderer, &after);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.w, 40);

    SDL_RenderSetClipRect(renderer, nullptr);
    object.Draw(1.0f);
    // With no clip set beforehand, drawing leaves clipping disabled.
    EXPECT_EQ(SDL_RenderIsClipEnabled(renderer), SDL_FALSE);

    // Without a clip width the whole sprite draws.
    canvas.Clear();
    // A clip width of 0 turns the clip off, so the whole 64 by 16 sprite draws.
    object.mClipRect.w = 0;
    object.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFFFF0000u), 64 * 16);
}

TEST(ObjectGraphics, DrawOrderVisibilityAndDummies) {
    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/red.png", 8, 8, 0xFFFF0000u);
    assets.SolidPng("textures/blue.png", 8, 8, 0xFF0000FFu);
    TObject parent;
    parent.mTextureName = "textures/red";
    auto child = std::make_unique<TObject>();
    child->mTextureName = "textures/blue";
    TObject* childPtr = child.get();
    parent.AddChild(std::move(child));
    // Loading the parent also loads its child's sprite.
    parent.LoadGraphics();
    ASSERT_NE(childPtr->mSprite, nullptr);

    parent.Draw(1.0f);
    // Children draw after the object by default, so blue covers red. mDrawChildsFirst reverses the
    // order.
    EXPECT_EQ(canvas.At(4, 4), 0xFF0000FFu); // children over the object
    parent.mDrawChildsFirst = true;
    parent.Draw(1.0f);
    EXPECT_EQ(canvas.At(4, 4), 0xFFFF0000u);

    canvas.Clear();
    parent.mVisible = false;
    // An invisible parent draws neither itself nor its children, so all 64 pixels stay black.
    parent.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 64);

    parent.mVisible = true;
    // Both are dummies, so nothing draws, even though both still have sprites.
    parent.mDummy = true;
    childPtr->mDummy = true;
    parent.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 64);
}

TEST(ObjectGraphics, DebugFrameOutlinesTheObject) {
    korvtest::SoftwareCanvas canvas(32, 32);
    TObject object;
    object.mX = 4;
    object.mY = 4;
    object.mWidth = 10;
    object.mHeight = 10;
    object.mShowDebugFrame = true;
    // The 10 by 10 outline covers pixels 4 to 13 and leaves the inside, such as (8,8), black.
    object.Draw(1.0f);
    // Red and blue outlines coincide for a top-left object; blue is drawn last.
    EXPECT_EQ(canvas.At(4, 4), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(13, 13), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(8, 8), 0xFF000000u);
    canvas.Clear();
    object.mX = 8;
    object.mY = 8;
    object.mDrawType = 1; // the blue outline moves up-left by half the size, the red one stays
    object.Draw(1.0f);
    EXPECT_EQ(canvas.At(8, 8), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(17, 17), 0xFFFF0000u);
    // Centring moves the blue outline to 8-5 = 3 through 12, while the red one stays at 8 through
    // 17.
    EXPECT_EQ(canvas.At(3, 3), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(12, 12), 0xFF0000FFu);
}
