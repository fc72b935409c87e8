/*
 * Tests the timer kind and the counting-down kind, each loaded from an XML element through
 * LoadKind and driven only by Update with elapsed seconds and by ActivateAt. Every timer test
 * builds a TimerFixture, which loads a timer with the given attributes and attaches a
 * RecordingListener. Clicks are counted by scanning that listener's recorded call strings. State
 * tests compare the bytes from SaveState with the base class state followed by fields written by
 * hand, then load those bytes into a fresh object. The fixture's destructor clears taken gifts
 * from the global tools manager, so tools taken by one test do not carry into the next.
 */
#include "engine/objects/TimerObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/scene/Tool.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::RecordingListener;

struct TimerFixture {
    explicit TimerFixture(const std::string& attributes) {
        // The id "t" is what Clicks matches in "clicked t".
        timer = LoadKind<TTimerObject>("<o id=\"t\" " + attributes + "/>");
        timer->SetObjectListener(&listener);
    }
    // The tools manager is global, so without this a tool taken when a timer fires would still
    // count as taken in later tests.
    ~TimerFixture() { TToolsManager::Global().ClearTakenGifts(); }

    // The number of clicks reported.
    int Clicks() const {
        int clicks = 0;
        for (const std::string& call : listener.calls) {
            // Only exact matches count; calls such as "toolstaken ..." are ignored.
            clicks += call == "clicked t" ? 1 : 0;
        }
        return clicks;
    }

    std::unique_ptr<TTimerObject> timer;
    RecordingListener listener;
};

TEST(TimerObject, FiresOnceAtTheFirstUpdateAtOrAfterItsTime) {
    TimerFixture f("time=\"2\" tools=\"key\"");
    EXPECT_FALSE(f.timer->mActive);
    // Not yet activated, so five seconds pass without a fire.
    f.timer->Update(5.0f);
    EXPECT_EQ(f.Clicks(), 0);
    f.timer->ActivateAt(0, 0, 0);
    f.timer->Update(1.0f);
    // 1.0 + 0.99 = 1.99 seconds, still short of the time of 2.
    f.timer->Update(0.99f);
    EXPECT_EQ(f.Clicks(), 0);
    // The total is now exactly 2.0, which is enough: reaching the time fires it, not just passing
    // it.
    f.timer->Update(0.01f);
    EXPECT_FALSE(f.timer->mActive);
    EXPECT_EQ(f.timer->mClicks, 0);
    // The tool named in the tools attribute is reported as taken by t.
    EXPECT_NE(std::find(f.listener.calls.begin(), f.listener.calls.end(),
                        "toolstaken key by t after 0.1"),
              f.listener.calls.end());
    const int clicks = f.Clicks();
    // The exact number of clicks per fire is not pinned down, only that there is one and that no
    // more come after the timer stops.
    EXPECT_GE(clicks, 1);
    f.timer->Update(10.0f);
    EXPECT_EQ(f.Clicks(), clicks);
}

TEST(TimerObject, TimeZeroFiresOnTheNextUpdateWithoutTools) {
    TimerFixture f("");
    f.timer->ActivateAt(0, 0, 0);
    // With time 0, an update of zero seconds is enough to fire.
    f.timer->Update(0.0f);
    EXPECT_FALSE(f.timer->mActive);
    EXPECT_EQ(f.timer->mClicks, 0);
    // With no tools attribute, no "toolstaken" call is made at all.
    for (const std::string& call : f.listener.calls) {
        EXPECT_EQ(call.find("toolstaken"), std::string::npos) << call;
    }
}

TEST(TimerObject, RunningTimersAreNotRestartedAndStartsAreLimited) {
    TimerFixture f("time=\"1\"");
    f.timer->ActivateAt(0, 0, 0);
    f.timer->Update(0.5f);
    // A second start while running is ignored: the activation count stays 1 and the elapsed time
    // is not reset to 0.
    f.timer->ActivateAt(0, 0, 0);
    EXPECT_EQ(f.timer->mActivations, 1);
    EXPECT_FLOAT_EQ(f.timer->mElapsed, 0.5f);
    f.timer->Update(0.5f);
    EXPECT_FALSE(f.timer->mActive);
    const int firstRun = f.Clicks();
    EXPECT_GE(firstRun, 1);
    // "maxactive" 1 lets it start a second time, and that run fires too.
    f.timer->ActivateAt(0, 0, 0);
    EXPECT_EQ(f.timer->mActivations, 2);
    // 0.6 + 0.6 = 1.2 seconds reaches the time of 1, so the second run fires with as many clicks
    // as the first.
    f.timer->Update(0.6f);
    f.timer->Update(0.6f);
    EXPECT_EQ(f.Clicks(), 2 * firstRun);
    // A third activation is refused: the timer stays stopped and never
    // fires, however long it is left.
    f.timer->ActivateAt(0, 0, 0);
    EXPECT_EQ(f.timer->mActivations, 2);
    EXPECT_FALSE(f.timer->mActive);
    for (int i = 0; i < 10; ++i) {
        f.timer->Update(1.0f);
    }
    EXPECT_EQ(f.Clicks(), 2 * firstRun);
}

TEST(TimerObject, UsedUpClicksKeepItRunningWithoutFiring) {
    TimerFixture f("time=\"1\" maxclicks=\"1\" maxactive=\"5\"");
    f.timer->ActivateAt(0, 0, 0);
    f.timer->Update(1.0f);
    EXPECT_EQ(f.timer->mClicks, 0);
    f.timer->ActivateAt(0, 0, 0);
    // After the single allowed click is used up, the second run is still active after 3 seconds,
    // past its time of 1.
    f.timer->Update(3.0f);
    EXPECT_TRUE(f.timer->mActive);
    EXPECT_EQ(f.timer->mClicks, 0);
}

TEST(TimerObject, ResetAndState) {
    TimerFixture f("time=\"3\" maxactive=\"4\"");
    f.timer->ActivateAt(0, 0, 0);
    f.timer->Update(1.25f);
    TBaseBuffer own;
    f.timer->SaveState(own);
    TBaseBuffer expected;
    f.timer->TObject::SaveState(expected);
    // After the base object state come a byte for the active flag, then the elapsed time as whole
    // milliseconds (1.25 s gives 1250), then the activation count.
    expected.WriteByte(1);
    expected.WriteInt(1250);
    expected.WriteInt(1);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    TimerFixture copy("time=\"3\"");
    // IsAtEnd confirms that LoadState reads exactly the bytes SaveState wrote, no more and no
    // fewer.
    copy.timer->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_TRUE(copy.timer->mActive);
    EXPECT_FLOAT_EQ(copy.timer->mElapsed, 1.25f);
    EXPECT_EQ(copy.timer->mActivations, 1);

    // Reset stops the timer, zeroes its time and activations, and sets the activation limit back
    // to 1, even though the XML gave maxactive 4.
    f.timer->Reset();
    EXPECT_FALSE(f.timer->mActive);
    EXPECT_EQ(f.timer->mTime, 0.0f);
    EXPECT_EQ(f.timer->mActivations, 0);
    EXPECT_EQ(f.timer->mMaxActivations, 1);
}

TEST(DoubleHOCadrObject, CountsDownWhileTimeIsLeftThenStandsStill) {
    auto counter = LoadKind<TDoubleHOCadrObject>("<o id=\"c\" time=\"10\"/>");
    EXPECT_FALSE(counter->IsActive());
    // Built active: the first show starts it.
    counter->OnLoaded();
    EXPECT_TRUE(counter->IsActive());
    EXPECT_FLOAT_EQ(counter->mTimeLeft, 10.0f);
    // 10 - 6.5 leaves 3.5 seconds.
    counter->Update(6.5f);
    EXPECT_FLOAT_EQ(counter->mTimeLeft, 3.5f);

    TBaseBuffer own;
    counter->SaveState(own);
    TBaseBuffer expected;
    counter->TCadrObject::SaveState(expected);
    // The only extra field is the time left in whole milliseconds: 3.5 s gives 3500.
    expected.WriteInt(3500);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    auto copy = LoadKind<TDoubleHOCadrObject>("<o id=\"c\" time=\"10\"/>");
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_FLOAT_EQ(copy->mTimeLeft, 3.5f);
    copy->Update(1.0f);
    EXPECT_FLOAT_EQ(copy->mTimeLeft, 2.5f);

    // 3.5 - 5 would go below zero; the time left stops at 0 and the counter deactivates.
    counter->Update(5.0f);
    EXPECT_EQ(counter->mTimeLeft, 0.0f);
    EXPECT_FALSE(counter->IsActive());
    // Starting and stopping by hand still work once the time has run out.
    counter->ActivateAt(0, 0, 0);
    EXPECT_TRUE(counter->IsActive());
    counter->DeactivateAt(0, 0, 0);
    EXPECT_FALSE(counter->IsActive());
}

} // namespace
