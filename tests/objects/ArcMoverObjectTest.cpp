/*
 * Drives TArcMoverObject with scene markup and fixed time steps, then checks where it sits on the
 * ellipse inside its rectangle, how its passes and loops end, and what its sound and saved state
 * do. It also checks which non-finite times each motion kind ignores. The fixture loads each
 * object under a fake space and attaches the recording listener only after loading. Every object
 * declares etasks="done", so Ends() counts end reports.
 */
#include "engine/objects/ArcMoverObject.h"
#include "engine/objects/AnimObject.h"
#include "engine/objects/AsterixObject.h"
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/MoverObject.h"
#include "engine/objects/RotatorObject.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using motiontest::CountCalls;
using motiontest::OwnStateBytes;
using motiontest::PutInt;

class ArcMoverTest : public ::testing::Test {
protected:
    std::unique_ptr<TArcMoverObject> Load(const std::string& attributes) {
        auto arc = std::make_unique<TArcMoverObject>();
        arc->mOwner = &mSpace;
        scenetest::LoadObject(*arc, "<o id=\"a\" etasks=\"done\" " + attributes + "/>");
        arc->SetObjectListener(&mListener);
        return arc;
    }

    // With the default 0.25 s step and time="1", four steps make a whole pass and two steps reach
    // its middle.
    void Run(TArcMoverObject& arc, int steps, float dt = 0.25f) {
        for (int i = 0; i < steps; ++i) {
            arc.Update(dt);
        }
    }

    int Ends() { return CountCalls(mListener.calls, "addtasks done"); }

    scenetest::FakeSpace mSpace{"room"};
    scenetest::SoundRecorder mSounds;
    scenetest::RecordingListener mListener;
};

TEST_F(ArcMoverTest, PositionsAlongTheEllipse) {
    struct Case {
        const char* attributes;
        int steps;
        int x;
        int y;
        float angle;
    };
    // At 45 degrees on a 200 x 100 rectangle, the expected point is where the ray from the centre
    // (100, 50) meets the ellipse with half-axes 100 and 50. The radius is 5000 / sqrt(50²cos²45 +
    // 100²sin²45) ≈ 63.2, so x ≈ 100 − 44.7 = 55 and y ≈ 50 − 44.7 = 5. Angle 0 is the left end
    // (0, 50) and 90 is the top.
    const Case cases[] = {
        // Half a second of 0 -> 180 clockwise: the top of the ellipse.
        {R"(rectW="200" rectH="100" sweepAngle="180" time="1")", 2, 100, 0, 90.0f},
        {R"(rectW="200" rectH="100" sweepAngle="180" time="1")", 1, 55, 5, 45.0f},
        // The long axis stays horizontal for a tall rectangle.
        {R"(rectW="100" rectH="200" sweepAngle="180" time="1")", 2, 50, 50, 90.0f},
        // 350 -> 10 clockwise turns 20 degrees through 0.
        {R"(rectW="200" rectH="100" startAngle="350" sweepAngle="10" time="1")", 2, 0, 50, 0.0f},
        // Counter-clockwise from 0 to 90 turns 270 degrees through the bottom.
        {R"(rectW="200" rectH="100" sweepAngle="90" clockwise="0" time="1")", 1, 79, 98, 292.5f},
        {R"(rectW="200" rectH="100" sweepAngle="90" clockwise="0" time="1")", 2, 144, 94, 225.0f},
        // A flat rectangle keeps the object at its centre.
        {R"(rectX="10" rectY="20" rectW="0" rectH="100" sweepAngle="90" time="1")", 1, 10, 70,
         22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto arc = Load(c.attributes);
        arc->ActivateAt(0, 0, 0);
        Run(*arc, c.steps);
        EXPECT_EQ(arc->mPosX, c.x);
        EXPECT_EQ(arc->mPosY, c.y);
        // In the counter-clockwise cases one 0.25 s step covers a quarter of the 270 degrees,
        // which is 67.5 degrees backward from 0, giving 292.5. Two steps give 225, which lies
        // below the centre.
        EXPECT_NEAR(arc->mCurrentAngle, c.angle, 0.01f);
        EXPECT_EQ(arc->mX, static_cast<float>(c.x));
    }
}

TEST_F(ArcMoverTest, OnePassEndsAtTheRightEndAndReportsOnce) {
    auto arc = Load(R"(rectW="200" rectH="100" sweepAngle="180" time="1")");
    arc->ActivateAt(0, 0, 0);
    // Four steps finish the 180 degree pass at the right end, x 200, and four more steps add no
    // report.
    Run(*arc, 4);
    EXPECT_EQ(arc->mPosX, 200);
    EXPECT_TRUE(arc->mFinished);
    EXPECT_FALSE(arc->mRunning);
    EXPECT_EQ(Ends(), 1);
    Run(*arc, 4);
    EXPECT_EQ(Ends(), 0);
}

TEST_F(ArcMoverTest, ZeroTimeFinishesAtOnceWithoutMoving) {
    // With no time attribute the time is 0, so the first update finishes and reports without
    // moving from the markup's x and y.
    auto arc = Load(R"(x="7" y="9" rectW="200" rectH="100" sweepAngle="180")");
    arc->ActivateAt(0, 0, 0);
    arc->Update(0.1f);
    EXPECT_TRUE(arc->mFinished);
    EXPECT_EQ(arc->mX, 7.0f);
    EXPECT_EQ(arc->mY, 9.0f);
    EXPECT_EQ(Ends(), 1);
}

// Passes count up to the limit: 0 and 1 run one pass, 2 two and 3 three;
// -1 never ends.
TEST_F(ArcMoverTest, LoopRunsThatManyPasses) {
    // A 90 degree pass at time 1 takes two updates of 0.5 s, so the first reporting update is
    // number passes × 2. The search stops there or after 40 updates, and 0 means no report came.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {-1, 0}};
    for (const auto& [loop, passes] : cases) {
        SCOPED_TRACE(loop);
        auto arc = Load("rectW=\"200\" rectH=\"100\" sweepAngle=\"90\" time=\"1\" loop=\"" +
                        std::to_string(loop) + "\"");
        arc->ActivateAt(0, 0, 0);
        int ended = 0;
        for (int i = 0; i < 40 && ended == 0; ++i) {
            arc->Update(0.5f);
            ended = Ends() > 0 ? i + 1 : 0;
        }
        EXPECT_EQ(ended, passes * 2);
    }
}

TEST_F(ArcMoverTest, PlayStartsOnLoadAndDeactivationStopsOnlyTheSound) {
    auto arc = Load(R"(rectW="200" rectH="100" sweepAngle="180" time="1" play="1" )"
                    R"(play_sound="whirr")");
    EXPECT_TRUE(arc->mRunning);
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play whirr"}));
    // Deactivation stops only the sound, so the motion runs on and two steps reach the top at x
    // 100.
    arc->DeactivateAt(0, 0, 0);
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play whirr", "stop whirr"}));
    Run(*arc, 2);
    EXPECT_EQ(arc->mPosX, 100);
    EXPECT_TRUE(arc->mRunning);
}

TEST_F(ArcMoverTest, SavedRecordAndReload) {
    auto arc = Load(R"(rectW="200" rectH="100" sweepAngle="180" time="1")");
    arc->ActivateAt(0, 0, 0);
    Run(*arc, 1);
    std::vector<uint8_t> golden;
    PutInt(golden, 45000);
    PutInt(golden, 250);
    golden.push_back(1);
    golden.push_back(0);
    // After reload the angle is 45, which matches the first saved int read as thousandths of a
    // degree.
    EXPECT_EQ(OwnStateBytes(*arc), golden);
    TBaseBuffer state;
    arc->SaveState(state);
    auto loaded = Load(R"(rectW="200" rectH="100" sweepAngle="180" time="1")");
    loaded->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    EXPECT_FLOAT_EQ(loaded->mCurrentAngle, 45.0f);
    // The reloaded object resumes a quarter into its pass, so three more steps finish it at x 200
    // with one report.
    Run(*loaded, 3);
    EXPECT_EQ(loaded->mPosX, 200);
    EXPECT_EQ(Ends(), 1);
}

} // namespace

namespace {

// A time of "nan" or "inf" would never end a motion: the default stays.
TEST(MotionKindTimes, TimesThatAreNoNumberKeepTheirDefaults) {
    // Each kind must keep the default shown here: 0 for the arc mover, −1 for the rotator, 0.1 for
    // the flexible object and 3 for the asterix rot_time. The mover keeps 0 for each of its two
    // positions, and the animation's pause step keeps 0 for both spread and time.
    for (const char* text : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        const std::string t = text;
        EXPECT_EQ(kindstest::LoadKind<TArcMoverObject>("<o time=\"" + t + "\"/>")->mTime, 0.0f);
        EXPECT_EQ(kindstest::LoadKind<TRotatorObject>("<o time=\"" + t + "\"/>")->mTime, -1.0f);
        EXPECT_EQ(kindstest::LoadKind<TUDFlexibleObject>("<o time=\"" + t + "\"/>")->mTime, 0.1f);
        EXPECT_EQ(kindstest::LoadKind<TAsterixObject>("<o rot_time=\"" + t + "\"/>")->mRotTime,
                  3.0f);
        EXPECT_EQ(
            kindstest::LoadKind<TMoverObject>("<o poss=\"0,0;1,1\" time=\"" + t + "\"/>")->mTimes,
            (std::vector<float>{0.0f, 0.0f}));
        auto anim = kindstest::LoadKind<TAnimObject>("<o><movedat pause=\"1\" diff=\"" + t +
                                                     "\" time=\"" + t + "\"/></o>");
        EXPECT_EQ(anim->GetSteps().front().spread, 0.0f);
        EXPECT_EQ(anim->GetSteps().front().time, 0.0f);
    }
}

} // namespace
