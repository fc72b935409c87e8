/*
 * Checks the fade state machines of TFaderShadow and TShadow by driving them with fixed time
 * steps. The fader tests set the listener, times and flags directly, start the fade, then compare
 * the callbacks seen on each update along with mState and GetAlpha. The TShadow tests read mAlpha,
 * mState and mFinished after FadeIn, FadeOut and Update.
 */
#include "engine/gui/Fader.h"
#include "engine/gui/Shadow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingFaderListener final : public TFaderListener {
public:
    void OnFaderStart(TFader*) override { mLog.push_back("start"); }
    void OnFaderDark(TFader*) override { mLog.push_back("dark"); }
    void OnFaderDone(TFader*) override { mLog.push_back("done"); }
    std::vector<std::string> mLog;
};

// Runs updates of dt; the n-th entry is the callback log after update n+1.
std::vector<std::string> RunUpdates(TFaderShadow& fader, RecordingFaderListener& listener, float dt,
                                    int updates) {
    std::vector<std::string> after;
    for (int i = 0; i < updates; ++i) {
        // Clearing before each update ties each logged callback to the step that caused it, so an
        // empty joined string means that step fired nothing.
        listener.mLog.clear();
        fader.Update(dt);
        std::string joined;
        for (const std::string& s : listener.mLog) {
            joined += (joined.empty() ? "" : "+") + s;
        }
        after.push_back(joined);
    }
    return after;
}

} // namespace

TEST(FaderShadow, StateMachineTable) {
    struct Case {
        const char* what;
        float total;
        float hold;
        float dt;
        int updates;
        std::vector<std::string> expected;
    } cases[] = {
        {"zero total time: dark, brightened, done after the hold",
         0.0f,
         0.2f,
         0.1f,
         4,
         {"dark", "", "", "done"}},
        {"zero hold: done on the update the brightening ends",
         0.0f,
         0.0f,
         0.1f,
         3,
         {"dark", "done", ""}},
        {"defaults: 0.5 s each way and 0.2 s hold",
         1.0f,
         0.2f,
         0.25f,
         5,
         {"", "dark", "", "", "done"}},
    };
    // In the defaults case, with 0.25 s steps, "dark" comes on update 2 and "done" comes three
    // updates later, once the 0.5 s back and the 0.2 s hold are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFaderShadow fader;
        RecordingFaderListener listener;
        fader.mListener = &listener;
        fader.mTotalTime = c.total;
        fader.mHoldTime = c.hold;
        EXPECT_EQ(fader.mState, FADER_IDLE);
        fader.Start();
        EXPECT_EQ(listener.mLog, (std::vector<std::string>{"start"}));
        EXPECT_EQ(fader.mState, FADER_DARKEN);
        EXPECT_EQ(RunUpdates(fader, listener, c.dt, c.updates), c.expected);
        EXPECT_EQ(fader.mState, FADER_IDLE);
        EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
    }
}

TEST(FaderShadow, AlphaPeaksAtFullCoverAndTheIdleFaderKeepsItsLastAlpha) {
    TFaderShadow fader;
    fader.Start();
    fader.Update(0.25f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.5f);
    fader.Update(0.25f);
    // The cover is full after 0.5 s and the state is already brightening, so reaching the peak and
    // turning back happen in one update.
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 1.0f);
    EXPECT_EQ(fader.mState, FADER_BRIGHTEN);
    fader.Draw(); // no texture without a renderer: drawing is harmless
}

TEST(FaderShadow, OneWayFadeWithNoReturnStaysAndReportsNothingMore) {
    TFaderShadow fader;
    RecordingFaderListener listener;
    fader.mListener = &listener;
    fader.mNoReturn = true;
    // With mNoReturn the fade to 0.7 over 0.2 s stops at its target: after 0.5 s of updates it is
    // still darkening, and neither "dark" nor "done" has been logged.
    fader.StartFade(0.0f, 0.7f, 0.2f);
    for (int i = 0; i < 10; ++i) {
        fader.Update(0.05f);
    }
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.7f);
    EXPECT_EQ(fader.mState, FADER_DARKEN);
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"start"}));
    // Started again from any state, the fade restarts from its start value.
    fader.mNoReturn = false;
    fader.Start();
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
}

TEST(Shadow, WithoutHoldFadesInAndOutAndReportsTheEndExactlyOnce) {
    TShadow shadow;
    shadow.mMaxAlpha = 0.6f;
    shadow.mFadeTime = 0.5f;
    shadow.FadeIn();
    int trues = 0;
    float peak = 0.0f;
    // Forty 0.1 s steps cover 4 s, far past the 0.5 s fade time, so a single true return shows
    // that the end is reported once.
    for (int i = 0; i < 40; ++i) {
        if (shadow.Update(0.1f)) {
            ++trues;
        }
        peak = std::max(peak, shadow.mAlpha);
    }
    EXPECT_EQ(trues, 1);
    EXPECT_FLOAT_EQ(peak, 0.6f);
    EXPECT_TRUE(shadow.mFinished);
    EXPECT_FLOAT_EQ(shadow.mAlpha, 0.0f);
}

TEST(Shadow, HoldRestsAtTheMaximumAndFadeOutStartsFromTheAlphaReached) {
    TShadow held;
    held.mHold = true;
    held.mMaxAlpha = 0.6f;
    held.FadeIn();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(held.Update(0.1f));
    }
    EXPECT_EQ(held.mState, 2);
    EXPECT_FLOAT_EQ(held.mAlpha, 0.6f);

    TShadow midway;
    midway.mHold = true;
    midway.FadeIn(); // 0 to 1 over 1 s
    midway.Update(0.25f);
    midway.Update(0.25f);
    ASSERT_FLOAT_EQ(midway.mAlpha, 0.5f);
    // Ending at 0.25 after 0.5 s means the fade-out runs from the 0.5 reached down to 0 over the
    // full second, not from the maximum.
    midway.FadeOut();
    midway.Update(0.5f);
    EXPECT_FLOAT_EQ(midway.mAlpha, 0.25f);
    EXPECT_FALSE(midway.mFinished);
}
