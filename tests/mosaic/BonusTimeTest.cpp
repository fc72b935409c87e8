/*
 * Drives EffectBonusTime, the bonus-time pop-up, with fixed 0.125 s updates and checks its states,
 * fade, position, sound, badge sequence and listener calls. A recording listener keeps every
 * OnBonusTimeFly and OnBonusTimeAdd call, so the tests can tell when the count is handed over. A
 * second listener deletes the effect from inside the fly callback. With the default parameters the
 * pop-up arrives after 4 updates, holds for 40 and fades out over 4 more, so most checks are
 * update counts on that timeline. State 0 is flying in, 1 is holding and 2 is leaving.
 */
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/EffectBonusTime.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using effecttest::SoundRecorder;
using effecttest::StepUntil;

// Every timing in these tests is a whole multiple of this step: 0.5 s is 4 updates and 5 s is 40.
// Updates therefore land exactly on each state change.
constexpr float kStep = 0.125f; // exact in binary

// Records calls instead of acting on them. mCountAtFly keeps the count as it was at the fly
// callback, so a later AddCount can be told apart from what the listener saw then.
class RecordingListener final : public EffectBonusTimeListener {
public:
    void OnBonusTimeAdd(int count) override { mAdded.push_back(count); }
    void OnBonusTimeFly(EffectBonusTime* effect) override {
        mFlew.push_back(effect);
        mCountAtFly = effect->GetCount();
    }

    std::vector<int> mAdded;
    std::vector<EffectBonusTime*> mFlew;
    int mCountAtFly = 0;
};

// The board's values: in from (44, 23) to (127, 80) over 0.5 s, hold 5 s.
TEST(BonusTimeTest, WithoutMoreMovesItShowsTwoHoldsFiveSecondsAndLeaves) {
    RecordingListener listener;
    EffectBonusTime effect(EffectBonusTimeParams{}, &listener);
    EXPECT_EQ(effect.GetText().GetText(), L"2");
    EXPECT_EQ(effect.GetState(), 0);
    EXPECT_TRUE(effect.IsHoldStopped());
    struct Mark {
        int update;
        int state;
        float alpha;
    };
    // Fade in after move / 3 (whole updates) over move / 2; arrival at 0.5 s (update 4);
    // the hold runs out 5 s later (update 44); out by 0.5 s more (update 48).
    const Mark marks[] = {
        {1, 0, 0.0f},  {2, 0, 0.5f},  {3, 0, 1.0f},  {4, 1, 1.0f},  {5, 1, 1.0f},
        {43, 1, 1.0f}, {44, 2, 1.0f}, {45, 2, 0.5f}, {46, 2, 0.0f}, {47, 2, 0.0f},
    };
    // update counts the Update calls made so far. Each mark steps up to its own number and then
    // checks state and alpha there, so the marks must be in rising order.
    int update = 0;
    for (const Mark& mark : marks) {
        while (update < mark.update) {
            EXPECT_FALSE(effect.Update(kStep)) << update;
            ++update;
        }
        EXPECT_EQ(effect.GetState(), mark.state) << mark.update;
        EXPECT_NEAR(effect.GetAlphaValue(), mark.alpha, 1e-4f) << mark.update;
    }
    // 48 is the 44 updates to the end of the hold plus 4 for the 0.5 s fade-out.
    EXPECT_TRUE(effect.Update(kStep)); // update 48: back at the start point
    EXPECT_FLOAT_EQ(effect.GetMover().GetX(), 44.0f);
    EXPECT_FLOAT_EQ(effect.GetMover().GetY(), 23.0f);
    EXPECT_EQ(listener.mFlew.size(), 1u);
    // Stepping past the end still reports finished and adds no count by itself; only ReportCount
    // hands the count over, and reporting twice gives a single add of 2.
    EXPECT_TRUE(effect.Update(kStep));
    EXPECT_TRUE(listener.mAdded.empty());
    effect.ReportCount();
    effect.ReportCount();
    EXPECT_EQ(listener.mAdded, std::vector<int>{2});
}

// AddCount raises the count to 3, but the effect is destroyed without a ReportCount, and no add
// may reach the listener.
TEST(BonusTimeTest, TheDestructorDoesNotCallTheListener) {
    RecordingListener listener;
    {
        EffectBonusTime effect(EffectBonusTimeParams{}, &listener);
        effect.AddCount();
    }
    EXPECT_TRUE(listener.mAdded.empty());
}

TEST(BonusTimeTest, AddingDuringTheFlyOutRaisesTheCountWithoutComingBack) {
    SoundRecorder sound;
    RecordingListener listener;
    EffectBonusTime effect(EffectBonusTimeParams{}, &listener);
    const int fly = StepUntil(100, [&](int) {
        effect.Update(kStep);
        return effect.GetState() == 2;
    });
    ASSERT_EQ(fly, 44);
    // Adding while leaving still raises the count and plays newpair once, yet the exit goes on: 4
    // more updates finish it, and the fly callback is not repeated.
    effect.AddCount();
    EXPECT_EQ(sound.Count("newpair"), 1);
    EXPECT_EQ(effect.GetCount(), 3);
    EXPECT_EQ(effect.GetText().GetText(), L"3");
    const int end = StepUntil(100, [&](int) { return effect.Update(kStep); });
    EXPECT_EQ(end, 4);
    EXPECT_EQ(listener.mFlew.size(), 1u);
    // The listener saw 2 at the fly, while the later ReportCount hands over 3.
    EXPECT_EQ(listener.mCountAtFly, 2);
    effect.ReportCount();
    EXPECT_EQ(listener.mAdded, std::vector<int>{3});
}

TEST(BonusTimeTest, AddingWhileFlyingInKeepsTheHoldStoppedUntilArrival) {
    EffectBonusTime effect(EffectBonusTimeParams{}, nullptr);
    effect.Update(kStep);
    // Added after the first update, during the fly-in.
    effect.AddCount();
    effect.Update(kStep);
    EXPECT_TRUE(effect.IsHoldStopped());
    EXPECT_FLOAT_EQ(effect.GetHoldLeft(), 5.0f);
    effect.Update(kStep);
    effect.Update(kStep); // arrival: update 4
    EXPECT_EQ(effect.GetState(), 1);
    // The hold only starts at arrival, still at its full 5 s, so the exit comes 40 updates later,
    // at update 44 in all.
    EXPECT_FALSE(effect.IsHoldStopped());
    EXPECT_FLOAT_EQ(effect.GetHoldLeft(), 5.0f);
    const int fly = StepUntil(100, [&](int) {
        effect.Update(kStep);
        return effect.GetState() == 2;
    });
    EXPECT_EQ(fly, 40);
}

TEST(BonusTimeTest, EachAddRestartsTheHold) {
    EffectBonusTime effect(EffectBonusTimeParams{}, nullptr);
    // 20 updates are 4 to arrive plus 16 of hold, so 2 of the 5 s are used.
    for (int i = 0; i < 20; ++i) { // arrival, then 2 s of hold
        effect.Update(kStep);
    }
    // The add sets the hold back to the full 5 s rather than adding to the 3 s left, so leaving
    // takes another 40 updates.
    effect.AddCount();
    EXPECT_FLOAT_EQ(effect.GetHoldLeft(), 5.0f);
    const int fly = StepUntil(100, [&](int) {
        effect.Update(kStep);
        return effect.GetState() == 2;
    });
    EXPECT_EQ(fly, 40);
    EXPECT_EQ(effect.GetCount(), 3);
}

TEST(BonusTimeTest, AMoveTimeOfZeroArrivesAndFadesInOneUpdate) {
    EffectBonusTimeParams params;
    params.moveTime = 0.0f;
    params.holdTime = 1.0f;
    EffectBonusTime effect(params, nullptr);
    // With a zero move time, the first update both reaches the end point and shows full alpha. The
    // 1 s hold then lasts 8 updates, and the fade-out ends in a single update.
    effect.Update(kStep);
    EXPECT_EQ(effect.GetState(), 1);
    EXPECT_FLOAT_EQ(effect.GetAlphaValue(), 1.0f);
    EXPECT_FLOAT_EQ(effect.GetMover().GetX(), 127.0f);
    const int fly = StepUntil(100, [&](int) {
        effect.Update(kStep);
        return effect.GetState() == 2;
    });
    EXPECT_EQ(fly, 8);
    EXPECT_TRUE(effect.Update(kStep));
    EXPECT_FLOAT_EQ(effect.GetAlphaValue(), 0.0f);
}

// The demo sequence: one pass over the hold time, staying on its last badge.
TEST(BonusTimeTest, TheComboSequenceStretchesOverTheHold) {
    korvtest::SoftwareCanvas canvas(256, 160);
    EffectBonusTime effect(EffectBonusTimeParams{}, nullptr);
    TCadrImage2& sequence = effect.GetSequence();
    ASSERT_GE(sequence.GetItemCount(), 2);
    // The badge items share the 5 s hold evenly; with 10 items, each would show for 0.5 s.
    EXPECT_FLOAT_EQ(sequence.GetItemTime(), 5.0f / static_cast<float>(sequence.GetItemCount()));
    // 43 updates are 4 to arrive plus 39 of hold, which is 4.875 s: inside the last item and one
    // update before the exit.
    for (int i = 0; i < 43; ++i) {
        effect.Update(kStep);
    }
    ASSERT_EQ(effect.GetState(), 1);
    EXPECT_EQ(sequence.GetCurrentItem(), sequence.GetItemCount() - 1);
    // An add rewinds the sequence to its first item, just as it restarts the hold.
    effect.AddCount();
    EXPECT_EQ(sequence.GetCurrentItem(), 0);
    // After drawing, not every pixel may still equal 0xFF000000, and a pixel above the arrival
    // point must have changed.
    canvas.Clear();
    effect.DrawEffect();
    EXPECT_LT(canvas.CountAll(0xFF000000u), 256 * 160); // the badge shows around (127, 80)
    EXPECT_NE(canvas.At(127, 55), 0xFF000000u);
}

} // namespace

namespace {

// Asks for the count, then deletes the pop-up as soon as it starts to leave.
class DeletingListener final : public EffectBonusTimeListener {
public:
    void OnBonusTimeAdd(int count) override { mAdded.push_back(count); }
    // Reports and deletes inside the callback, then clears mEffect so the driving loop stops.
    // Update must not touch the effect once it has called OnBonusTimeFly.
    void OnBonusTimeFly(EffectBonusTime* effect) override {
        ++mFlew;
        effect->ReportCount();
        delete effect;
        mEffect = nullptr;
    }

    std::vector<int> mAdded;
    int mFlew = 0;
    EffectBonusTime* mEffect = nullptr;
};

TEST(BonusTimeTest, TheListenerMayDeleteThePopUpWhenItStartsToLeave) {
    DeletingListener listener;
    listener.mEffect = new EffectBonusTime(EffectBonusTimeParams{}, &listener);
    // The loop ends as soon as mEffect is null; the cap of 100 only bounds a run where the
    // callback never comes.
    for (int n = 0; n < 100 && listener.mEffect; ++n) {
        listener.mEffect->Update(kStep);
    }
    EXPECT_EQ(listener.mEffect, nullptr);
    EXPECT_EQ(listener.mFlew, 1);
    EXPECT_EQ(listener.mAdded, std::vector<int>{2});
}

} // namespace
