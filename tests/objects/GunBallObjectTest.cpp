/*
 * Tests a ball that is shot up from its start, waits at the top and falls back, moving through
 * kOut, kWait, kBack and kReady. A barrier, found by id in the owning space, has three effects: it
 * turns the ball back when hit from below, carries it when landed on, and delivers it once carried
 * to offBoardX. On delivery the ball goes to its delivered point, hides and adds its tasks once.
 * Run advances the ball in fixed steps.
 */
#include "engine/objects/GunBallObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/rooms/GameSpace.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using motiontest::CountCalls;
using motiontest::OwnStateBytes;

// A ball of 10 x 10 at (100, 300) shot up to (100, 0) in a space with a
// 60 x 20 barrier that the test moves.
class GunBallTest : public ::testing::Test {
protected:
    // The barrier starts at x 500, clear of the ball's column at x 100, so shots fly free until a
    // test moves it. The ball's owner is the space, where FindBarrier looks up "bar". The ball's
    // size is set after loading because the element gives none.
    GunBallTest() {
        auto barrier = scenetest::MakeBox("bar", 500, 100, 60, 20);
        mBarrier = barrier.get();
        mSpace.mObjects.push_back(std::move(barrier));
        auto ball = std::make_unique<TGunBallObject>();
        mBall = ball.get();
        mBall->mOwner = &mSpace;
        scenetest::LoadObject(*mBall, R"(<o id="ball" x="100" y="300" endX="100" endY="0" )"
                                      R"(deliveredX="700" deliveredY="50" offBoardX="400" )"
                                      R"(barrier="bar" etasks="delivered"/>)");
        mBall->mWidth = 10.0f;
        mBall->mHeight = 10.0f;
        mBall->SetObjectListener(&mListener);
        mSpace.mObjects.push_back(std::move(ball));
    }

    void Run(float seconds, float dt = 0.01f) {
        // Rounding keeps 0.6 s at 0.01 at 60 steps, even if the division lands just under 60.
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) {
            mBall->Update(dt);
        }
    }

    TGameSpace mSpace;
    TObject* mBarrier = nullptr;
    TGunBallObject* mBall = nullptr;
    scenetest::RecordingListener mListener;
};

TEST_F(GunBallTest, AFreeShotGoesOutWaitsAndComesBack) {
    EXPECT_EQ(mBall->FindBarrier(), mBarrier);
    mBall->ActivateAt(0, 0, 0);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kOut);
    // Steps of 0.01 s add up to a hair less than the round figures.
    Run(0.6f);
    // Halfway up after 0.6 s means the 300-unit climb takes about 1.2 s.
    EXPECT_NEAR(mBall->GetIntY(), 150, 1);
    Run(0.61f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kWait);
    EXPECT_EQ(mBall->GetIntY(), 0);
    Run(0.05f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kWait);
    Run(0.03f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kBack);
    Run(1.21f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kReady);
    EXPECT_EQ(mBall->GetIntY(), 300);
    EXPECT_TRUE(OwnStateBytes(*mBall).empty());
}

TEST_F(GunBallTest, HitFromBelowBouncesAndSidewaysPassesThrough) {
    // The barrier's underside at 120; the ball's top meets it on the way out.
    mBarrier->SetPosition(80.0f, 100.0f, false);
    mBall->ActivateAt(0, 0, 0);
    for (int i = 0; i < 200 && mBall->GetState() == TGunBallObject::kOut; ++i) {
        mBall->Update(0.01f);
    }
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kBack);
    // Turned back at the underside at 120, so its y ends within 7 of it.
    EXPECT_GE(mBall->GetIntY(), 113);
    EXPECT_LE(mBall->GetIntY(), 127);

    // Met with the edges far apart vertically: flown through.
    mBall->SetPosition(100.0f, 300.0f, true);
    mBall->mState = TGunBallObject::kOut;
    mBall->mMover.Move(100.0f, 300.0f, 100.0f, 0.0f, 1.2f, 0.0f, 0, false);
    mBarrier->SetPosition(500.0f, 100.0f, false);
    mBarrier->mHeight = 100.0f;
    // After 0.6 s the ball is near y 150, already inside the barrier's 100..200 span when the
    // barrier enters its column. Its top is therefore far from the underside at 200, and it keeps
    // climbing.
    Run(0.6f);
    mBarrier->SetPosition(80.0f, 100.0f, false);
    Run(0.61f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kWait);
}

TEST_F(GunBallTest, LandingRidesThenDeliversOnce) {
    mBall->ActivateAt(0, 0, 0);
    Run(1.3f);
    ASSERT_EQ(mBall->GetState(), TGunBallObject::kBack);
    // The barrier's top at 150, in the way back.
    mBarrier->SetPosition(80.0f, 150.0f, false);
    for (int i = 0; i < 200 && mBall->GetState() == TGunBallObject::kBack; ++i) {
        mBall->Update(0.01f);
    }
    ASSERT_EQ(mBall->GetState(), TGunBallObject::kRide);
    // Resting on the top at 150 with a height of 10 puts the ball at 140.
    EXPECT_EQ(mBall->GetIntY(), 140);
    mBall->ActivateAt(0, 0, 0);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kRide);

    // The ball keeps its offset of 20 in x and 10 above the top, which carries it to (320, 150).
    mBarrier->SetPosition(300.0f, 160.0f, false);
    mBall->Update(0.01f);
    EXPECT_EQ(mBall->GetIntX(), 320);
    EXPECT_EQ(mBall->GetIntY(), 150);

    // An x of 400 equals offBoardX, so delivery starts, and the barrier stays locked until
    // delivery ends.
    mBarrier->SetPosition(400.0f, 160.0f, false);
    mBall->Update(0.01f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kDeliver);
    EXPECT_TRUE(mBarrier->mLocked);
    Run(0.51f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kDelivered);
    EXPECT_FALSE(mBarrier->mLocked);
    EXPECT_FALSE(mBall->mVisible);
    // Delivered, the ball sits hidden at deliveredX, and later activations change nothing; the
    // tasks were added once.
    EXPECT_EQ(mBall->GetIntX(), 700);
    Run(0.5f);
    mBall->ActivateAt(0, 0, 0);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kDelivered);
    EXPECT_EQ(CountCalls(mListener.calls, "addtasks delivered"), 1);
}

TEST_F(GunBallTest, WithoutItsBarrierTheBallFliesFree) {
    // An unknown barrier id leaves the ball flying straight through the barrier placed in its
    // path.
    mBall->mBarrierId = "nothing";
    EXPECT_EQ(mBall->FindBarrier(), nullptr);
    mBarrier->SetPosition(80.0f, 100.0f, false);
    mBall->ActivateAt(0, 0, 0);
    Run(2.5f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kReady);
    // Riding with no barrier to carry it, it flies home and is ready again.
    mBall->mState = TGunBallObject::kRide;
    mBall->Update(0.1f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kBack);
    Run(1.3f);
    EXPECT_EQ(mBall->GetState(), TGunBallObject::kReady);
    EXPECT_EQ(mBall->GetIntY(), 300);
}

// In a room the barrier may come after the ball in the document: it is
// found when the ball first needs it.
TEST(GunBallRoomTest, ABarrierLoadedAfterTheBallIsFound) {
    roomtest::RoomEnvironment env;
    RegisterObjectKinds(TObjectFactory::Instance());
    auto room = env.Load("gun.xml", "<room name=\"r\"><Objects>"
                                    "<object type=\"gun_ball\" id=\"ball\" x=\"100\" y=\"300\" "
                                    "w=\"10\" h=\"10\" endX=\"100\" barrier=\"bar\"/>"
                                    "<object type=\"mover\" id=\"bar\" x=\"80\" y=\"100\" "
                                    "w=\"60\" h=\"20\"/>"
                                    "</Objects></room>");
    ASSERT_NE(room, nullptr);
    auto* ball = dynamic_cast<TGunBallObject*>(room->FindObject("ball"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->FindBarrier(), room->FindObject("bar"));
    // It turns back while climbing, which needs the barrier that comes after it in the document.
    ball->ActivateAt(0, 0, 0);
    for (int i = 0; i < 120 && ball->GetState() == TGunBallObject::kOut; ++i) {
        ball->Update(0.01f);
    }
    EXPECT_EQ(ball->GetState(), TGunBallObject::kBack);
}

} // namespace
