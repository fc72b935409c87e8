/*
 * Unit tests for four time-driven value helpers: a tween between two numbers, a keyed track built
 * on such a tween, a blinking value, and a time counter. Each test drives an object only through
 * repeated Update calls with fixed time steps. It then checks the returned done flag and the
 * current value, so each expected number is the sum of the steps. Several tests save state into a
 * byte buffer and compare the bytes, or a freshly loaded copy, with the source. The track and
 * blink tests also load damaged buffers and check that the load fails and leaves the object
 * finished.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/TimeCounter.h"
#include "engine/graphics/ValueTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Truncates each int literal to its low eight bits, so golden records can be written as a short
// list of numbers.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// Counts completion callbacks and keeps the value the tween held when it reported completion.
class CountingListener final : public IncValueListener {
public:
    void OnIncValueDone(IncValue* value) override {
        ++calls;
        lastValue = value->mCurrent;
    }
    int calls = 0;
    float lastValue = -1.0f;
};

// A default-constructed tween already counts as finished, so Update reports done without any
// Start.
TEST(IncValueTest, NewValueIsDoneAtZero) {
    IncValue value;
    EXPECT_TRUE(value.mDone);
    EXPECT_FALSE(value.mRunning);
    EXPECT_TRUE(value.mFinishAtOnce);
    EXPECT_FLOAT_EQ(value.mCurrent, 0.0f);
    EXPECT_TRUE(value.Update(1.0f));
}

// With equal ends the flag decides. When set, Start finishes at once and the listener is never
// called. When clear, the tween runs its full 2 s, so the first Update(1) still reports false and
// only the second finishes and calls the listener once.
TEST(IncValueTest, EqualEndsFinishAtOnceOnlyWhenAsked) {
    for (bool finishAtOnce : {true, false}) {
        IncValue value;
        CountingListener listener;
        value.mListener = &listener;
        value.mFinishAtOnce = finishAtOnce;
        value.Start(true, 5.0f, 5.0f, 2.0f);
        EXPECT_EQ(value.mDone, finishAtOnce);
        EXPECT_EQ(value.mRunning, !finishAtOnce);
        EXPECT_EQ(listener.calls, 0);
        EXPECT_EQ(value.Update(1.0f), finishAtOnce);
        EXPECT_FLOAT_EQ(value.mCurrent, 5.0f);
        EXPECT_TRUE(value.Update(1.0f));
        EXPECT_EQ(listener.calls, finishAtOnce ? 0 : 1);
    }
}

// For "linear", 0 to 10 over 2 s with steps 0.5, 1 and 1 gives 2.5 and 7.5, and then an elapsed
// 2.5 s clamps to the end 10 and reports done. A negative duration is stored as its absolute
// value, so -2 s runs 0 to 4 like +2 s. A zero duration reaches the end on the first update, even
// with dt 0.
TEST(IncValueTest, Timelines) {
    struct Step {
        float dt;
        float value;
        bool done;
    };
    const struct {
        const char* name;
        float from, to, duration, delay;
        std::vector<Step> steps;
    } cases[] = {
        {"linear",
         0.0f,
         10.0f,
         2.0f,
         0.0f,
         {{0.5f, 2.5f, false}, {1.0f, 7.5f, false}, {1.0f, 10.0f, true}}},
        // The update that uses up the delay advances by its whole dt.
        {"delay",
         0.0f,
         1.0f,
         1.0f,
         0.5f,
         {{0.3f, 0.0f, false}, {0.3f, 0.3f, false}, {0.3f, 0.6f, false}}},
        {"zero duration", 3.0f, 7.0f, 0.0f, 0.0f, {{0.0f, 7.0f, true}}},
        {"negative duration", 0.0f, 4.0f, -2.0f, 0.0f, {{1.0f, 2.0f, false}, {1.0f, 4.0f, true}}},
        {"down", 1.0f, 0.0f, 0.5f, 0.0f, {{0.25f, 0.5f, false}, {0.5f, 0.0f, true}}},
    };
    // In the "delay" case the first 0.3 s leaves 0.2 s of the 0.5 s delay and the value stays at
    // 0. The second step ends the delay and counts its whole 0.3 s, giving 0.3.
    for (const auto& c : cases) {
        IncValue value;
        value.mDelay = c.delay;
        value.Start(true, c.from, c.to, c.duration);
        EXPECT_FLOAT_EQ(value.mDuration, std::fabs(c.duration)) << c.name;
        int i = 0;
        for (const Step& step : c.steps) {
            EXPECT_EQ(value.Update(step.dt), step.done) << c.name << " step " << i;
            EXPECT_NEAR(value.mCurrent, step.value, 1e-5f) << c.name << " step " << i;
            ++i;
        }
    }
}

// After 0.25 s of a 1 s tween the value is 0.25. A paused Update neither advances nor finishes,
// and resuming adds the next 0.25 s to reach 0.5. SetValue jumps straight to a finished,
// non-running state at the given value and overwrites the end.
TEST(IncValueTest, PauseFreezesAndResumes) {
    IncValue value;
    value.Start(true, 0.0f, 1.0f, 1.0f);
    value.Update(0.25f);
    value.mPaused = true;
    EXPECT_FALSE(value.Update(0.5f));
    EXPECT_FLOAT_EQ(value.mCurrent, 0.25f);
    value.mPaused = false;
    value.Update(0.25f);
    EXPECT_FLOAT_EQ(value.mCurrent, 0.5f);
    // Start without run keeps the flags but sets the ends.
    value.Start(false, 2.0f, 3.0f, 1.0f);
    EXPECT_FALSE(value.mDone);
    EXPECT_FLOAT_EQ(value.mCurrent, 2.0f);
    value.SetValue(9.0f);
    EXPECT_TRUE(value.mDone);
    EXPECT_FALSE(value.mRunning);
    EXPECT_FLOAT_EQ(value.mEnd, 9.0f);
}

// Restarts the tween from inside its first completion callback, so the test can check that Update
// copes with being re-entered.
class RestartingListener final : public IncValueListener {
public:
    void OnIncValueDone(IncValue* value) override {
        if (++calls == 1) {
            value->Start(true, 100.0f, 200.0f, 1.0f);
        }
    }
    int calls = 0;
};

// Update(1) overshoots the 0.5 s tween, and the callback restarts it at 100 to 200 over 1 s.
// Update then reports not done because the tween is running again, and half a second later the
// value is 150.
TEST(IncValueTest, ListenerMayRestartTheValue) {
    IncValue value;
    RestartingListener listener;
    value.mListener = &listener;
    value.Start(true, 0.0f, 1.0f, 0.5f);
    EXPECT_FALSE(value.Update(1.0f));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FLOAT_EQ(value.mCurrent, 100.0f);
    EXPECT_TRUE(value.mRunning);
    value.Update(0.5f);
    EXPECT_FLOAT_EQ(value.mCurrent, 150.0f);
}

// The record keeps numbers as whole thousandths, truncated, so 1.2345 loads back as 1.234 and
// 0.0015 as 0.001. Delay and user value are not stored and load as zero, while the running, paused
// and finish-at-once flags come back.
TEST(IncValueTest, StateRecordGoldenBytes) {
    IncValue value;
    value.Start(true, 0.0015f, -0.0015f, 2.5f);
    value.mCurrent = 1.2345f;
    value.mElapsed = 0.5f;
    value.mPaused = true;
    value.mFinishAtOnce = false;
    value.mDelay = 3.0f;
    value.mUserValue = 7.0f;
    TBaseBuffer buffer;
    value.SaveState(buffer);
    EXPECT_EQ(buffer.Bytes(), Bytes({0xD2, 0x04, 0,    0,    // current 1234
                                     0x01, 0,    0,    0,    // start 1 (truncated)
                                     0xFF, 0xFF, 0xFF, 0xFF, // end -1
                                     0xC4, 0x09, 0,    0,    // duration 2500
                                     0xF4, 0x01, 0,    0,    // elapsed 500
                                     0,    1,    1,    0}));
    IncValue loaded;
    loaded.LoadState(buffer);
    EXPECT_FLOAT_EQ(loaded.mCurrent, 1.234f);
    EXPECT_FLOAT_EQ(loaded.mStart, 0.001f);
    EXPECT_FLOAT_EQ(loaded.mEnd, -0.001f);
    EXPECT_FLOAT_EQ(loaded.mDuration, 2.5f);
    EXPECT_FALSE(loaded.mDone);
    EXPECT_TRUE(loaded.mRunning);
    EXPECT_TRUE(loaded.mPaused);
    EXPECT_FALSE(loaded.mFinishAtOnce);
    EXPECT_FLOAT_EQ(loaded.mDelay, 0.0f);
    EXPECT_FLOAT_EQ(loaded.mUserValue, 0.0f);
}

// Keys (0 s: 0), (1 s: 10), (3 s: 10), (4 s: 0).
TValueTrack HoldTrack(bool finishAtOnce) {
    TValueTrack track;
    // The second and third keys share the value 10, so the middle 2 s segment has equal ends; this
    // is where the finish-at-once flag makes a difference.
    track.mValue.mFinishAtOnce = finishAtOnce;
    track.AddKey(0.0f, 0.0f);
    track.AddKey(1.0f, 10.0f);
    track.AddKey(3.0f, 10.0f);
    track.AddKey(4.0f, 0.0f);
    return track;
}

// With finish-at-once the hold ends the moment it starts: after 0.5 + 0.5 s the value is 10, and
// the next update already reports the track done. Without it the hold lasts its 2 s. The first 1 s
// step reaches 10, two more stay at 10, 0.5 s into the fall gives 5, and a last 0.5 s lands on 0
// and finishes.
TEST(ValueTrackTest, HoldSegmentEndsEarlyUnderFinishAtOnce) {
    TValueTrack early = HoldTrack(true);
    early.Play(1);
    EXPECT_FALSE(early.Update(0.5f));
    EXPECT_FLOAT_EQ(early.GetValue(), 5.0f);
    EXPECT_FALSE(early.Update(0.5f)); // enters the hold: done at once, not running
    EXPECT_FLOAT_EQ(early.GetValue(), 10.0f);
    EXPECT_TRUE(early.Update(0.5f));

    TValueTrack held = HoldTrack(false);
    held.Play(1);
    const float steps[] = {1.0f, 1.0f, 1.0f, 0.5f};
    const float values[] = {10.0f, 10.0f, 10.0f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(held.Update(steps[i])) << i;
        EXPECT_FLOAT_EQ(held.GetValue(), values[i]) << i;
    }
    EXPECT_TRUE(held.Update(0.5f));
    EXPECT_FLOAT_EQ(held.GetValue(), 0.0f);
    EXPECT_TRUE(held.mFinished);
}

// Two keys make one 1 s segment, so each Update(1) ends a pass. A repeat of 2 plays two passes:
// one false update, then true. The counts 0 and -3 play once, and -1 loops until the test's own
// cap of 20 updates.
TEST(ValueTrackTest, RepeatCounts) {
    const struct {
        int repeat;
        int passes; // -1: still playing after many
    } cases[] = {{2, 2}, {1, 1}, {0, 1}, {-3, 1}, {-1, -1}};
    for (const auto& c : cases) {
        TValueTrack track;
        track.AddKey(0.0f, 0.0f);
        track.AddKey(1.0f, 1.0f);
        track.Play(c.repeat);
        int updates = 0;
        // The cap keeps an endless track from hanging the test.
        while (!track.Update(1.0f) && updates < 20) {
            ++updates;
            // Between passes the value jumps back to the first key.
            EXPECT_FLOAT_EQ(track.GetValue(), 0.0f) << c.repeat;
        }
        if (c.passes < 0) {
            EXPECT_EQ(updates, 20);
            EXPECT_FALSE(track.mFinished);
        } else {
            EXPECT_EQ(updates + 1, c.passes) << c.repeat;
            EXPECT_TRUE(track.mFinished);
            EXPECT_FLOAT_EQ(track.GetValue(), 1.0f);
        }
    }
}

// One key forms no segment. Play leaves the track neither started nor marked finished, the value
// stays at its default 0, and Update still reports done.
TEST(ValueTrackTest, SingleKeyStartsNothing) {
    TValueTrack track;
    track.AddKey(0.5f, 42.0f);
    track.Play(1);
    EXPECT_FALSE(track.mFinished);
    EXPECT_FLOAT_EQ(track.GetValue(), 0.0f);
    EXPECT_TRUE(track.Update(0.1f));
}

// The track plays with repeat 3 and stops 1.5 s in, midway through the second segment, so the
// record must carry the segment index and repeat count for the copy to continue the same way. Six
// lockstep steps of 0.5 s run past 4 s into the next pass, so they also compare the jump back to
// the first key.
TEST(ValueTrackTest, StateRoundTripAndGoldenBytes) {
    TValueTrack track = HoldTrack(false);
    track.Play(3);
    track.Update(1.5f);
    TBaseBuffer buffer;
    track.SaveState(buffer);
    ASSERT_EQ(buffer.ByteCount(), 4u + 16u + 4u + 16u + 1u + 4u + 4u + 24u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Bytes().begin(), buffer.Bytes().begin() + 8),
              Bytes({4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(buffer.Bytes().begin() + 40, buffer.Bytes().begin() + 49),
              Bytes({0, 1, 0, 0, 0, 3, 0, 0, 0}));

    TValueTrack loaded;
    ASSERT_TRUE(loaded.LoadState(buffer));
    EXPECT_EQ(loaded.mValues, track.mValues);
    EXPECT_EQ(loaded.mTimes, track.mTimes);
    EXPECT_EQ(loaded.mSegment, 1);
    EXPECT_EQ(loaded.mRepeatCount, 3);
    EXPECT_FLOAT_EQ(loaded.GetValue(), track.GetValue());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loaded.Update(0.5f), track.Update(0.5f)) << i;
        EXPECT_FLOAT_EQ(loaded.GetValue(), track.GetValue()) << i;
    }
}

// Each damaged record is written byte by byte and loaded over a track that already has keys. A
// failed load must empty the values and mark the track finished instead of keeping the old keys.
// An empty stream counts as a successful load.
TEST(ValueTrackTest, DamagedRecordsFailCleanly) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"huge value count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}), false},
        {"negative value count", Bytes({0xFE, 0xFF, 0xFF, 0xFF}), false},
        {"time count past the end", Bytes({1, 0, 0, 0, 0xE8, 3, 0, 0, 9, 0, 0, 0}), false},
        {"empty stream", {}, true},
    };
    for (const auto& c : cases) {
        TBaseBuffer buffer;
        for (uint8_t b : c.bytes) {
            buffer.WriteByte(b);
        }
        TValueTrack track = HoldTrack(false);
        EXPECT_EQ(track.LoadState(buffer), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_TRUE(track.mValues.empty()) << c.name;
            EXPECT_TRUE(track.mFinished) << c.name;
        }
    }
    // More values than times: only whole key pairs play, nothing is read out of range.
    TValueTrack uneven;
    uneven.mValues = {0.0f, 1.0f, 2.0f};
    uneven.mTimes = {0.0f, 1.0f};
    uneven.Play(1);
    EXPECT_FALSE(uneven.Update(0.5f));
    EXPECT_TRUE(uneven.Update(0.5f));
    EXPECT_FLOAT_EQ(uneven.GetValue(), 1.0f);
}

// Collects the value after each update and reports the index of the first update that returned
// done, or -1 if none did.
std::vector<float> BlinkValues(TBlinkValue& blink, float dt, int updates, int* finishedAt) {
    std::vector<float> values;
    *finishedAt = -1;
    for (int i = 0; i < updates; ++i) {
        if (blink.Update(dt) && *finishedAt < 0) {
            *finishedAt = i;
        }
        values.push_back(blink.GetValue());
    }
    return values;
}

// An idle blink reports done by itself. In each case the value climbs 0.5 per 0.5 s step to 1 and
// falls back to 0. A half cycle finishes on the last falling step, update 3. A full cycle repeats
// the rise and fall and finishes at update 7. A 0.5 s pause holds 1 for one extra update, moving
// the finish to update 4.
TEST(BlinkValueTest, Timelines) {
    const struct {
        const char* name;
        bool half;
        int limit;
        float pause;
        std::vector<float> values; // after each 0.5 s update
        int finishedAt;
    } cases[] = {
        {"half cycle", true, 1, 0.0f, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 3},
        {"full cycle", false, 1, 0.0f, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 7},
        {"with pause", true, 1, 0.5f, {0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f}, 4},
    };
    for (const auto& c : cases) {
        TBlinkValue blink;
        EXPECT_EQ(blink.mState, TBlinkValue::Idle);
        EXPECT_TRUE(blink.Update(0.1f));
        blink.mHalfCycle = c.half;
        blink.mCycleLimit = c.limit;
        blink.mPauseLength = c.pause;
        blink.Setup(1.0f, 0.0f, 1.0f, 0.0f);
        EXPECT_TRUE(blink.mActive);
        int finishedAt = -1;
        const std::vector<float> values =
            BlinkValues(blink, 0.5f, static_cast<int>(c.values.size()), &finishedAt);
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], c.values[i], 1e-5f) << c.name << " update " << i;
        }
        EXPECT_EQ(finishedAt, c.finishedAt) << c.name;
        EXPECT_FALSE(blink.mActive) << c.name;
    }
}

// A cycle limit of -1 never ends: 100 steps of 0.1 s all report not done, and the cycle count
// passes 20.
TEST(BlinkValueTest, EndlessNeverFinishes) {
    TBlinkValue blink;
    blink.mCycleLimit = -1;
    blink.Setup(0.1f, 0.0f, 1.0f, 2.0f);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(blink.Update(0.1f));
    }
    EXPECT_GT(blink.mCyclesDone, 20);
}

// The blink is saved 1.1 s in, during its pause, so the record must hold both the phase and the
// time spent in it. The loaded copy then runs 12 lockstep steps of 0.3 s against the source.
TEST(BlinkValueTest, StateRoundTripAndDamagedRecords) {
    TBlinkValue blink;
    blink.mPauseLength = 0.25f;
    blink.mCycleLimit = 3;
    blink.Setup(1.0f, 0.0f, 1.0f, 2.0f);
    blink.Update(1.0f);
    blink.Update(0.1f);
    TBaseBuffer buffer;
    blink.SaveState(buffer);
    ASSERT_EQ(buffer.ByteCount(), 4u * 10 + 2 + 24 + 4 + 8 * 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Bytes().begin(), buffer.Bytes().begin() + 12),
              Bytes({1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(buffer.Bytes().begin() + 24, buffer.Bytes().begin() + 32),
              Bytes({1, 0, 0, 0, 100, 0, 0, 0})); // pausing, 0.1 s into the pause
    TBlinkValue loaded;
    ASSERT_TRUE(loaded.LoadState(buffer));
    EXPECT_EQ(loaded.mSteps, blink.mSteps);
    EXPECT_FLOAT_EQ(loaded.mC, 2.0f);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(loaded.Update(0.3f), blink.Update(0.3f)) << i;
        EXPECT_FLOAT_EQ(loaded.GetValue(), blink.GetValue()) << i;
    }

    // A step count the stream cannot hold fails the load.
    TBaseBuffer bad;
    // The zero bytes fill the fields before the step count, so the million is read as the step
    // count. The failed load leaves Update reporting done.
    for (int i = 0; i < 66; ++i) {
        bad.WriteByte(0);
    }
    bad.WriteInt(1000000);
    TBlinkValue broken;
    EXPECT_FALSE(broken.LoadState(bad));
    EXPECT_TRUE(broken.Update(0.1f));

    // A step index beyond the steps cannot run: the value is left finished.
    TBaseBuffer odd;
    odd.WriteInt(7);
    for (int i = 0; i < 62; ++i) {
        odd.WriteByte(0);
    }
    odd.WriteInt(2);
    for (int i = 0; i < 16; ++i) {
        odd.WriteByte(0);
    }
    TBlinkValue guarded;
    EXPECT_TRUE(guarded.LoadState(odd));
    EXPECT_TRUE(guarded.Update(0.1f));
}

// Agrees to the first step and refuses from the second on; a refusal makes the counter drop its
// listener.
class StepListener final : public TimeCounterListener {
public:
    bool OnTimeCounterStep(TimeCounter*) override { return ++calls < 2; }
    int calls = 0;
};

// Minutes and seconds are truncated toward zero and keep their sign, so -5.5 gives 0 and -5, and
// -125 gives -2 and -5. Minutes wrap at 60, so 3600 reads as 0:00 while 3599.9 reads 59:59.
TEST(TimeCounterTest, MinutesAndSeconds) {
    const struct {
        float value;
        int minutes;
        int seconds;
    } cases[] = {{125.7f, 2, 5},  {-5.5f, 0, -5},    {3599.9f, 59, 59},
                 {3600.0f, 0, 0}, {-125.0f, -2, -5}, {0.0f, 0, 0}};
    for (const auto& c : cases) {
        TimeCounter counter;
        counter.mValue = c.value;
        EXPECT_EQ(counter.GetMinutes(), c.minutes) << c.value;
        EXPECT_EQ(counter.GetSeconds(), c.seconds) << c.value;
    }
}

// Counting up, 1.5 + 1 + 1 brings the value to 3.5, and by then the listener has been asked twice,
// its second answer removing it. Counting down 0.5 s gives 3.0. A stopped counter ignores updates:
// the value stays put and a listener set again is not called.
TEST(TimeCounterTest, CountsAndAsksItsListener) {
    TimeCounter counter;
    StepListener listener;
    counter.mListener = &listener;
    counter.Update(1.5f);
    EXPECT_FLOAT_EQ(counter.mValue, 1.5f);
    counter.Update(1.0f); // the listener answers false here and is dropped
    EXPECT_EQ(counter.mListener, nullptr);
    counter.Update(1.0f);
    EXPECT_EQ(listener.calls, 2);
    counter.mCountingDown = true;
    counter.Update(0.5f);
    EXPECT_FLOAT_EQ(counter.mValue, 3.0f);
    counter.mStopped = true;
    counter.mListener = &listener;
    counter.Update(10.0f);
    EXPECT_FLOAT_EQ(counter.mValue, 3.0f);
    EXPECT_EQ(listener.calls, 2);
}

} // namespace
