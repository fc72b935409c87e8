/*
 * Tests the sprite layer built on textures. StaticImage turns position, centring, scale, source
 * region, pivot, angle and translation into DrawParams in UpdateDrawParams, loads by name, and
 * answers opacity and hit tests; LoadSpriteFromXml fills it from element attributes.
 * AlphaStaticImage adds a fade timeline, TClippingImage a clip rectangle, and Particle adds
 * motion, life and frame stepping. Sprite tests draw onto a 200x120 software canvas and load
 * images that each test writes through FixtureAssets, so a short name such as "box" finds them.
 */
#include "engine/graphics/StaticImage.h"
#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/ClippingImage.h"
#include "engine/graphics/Particle.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Renderer.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <functional>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr float kPi = 3.14159265f;

class SpriteTest : public testing::Test {
protected:
    korvtest::SoftwareCanvas canvas{200, 120};
    korvtest::FixtureAssets assets;
};

TEST_F(SpriteTest, UpdateDrawParamsPlacesByCornerCentreOrPivot) {
    // The sprite is 40x20. Centred at scale 1, the pivot is the centre (20, 10) and the
    // translation is (100 - 20, 50 - 10). Scale 2 doubles that offset to 40, 20, while the pivot
    // stays in source pixels. A centred 10x8 region pivots at (5, 4). A given pivot (3, 2) is
    // taken inside the region, and the translation subtracts it times the scale: 100 - 3 x 2 = 94.
    const struct {
        const char* name;
        bool centered;
        float scale;
        bool source;
        bool pivot;
        float tx, ty, px, py;
        bool pivotFlag;
    } cases[] = {
        {"plain", false, 1.0f, false, false, 100.0f, 50.0f, 0.0f, 0.0f, false},
        {"centred", true, 1.0f, false, false, 80.0f, 40.0f, 20.0f, 10.0f, true},
        {"centred scale 2", true, 2.0f, false, false, 60.0f, 30.0f, 20.0f, 10.0f, true},
        {"centred region", true, 1.0f, true, false, 95.0f, 46.0f, 5.0f, 4.0f, true},
        // The pivot is a point of the drawn region, wherever the region lies in the texture.
        {"given pivot, region at x 10", false, 1.0f, true, true, 97.0f, 48.0f, 3.0f, 2.0f, true},
        {"given pivot scale 2", false, 2.0f, false, true, 94.0f, 46.0f, 3.0f, 2.0f, true},
    };
    for (const auto& c : cases) {
        StaticImage sprite;
        sprite.mTexture = TTexture::CreateBlank(40, 20, 0);
        sprite.SetPosition(100.0f, 50.0f, c.centered);
        sprite.SetScale(c.scale);
        if (c.source) {
            sprite.SetSourceRect(TRectF{10.0f, 0.0f, 10.0f, 8.0f});
        }
        if (c.pivot) {
            sprite.SetPivot(3.0f, 2.0f);
        }
        sprite.UpdateDrawParams();
        const DrawParams& p = sprite.mDrawParams;
        EXPECT_FLOAT_EQ(p.matrix.m[2][0], c.tx) << c.name;
        EXPECT_FLOAT_EQ(p.matrix.m[2][1], c.ty) << c.name;
        EXPECT_FLOAT_EQ(p.pivotX, c.px) << c.name;
        EXPECT_FLOAT_EQ(p.pivotY, c.py) << c.name;
        EXPECT_EQ((p.flags & DrawFlags::Pivot) != 0, c.pivotFlag) << c.name;
        // With no angle set, m[0][0] is the scale itself.
        EXPECT_FLOAT_EQ(p.matrix.m[0][0], c.scale) << c.name;
    }
}

TEST_F(SpriteTest, ScreenOffsetAndTranslationShiftTheSprite) {
    StaticImage sprite;
    sprite.mTexture = TTexture::CreateBlank(4, 4, 0);
    // The x position 10 gains the translation 3 and the global offset 7, giving 20; y gains -2 and
    // whatever mOffsetY holds.
    sprite.SetPosition(10.0f, 20.0f, false);
    sprite.mTranslateX = 3.0f;
    sprite.mTranslateY = -2.0f;
    const int savedX = mOffsetX;
    mOffsetX = 7;
    sprite.UpdateDrawParams();
    // Restored at once: the draw params already hold the shifted position.
    mOffsetX = savedX;
    EXPECT_FLOAT_EQ(sprite.mDrawParams.matrix.m[2][0], 20.0f);
    EXPECT_FLOAT_EQ(sprite.mDrawParams.matrix.m[2][1], 18.0f + static_cast<float>(mOffsetY));
}

TEST_F(SpriteTest, DrawsByPixelsCornerAndCentre) {
    assets.SolidPng("box.png", 40, 20, kRed);
    StaticImage sprite;
    ASSERT_TRUE(sprite.Load("box"));
    // At scale 2 the 40x20 image covers 80x40 pixels, placed by its corner at (100, 50) or centred
    // there, from (60, 30) to (140, 70).
    sprite.SetScale(2.0f);
    sprite.SetPosition(100.0f, 50.0f, false);
    sprite.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(kRed), 80 * 40);
    EXPECT_EQ(canvas.Count(kRed, 100, 50, 180, 90), 80 * 40);

    canvas.Clear();
    sprite.SetPosition(100.0f, 50.0f, true);
    sprite.Draw(1.0f);
    EXPECT_EQ(canvas.Count(kRed, 60, 30, 140, 70), 80 * 40);

    // Invisible, or transparent through its parent: nothing.
    canvas.Clear();
    // Draw's argument scales the sprite's alpha, so 0 draws nothing, and SetVisible(false) stops
    // the draw even at full alpha.
    sprite.Draw(0.0f);
    sprite.SetVisible(false);
    sprite.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(kRed), 0);
}

TEST_F(SpriteTest, CentredRegionTurnsAboutItsCentre) {
    // Frame 1 (right half) of a two-frame sheet: a bar 9 wide, 3 high.
    assets.Png("sheet.png", 18, 3, [](int x, int) { return x < 9 ? 0xFF00FF00u : kRed; });
    StaticImage sprite;
    ASSERT_TRUE(sprite.Load("sheet"));
    // The region starts at x = 9 of the sheet. Centring and turning use the region's own 9x3 size,
    // so the upright bar runs about 4.5 above and below (50, 50) and 1.5 to each side. The green
    // frame never shows.
    sprite.SetSourceRect(TRectF{9.0f, 0.0f, 9.0f, 3.0f});
    sprite.SetPosition(50.0f, 50.0f, true);
    sprite.SetAngle(kPi / 2.0f);
    sprite.Draw(1.0f);
    // Standing upright through (50, 50).
    EXPECT_EQ(canvas.At(50, 47), kRed);
    EXPECT_EQ(canvas.At(50, 53), kRed);
    EXPECT_EQ(canvas.At(54, 50), kBlack);
    EXPECT_EQ(canvas.Count(0xFF00FF00u, 0, 0, 200, 120), 0);
}

TEST_F(SpriteTest, LoadPrefersTheLockablePairAndEmptyNameReleases) {
    assets.SolidJpg("pic.jpg", 4, 4, 0x0000FF);
    assets.SolidPng("pic.png", 4, 4, 0xFFFFFFFFu);
    assets.SolidPng("plain.png", 3, 3, kRed);
    StaticImage sprite;
    // With both pic.jpg and pic.png present, Load builds the lockable pair with the png as mask.
    // plain has only a png and so gets no mask path.
    ASSERT_TRUE(sprite.Load("pic"));
    EXPECT_FALSE(sprite.GetTexture()->GetMaskPath().empty());
    ASSERT_TRUE(sprite.Load("plain"));
    EXPECT_TRUE(sprite.GetTexture()->GetMaskPath().empty());
    EXPECT_EQ(sprite.GetWidth(), 3);
    // An empty name fails and drops the texture, leaving width 0. A missing file also fails, and
    // with no texture IsOpaqueAt answers false.
    EXPECT_FALSE(sprite.Load(""));
    EXPECT_FALSE(sprite.GetTexture());
    EXPECT_EQ(sprite.GetWidth(), 0);
    EXPECT_FALSE(sprite.Load("absent"));
    EXPECT_FALSE(sprite.IsOpaqueAt(0, 0, 0));

    // Width and height follow the source rectangle cut to whole pixels: 32.7 gives 32 and 5.2
    // gives 5, even with no texture.
    sprite.SetSourceRect(TRectF{0.0f, 0.0f, 32.7f, 5.2f});
    EXPECT_EQ(sprite.GetWidth(), 32);
    EXPECT_EQ(sprite.GetHeight(), 5);

    StaticImage owner;
    owner.Load("plain");
    StaticImage sharer;
    sharer.ShareTexture(owner);
    EXPECT_EQ(sharer.GetTexturePtr(), owner.GetTexturePtr());
    EXPECT_EQ(owner.GetTexture().UseCount(), 3); // both sprites and the copy asked for
}

TEST_F(SpriteTest, OpacityAndHitTests) {
    // 4 x 2: the right half opaque.
    assets.Png("half.png", 4, 2, [](int x, int) { return x >= 2 ? 0xFFFFFFFFu : 0x00000000u; });
    StaticImage sprite;
    ASSERT_TRUE(sprite.Load("half"));
    // IsOpaqueAt holds when the texel's alpha is at least the threshold. At threshold 0, even the
    // fully transparent (0, 0) counts, but points outside the 4x2 image never do.
    EXPECT_TRUE(sprite.IsOpaqueAt(3, 1, 63));
    EXPECT_FALSE(sprite.IsOpaqueAt(1, 0, 63));
    EXPECT_FALSE(sprite.IsOpaqueAt(4, 0, 0));
    EXPECT_FALSE(sprite.IsOpaqueAt(0, -1, 0));
    EXPECT_TRUE(sprite.IsOpaqueAt(0, 0, 0));

    // Scale 2 without pivot: the point is halved.
    sprite.SetScale(2.0f);
    // (4, 0) halves to column 2, the first opaque one; (3, 0) falls on column 1; (8, 0) falls on
    // column 4, past the edge.
    EXPECT_TRUE(sprite.HitTest(4, 0));
    EXPECT_FALSE(sprite.HitTest(3, 0));
    EXPECT_TRUE(sprite.HitTest(7, 3));
    EXPECT_FALSE(sprite.HitTest(8, 0));

    // Turned a quarter about a given pivot: the opaque half hangs below it.
    sprite.SetScale(1.0f);
    // The pivot (2, 1) lands at the position (10, 10). The opaque columns lie right of the pivot
    // and turn to hang below it, so (10, 12) is hit and (10, 8) above is not.
    sprite.SetPivot(2.0f, 1.0f);
    sprite.SetPosition(10.0f, 10.0f, false);
    sprite.SetAngle(kPi / 2.0f);
    EXPECT_TRUE(sprite.HitTest(10, 12));
    EXPECT_FALSE(sprite.HitTest(10, 8));

    // A squashed sprite covers nothing.
    for (float scale : {0.0f, NAN}) {
        // A scale of 0 or NaN on either axis makes HitTest answer false at a point that was hit
        // before.
        sprite.SetScaleXY(scale, 1.0f);
        EXPECT_FALSE(sprite.HitTest(10, 12));
        sprite.SetScaleXY(1.0f, scale);
        EXPECT_FALSE(sprite.HitTest(10, 12));
    }
}

TEST_F(SpriteTest, ClippedSprite) {
    // Access 2 makes a render-target texture, so it is filled red by clearing it as the render
    // target, and the target is then set back to the window.
    RefHandle<TTexture> red = TTexture::CreateBlank(10, 10, 2);
    SDL_SetRenderTarget(canvas.Renderer(), red->GetSdlTexture());
    SDL_SetRenderDrawColor(canvas.Renderer(), 255, 0, 0, 255);
    SDL_RenderClear(canvas.Renderer());
    SDL_SetRenderTarget(canvas.Renderer(), nullptr);
    TClippingImage clipped;
    clipped.mTexture = red;
    clipped.SetPosition(0.0f, 0.0f, false);
    // With mClipRect left at its default the whole 10x10 is drawn. A 4x5 clip at (2, 3) then
    // leaves 20 pixels in that canvas area.
    clipped.DrawClipped();
    EXPECT_EQ(canvas.CountAll(kRed), 100);
    canvas.Clear();
    clipped.mClipRect = TRect{2, 3, 4, 5};
    clipped.DrawClipped();
    EXPECT_EQ(canvas.CountAll(kRed), 20);
    EXPECT_EQ(canvas.Count(kRed, 2, 3, 6, 8), 20);
    // The clip goes with the draw.
    clipped.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(kRed), 100);
}

// The element belongs to doc, which must outlive it; it is null when the text has no root element.
TiXmlElement* Parse(TiXmlDocument& doc, const char* text) {
    doc.Parse(text);
    return doc.RootElement();
}

TEST(LoadSpriteFromXmlTest, AttributeTable) {
    // Each case parses one element into a fresh sprite whose blend mode is first set to Modulate,
    // so a missing additive attribute shows as Modulate. Filename, or image when filename is
    // empty, gets the "pre/" prefix. Angle is cut to whole degrees, 90.7 to 90, before conversion
    // to radians. scx and tcx act only together with scy and tcy, and an empty visible falls back
    // to v.
    const struct {
        const char* name;
        const char* xml;
        std::function<void(StaticImage&)> check;
    } cases[] = {
        {"names and place", R"(<s filename="a/b" image="c" x="12" y="-3" pos_is_center="1"/>)",
         [](StaticImage& s) {
             EXPECT_EQ(s.mImageName, "pre/a/b");
             EXPECT_FLOAT_EQ(s.GetX(), 12.0f);
             EXPECT_FLOAT_EQ(s.mY, -3.0f);
             EXPECT_TRUE(s.mCentered);
         }},
        {"image when filename empty", R"(<s filename="" image="c"/>)",
         [](StaticImage& s) { EXPECT_EQ(s.mImageName, "pre/c"); }},
        {"angle cut to whole degrees", R"(<s angle="90.7"/>)",
         [](StaticImage& s) { EXPECT_NEAR(s.GetAngle(), 90.0f * 0.017453292f, 1e-6f); }},
        {"scx without scy", R"(<s scx="2"/>)",
         [](StaticImage& s) {
             EXPECT_FLOAT_EQ(s.GetScaleX(), 1.0f);
             EXPECT_FLOAT_EQ(s.GetScaleY(), 1.0f);
         }},
        {"scx and scy", R"(<s scx="2" scy="0.5"/>)",
         [](StaticImage& s) {
             EXPECT_FLOAT_EQ(s.GetScaleX(), 2.0f);
             EXPECT_FLOAT_EQ(s.GetScaleY(), 0.5f);
         }},
        {"tcx without tcy", R"(<s tcx="4"/>)",
         [](StaticImage& s) {
             EXPECT_FALSE(s.mCustomPivot);
             EXPECT_EQ(s.mDrawParams.flags & DrawFlags::Pivot, 0);
         }},
        {"tcx and tcy", R"(<s tcx="4" tcy="6"/>)",
         [](StaticImage& s) {
             EXPECT_TRUE(s.mCustomPivot);
             EXPECT_FLOAT_EQ(s.mDrawParams.pivotX, 4.0f);
             EXPECT_FLOAT_EQ(s.mDrawParams.pivotY, 6.0f);
             EXPECT_NE(s.mDrawParams.flags & DrawFlags::Pivot, 0);
         }},
        {"empty visible falls back to v", R"(<s visible="" v="0"/>)",
         [](StaticImage& s) { EXPECT_FALSE(s.IsVisible()); }},
        {"alpha and translation", R"(<s alpha="0.25" trancex="5" trancey="-6"/>)",
         [](StaticImage& s) {
             EXPECT_FLOAT_EQ(s.mAlpha, 0.25f);
             EXPECT_FLOAT_EQ(s.mTranslateX, 5.0f);
             EXPECT_FLOAT_EQ(s.mTranslateY, -6.0f);
         }},
        {"no additive keeps the blend mode", R"(<s/>)",
         [](StaticImage& s) { EXPECT_EQ(s.GetBlendMode(), BlendMode::Modulate); }},
        {"additive 1", R"(<s additive="1"/>)",
         [](StaticImage& s) { EXPECT_EQ(s.GetBlendMode(), BlendMode::Additive); }},
        {"additive 0", R"(<s additive="0"/>)",
         [](StaticImage& s) { EXPECT_EQ(s.GetBlendMode(), BlendMode::AlphaBlend); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument doc;
        StaticImage sprite;
        sprite.SetBlendMode(BlendMode::Modulate);
        LoadSpriteFromXml(Parse(doc, c.xml), &sprite, "pre/");
        c.check(sprite);
    }
    StaticImage untouched;
    // A null element is accepted and leaves the sprite as it was.
    LoadSpriteFromXml(nullptr, &untouched, "x");
    EXPECT_TRUE(untouched.mImageName.empty());
}

TEST(AlphaStaticImageTest, FadeTimeline) {
    AlphaStaticImage image;
    EXPECT_TRUE(image.IsFinished());
    EXPECT_FLOAT_EQ(image.mAlpha, 1.0f);
    // With no fade running, Update reports finished straight away.
    EXPECT_TRUE(image.Update(0.1f));

    // FadeTo(from, to, seconds) sets the alpha to the start value at once and moves it linearly:
    // 0.25 s into a 0.5 s fade it is halfway, at 0.5, and Update returns true on the step that
    // reaches the end.
    image.FadeTo(0.0f, 1.0f, 0.5f);
    EXPECT_FALSE(image.IsFinished());
    EXPECT_FLOAT_EQ(image.mAlpha, 0.0f);
    EXPECT_FALSE(image.Update(0.125f));
    EXPECT_FALSE(image.Update(0.125f));
    EXPECT_FLOAT_EQ(image.mAlpha, 0.5f);
    EXPECT_TRUE(image.Update(0.25f));
    EXPECT_FLOAT_EQ(image.mAlpha, 1.0f);
    EXPECT_TRUE(image.IsFinished());

    // A fade whose ends are equal is finished as soon as it is set.
    image.FadeTo(0.3f, 0.3f, 2.0f);
    EXPECT_TRUE(image.IsFinished());
    image.SetAlpha(0.7f);
    EXPECT_FLOAT_EQ(image.mAlpha, 0.7f);
    EXPECT_TRUE(image.IsFinished());

    AlphaStaticImage copy(image);
    // The copy keeps the current fade value that SetAlpha wrote.
    EXPECT_FLOAT_EQ(copy.mFade.mCurrent, 0.7f);
}

TEST(ParticleTest, MovesAndFadesPerUpdate) {
    Particle particle("", TRect{}, 10.0f, 20.0f, 2.0f);
    particle.mVelocityX = -1.0f;
    // The step per update does not depend on dt. Over three updates x moves by the velocity -1 (10
    // to 7) and y by the constructor's 2 (20 to 26).
    const float dts[] = {0.001f, 1.0f, 0.5f};
    for (float dt : dts) {
        particle.Update(dt);
    }
    EXPECT_FLOAT_EQ(particle.mPosY, 26.0f);
    EXPECT_FLOAT_EQ(particle.mPosX, 7.0f);
    int updates = 3;
    // Counting from the three updates above, the particle finishes on its tenth update whatever dt
    // is, with life at 0. A further Update still reports finished without adding a tick.
    while (!particle.Update(0.016f)) {
        ++updates;
        ASSERT_LT(updates, 20);
    }
    EXPECT_EQ(updates + 1, 10);
    EXPECT_TRUE(particle.IsFinished());
    EXPECT_FLOAT_EQ(particle.mLife, 0.0f);
    EXPECT_TRUE(particle.Update(0.016f));
    EXPECT_EQ(particle.mTicks, 10);
}

TEST(ParticleTest, FrameSequence) {
    const struct {
        int count;
        int period;
        std::vector<int> frames;
    } cases[] = {
        {4, 2, {0, 1, 1, 2, 2, 3, 3, 0, 0}},
        {3, 1, {1, 2, 0, 1, 2, 0}},
        {4, 0, {1, 2, 3, 0}},  // a period of 0 counts as 1
        {4, -5, {1, 2, 3, 0}}, // so does a negative one
        {0, 2, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Particle particle("", TRect{}, 0.0f, 0.0f, 0.0f);
        particle.mLifeStep = 0.0f;
        particle.mFrameCount = c.count;
        particle.mFramePeriod = c.period;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            particle.Update(0.0f);
            EXPECT_EQ(particle.mFrame, c.frames[i])
                << c.count << "/" << c.period << " update " << i;
        }
    }
}

TEST_F(SpriteTest, ParticleDrawsItsFrameAdditively) {
    assets.Png("frames.png", 8, 2, [](int x, int) { return x < 4 ? 0xFF400000u : 0xFF004000u; });
    // The rect gives one 4x2 frame of the 8x2 strip: the left cell red 0x40, the right cell green
    // 0x40.
    Particle particle("frames", TRect{0, 0, 4, 2}, 30.0f, 40.0f, 0.0f);
    particle.mLifeStep = 0.0f;
    particle.mFrameCount = 2;
    particle.mFramePeriod = 1;
    // One update with two frames and period 1 selects frame 1, the green cell.
    particle.Update(0.0f);
    canvas.Clear(0xFF000010u);
    particle.Draw(1.0f);
    // Green 0x40 added to the blue 0x10 background gives 0xFF004010 over the 4 columns from (30,
    // 40), and x = 34 keeps the background.
    EXPECT_EQ(canvas.At(30, 40), 0xFF004010u);
    EXPECT_EQ(canvas.At(33, 41), 0xFF004010u);
    EXPECT_EQ(canvas.At(34, 40), 0xFF000010u);
}

} // namespace
