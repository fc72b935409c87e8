/*
 * Tests scene objects set up from XML attributes: a hidden object's alpha animations, a switcher's
 * frame order, timers and clicks, and a double-score object's loaded time. Each rig loads an
 * object from inline XML through LoadObject and then advances it in fixed 0.05 s updates, so
 * timings are checked to within about one step. The hidden rig places its object in a FakeSpace,
 * attaches a RecordingListener and counts listener calls and played sounds by substring; the
 * switcher rig only steps. The save tests write one object's state into a TBaseBuffer and read it
 * back into a fresh object loaded from the same XML.
 */
#include "engine/scene/HiddenObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/scene/DoubleScoreObject.h"
#include "engine/scene/SwitcherObject.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// Fixed update length in seconds shared by both rigs; expected times are reached in multiples of
// it, so the checks allow about one step of tolerance.
constexpr float kStep = 0.05f;

// Counts lines that contain part anywhere, not lines equal to it, so "aobj door" also matches
// listener records that carry more text after it.
int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&part](const auto& line) {
        return line.find(part) != std::string::npos;
    }));
}

// A hidden object in a space with a listener that records its event reactions.
struct HiddenRig {
    // The owner is set before loading, so the object has its space from the start. The listener is
    // attached only after loading, so nothing reported during the load is counted.
    explicit HiddenRig(const std::string& xml) {
        object.mOwner = &space;
        LoadObject(object, xml);
        object.SetObjectListener(&listener);
    }
    // Advances in whole 0.05 s steps until now reaches t. The 1e-4 slack keeps float drift from
    // adding an extra step: after twenty steps now is close to 1.0, and StepTo(1.0) stops there.
    // Times are absolute, so a later call only takes the steps that remain.
    void StepTo(float t) {
        while (now + 1e-4f < t) {
            object.Update(kStep);
            now += kStep;
        }
    }
    // Number of times the object reported its aobjafterevent "door" to the listener.
    int Reactions() const { return CountContaining(listener.calls, "aobj door"); }
    // Number of times the step sound "tick", named by soundasteps, was played.
    int Ticks() const { return CountContaining(sounds.sounds, "play tick"); }

    // Declared first, so it is built before every member below it and destroyed after them.
    SoundRecorder sounds;
    FakeSpace space{"room"};
    RecordingListener listener;
    THiddenObject object;
    float now = 0.0f;
};

// One expected sample on a timeline: at time seconds after activation, the alpha (within 0.06) and
// whether the object is still active.
struct Checkpoint {
    float time;
    float alpha;
    bool active;
};

// Each case adds its own attributes to the common ones, activates the object and samples it at
// absolute times. The expectations show that a fade from 0 to 1 at speed 2 is half done at 1 s and
// over by about 2 s. A flash rises and then falls back to 0 and stops. A flashrepeat waits pause
// seconds between flashes. A flipflop with no stop keeps bouncing between minalpha and maxalpha,
// playing the tick three times by 2.5 s. Only the two cases that stop send the door reaction.
TEST(HiddenObject, AnimationTimelines) {
    const std::string common = R"(<object id="h" aobjafterevent="door" soundasteps="tick" )";
    const struct {
        const char* name;
        std::string attributes;
        std::vector<Checkpoint> points;
        int reactions;
        int ticks;
    } cases[] = {
        {"speed 0 keeps the alpha", R"(speed="0" alpha="0.4"/>)", {{1.0f, 0.4f, true}}, 0, 0},
        {"flip-flop between equal alphas ends at once",
         R"(animtype="flipflop" alpha="1"/>)",
         {{0.0f, 1.0f, true}, {2.0f, 1.0f, true}},
         0,
         1},
        {"fade in once",
         R"(alpha="0" maxalpha="1" speed="2"/>)",
         {{1.0f, 0.5f, true}, {2.1f, 1.0f, false}, {5.0f, 1.0f, false}},
         1,
         0},
        {"single flash",
         R"(animtype="flash" alpha="0" maxalpha="1" speed="1"/>)",
         {{0.5f, 0.5f, true}, {1.0f, 1.0f, true}, {1.5f, 0.5f, true}, {2.1f, 0.0f, false}},
         1,
         1},
        {"repeating flash with a pause",
         R"(animtype="flashrepeat" alpha="0" maxalpha="1" speed="1" pause="2"/>)",
         {{1.0f, 1.0f, true}, {3.0f, 0.0f, true}, {4.5f, 0.5f, true}},
         0,
         2},
        {"flip-flop without a stop",
         R"(animtype="flipflop" alpha="1" minalpha="0.2" maxalpha="1" speed="1"/>)",
         {{0.5f, 0.6f, true},
          {1.0f, 0.2f, true},
          {1.5f, 0.6f, true},
          {2.0f, 1.0f, true},
          {2.5f, 0.6f, true}},
         0,
         3},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so sounds and reactions are counted from zero.
        HiddenRig rig(common + c.attributes);
        // Loading alone must not start the animation; only Activate does.
        EXPECT_FALSE(rig.object.IsStarted()) << c.name;
        rig.object.Activate();
        EXPECT_TRUE(rig.object.IsStarted()) << c.name;
        for (const auto& p : c.points) {
            rig.StepTo(p.time);
            // The 0.06 tolerance covers about one 0.05 s step of drift at these speeds.
            EXPECT_NEAR(rig.object.mAlpha, p.alpha, 0.06f) << c.name << " at " << p.time;
            EXPECT_EQ(rig.object.IsActive(), p.active) << c.name << " at " << p.time;
        }
        EXPECT_EQ(rig.Reactions(), c.reactions) << c.name;
        EXPECT_EQ(rig.Ticks(), c.ticks) << c.name;
    }
}

// After a one-shot fade has ended and reacted once, a second Activate must not restart it, and
// neither may a click, although onclick is set. The alpha stays at 1 and the reaction count stays
// at 1.
TEST(HiddenObject, ASingleFadeNeverStartsAgain) {
    HiddenRig rig(R"(<object id="h" aobjafterevent="door" alpha="0" speed="1" onclick="1"/>)");
    rig.object.Activate();
    rig.StepTo(1.5f);
    ASSERT_EQ(rig.Reactions(), 1);
    rig.object.Activate();
    rig.object.OnClickAction(1, 0, 0);
    rig.StepTo(4.0f);
    EXPECT_FLOAT_EQ(rig.object.mAlpha, 1.0f);
    EXPECT_EQ(rig.Reactions(), 1);
}

// With onclick 0 a click does not start the object. With onclick 1 a click starts the fade and
// plays the sound attribute once, and after 0.5 s at speed 1 the alpha is about 0.5.
TEST(HiddenObject, ClicksStartOnlyWithOnclickAndPlayTheSound) {
    HiddenRig quiet(R"(<object id="h" alpha="0" speed="1" sound="creak" onclick="0"/>)");
    quiet.object.OnClickAction(1, 0, 0);
    EXPECT_FALSE(quiet.object.IsStarted());
    HiddenRig rig(R"(<object id="h" alpha="0" speed="1" sound="creak" onclick="1"/>)");
    rig.object.OnClickAction(1, 0, 0);
    EXPECT_TRUE(rig.object.IsStarted());
    EXPECT_EQ(CountContaining(rig.sounds.sounds, "play creak"), 1);
    rig.StepTo(0.5f);
    EXPECT_NEAR(rig.object.mAlpha, 0.5f, 0.03f);
}

// Saves a repeating flash half way up (alpha 0.5, target 1) and loads it into a fresh rig that was
// never activated. The loaded copy is active, keeps its alpha and target, and plays the step sound
// again on load. The copy's clock starts at 0, so StepTo(0.5) is 0.5 s of motion: the alpha is
// expected to go from 0.5 to 0.75, and then reach 1 by StepTo(1.0).
TEST(HiddenObject, SavedFlashRestartsFromTheRestoredAlpha) {
    const std::string xml =
        R"(<object id="h" animtype="flashrepeat" alpha="0" maxalpha="1" speed="1" soundasteps="tick"/>)";
    HiddenRig original(xml);
    original.object.Activate();
    original.StepTo(0.5f);
    ASSERT_NEAR(original.object.mAlpha, 0.5f, 0.03f);
    TBaseBuffer buffer;
    original.object.SaveState(buffer);

    HiddenRig copy(xml);
    copy.object.LoadState(buffer);
    EXPECT_TRUE(copy.object.IsActive());
    EXPECT_NEAR(copy.object.mAlpha, 0.5f, 0.03f);
    EXPECT_NEAR(copy.object.mTarget, 1.0f, 0.001f);
    EXPECT_EQ(copy.Ticks(), 1); // the step sounds play again
    copy.StepTo(0.5f);
    EXPECT_NEAR(copy.object.mAlpha, 0.75f, 0.03f); // from 0.5 toward the restored target
    copy.StepTo(1.0f);
    EXPECT_NEAR(copy.object.mAlpha, 1.0f, 0.03f);
}

// Writes the base record, a false flag and a byte of 200, then ends the buffer early. Loading must
// keep the kHiddenFlash type taken from the XML and leave the object inactive.
TEST(HiddenObject, DamagedSavedStateKeepsAKnownAnimation) {
    HiddenRig rig(R"(<object id="h" animtype="flash" alpha="0"/>)");
    TBaseBuffer buffer;
    // Calls the base TObject::SaveState directly, so only the shared part is written and none of
    // the hidden object's own state.
    rig.object.TObject::SaveState(buffer);
    buffer.WriteBool(false);
    buffer.WriteByte(200);
    // Nothing else: the rest of the record is missing.
    rig.object.LoadState(buffer);
    EXPECT_EQ(rig.object.mAnimType, kHiddenFlash);
    EXPECT_FALSE(rig.object.IsActive());
}

// A switcher loaded from inline XML, stepped by dt.
struct SwitcherRig {
    // Unlike HiddenRig, this rig sets up no owner, listener or sound recorder.
    explicit SwitcherRig(const std::string& xml) { LoadObject(object, xml); }
    // Steps relative to the current moment: Step(0.6) runs 12 updates of 0.05 s, and the 1e-4
    // slack keeps float sums from adding a thirteenth.
    void Step(float seconds) {
        for (float t = 0.0f; t + 1e-4f < seconds; t += kStep) {
            object.Update(kStep);
        }
    }
    TSwitcherObject object;
};

// Each Switch is followed by a read of the next frame. Three names loop 1, 2, 0; animtype once
// stops at the last index, 2; startcadr 1 makes the loop begin at 2; with no names the next frame
// stays 0.
TEST(SwitcherObject, NextFrameSequences) {
    const struct {
        const char* xml;
        std::vector<int> expected;
    } cases[] = {
        {R"(<object names="a;b;c"/>)", {1, 2, 0, 1}},
        {R"(<object names="a;b;c" animtype="once"/>)", {1, 2, 2, 2}},
        {R"(<object names="a;b;c" startcadr="1"/>)", {2, 0, 1, 2}},
        {R"(<object animtype="once"/>)", {0, 0, 0}},
        {R"(<object/>)", {0, 0}},
    };
    for (const auto& c : cases) {
        SwitcherRig rig(c.xml);
        std::vector<int> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            rig.object.Switch();
            seen.push_back(rig.object.GetNextFrame());
        }
        EXPECT_EQ(seen, c.expected) << c.xml;
    }
}

// Activate starts a fade, and with speed 0.5 it is over within 0.6 s. No fade runs from 0.6 s to
// 2.9 s, and by 3.1 s a new one is running. One is also running at 6.1 s, so with delay 3 fades
// begin about every 3 s. With runtype manual the delay never starts a second fade.
TEST(SwitcherObject, RunModeRepeatsWithACrossFade) {
    SwitcherRig rig(R"(<object names="a;b" speed="0.5" delay="3"/>)");
    rig.object.Activate();
    EXPECT_TRUE(rig.object.IsFading());
    rig.Step(0.6f);
    EXPECT_FALSE(rig.object.IsFading());
    rig.Step(2.3f);
    EXPECT_FALSE(rig.object.IsFading());
    rig.Step(0.2f); // 3 s after the first step
    EXPECT_TRUE(rig.object.IsFading());
    rig.Step(3.0f);
    EXPECT_TRUE(rig.object.IsFading());
    // Without run mode the delay never switches again.
    SwitcherRig once(R"(<object names="a;b" speed="0.5" delay="3" runtype="manual"/>)");
    once.object.Activate();
    once.Step(0.6f);
    once.Step(3.0f);
    EXPECT_FALSE(once.object.IsFading());
}

// Three rigs. Without onclick, clicks never switch, and only the first Activate advances a
// non-looping switcher. With onclick, each click switches until Activate; after that clicks do
// nothing and IsActive stays false. With delayclick 1, a mouse press is refused until about a
// second after Activate.
TEST(SwitcherObject, ClicksActivationAndClickDelay) {
    SwitcherRig plain(R"(<object names="a;b;c" animtype="once"/>)");
    plain.object.OnClickAction(1, 0, 0);
    EXPECT_EQ(plain.object.GetNextFrame(), 0); // no "onclick": clicks do not switch
    plain.object.Activate();
    plain.object.Activate();
    EXPECT_EQ(plain.object.GetNextFrame(), 1); // not looped: only the first activation

    SwitcherRig clicked(R"(<object names="a;b;c" animtype="once" onclick="1"/>)");
    clicked.object.OnClickAction(1, 0, 0);
    clicked.object.OnClickAction(2, 0, 0);
    EXPECT_EQ(clicked.object.GetNextFrame(), 2);
    clicked.object.Activate();
    clicked.object.OnClickAction(3, 0, 0);
    EXPECT_EQ(clicked.object.GetNextFrame(), 2); // activated: clicks stop switching
    EXPECT_FALSE(clicked.object.IsActive());     // activation leaves the flag alone

    SwitcherRig delayed(R"(<object id="s" names="a;b" delayclick="1"/>)");
    // Gives the switcher a 20x20 hit area checked by bounds only, so a press at (5, 5) lands
    // inside it.
    delayed.object.mWidth = 20.0f;
    delayed.object.mHeight = 20.0f;
    delayed.object.mCheckOnlyBounds = true;
    delayed.object.Activate();
    TObjectMouseEvent press = EventAt(5, 5);
    press.buttons = 1;
    // Right after Activate the press is not handled; after 1.05 s of updates the same press is.
    EXPECT_FALSE(delayed.object.OnMouseDown(&press));
    delayed.Step(1.05f);
    EXPECT_TRUE(delayed.object.OnMouseDown(&press));
}

// poss holds one x,y pair per frame index. With startcadr 1, the first update moves the object to
// the second pair, (30, 40). With startcadr 2 and only one pair there is no matching entry, so x
// and y stay at 5 and 6.
TEST(SwitcherObject, FollowsItsFramePositionOnlyWhereOneExists) {
    SwitcherRig rig(R"(<object names="a;b;c" startcadr="1" poss="10,20;30,40" x="5" y="6"/>)");
    rig.Step(0.05f);
    EXPECT_FLOAT_EQ(rig.object.mX, 30.0f);
    EXPECT_FLOAT_EQ(rig.object.mY, 40.0f);
    SwitcherRig shortList(R"(<object names="a;b;c" startcadr="2" poss="10,20" x="5" y="6"/>)");
    shortList.Step(0.05f);
    EXPECT_FLOAT_EQ(shortList.object.mX, 5.0f);
    EXPECT_FLOAT_EQ(shortList.object.mY, 6.0f);
}

// ReleaseGraphics must drop the sprite and the frame images but keep the children. A save taken
// after the release therefore has the same byte count as one taken before it, and loading it into
// a fresh copy restores the child's locked flag.
TEST(SwitcherObject, ReleasingGraphicsKeepsTheChildrenAndTheirSavedStates) {
    TSwitcherObject switcher;
    LoadObject(switcher, R"(<object id="s" names="a;b"/>)");
    switcher.AddChild(MakeBox("lamp", 0, 0, 4, 4));
    switcher.mChildren[0]->mLocked = true;
    TBaseBuffer before;
    switcher.SaveState(before);
    switcher.LoadGraphics();
    // Called with an empty string, it still yields one frame image per name: two for "a;b".
    switcher.LoadFrameImages("");
    EXPECT_EQ(switcher.mFrameImages.size(), 2u);
    switcher.ReleaseGraphics();
    EXPECT_EQ(switcher.mSprite, nullptr);
    EXPECT_TRUE(switcher.mFrameImages.empty());
    ASSERT_EQ(switcher.mChildren.size(), 1u);
    EXPECT_EQ(switcher.mChildren[0]->mName, "lamp");
    TBaseBuffer after;
    switcher.SaveState(after);
    EXPECT_EQ(after.ByteCount(), before.ByteCount());

    TSwitcherObject copy;
    LoadObject(copy, R"(<object id="s" names="a;b"/>)");
    copy.AddChild(MakeBox("lamp", 0, 0, 4, 4));
    copy.LoadState(after);
    EXPECT_TRUE(copy.mChildren[0]->mLocked);
}

// With no time attribute mTime is 9; with time="4.5" it is 4.5. GetType is expected to return 67.
TEST(DoubleScoreObject, KeepsItsTime) {
    TDoubleScoreObject plain;
    LoadObject(plain, R"(<object id="d"/>)");
    EXPECT_FLOAT_EQ(plain.mTime, 9.0f);
    EXPECT_EQ(plain.GetType(), 67);
    TDoubleScoreObject timed;
    LoadObject(timed, R"(<object id="d" time="4.5"/>)");
    EXPECT_FLOAT_EQ(timed.mTime, 4.5f);
}

} // namespace
