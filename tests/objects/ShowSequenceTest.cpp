/*
 * Tests three timed objects. TShowSequenceObject shows its children one at a time, with a pause
 * after each, for a number of cycles. TCadrItemsObject steps through its children as frames and
 * runs its etasks when it stops. TDelayLoopsSoundObject plays a sound after each delay in a list.
 * Helpers build each object from XML with numbered 10 x 10 boxes as children, and Shown reads
 * which children are visible.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "engine/objects/ShowSequenceObject.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::AddBox;
using kindstest::LoadKind;
using scenetest::FakeSpace;
using scenetest::RecordingListener;
using scenetest::SoundRecorder;

// "0" for child 0 shown alone, "-" for none, "01" for two.
std::string Shown(TObject& parent) {
    std::string shown;
    for (std::size_t i = 0; i < parent.mChildren.size(); ++i) {
        if (parent.mChildren[i]->IsVisible()) {
            shown += std::to_string(i);
        }
    }
    // An empty result becomes "-" so a step showing nothing still takes one character of a
    // timeline.
    return shown.empty() ? "-" : shown;
}

template <typename Kind> std::unique_ptr<Kind> WithChildren(const std::string& xml, int count) {
    auto object = LoadKind<Kind>(xml);
    for (int i = 0; i < count; ++i) {
        // Children are named c0, c1, ... in the order added.
        AddBox(*object, FormatString("c%d", i), 0, 0, 10, 10);
    }
    return object;
}

TEST(ShowSequenceObject, ShowsEachChildWithPausesForItsCycles) {
    SoundRecorder recorder;
    FakeSpace space("room");
    auto seq = WithChildren<TShowSequenceObject>(
        "<o showtime=\"1\" delaytime=\"0.5\" count=\"2\" sounda=\"ding\"/>", 3);
    seq->mOwner = &space;
    seq->ActivateAt(0, 0, 0); // does not start it
    EXPECT_EQ(seq->mStage, TShowSequenceObject::kIdle);
    // Sounds recorded so far are dropped so only plays during the run are counted.
    recorder.sounds.clear();
    seq->Activate();
    // Every quarter second: the timeline of two cycles, each show a second
    // and each pause half a second long.
    const std::string expected = "0000--1111--2222--0000--1111--2222---";
    std::string seen;
    for (char step : expected) {
        (void)step;
        seen += Shown(*seq);
        // Each character is sampled before a quarter-second step. That gives four per one-second
        // show and two per half-second pause, over three children and two cycles, and one final
        // "-" once idle.
        seq->Update(0.25f);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seq->mStage, TShowSequenceObject::kIdle);
    // One play per child shown: 3 children x 2 cycles = 6.
    EXPECT_EQ(recorder.sounds, std::vector<std::string>(6, "play ding"));
}

TEST(ShowSequenceObject, LockedIgnoresActivationAndRunningRestarts) {
    auto seq = WithChildren<TShowSequenceObject>("<o count=\"-1\"/>", 2);
    seq->Lock();
    seq->Activate();
    EXPECT_EQ(seq->mStage, TShowSequenceObject::kIdle);
    seq->Unlock();
    seq->Activate();
    // These updates take the sequence to child 1. Activating again while running restarts it at
    // child 0.
    seq->Update(1.0f);
    seq->Update(0.5f);
    EXPECT_EQ(Shown(*seq), "1");
    seq->Activate();
    EXPECT_EQ(Shown(*seq), "0");
    // Endless: it keeps cycling.
    for (int i = 0; i < 40; ++i) {
        seq->Update(0.25f);
    }
    EXPECT_NE(seq->mStage, TShowSequenceObject::kIdle);
}

TEST(ShowSequenceObject, ActiveInTheFileStartsAtLoad) {
    // active="1" starts the sequence during loading, at the first child.
    auto seq = LoadKind<TShowSequenceObject>("<o active=\"1\"/>");
    EXPECT_EQ(seq->mStage, TShowSequenceObject::kShowing);
    EXPECT_EQ(seq->mIndex, 0);
    seq->Update(5.0f); // no children: shows nothing, stops after its cycle
    seq->Update(5.0f);
    EXPECT_EQ(seq->mStage, TShowSequenceObject::kIdle);
}

TEST(CadrItemsObject, ShowsOneChildPerStepThenStopsWithItsReactions) {
    RecordingListener listener;
    auto items = WithChildren<TCadrItemsObject>(
        "<o id=\"f\" speed=\"0.25\" count=\"1\" active=\"0\" etasks=\"stop\"/>", 4);
    items->SetObjectListener(&listener);
    // OnLoaded shows the first frame even while the object is inactive.
    items->OnLoaded();
    EXPECT_EQ(Shown(*items), "0");
    items->Update(1.0f); // inactive: nothing
    EXPECT_EQ(Shown(*items), "0");
    items->ActivateAt(0, 0, 0);
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        seen += Shown(*items);
        // At speed 0.25 each quarter-second update moves one frame.
        items->Update(0.25f);
    }
    EXPECT_EQ(seen, "0123");
    // With count 1 a single pass ends inactive on the last frame and resets mIndex to 0. The
    // "stop" reaction runs once.
    EXPECT_FALSE(items->IsActive());
    EXPECT_EQ(Shown(*items), "3");
    EXPECT_EQ(items->mIndex, 0);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"addtasks stop by f"});
    items->Update(1.0f);
    EXPECT_EQ(Shown(*items), "3");
}

TEST(CadrItemsObject, HiddenOnFirstEntryAndStateKeepsTheIndex) {
    auto hidden = WithChildren<TCadrItemsObject>(
        "<o active=\"0\" dovisibleonfirstenter=\"0\" visible=\"1\"/>", 2);
    // dovisibleonfirstenter="0" leaves the children as loaded, so both stay visible.
    hidden->OnLoaded();
    EXPECT_EQ(Shown(*hidden), "01");

    auto items = WithChildren<TCadrItemsObject>("<o speed=\"1\" count=\"-1\" active=\"1\"/>", 3);
    items->OnLoaded();
    EXPECT_TRUE(items->IsActive());
    // At speed 1, two one-second updates reach index 2.
    items->Update(1.0f);
    items->Update(1.0f);
    TBaseBuffer own;
    items->SaveState(own);
    TBaseBuffer expected;
    items->TObject::SaveState(expected);
    // The own state is only the frame index, as one int.
    expected.WriteInt(2);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    auto copy = WithChildren<TCadrItemsObject>("<o speed=\"1\" count=\"-1\" active=\"1\"/>", 3);
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(copy->mIndex, 2);
    // Loading shows only the stored frame. With count -1 the next step wraps from 2 back to 0.
    EXPECT_EQ(Shown(*copy), "2");
    copy->Update(1.0f);
    EXPECT_EQ(Shown(*copy), "0");
}

// The seconds (on a 0.5 s grid) at which the sound plays over ten seconds.
std::vector<float> SoundTimes(const std::string& attributes, std::vector<std::string>* calls) {
    SoundRecorder recorder;
    RecordingListener listener;
    auto loop = LoadKind<TDelayLoopsSoundObject>("<o id=\"d\" sound=\"bell\" etasks=\"rang\" " +
                                                 attributes + "/>");
    loop->SetObjectListener(&listener);
    loop->ActivateAt(0, 0, 0);
    std::vector<float> times;
    // Each of the 20 half-second steps that adds a play records its end time, so a play in step 2
    // is logged at 1.
    for (int step = 1; step <= 20; ++step) {
        const std::size_t before = recorder.sounds.size();
        loop->Update(0.5f);
        if (recorder.sounds.size() != before) {
            times.push_back(static_cast<float>(step) * 0.5f);
        }
    }
    *calls = listener.calls;
    return times;
}

TEST(DelayLoopsSoundObject, PlaysAfterEachDelayThenReportsOrRepeats) {
    std::vector<std::string> calls;
    // Delays 1 then 2 with loop 1 play at 1 and 1 + 2 = 3, then report once.
    EXPECT_EQ(SoundTimes("delays=\"1,2\" loop=\"1\"", &calls), (std::vector<float>{1, 3}));
    EXPECT_EQ(calls, std::vector<std::string>{"addtasks rang by d"});
    // loop -1 repeats the chain: 1, 3, then 3 + 1 = 4, 6, 7, 9 and 10, never reporting.
    EXPECT_EQ(SoundTimes("delays=\"1,2\" loop=\"-1\"", &calls),
              (std::vector<float>{1, 3, 4, 6, 7, 9, 10}));
    EXPECT_TRUE(calls.empty());
    for (const char* quiet :
         {"delays=\"0,1\"", "delays=\"\"", "", "delays=\"1,0,2\" loop=\"-1\""}) {
        SCOPED_TRACE(quiet);
        const std::vector<float> times = SoundTimes(quiet, &calls);
        // A delay of 0 ends the chain silently after what came before it.
        EXPECT_EQ(times, std::string(quiet).find("1,0") != std::string::npos
                             ? std::vector<float>{1}
                             : std::vector<float>{});
        EXPECT_TRUE(calls.empty());
    }
}

} // namespace
