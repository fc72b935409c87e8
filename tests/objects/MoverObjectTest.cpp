/*
 * Tests the point-to-point mover kind and the target kind built on it. Each object is loaded from
 * an XML element through LoadKind and then driven by clicks, ActivateAt and Update steps. The
 * fixture gives every mover a fake owning space and a recording listener. The element's etasks
 * attribute names "arrived" and "last", so arrivals show up as "addtasks arrived" lines, which
 * Arrivals counts and clears. The tests cover the order of stepping through points, interpolation
 * of the object and its children, parsing of the time and point lists, zero-time jumps and the
 * saved record.
 */
#include "engine/objects/MoverObject.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using motiontest::CountCalls;
using motiontest::OwnStateBytes;
using motiontest::PutInt;
using scenetest::RecordingListener;

class MoverTest : public ::testing::Test {
protected:
    // Appends the attributes to a fixed element with id "m". The mover keeps raw pointers to
    // mSpace and mListener, which stay valid because the fixture outlives every mover made inside
    // a test body. Both pointers are set only after LoadKind returns.
    template <typename Kind> std::unique_ptr<Kind> Load(const std::string& attributes) {
        auto mover = LoadKind<Kind>("<o id=\"m\" etasks=\"arrived;last\" " + attributes + "/>");
        mover->mOwner = &mSpace;
        mover->SetObjectListener(&mListener);
        return mover;
    }

    // Steps in tenths until the step ends (at most 10 s).
    static void RunStep(TMoverObject& mover) {
        // Caps the run at 100 steps of 0.1 s, which is 10 s, so a mover that never stops fails its
        // expectations instead of hanging the test.
        for (int i = 0; i < 100 && mover.IsMoving(); ++i) {
            mover.Update(0.1f);
        }
    }

    // Empties the whole call list, so any other reading of mListener.calls has to happen before
    // this, as the "last" count above it does.
    int Arrivals() { return CountCalls(mListener.calls, "addtasks arrived"); }

    scenetest::FakeSpace mSpace{"room"};
    scenetest::SoundRecorder mSounds;
    RecordingListener mListener;
};

// The single time fills all three segments. The default animtype reads as 1, which is looped, so
// the fourth click wraps from (0,0) back to (100,0).
TEST_F(MoverTest, ThreePointsLoopAndReportTheLastPoint) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0;100,100" time="1")");
    EXPECT_EQ(mover->mTimes, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(mover->mAnimType, 1);
    const int expected[][2] = {{100, 0}, {100, 100}, {0, 0}, {100, 0}};
    int lastReports = 0;
    for (const auto& point : expected) {
        mover->OnClickAction(1, 0, 0);
        EXPECT_TRUE(mover->IsMoving());
        EXPECT_TRUE(mover->mActive);
        // Halfway through a 1 s segment the mover is still moving. The step only ends inside
        // RunStep.
        mover->Update(0.5f);
        EXPECT_TRUE(mover->IsMoving());
        RunStep(*mover);
        EXPECT_FALSE(mover->mActive);
        EXPECT_EQ(mover->mX, static_cast<float>(point[0]));
        EXPECT_EQ(mover->mY, static_cast<float>(point[1]));
        // Counts the "last" reports before Arrivals clears the list. Across the four steps the
        // test expects exactly one, matching the single visit to the last listed point, (100,100).
        for (const std::string& call : mListener.calls) {
            lastReports += call.rfind("addtasks last", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(Arrivals(), 1);
    }
    EXPECT_EQ(lastReports, 1);
}

// After 0.5 s of a 1 s segment from x 0 to x 100, the mover is at 50. The child, placed at offset
// 5, moves by the same 50 and ends at 55.
TEST_F(MoverTest, HalfwayThroughAStepTheObjectAndItsChildrenAreBetweenThePoints) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0" time="1")");
    TObject* child = kindstest::AddBox(*mover, "c", 5, 5, 1, 1);
    mover->ActivateAt(0, 0, 0);
    mover->Update(0.5f);
    EXPECT_FLOAT_EQ(mover->mX, 50.0f);
    EXPECT_FLOAT_EQ(child->mX, 55.0f);
}

// With animtype "once", two clicks reach the last point. A third click starts nothing, and the
// list is cleared first so only that click's reports are counted.
TEST_F(MoverTest, StopAtTheEndUnlessLooped) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0;100,100" time="1" animtype="once")");
    EXPECT_EQ(mover->mAnimType, 0);
    for (int i = 0; i < 2; ++i) {
        mover->OnClickAction(1, 0, 0);
        RunStep(*mover);
    }
    mListener.Clear();
    mover->OnClickAction(1, 0, 0);
    EXPECT_FALSE(mover->IsMoving());
    mover->Update(1.0f);
    EXPECT_EQ(mover->mX, 100.0f);
    EXPECT_EQ(mover->mY, 100.0f);
    EXPECT_EQ(Arrivals(), 0);
}

TEST_F(MoverTest, TimeListsFillFromTheFirstEntry) {
    struct Case {
        const char* attributes;
        std::vector<float> times;
    };
    // Worked cases. In "0.5;0;2" the zero takes the first entry, giving 0.5, 0.5, 2. A single time
    // repeats once per point. Three times with one point keep all three entries. A missing time
    // gives zeros. The unparsable "x" stays 0 while 2 is kept.
    const Case cases[] = {
        {R"(poss="0,0;1,1;2,2" time="0.5;0;2")", {0.5f, 0.5f, 2.0f}},
        {R"(poss="0,0;1,1;2,2" time="1")", {1.0f, 1.0f, 1.0f}},
        {R"(poss="0,0" time="1;2;3")", {1.0f, 2.0f, 3.0f}},
        {R"(poss="0,0;1,1")", {0.0f, 0.0f}},
        {R"(time="x;2")", {0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(Load<TMoverObject>(c.attributes)->mTimes, c.times);
    }
}

// "x" and "5" are not x,y pairs, so they are dropped and two points remain. The first point,
// (10,20), overrides the x="7" y="8" attributes.
TEST_F(MoverTest, BadPointsAreSkippedAndTheFirstPointPlacesTheObject) {
    auto mover = Load<TMoverObject>(R"(x="7" y="8" poss="x;10,20;5;30,40")");
    ASSERT_EQ(mover->mPointCount, 2);
    EXPECT_EQ(mover->mPoints[1].x, 30);
    EXPECT_EQ(mover->mX, 10.0f);
    EXPECT_EQ(mover->mIntPosY, 20);
}

// With time 0 a click jumps straight to the next point and stays idle. No task reports reach the
// listener, but the sound is still played once.
TEST_F(MoverTest, ZeroTimeJumpsWithoutReactions) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0;100,100" time="0" sound="step")");
    mover->OnClickAction(1, 0, 0);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(mover->mX, 100.0f);
    mover->Update(0.1f);
    EXPECT_TRUE(mListener.calls.empty());
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play step"}));
}

// With no poss, clicks and ActivateAt leave x at its attribute value 3 and the target index at 0,
// in both anim types.
TEST_F(MoverTest, WithoutPointsAStepMovesNothing) {
    for (const char* kind : {"once", "looped"}) {
        auto mover =
            Load<TMoverObject>(std::string("x=\"3\" time=\"1\" animtype=\"") + kind + "\"");
        mover->OnClickAction(1, 0, 0);
        mover->ActivateAt(0, 0, 0);
        mover->Update(1.0f);
        EXPECT_EQ(mover->mX, 3.0f);
        EXPECT_EQ(mover->mTargetIndex, 0);
        EXPECT_FALSE(mover->IsMoving());
    }
}

// A 0.1 s update 25 times gives 2.5 s over 1 s segments. With continuesteps the walker arrives at
// 1 s and 2 s and is then moving again toward (0,0).
TEST_F(MoverTest, ClicksStepOnlyWithOnclickAndContinueStepsWalksOn) {
    auto still = Load<TMoverObject>(R"(poss="0,0;100,0" time="1" onclick="0")");
    still->OnClickAction(1, 0, 0);
    EXPECT_FALSE(still->IsMoving());

    auto walker = Load<TMoverObject>(R"(poss="0,0;10,0;20,0" time="1" continuesteps="1")");
    walker->ActivateAt(0, 0, 0);
    for (int i = 0; i < 25; ++i) {
        walker->Update(0.1f);
    }
    EXPECT_EQ(Arrivals(), 2);
    EXPECT_TRUE(walker->IsMoving());
}

// The loader starts an active mover and the space's first show activates it
// again: the second start must not skip a point.
TEST_F(MoverTest, ASecondStartDuringAStepSkipsNoPoint) {
    // active="1" starts the first step during loading. OnLoaded and a click then start it again,
    // but the target must stay at index 1 and the step must still end at x 100.
    auto mover = Load<TMoverObject>(R"(active="1" poss="0,0;100,0;200,0" time="1")");
    EXPECT_TRUE(mover->IsMoving());
    mover->OnLoaded();
    mover->OnClickAction(1, 0, 0);
    EXPECT_EQ(mover->mTargetIndex, 1);
    RunStep(*mover);
    EXPECT_EQ(mover->mX, 100.0f);
}

// MoveBy shifts the stored points as well as the object, so the zero-time jump lands on (100+5,
// 0−5).
TEST_F(MoverTest, MovingByShiftsEveryPoint) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0" time="0")");
    mover->MoveBy(5, -5);
    mover->OnClickAction(1, 0, 0);
    EXPECT_EQ(mover->mX, 105.0f);
    EXPECT_EQ(mover->mY, -5.0f);
}

// The golden own bytes are laid out in this order: the ints 0, 1 and 2; the byte 1; the point
// count 2 followed by each point's x and y; and finally the nested mover's own record.
TEST_F(MoverTest, SavedMidSegmentResumesWhereItWas) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0" time="1")");
    mover->ActivateAt(0, 0, 0);
    mover->Update(0.25f);
    std::vector<uint8_t> golden;
    PutInt(golden, 0);
    PutInt(golden, 1);
    PutInt(golden, 2);
    golden.push_back(1);
    PutInt(golden, 2);
    for (int v : {0, 0, 100, 0}) {
        PutInt(golden, v);
    }
    TBaseBuffer moverBytes;
    mover->mMover.SaveState(moverBytes);
    golden.insert(golden.end(), moverBytes.Bytes().begin(), moverBytes.Bytes().end());
    EXPECT_EQ(OwnStateBytes(*mover), golden);

    TBaseBuffer state;
    mover->SaveState(state);
    auto loaded = Load<TMoverObject>(R"(poss="0,0;100,0" time="1")");
    // Loading must consume the whole buffer. Elapsed time inside the segment survives, so another
    // 0.25 s reaches x 50, which is half of 100.
    loaded->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    EXPECT_TRUE(loaded->mActive);
    EXPECT_TRUE(loaded->IsMoving());
    EXPECT_EQ(loaded->mTargetIndex, 1);
    loaded->Update(0.25f);
    EXPECT_FLOAT_EQ(loaded->mX, 50.0f);
    RunStep(*loaded);
    EXPECT_EQ(loaded->mX, 100.0f);
    EXPECT_EQ(Arrivals(), 1);
}

// The record claims 1000000 points but holds only the pair (4,5), so the loaded list is bounded to
// that one point. The click and update after it only have to run without fault.
TEST_F(MoverTest, AStateClaimingMorePointsThanItHoldsIsBounded) {
    auto mover = Load<TMoverObject>(R"(poss="0,0;100,0" time="1")");
    TBaseBuffer state;
    mover->TObject::SaveState(state);
    state.WriteInt(0);
    state.WriteInt(0);
    state.WriteInt(1000000);
    state.WriteByte(0);
    state.WriteInt(1000000);
    state.WriteInt(4);
    state.WriteInt(5);
    auto loaded = Load<TMoverObject>("");
    loaded->LoadState(state);
    EXPECT_EQ(loaded->mPoints.size(), 1u);
    EXPECT_EQ(loaded->mPointCount, 1);
    loaded->OnClickAction(1, 0, 0);
    loaded->Update(1.0f);
}

// maxradius 10 gives eight points on a cross around the home point (50,60), each taking 0.25 s,
// which is five updates of 0.05 s. For solving, (70,80) is about 28.3 from home, which is over 25,
// while (65,80) is exactly 25 and counts as solved.
TEST_F(MoverTest, TargetWobblesOnItsCrossAndIsSolvedNearHome) {
    auto target =
        Load<TTargetObject>(R"(x="50" y="60" maxradius="10" time="0.25" continuesteps="1")");
    EXPECT_EQ(target->mPointCount, 8);
    EXPECT_EQ(target->mTimes, std::vector<float>(8, 0.25f));
    EXPECT_EQ(target->mTargetRadius, 25);
    target->ActivateAt(0, 0, 0);
    const int expected[][2] = {{60, 60}, {50, 60}, {40, 60}, {50, 60},
                               {50, 70}, {50, 60}, {50, 50}, {50, 60}};
    for (const auto& point : expected) {
        for (int i = 0; i < 5; ++i) {
            target->Update(0.05f);
        }
        EXPECT_EQ(target->GetIntX(), point[0]);
        EXPECT_EQ(target->GetIntY(), point[1]);
        EXPECT_TRUE(target->IsSolved());
    }
    target->SetPosition(70.0f, 80.0f, true);
    EXPECT_FALSE(target->IsSolved());
    target->SetPosition(65.0f, 80.0f, true);
    EXPECT_TRUE(target->IsSolved());
}

} // namespace
