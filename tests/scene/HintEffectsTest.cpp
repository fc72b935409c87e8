/*
 * Tests hint effects: a box sparkle whose spark budget depends on its box, a delayed glint and a
 * rising spark whose timing depends on rand, and an object that asks the scene host for its
 * sparkle. The random timings are checked over seeds 1 to 8 set with std::srand, so each bound
 * must hold for every one of these seeds.
 */
#include "engine/scene/HintEffects.h"

#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <optional>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A 100x100 or 200x50 box gets 15 sparks. Small, inverted or zero-width boxes get none, and the
// huge box is capped at 1000. Over 100 updates, Update never reports the sparkle finished, the
// live sparks never exceed the budget, and a nonzero budget shows at least one live spark.
TEST(HintEffects, SparkBudgetNeedsARealBox) {
    const struct {
        int left, top, right, bottom;
        int sparks;
    } cases[] = {
        {0, 0, 100, 100, 15},
        {10, 10, 30, 30, 0},
        {0, 0, 200, 50, 15},
        {100, 100, 0, 0, 0},
        {0, 0, 0, 100, 0},
        {50, 0, 0, 100, 0},
        // A box far larger than any screen (and whose sides overflow an int) is capped.
        {-2000000000, -2000000000, 2000000000, 2000000000, 1000},
    };
    for (const auto& c : cases) {
        TEffectRoomXoHint sparkle(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(sparkle.GetMaxSparks(), c.sparks) << c.left << "," << c.right;
        for (int i = 0; i < 100; ++i) {
            EXPECT_FALSE(sparkle.Update(0.05f));
            EXPECT_LE(sparkle.GetLiveSparks(), c.sparks);
        }
        if (c.sparks > 0) {
            EXPECT_GT(sparkle.GetLiveSparks(), 0);
        }
        sparkle.Draw(1.0f);
    }
}

// With a delay of 5 the glint must start within 5.05 s, one step of slack. From its start it runs
// about 4 s, twice the 2.0 passed in, before it finishes.
TEST(HintEffects, GlintStartsWithinItsDelayAndLastsTwoSteps) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::srand(seed);
        EffectBlink glint(50, 50, 2.0f, "textures/effect/single_particle", 5.0f);
        float now = 0.0f;
        while (!glint.HasStarted() && now < 6.0f) {
            glint.Update(0.05f);
            now += 0.05f;
        }
        EXPECT_LE(now, 5.05f) << seed;
        const float start = now;
        while (!glint.IsFinished() && now < 20.0f) {
            glint.Update(0.05f);
            now += 0.05f;
        }
        EXPECT_NEAR(now - start, 4.0f, 0.11f) << seed;
    }
}

// The spark must start rising within 1 s and rise between 50 and 99 units. It finishes 2 s after
// it starts rising, while its y is still short of 200 minus the rise height.
TEST(HintEffects, SparkRisesAndGoesTwoSecondsAfterItsStart) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::srand(seed);
        TEffectRoomXoItemHint spark(40, 200);
        float now = 0.0f;
        while (!spark.HasRisen() && now < 2.0f) {
            spark.Update(0.01f);
            now += 0.01f;
        }
        EXPECT_LT(now, 1.01f) << seed;
        EXPECT_GE(spark.GetRiseHeight(), 50.0f) << seed;
        EXPECT_LE(spark.GetRiseHeight(), 99.0f) << seed;
        const float start = now;
        while (!spark.IsFinished() && now < 10.0f) {
            spark.Update(0.01f);
            now += 0.01f;
        }
        EXPECT_NEAR(now - start, 2.0f, 0.03f) << seed;
        EXPECT_GT(spark.mRise.GetY(), 200.0f - spark.GetRiseHeight()); // gone before the rise ends
    }
}

// ShowXoHint asks the installed FakeSceneHost, whose mMakeHintEffect is MakeHintSparkle, for an
// effect over the object's box. At x 10, y 20 with size 100x100, that gives left 10, top 20, right
// 110, bottom 120 and 15 sparks. After the host is destroyed, ShowXoHint leaves mHintEffect null.
TEST(HintEffects, ObjectsShowTheSparkleOnceConnected) {
    TObject object;
    object.mX = 10.0f;
    object.mY = 20.0f;
    object.mWidth = 100.0f;
    object.mHeight = 100.0f;
    // Kept in an optional so that reset() can destroy it part way through the test.
    std::optional<korvtest::FakeSceneHost> host(std::in_place);
    host->mMakeHintEffect = MakeHintSparkle;
    object.ShowXoHint();
    auto* sparkle = dynamic_cast<TEffectRoomXoHint*>(object.mHintEffect.get());
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->mLeft, 10);
    EXPECT_EQ(sparkle->mTop, 20);
    EXPECT_EQ(sparkle->mRight, 110);
    EXPECT_EQ(sparkle->mBottom, 120);
    EXPECT_EQ(sparkle->GetMaxSparks(), 15);
    object.Update(0.1f);
    EXPECT_NE(object.mHintEffect, nullptr); // the sparkle never ends by itself
    object.HideXoHint();
    EXPECT_EQ(object.mHintEffect, nullptr);
    host.reset();
    object.ShowXoHint();
    EXPECT_EQ(object.mHintEffect, nullptr);
}

} // namespace
