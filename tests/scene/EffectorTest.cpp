/*
 * Exercises TEffector and its kinds: effectors are loaded from effector XML holding key tracks per
 * channel and an optional repeater, given an owner TObject, and stepped with Update while the
 * owner's properties, channel signals and listener calls are read. SignalObject hears signals
 * through the owner, and RecordingEffectorListener hears started, stopped and signal calls through
 * the listener. Further tests cover looping and holds, Start and Stop, cloning with a shared
 * repeater, the byte layout and round trip of saved state, the name-keyed factory, and
 * TShowPocketEffector's zoom and done report.
 */
#include "engine/scene/Effector.h"

#include "engine/core/BaseBuffer.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Object.h"
#include "engine/scene/PathEffectors.h"
#include "engine/scene/RandomEffector.h"
#include "engine/scene/Repeater.h"
#include "engine/scene/ShowPocketEffector.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers the channel signals it hears.
class SignalObject : public TObject {
public:
    // Keeps every channel number in arrival order, so tests can check both which channels ended
    // and how many times.
    void OnEffectorSignal(int channel) override { signals.push_back(channel); }
    std::vector<int> signals;
};

// Turns each callback into a string such as "signal 3", so a whole sequence of calls compares as
// one vector.
class RecordingEffectorListener : public TEffectorListener {
public:
    void OnEffectorStarted(TEffector*) override { calls.push_back("started"); }
    void OnEffectorStopped(TEffector*) override { calls.push_back("stopped"); }
    void OnEffectorSignal(TEffector*, int channel) override {
        calls.push_back("signal " + std::to_string(channel));
    }
    std::vector<std::string> calls;
};

// An effector of the given kind loaded from XML.
template <typename Kind = TEffector> std::unique_ptr<Kind> Load(const std::string& xml) {
    // Parses the text and hands the root element to LoadFromXml on a new Kind, so subclasses such
    // as TParentSignalEffector load from the same XML.
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    auto effector = std::make_unique<Kind>();
    effector->LoadFromXml(doc.RootElement());
    return effector;
}

TEST(Effector, KeyframesMoveTheOwnerAndSignalEachChannel) {
    // x goes from 100 to 200 and y from 50 to 60 over one second. After nine 0.1 s steps, y shows
    // 0.9 s (59) while x shows 0.8 s (180), one step behind.
    auto effector = Load(R"(<effector name="e" loop="1">
        <key id="x" time="0" value="100"/><key id="x" time="1" value="200"/>
        <key id="y" time="0" value="50"/><key id="y" time="1" value="60"/></effector>)");
    SignalObject owner;
    effector->SetOwner(&owner);
    for (int i = 0; i < 9; ++i) {
        effector->Update(0.1f);
    }
    EXPECT_NEAR(owner.mY, 59.0f, 1e-3f);
    EXPECT_NEAR(owner.mX, 180.0f, 1e-3f);
    EXPECT_TRUE(owner.signals.empty());
    effector->Update(0.1f);
    EXPECT_NEAR(owner.mY, 60.0f, 1e-3f);
    // x applies the value before the advance: it never reaches its last key.
    EXPECT_NEAR(owner.mX, 190.0f, 1e-3f);
    // Both channels end on the tenth step and signal their numbers, x as 0 and y as 1. Later steps
    // neither move x nor signal again.
    EXPECT_EQ(owner.signals, (std::vector<int>{0, 1}));
    effector->Update(0.1f);
    EXPECT_NEAR(owner.mX, 190.0f, 1e-3f);
    EXPECT_EQ(owner.signals.size(), 2u);
    // Nothing clears playing when every channel has ended.
    EXPECT_TRUE(effector->IsPlaying());
}

TEST(Effector, ChannelsWriteTheirProperties) {
    // At 0.5 s every channel is halfway. a going 1 to 2 gives angle 1.5, o going 0 to 0.5 gives
    // alpha 0.25, and sx and sy give 2.5 and 4.5. The bogus id changes nothing.
    auto effector = Load(R"(<effector loop="1">
        <key id="a" time="0" value="1"/><key id="a" time="1" value="2"/>
        <key id="o" time="0" value="0"/><key id="o" time="1" value="0.5"/>
        <key id="sx" time="0" value="2"/><key id="sx" time="1" value="3"/>
        <key id="sy" time="0" value="4"/><key id="sy" time="1" value="5"/>
        <key id="bogus" time="0" value="9"/><key id="bogus" time="1" value="9"/></effector>)");
    TObject owner;
    effector->SetOwner(&owner);
    effector->Update(0.5f);
    EXPECT_NEAR(owner.mAngle, 1.5f, 1e-4f);
    EXPECT_NEAR(owner.mAlpha, 0.25f, 1e-4f);
    EXPECT_NEAR(owner.GetScaleX(), 2.5f, 1e-4f);
    EXPECT_NEAR(owner.GetScaleY(), 4.5f, 1e-4f);
    // A channel with no keys is neither active nor marked as keyed. kScale stays keyless even
    // though sx and sy have keys.
    EXPECT_FALSE(effector->mChannels[TEffector::kX].active);
    EXPECT_FALSE(effector->mChannels[TEffector::kScale].hasKeys);
}

TEST(Effector, LoopCountsAndHolds) {
    // Each case steps 0.1 s over keys 0 to 10 in one second. With loop 2, 15 steps = 1.5 s is
    // halfway through the second pass (5), and 20 steps end on 10 with a signal. loop -1 never
    // ends, so 100.5 s still reads 5. The hold case sits on the 1 s to 2 s stretch, where both
    // keys are 10.
    const struct {
        const char* name;
        const char* xml;
        int updates;
        float expected;
        bool ended;
    } cases[] = {
        {"loop 2 jumps back",
         R"(<effector loop="2"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/></effector>)",
         15, 5.0f, false},
        {"loop 2 ends",
         R"(<effector loop="2"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/></effector>)",
         20, 10.0f, true},
        {"endless",
         R"(<effector loop="-1"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/></effector>)",
         1005, 5.0f, false},
        {"hold keeps the value",
         R"(<effector loop="1"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/>
            <key id="y" time="2" value="10"/><key id="y" time="3" value="20"/></effector>)",
         15, 10.0f, false},
    };
    for (const auto& c : cases) {
        auto effector = Load(c.xml);
        SignalObject owner;
        effector->SetOwner(&owner);
        for (int i = 0; i < c.updates; ++i) {
            effector->Update(0.1f);
        }
        EXPECT_NEAR(owner.mY, c.expected, 1e-2f) << c.name;
        // ended is read from whether any channel signal arrived during the steps.
        EXPECT_EQ(!owner.signals.empty(), c.ended) << c.name;
    }
}

TEST(Effector, SingleKeyAppliesTheHeldValueAndEnds) {
    // One key gives a track with no length: the first step ends the alpha channel, which signals
    // as channel 3, and the owner's alpha reads 0 afterwards.
    auto effector = Load(R"(<effector><key id="o" time="0" value="0.7"/></effector>)");
    SignalObject owner;
    effector->SetOwner(&owner);
    effector->Update(0.1f);
    EXPECT_FLOAT_EQ(owner.mAlpha, 0.0f);
    EXPECT_EQ(owner.signals, std::vector<int>{3});
}

TEST(Effector, PlayOffMovesNothingNotEvenTheRepeater) {
    // With play off, Update leaves y at 3 and fires no listener call, even with a repeater whose
    // waits are zero. After Start, 0.5 s gives y = 5.
    auto effector =
        Load(R"(<effector play="0"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/>
        <repeater time="0" stime="0"/></effector>)");
    RecordingEffectorListener listener;
    effector->mListener = &listener;
    TObject owner;
    owner.mY = 3.0f;
    effector->SetOwner(&owner);
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(owner.mY, 3.0f);
    EXPECT_TRUE(listener.calls.empty());
    effector->Start();
    effector->Update(0.5f);
    EXPECT_NEAR(owner.mY, 5.0f, 1e-4f);
}

TEST(Effector, RestartAfterStopLeavesKeylessChannelsAlone) {
    // Stop freezes alpha at 0.75 (0.25 s into 1 to 0), and the next Update leaves it there. Start
    // goes back to the beginning, so 0.5 s more reads 0.5, not 0.25.
    auto effector = Load(
        R"(<effector loop="1"><key id="o" time="0" value="1"/><key id="o" time="1" value="0"/></effector>)");
    RecordingEffectorListener listener;
    effector->mListener = &listener;
    TObject owner;
    owner.SetPosition(40.0f, 30.0f, false);
    owner.SetScale(2.0f);
    owner.mAngle = 0.5f;
    effector->SetOwner(&owner);
    effector->Update(0.25f);
    effector->Stop();
    effector->Update(0.25f);
    EXPECT_NEAR(owner.mAlpha, 0.75f, 1e-4f);
    effector->Start();
    effector->Update(0.5f);
    EXPECT_NEAR(owner.mAlpha, 0.5f, 1e-4f);
    // Position, scale and angle were set before the owner was attached and survive, because their
    // channels have no keys.
    EXPECT_FLOAT_EQ(owner.mX, 40.0f);
    EXPECT_FLOAT_EQ(owner.mY, 30.0f);
    EXPECT_FLOAT_EQ(owner.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(owner.mAngle, 0.5f);
    // The first Update after loading adds no started call, so only the Stop and Start are heard.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"stopped", "started"}));
}

TEST(Effector, AxisChannelsKeepTheOtherAxisFromTheObjectsOwnPosition) {
    auto effector = Load(
        R"(<effector loop="1"><key id="x" time="0" value="10"/><key id="x" time="1" value="20"/></effector>)");
    TObject owner;
    // Centred drawing and a 40-high size must not shift y when only the x channel writes: y keeps
    // the 100 set through SetPosition.
    owner.mDrawType = kDrawCentre;
    owner.mWidth = 40.0f;
    owner.mHeight = 40.0f;
    owner.SetPosition(0.0f, 100.0f, false);
    effector->SetOwner(&owner);
    for (int i = 0; i < 5; ++i) {
        effector->Update(0.1f);
    }
    EXPECT_FLOAT_EQ(owner.mY, 100.0f);
}

TEST(Effector, ParentSignalGoesToTheParentOrOnlyToTheListener) {
    const char* xml =
        R"(<effector loop="1"><key id="o" time="0" value="1"/><key id="o" time="1" value="0"/></effector>)";
    SignalObject parent;
    auto child = std::make_unique<SignalObject>();
    SignalObject* childPtr = child.get();
    ASSERT_TRUE(parent.AddChild(std::move(child)));
    // The test links mParent itself after AddChild, and the effector reaches the parent through
    // the child's mParent.
    childPtr->mParent = &parent;
    auto effector = Load<TParentSignalEffector>(xml);
    RecordingEffectorListener listener;
    effector->mListener = &listener;
    effector->SetOwner(childPtr);
    // One second ends the alpha channel. Its signal 3 goes to the parent rather than the child,
    // and the listener hears it either way. An owner with no parent gets nothing itself.
    effector->Update(1.0f);
    EXPECT_EQ(parent.signals, std::vector<int>{3});
    EXPECT_TRUE(childPtr->signals.empty());
    EXPECT_EQ(listener.calls, std::vector<std::string>{"signal 3"});

    SignalObject orphan;
    auto lonely = Load<TParentSignalEffector>(xml);
    RecordingEffectorListener lonelyListener;
    lonely->mListener = &lonelyListener;
    lonely->SetOwner(&orphan);
    lonely->Update(1.0f);
    EXPECT_TRUE(orphan.signals.empty());
    EXPECT_EQ(lonelyListener.calls, std::vector<std::string>{"signal 3"});
}

TEST(Effector, RepeaterRestartsAfterItsWaits) {
    // A fixed seed makes the random waits of the vartime repeater the same from run to run.
    std::srand(5);
    auto effector = Load(
        R"(<effector loop="1"><key id="o" time="0" value="0"/><key id="o" time="0.25" value="1"/>
        <repeater type="vartime" time="2" offset="0.5" stime="1" soffset="0"/></effector>)");
    RecordingEffectorListener listener;
    effector->mListener = &listener;
    TObject owner;
    effector->SetOwner(&owner);
    std::vector<int> restarts;
    // Steps are 0.05 s over 400 steps = 20 s. The first restart comes after the 1 s stime, at step
    // 20. Later gaps must fall within time 2 s plus or minus offset 0.5 s, which is 1.5 s to 2.5
    // s, or 30 to 50 steps.
    for (int i = 1; i <= 400; ++i) {
        effector->Update(0.05f);
        for (const auto& call : listener.calls) {
            if (call == "started") {
                restarts.push_back(i);
            }
        }
        listener.calls.clear();
    }
    ASSERT_GE(restarts.size(), 3u);
    EXPECT_EQ(restarts[0], 20); // exactly 1 s
    for (size_t i = 1; i < restarts.size(); ++i) {
        const int gap = restarts[i] - restarts[i - 1];
        EXPECT_GE(gap, 30) << i;
        EXPECT_LE(gap, 50) << i;
    }

    // A bare repeater has zero waits, so it restarts the effector on every step: three updates
    // give three started calls.
    auto eager = Load(
        R"(<effector><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/><repeater/></effector>)");
    RecordingEffectorListener eagerListener;
    eager->mListener = &eagerListener;
    eager->SetOwner(&owner);
    for (int i = 0; i < 3; ++i) {
        eager->Update(0.01f);
    }
    EXPECT_EQ(eagerListener.calls, (std::vector<std::string>{"started", "started", "started"}));

    auto unknown =
        Load(R"(<effector><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/>
        <repeater type="weekly"/></effector>)");
    // An unknown repeater type leaves no repeater, but the keyed alpha channel still loads and is
    // active.
    EXPECT_EQ(unknown->GetRepeater(), nullptr);
    EXPECT_TRUE(unknown->mChannels[TEffector::kAlpha].active);
}

TEST(Effector, CloneSharesTheRepeaterWhichNeverDanglesFromTheOriginal) {
    auto original =
        Load(R"(<effector name="n"><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/>
        <repeater time="0" stime="0"/></effector>)");
    // Clone copies the name and keys but shares the repeater pointer, and that repeater still
    // points at the original effector.
    std::unique_ptr<TEffector> copy = original->Clone();
    EXPECT_EQ(copy->GetName(), "n");
    EXPECT_EQ(copy->GetRepeater(), original->GetRepeater());
    EXPECT_TRUE(copy->mChannels[TEffector::kAlpha].hasKeys);
    EXPECT_EQ(copy->GetRepeater()->GetEffector(), original.get());
    // Once the original is destroyed, the shared repeater reports no effector, so the copy's
    // Update runs it with nothing to restart.
    original.reset();
    TObject owner;
    copy->SetOwner(&owner);
    EXPECT_EQ(copy->GetRepeater()->GetEffector(), nullptr);
    copy->Update(0.1f); // runs the repeater, which restarts nothing
}

TEST(Effector, SavedStateHasTheDocumentedLengthAndRoundTrips) {
    const char* keys = R"(<key id="y" time="0" value="0"/><key id="y" time="1" value="10"/>)";
    auto plain = Load(std::string("<effector loop=\"1\">") + keys + "</effector>");
    auto repeated = Load(std::string("<effector>") + keys + "<repeater stime=\"3\"/></effector>");
    TBaseBuffer emptyTrack;
    TValueTrack().SaveState(emptyTrack);
    TBaseBuffer keyedTrack;
    plain->mChannels[TEffector::kY].track.SaveState(keyedTrack);
    TBaseBuffer a, b;
    plain->SaveState(a);
    repeated->SaveState(b);
    // The plain record is one byte, then 2 bytes seven times, then six empty tracks and the keyed
    // y track. The repeater adds 5 bytes at the end.
    const size_t expected = 1 + 7 * 2 + 6 * emptyTrack.ByteCount() + keyedTrack.ByteCount();
    EXPECT_EQ(a.ByteCount(), expected);
    EXPECT_EQ(b.ByteCount(), expected + 5);
    // The repeater's part: duration 3 s as 3000, then active.
    const auto& bytes = b.Bytes();
    // 0xB8, 0x0B is 0x0BB8 = 3000, stored low byte first across four bytes and followed by the
    // active byte 1.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end()),
              (std::vector<uint8_t>{0xB8, 0x0B, 0, 0, 1}));

    TObject owner;
    plain->SetOwner(&owner);
    plain->Update(0.4f);
    TBaseBuffer saved;
    plain->SaveState(saved);
    // The restored effector is loaded with play off, so its playing state after LoadState comes
    // from the record. After one more 0.1 s, both owners read y = 5.
    auto restored = Load(std::string("<effector loop=\"1\" play=\"0\">") + keys + "</effector>");
    restored->LoadState(saved);
    EXPECT_TRUE(restored->IsPlaying());
    TObject other;
    restored->SetOwner(&other);
    restored->Update(0.1f);
    plain->Update(0.1f);
    EXPECT_FLOAT_EQ(other.mY, owner.mY);
}

TEST(Effector, DamagedStateCountsAreBoundedByTheBytesLeft) {
    TBaseBuffer damaged;
    damaged.WriteBool(true);
    damaged.WriteBool(true);
    damaged.WriteBool(true);
    damaged.WriteInt(0x7FFFFFFF); // a value count far beyond the record
    TEffector effector;
    // With only three bools and the count in the buffer, LoadState reads no key into channel 0
    // instead of the claimed 2147483647.
    effector.LoadState(damaged);
    EXPECT_EQ(effector.mChannels[0].track.KeyCount(), 0);
}

TEST(EffectorsFactory, MakesTheRegisteredKindsByExactName) {
    TBaseEffectorsFactory factory;
    RegisterSceneEffectorKinds(factory);
    // Names match exactly: a different case or a trailing space makes no effector, while the empty
    // name makes one.
    const struct {
        const char* name;
        bool made;
    } cases[] = {
        {"", true},
        {"parent_signal", true},
        {"showpocket", true},
        {"Showpocket", false},
        {"showpocket ", false},
        {"cadr", true},
        {"random", true},
        {"randomsv", true},
        {"trajectory", true},
        {"shake", true},
        {"Random", false},
        {"unknown", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(factory.Create(c.name) != nullptr, c.made) << c.name;
    }
    // Each registered name yields its own subclass, checked through dynamic_cast.
    EXPECT_NE(dynamic_cast<TParentSignalEffector*>(factory.Create("parent_signal").get()), nullptr);
    EXPECT_NE(dynamic_cast<TShowPocketEffector*>(factory.Create("showpocket").get()), nullptr);
    EXPECT_NE(dynamic_cast<TCadrEffector*>(factory.Create("cadr").get()), nullptr);
    EXPECT_NE(dynamic_cast<TRandomEffectorOwnSV*>(factory.Create("randomsv").get()), nullptr);
    EXPECT_NE(dynamic_cast<TTrajectoryEffector*>(factory.Create("trajectory").get()), nullptr);
    EXPECT_NE(dynamic_cast<TShakeEffector*>(factory.Create("shake").get()), nullptr);
    // Register returns false for a name that is already registered.
    EXPECT_FALSE(factory.Register("showpocket", [] { return std::make_unique<TEffector>(); }));
}

TEST(EffectorsFactory, AnUnregisteredTypeIsLoggedOnce) {
    korvtest::LogCapture log;
    TBaseEffectorsFactory factory;
    RegisterSceneEffectorKinds(factory);
    EXPECT_EQ(factory.Create("wobble"), nullptr);
    EXPECT_EQ(factory.Create("wobble"), nullptr);
    // Two failed Creates for the same unregistered name must leave exactly one log line naming it.
    int lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.find("Effector type wobble") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST(EffectorsFactory, ProgramFactoryIsFilledAtStartAndEmptiedAtShutdown) {
    // Instance returns the same object on each call, and Clear removes the registered kinds so
    // showpocket no longer creates anything.
    TEffectorsFactory& factory = TEffectorsFactory::Instance();
    EXPECT_EQ(&factory, &TEffectorsFactory::Instance());
    RegisterSceneEffectorKinds(factory);
    EXPECT_NE(factory.Create("showpocket"), nullptr);
    factory.Clear();
    EXPECT_EQ(factory.Create("showpocket"), nullptr);
}

class DoneListener : public TShowPocketEffectorListener {
public:
    // Records mDone at callback time, so the test can see the effector is already marked done when
    // the listener is called.
    void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) override {
        ++calls;
        doneSeen = effector->mDone;
    }
    int calls = 0;
    bool doneSeen = false;
};

TEST(ShowPocketEffector, ZoomsInFromThePointAndReportsDone) {
    // The zoom runs from (100, 50) to (683, 384). A near-zero first step shows the start scale
    // 0.2, with the position at 0.8 times the start point: 100 x 0.8 = 80 and 50 x 0.8 = 40.
    auto effector = std::make_unique<TShowPocketEffector>();
    effector->mStartX = 100.0f;
    effector->mStartY = 50.0f;
    effector->mEndX = 683.0f;
    effector->mEndY = 384.0f;
    DoneListener listener;
    effector->mDoneListener = &listener;
    TObject owner;
    // Start comes before SetOwner here, and the first Update still applies to the owner.
    effector->Start();
    effector->SetOwner(&owner);
    effector->Update(0.0001f);
    EXPECT_NEAR(owner.GetScaleX(), 0.2f, 1e-3f);
    EXPECT_NEAR(owner.mX, 80.0f, 0.5f);
    EXPECT_NEAR(owner.mY, 40.0f, 0.5f);
    EXPECT_EQ(listener.calls, 0);
    // Its holder takes it out once an update has reported it done.
    for (int i = 0; i < 3 && effector; ++i) {
        effector->Update(0.1f);
        if (effector->mDone) {
            effector.reset();
        }
    }
    EXPECT_EQ(effector, nullptr);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.doneSeen);
    EXPECT_FLOAT_EQ(owner.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(owner.GetScaleY(), 1.0f);
    EXPECT_NEAR(owner.mX, 0.0f, 1e-3f);
    EXPECT_NEAR(owner.mY, 0.0f, 1e-3f);
}

TEST(ShowPocketEffector, StopJumpsToTheEndAndCloneKeepsTheSettings) {
    TShowPocketEffector effector;
    effector.mEndX = 10.0f;
    effector.mMotion = TShowPocketEffector::kHide;
    effector.mDuration = 2.0f;
    effector.Start();
    // Stop on a started effector jumps to the end: mDone is set and the x scale track reads 1.
    effector.Stop();
    EXPECT_TRUE(effector.mDone);
    EXPECT_FLOAT_EQ(effector.mScaleX.GetValue(), 1.0f);
    effector.ClearKeys();
    // The clone is taken after ClearKeys and still keeps mMotion and mDuration.
    std::unique_ptr<TEffector> copy = effector.Clone();
    auto* pocket = dynamic_cast<TShowPocketEffector*>(copy.get());
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->mMotion, TShowPocketEffector::kHide);
    EXPECT_FLOAT_EQ(pocket->mDuration, 2.0f);
    // Without an owner nothing happens, whatever the playing flag.
    pocket->Update(1.0f);
}

} // namespace
