/*
 * Checks the countdown timer: Start resets the elapsed time, marks the timer active and tells the
 * listener, and Update adds time and, once the duration is reached, reports elapsed and complete
 * and answers true. An inactive timer answers true without changing anything, a listener may
 * restart the timer from its completion callback, and saved state keeps only the duration and the
 * active flag.
 */
#include "engine/core/Timer.h"

#include "engine/core/BaseBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the order of the callbacks.
class RecordingListener final : public TTimerListener {
public:
    void OnTimerStart() override { calls += "S"; }
    void OnTimerElapsed() override { calls += "E"; }
    // When restartWith is set, timer must point at the timer under test, because this callback
    // starts it again.
    void OnTimerComplete() override {
        calls += "C";
        if (restartWith > 0.0f) {
            timer->Start(restartWith);
        }
    }
    std::string calls;
    TTimer* timer = nullptr;
    float restartWith = 0.0f;
};

} // namespace

TEST(TimerTest, CountsDownAndTellsTheListener) {
    struct Case {
        float duration;
        std::vector<float> steps;
        std::vector<bool> results;
        std::string calls;
    };
    // "SEC" shows OnTimerElapsed comes once, together with completion, not on every step: the 0.4
    // steps reach 1.2 only on the third call, and only then add "EC".
    const Case cases[] = {
        {0.0f, {0.0f}, {true}, "SEC"}, // runs out at once
        {1.0f, {0.4f, 0.4f, 0.4f}, {false, false, true}, "SEC"},
        {1.0f, {0.5f, 0.5f}, {false, true}, "SEC"}, // exactly the duration
        {1.0f, {2.0f, 0.1f}, {true, true}, "SEC"},  // inactive after running out: no more calls
        {0.5f, {0.1f, 0.1f}, {false, false}, "S"},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        TTimer timer;
        timer.mListener = &listener;
        timer.Start(c.duration);
        EXPECT_TRUE(timer.IsActive());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(timer.Update(c.steps[i]), c.results[i]) << c.duration << " step " << i;
        }
        EXPECT_EQ(listener.calls, c.calls) << c.duration;
    }
}

TEST(TimerTest, InactiveTimerAnswersTrueWithoutCallbacks) {
    RecordingListener listener;
    TTimer timer;
    timer.mListener = &listener;
    timer.mDuration = 5.0f;
    timer.mElapsed = 1.0f;
    // The timer was never started, so Update(10) neither adds time nor calls back, although 1 + 10
    // would pass the duration of 5.
    EXPECT_TRUE(timer.Update(10.0f));
    EXPECT_FLOAT_EQ(timer.mElapsed, 1.0f);
    EXPECT_EQ(listener.calls, "");

    TTimer silent; // no listener at all
    silent.Start(0.1f);
    EXPECT_TRUE(silent.Update(0.2f));
    EXPECT_FALSE(silent.IsActive());
}

TEST(TimerTest, RestartsAfterRunningOut) {
    RecordingListener listener;
    TTimer timer;
    timer.mListener = &listener;
    timer.Start(0.5f);
    EXPECT_TRUE(timer.Update(0.6f));
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.6f); // stays where it stopped
    timer.Start(1.0f);
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.0f);
    EXPECT_FALSE(timer.Update(0.6f));
    EXPECT_TRUE(timer.Update(0.6f));
    EXPECT_EQ(listener.calls, "SECSEC");

    // A listener that restarts the timer from OnTimerComplete starts a new run.
    listener.calls.clear();
    listener.timer = &timer;
    listener.restartWith = 2.0f;
    timer.Start(0.1f);
    // The restart inside OnTimerComplete makes Update answer false: 0.2 passes 0.1, "EC" is
    // recorded, then Start(2.0) adds "S" and leaves the timer active.
    EXPECT_FALSE(timer.Update(0.2f));
    EXPECT_TRUE(timer.IsActive());
    EXPECT_FLOAT_EQ(timer.mDuration, 2.0f);
    EXPECT_EQ(listener.calls, "SECS");
}

TEST(TimerTest, SavedStateHoldsDurationAndActiveOnly) {
    TTimer saved;
    saved.Start(2.5f);
    saved.Update(1.0f);
    TBaseBuffer stream;
    saved.SaveState(stream);
    // The exact bytes are pinned, so any change to the saved layout fails here.
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0xC4, 0x09, 0x00, 0x00, 0x01}));

    TTimer loaded;
    loaded.mElapsed = 0.75f;
    loaded.LoadState(stream);
    EXPECT_FLOAT_EQ(loaded.mDuration, 2.5f);
    EXPECT_TRUE(loaded.IsActive());
    EXPECT_FLOAT_EQ(loaded.mElapsed, 0.75f); // elapsed is not stored
    // Elapsed time is kept from before the load: 0.75 + 1.0 = 1.75 stays below 2.5, and the next
    // 0.75 reaches exactly 2.5.
    EXPECT_FALSE(loaded.Update(1.0f));
    EXPECT_TRUE(loaded.Update(0.75f));

    // A stream that ends early gives zeros: an inactive timer of duration 0.
    TBaseBuffer empty;
    TTimer fromNothing;
    fromNothing.Start(3.0f);
    fromNothing.LoadState(empty);
    EXPECT_FLOAT_EQ(fromNothing.mDuration, 0.0f);
    EXPECT_FALSE(fromNothing.IsActive());
}
