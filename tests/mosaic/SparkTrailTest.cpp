/*
 * These tests cover EffectRemover, which sends one mover from a source point to each target, each
 * leaving a fading trail of sparks. A listener hears once per target on arrival and once when all
 * is done, and is handed back the user pointer given at construction. RecordingListener logs each
 * event together with the update number that RunToEnd sets before every Update, so the tests can
 * check timing and order. Other tests inspect the particles directly or the pixels drawn on a
 * software canvas.
 */
#include "game/mosaic/EffectRemover.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using effecttest::StepUntil;

// With 64 updates a second, 80 updates make 1.25 s.
constexpr float kStep = 1.0f / 64.0f;

// Events are logged as hit N @U or done @U. mUpdate must be set before each Update, since the
// listener cannot see the loop counter.
class RecordingListener final : public EffectRemoverListener {
public:
    void OnRemoverDone(EffectRemover*, void* user) override {
        mEvents.push_back("done @" + std::to_string(mUpdate));
        mUser = user;
    }
    void OnRemoverHit(EffectRemover*, int target, void* user) override {
        mEvents.push_back("hit " + std::to_string(target) + " @" + std::to_string(mUpdate));
        mUser = user;
    }

    std::vector<std::string> mEvents;
    void* mUser = nullptr;
    int mUpdate = 0;
};

// The returned count is compared by the tests with the 1-based update number recorded in the
// events.
int RunToEnd(EffectRemover& effect, RecordingListener& listener) {
    return StepUntil(1000, [&](int n) {
        listener.mUpdate = n;
        return effect.Update(kStep);
    });
}

// After finishing, Update keeps returning true and the listener is not called again.
TEST(SparkTrailTest, NoTargetsFinishesInTheFirstUpdate) {
    RecordingListener listener;
    EffectRemover effect(10, 10, {}, &listener, nullptr);
    EXPECT_EQ(RunToEnd(effect, listener), 1);
    EXPECT_EQ(effect.GetPhase(), 1);
    EXPECT_EQ(listener.mEvents, std::vector<std::string>{"done @1"});
    EXPECT_TRUE(effect.Update(kStep));
    EXPECT_EQ(listener.mEvents.size(), 1u);
}

// Every mover needs 1.25 s (80 updates) whatever the distance; the last spark
// lives 34 updates, the one of the arrival included.
TEST(SparkTrailTest, MoversArriveInAboutOneAndAQuarterSecondsAndTheTrailFades) {
    // The distances are 100, about 860 and 20 pixels, yet each target is hit at update 80.
    const std::vector<std::vector<EffectRemover::Point>> cases = {
        {{110, 10}}, {{700, 500}}, {{10, 30}}};
    for (const auto& targets : cases) {
        std::srand(11);
        RecordingListener listener;
        int marker = 0;
        EffectRemover effect(10, 10, targets, &listener, &marker);
        const int end = RunToEnd(effect, listener);
        ASSERT_EQ(listener.mEvents.size(), 2u);
        EXPECT_EQ(listener.mUser, &marker);
        // The update number is read from the text after the @ sign.
        const int hit = std::stoi(listener.mEvents[0].substr(listener.mEvents[0].find('@') + 1));
        EXPECT_EQ(hit, 80) << targets[0].first;
        EXPECT_EQ(end - hit, 33) << targets[0].first;
        EXPECT_EQ(listener.mEvents[1], "done @" + std::to_string(end));
    }
}

// All three targets lie 100 pixels from the source, so they arrive in the same update, reported in
// index order.
TEST(SparkTrailTest, EquidistantTargetsAreHitInIndexOrderInOneUpdate) {
    RecordingListener listener;
    EffectRemover effect(100, 100, {{200, 100}, {100, 200}, {0, 100}}, &listener, nullptr);
    RunToEnd(effect, listener);
    ASSERT_EQ(listener.mEvents.size(), 4u);
    const std::string at = listener.mEvents[0].substr(listener.mEvents[0].find('@'));
    EXPECT_EQ(listener.mEvents[0], "hit 0 " + at);
    EXPECT_EQ(listener.mEvents[1], "hit 1 " + at);
    EXPECT_EQ(listener.mEvents[2], "hit 2 " + at);
}

// A target at the source is hit on the first update, its spark sits exactly on the source with
// finite coordinates, and the other target is still on its way; the events end as hit 0, hit 1,
// done.
TEST(SparkTrailTest, ATargetAtTheSourceArrivesAtOnce) {
    RecordingListener listener;
    EffectRemover effect(50, 60, {{50, 60}, {150, 60}}, &listener, nullptr);
    listener.mUpdate = 1;
    effect.Update(kStep);
    EXPECT_EQ(listener.mEvents, std::vector<std::string>{"hit 0 @1"});
    EXPECT_TRUE(effect.HasArrived(0));
    EXPECT_FALSE(effect.HasArrived(1));
    for (const auto& spark : effect.GetParticles()) {
        EXPECT_TRUE(std::isfinite(spark->mPosX) && std::isfinite(spark->mPosY));
    }
    EXPECT_FLOAT_EQ(effect.GetParticles()[0]->mPosX, 50.0f);
    const int end = RunToEnd(effect, listener);
    EXPECT_GT(end, 0);
    EXPECT_EQ(listener.mEvents.size(), 3u);
}

TEST(SparkTrailTest, SparksAreWhiteOrTheirMoversColour) {
    // Colours cycle by index modulo 5, so index 5 repeats index 0 and index 9 repeats index 4.
    EXPECT_EQ(EffectRemover::TrailColor(0).argb, 0xFFFF0000u);
    EXPECT_EQ(EffectRemover::TrailColor(1).argb, 0xFF00FF00u);
    EXPECT_EQ(EffectRemover::TrailColor(2).argb, 0xFF0000FFu);
    EXPECT_EQ(EffectRemover::TrailColor(3).argb, 0xFFFF00FFu);
    EXPECT_EQ(EffectRemover::TrailColor(4).argb, 0xFF00FFFFu);
    EXPECT_EQ(EffectRemover::TrailColor(5).argb, 0xFFFF0000u);
    EXPECT_EQ(EffectRemover::TrailColor(9).argb, 0xFF00FFFFu);

    std::srand(3);
    std::vector<EffectRemover::Point> targets;
    for (int i = 0; i < 7; ++i) {
        targets.push_back({300 + 10 * i, 300});
    }
    EffectRemover effect(0, 0, targets, nullptr, nullptr);
    int white = 0;
    int coloured = 0;
    for (int n = 0; n < 20; ++n) {
        effect.Update(kStep);
    }
    const auto& sparks = effect.GetParticles();
    // Each update adds one spark per mover, so 7 movers over 20 updates give 140 sparks, and spark
    // i belongs to mover i % 7.
    ASSERT_EQ(sparks.size(), 7u * 20u);
    for (size_t i = 0; i < sparks.size(); ++i) {
        const uint32_t argb = sparks[i]->mColor.argb;
        if (argb == 0xFFFFFFFFu) {
            ++white;
        } else {
            ++coloured;
            EXPECT_EQ(argb, EffectRemover::TrailColor(static_cast<int>(i % 7)).argb);
        }
        EXPECT_GE(sparks[i]->mVelocityY, 0.0f);
        EXPECT_LT(sparks[i]->mVelocityY, 0.02f);
        EXPECT_EQ(sparks[i]->mFrameCount, 19);
        EXPECT_TRUE(sparks[i]->mAdditive);
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(coloured, 0);
}

// Two movers to the same point must bow apart. At update 40, half of the 80, the last two sparks
// are the newest of movers 0 and 1, and a sixth of 600 is 100.
TEST(SparkTrailTest, NeighbouringTargetsBowToOppositeSides) {
    EffectRemover effect(0, 0, {{600, 0}, {600, 0}}, nullptr, nullptr);
    for (int n = 0; n < 40; ++n) {
        effect.Update(kStep);
    }
    // Half way the two trails are a sixth of the distance off the chord, on either side.
    const auto& sparks = effect.GetParticles();
    const float y0 = sparks[sparks.size() - 2]->mPosY;
    const float y1 = sparks[sparks.size() - 1]->mPosY;
    EXPECT_LT(y0 * y1, 0.0f);
    EXPECT_NEAR(std::fabs(y0), 100.0f, 15.0f);
    EXPECT_NEAR(std::fabs(y1), 100.0f, 15.0f);
}

TEST(SparkTrailTest, SparksDrawAdditivelyCentredOnTheirPoint) {
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    // Only the first 20 columns of the strip are visible, so a spark centred at x = 32 covers
    // about 22 to 41: pixel 21 keeps the floor colour and pixel 23 is lit.
    assets.Png("textures/effect/particle_lightning.png", 380, 20,
               [](int x, int) { return x < 20 ? 0xFF404040u : 0u; });
    EffectRemover effect(32, 32, {{32, 32}}, nullptr, nullptr);
    std::srand(1);
    effect.Update(kStep);
    ASSERT_EQ(effect.GetParticleCount(), 1);
    // A white spark with no vertical drift keeps the grey texel's value readable at the centre
    // pixel.
    effect.GetParticles()[0]->mColor.argb = 0xFFFFFFFFu;
    effect.GetParticles()[0]->mVelocityY = 0.0f;
    canvas.Clear(0xFF101010u);
    effect.Draw(0.0f);
    // Alpha 0.97 after its first step: 0x40 * 0.97 + 0x10 = 0x4E.
    const uint32_t centre = canvas.At(32, 32);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 0x4E, 1);
    EXPECT_EQ(canvas.At(21, 32), 0xFF101010u);
    EXPECT_NE(canvas.At(23, 32), 0xFF101010u);
}

} // namespace

namespace {

// OnRemoverDone deletes the effect from inside its own Update and clears mEffect, which ends the
// driving loop.
class DeletingListener final : public EffectRemoverListener {
public:
    void OnRemoverDone(EffectRemover* effect, void*) override {
        ++mDone;
        delete effect;
        mEffect = nullptr;
    }
    void OnRemoverHit(EffectRemover*, int, void*) override { ++mHits; }

    int mDone = 0;
    int mHits = 0;
    EffectRemover* mEffect = nullptr;
};

TEST(SparkTrailTest, TheListenerMayDeleteTheEffectWhenItIsDone) {
    DeletingListener listener;
    listener.mEffect = new EffectRemover(0, 0, {{40, 40}, {80, 0}}, &listener, nullptr);
    // The cap of 400 updates bounds the loop if the done event never arrives.
    for (int n = 0; n < 400 && listener.mEffect; ++n) {
        listener.mEffect->Update(kStep);
    }
    EXPECT_EQ(listener.mEffect, nullptr);
    EXPECT_EQ(listener.mDone, 1);
    EXPECT_EQ(listener.mHits, 2);
}

} // namespace

namespace {

// Distinct particle addresses are counted across the whole run. A total no larger than the live
// maximum shows that the storage of faded sparks is used again.
TEST(SparkTrailTest, FadedSparksAreReused) {
    EffectRemover effect(0, 0, {{500, 0}, {0, 500}}, nullptr, nullptr);
    std::set<const Particle*> seen;
    StepUntil(1000, [&](int) {
        const bool finished = effect.Update(kStep);
        for (const auto& spark : effect.GetParticles()) {
            seen.insert(spark.get());
        }
        return finished;
    });
    // 80 updates of two sparks each, but never more than 34 alive per mover.
    EXPECT_LE(seen.size(), 2u * 34u);
}

} // namespace
