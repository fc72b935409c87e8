/*
 * Tests morphing objects, which fade a morph image's alpha between a minimum and a maximum with
 * pauses in between. Rhythm updates an object in 0.05 s steps and groups the alpha into runs held
 * at the minimum, held at the maximum or fading, so the pattern of each case can be compared as a
 * list. Other tests cover activation, the morph image's position, the double kind's counter-fading
 * sprite, hit boxes widened by a loaded morph image, and TMorphingObject2's two images taking
 * turns.
 */
#include "engine/scene/MorphingObject.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenetest;

namespace {

constexpr float kStep = 0.05f;

// Stretches of the morph image's alpha: held at min ('l'), at max ('h') or fading ('f').
struct AlphaRun {
    char kind;
    float seconds;
};

// Uses exact float equality, so a step counts as a hold only when the alpha sits exactly on
// mMinAlpha or mMaxAlpha. A new run starts whenever the kind changes, and each step adds 0.05 s to
// the current run.
std::vector<AlphaRun> Rhythm(TMorphingObject& object, float seconds) {
    std::vector<AlphaRun> runs;
    for (float t = 0.0f; t < seconds; t += kStep) {
        object.Update(kStep);
        const float a = object.mMorph.mAlpha;
        const char kind = a == object.mMinAlpha ? 'l' : a == object.mMaxAlpha ? 'h' : 'f';
        if (runs.empty() || runs.back().kind != kind) {
            runs.push_back(AlphaRun{kind, 0.0f});
        }
        runs.back().seconds += kStep;
    }
    return runs;
}

// The cases show that time is the length of each fade, pause is the hold at the minimum, and
// pause2, when given, is the hold at the maximum; otherwise pause is used for both holds. With no
// pause, each bound is touched for a single step. Run lengths may be off by 0.11 s, about two
// steps.
TEST(MorphingObject, FadeAndPauseRhythm) {
    const struct {
        const char* xml;
        std::vector<AlphaRun> expected;
    } cases[] = {
        {R"(<object time="1" pause="0.5" pause2="2"/>)",
         {{'l', 0.5f}, {'f', 1.0f}, {'h', 2.0f}, {'f', 1.0f}, {'l', 0.5f}, {'f', 1.0f}}},
        {R"(<object time="1" pause="0.5"/>)",
         {{'l', 0.5f}, {'f', 1.0f}, {'h', 0.5f}, {'f', 1.0f}, {'l', 0.5f}}},
        {R"(<object time="2" min_alpha="0.2" max_alpha="0.6"/>)",
         {{'l', 0.05f}, {'f', 2.0f}, {'h', 0.05f}, {'f', 2.0f}}},
    };
    for (const auto& c : cases) {
        TMorphingObject object;
        LoadObject(object, c.xml);
        const std::vector<AlphaRun> runs = Rhythm(object, 9.0f);
        ASSERT_GE(runs.size(), c.expected.size()) << c.xml;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(runs[i].kind, c.expected[i].kind) << c.xml << " run " << i;
            EXPECT_NEAR(runs[i].seconds, c.expected[i].seconds, 0.11f) << c.xml << " run " << i;
        }
    }
}

// With min and max both 0.5 the alpha never moves, but pauses still come round. One 1 s fade plus
// one 1 s pause per bound gives about five pauses per bound in 10 s, hence 8 to 10.
TEST(MorphingObject, EqualAlphasLeaveThePausesToSetTheRhythm) {
    TMorphingObject object;
    LoadObject(object, R"(<object time="1" min_alpha="0.5" max_alpha="0.5" pause="1"/>)");
    int pauses = 0;
    bool wasPausing = false;
    for (float t = 0.0f; t < 10.0f; t += kStep) {
        object.Update(kStep);
        EXPECT_FLOAT_EQ(object.mMorph.mAlpha, 0.5f);
        // Counts each entry into a pause, not the steps spent pausing.
        pauses += object.IsPausing() && !wasPausing ? 1 : 0;
        wasPausing = object.IsPausing();
    }
    EXPECT_GE(pauses, 8);
    EXPECT_LE(pauses, 10);
}

// With active 0, three seconds of updates leave the alpha at 0. Activate starts the fade without
// the 3 s pause, so a 0.5 s update reaches 0.5. A second Activate changes nothing, and 0.25 s more
// gives 0.75.
TEST(MorphingObject, InactiveHoldsUntilActivated) {
    TMorphingObject object;
    LoadObject(object, R"(<object time="1" pause="3" active="0"/>)");
    for (int i = 0; i < 60; ++i) {
        object.Update(kStep);
    }
    EXPECT_FLOAT_EQ(object.mMorph.mAlpha, 0.0f);
    object.Activate();
    object.Update(0.5f);
    EXPECT_NEAR(object.mMorph.mAlpha, 0.5f, 0.01f); // the fade starts at once, no pause
    object.Activate();                              // already active: no new fade
    object.Update(0.25f);
    EXPECT_NEAR(object.mMorph.mAlpha, 0.75f, 0.01f);
}

// Right after loading, the morph image stands at mx 70; the first update moves it to the object's
// 10, 20.
TEST(MorphingObject, MorphImageStartsAtItsOwnPointThenFollowsTheObject) {
    TMorphingObject object;
    LoadObject(object, R"(<object x="10" y="20" mx="70" my="80"/>)");
    EXPECT_FLOAT_EQ(object.mMorph.GetX(), 70.0f);
    object.Update(kStep);
    EXPECT_FLOAT_EQ(object.mMorph.GetX(), 10.0f);
    EXPECT_FLOAT_EQ(object.mMorph.GetY(), 20.0f);
}

// The early object checks that loading and updating work before LoadGraphics, with no sprite yet.
// After graphics load, the sprite starts at alpha 1, and sprite alpha plus morph alpha stays
// within one step of 1 as the sprite fades against the morph. sawMiddle proves that the morph
// really passes through mid-fade.
TEST(MorphingObject, DoubleKindCounterFadesItsSprite) {
    // Before graphics exist the loader's reset and the updates skip the sprite.
    TDoubleMorphingObject early;
    LoadObject(early, R"(<object time="1" name="base" mname="textures/glow"/>)");
    early.Update(0.5f);

    // A canvas and fixture images are set up before LoadGraphics; the test then expects the sprite
    // to exist.
    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/base.png", 8, 8, 0xFF0000FFu);
    assets.SolidPng("textures/glow.png", 8, 8, 0xFFFFFFFFu);
    TDoubleMorphingObject object;
    LoadObject(object, R"(<object time="1" name="base" mname="textures/glow" pause="0.5"/>)");
    object.LoadGraphics();
    ASSERT_NE(object.mSprite, nullptr);
    EXPECT_FLOAT_EQ(object.mSprite->mAlpha, 1.0f);
    bool sawMiddle = false;
    for (float t = 0.0f; t < 6.0f; t += kStep) {
        object.Update(kStep);
        // The counter-fade advances in the update that starts it: one step ahead.
        EXPECT_NEAR(object.mSprite->mAlpha + object.mMorph.mAlpha, 1.0f, kStep + 0.001f) << t;
        sawMiddle = sawMiddle || (object.mMorph.mAlpha > 0.3f && object.mMorph.mAlpha < 0.7f);
    }
    EXPECT_TRUE(sawMiddle);
    object.Draw(1.0f);
}

// The hit box is the union of the object's 10x10 box at (0, 0) and the 10x10 morph image at (20,
// 0), spanning x from 0 to 30. A point at 15, in the gap, counts; a point at 30 is just outside. A
// morph image whose file is absent leaves only the object's own box, from 100 to 110.
TEST(MorphingObject, HitBoxCoversTheMorphImage) {
    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/glow.png", 10, 10, 0xFFFFFFFFu);
    TMorphingObject object;
    LoadObject(object, R"(<object x="0" y="0" mx="20" my="0" mname="textures/glow"/>)");
    object.mWidth = 10.0f;
    object.mHeight = 10.0f;
    object.LoadGraphics();
    EXPECT_TRUE(object.ContainsPoint(25, 5));  // inside the morph image only
    EXPECT_TRUE(object.ContainsPoint(15, 5));  // between the two boxes
    EXPECT_FALSE(object.ContainsPoint(30, 5)); // right edge excluded
    EXPECT_FALSE(object.ContainsPoint(5, 12));
    // A morph image that did not load does not stretch the box.
    TMorphingObject bare;
    LoadObject(bare, R"(<object x="100" y="100" mname="textures/absent"/>)");
    bare.mWidth = 10.0f;
    bare.mHeight = 10.0f;
    bare.LoadGraphics();
    EXPECT_TRUE(bare.ContainsPoint(105, 105));
    EXPECT_FALSE(bare.ContainsPoint(50, 50));
}

// With time 2 and pause 1, the samples are: at 0.5 s the first image is 0.75 and the second 0; at
// 2 s the first is 0 and the second 0.5; at 3.5 s the second is 0.75; at 4.5 s both read 0.25, so
// the turns overlap.
TEST(MorphingObject2, ImagesTakeTurnsWithAnOverlap) {
    TMorphingObject2 object;
    LoadObject(object, R"(<object time="2" pause="1"/>)");
    const struct {
        float time;
        float first;
        float second;
    } points[] = {
        {0.5f, 0.75f, 0.0f},
        {2.0f, 0.0f, 0.5f},
        {3.5f, 0.0f, 0.75f},
        {4.5f, 0.25f, 0.25f},
    };
    float now = 0.0f;
    for (const auto& p : points) {
        while (now + 1e-4f < p.time) {
            object.Update(kStep);
            now += kStep;
        }
        EXPECT_NEAR(object.mImages[0].mAlpha, p.first, 0.06f) << p.time;
        EXPECT_NEAR(object.mImages[1].mAlpha, p.second, 0.06f) << p.time;
    }
}

// With pause 0 both images come to rest at 0 within 5 s. For the pair using the same 10x10 image
// at x 0 and x 30, mWidth stays 10, yet hits count from 0 up to 40, with 40 excluded.
TEST(MorphingObject2, PauseZeroStopsAndHitBoxSpansBothImages) {
    TMorphingObject2 object;
    LoadObject(object, R"(<object time="1" pause="0"/>)");
    for (int i = 0; i < 100; ++i) {
        object.Update(kStep);
    }
    EXPECT_FLOAT_EQ(object.mImages[0].mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(object.mImages[1].mAlpha, 0.0f);

    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/a.png", 10, 10, 0xFFFFFFFFu);
    TMorphingObject2 pair;
    LoadObject(pair,
               R"(<object mname1="textures/a" mname2="textures/a" x1="0" y1="0" x2="30" y2="0"/>)");
    pair.LoadGraphics();
    EXPECT_FLOAT_EQ(pair.mWidth, 10.0f);
    EXPECT_TRUE(pair.ContainsPoint(20, 5));
    EXPECT_TRUE(pair.ContainsPoint(39, 9));
    EXPECT_FALSE(pair.ContainsPoint(40, 5));
}

} // namespace
