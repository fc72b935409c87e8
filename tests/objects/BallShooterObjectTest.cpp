/*
 * Tests TBallShooterObject, which launches a ball off a spring when a pulled handle is released,
 * flies it in fixed 60 Hz steps, and bounces it off or carries it on a bar. It then delivers the
 * ball to a target point and locks. The fixture adopts the spring, ball, bar and handle as
 * children under the ids named in the shooter's markup; the spring's bottom is at y 500. Tests
 * drive it with Shoot, Update and mouse events, then check its state, positions, sounds, reactions
 * and saved record.
 */
#include "engine/objects/BallShooterObject.h"
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/SliderObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using motiontest::CountCalls;
using motiontest::OwnStateBytes;
using motiontest::PutInt;

// One step of the flight's physics.
constexpr float kStep = 1.0f / 60.0f;

// A launcher with a 20 x 100 spring at (100, 400), a 10 x 10 ball at x 105,
// a 100 x 20 bar far away at (300, 1000) and a springed handle.
class BallShooterTest : public ::testing::Test {
protected:
    BallShooterTest() {
        mAssets.SolidPng("textures/spring.png", 20, 100, 0xFFFFFFFFu);
        mShooter = LoadKind<TBallShooterObject>(
            R"(<o id="shooter" ball="ball" bar="bar" handle="handle" spring="spring" )"
            R"(del_pos="200" ach_px="600" ach_py="20" shot_sound="shot" kick_sound="kick" )"
            R"(etasks="delivered"/>)");
        mShooter->mOwner = &mSpace;
        mShooter->SetObjectListener(&mListener);
        auto spring =
            LoadKind<TUDFlexibleObject>(R"(<o id="spring" name="spring" x="100" y="400"/>)");
        spring->LoadGraphics();
        mSpring = Adopt(*mShooter, std::move(spring));
        mBall = kindstest::AddBox(*mShooter, "ball", 105, 0, 10, 10);
        mBar = kindstest::AddBox(*mShooter, "bar", 300, 1000, 100, 20);
        mHandle = Adopt(*mShooter, LoadKind<TSpringedObject>(R"(<o id="handle" time="0.1"/>)"));
        // OnShow runs after the children are adopted and resolves the parts the markup names.
        // HasParts tells whether all of them were found with the right kinds.
        mShooter->OnShow();
    }

    // A pull of value, released; the launcher made ready first.
    void Shoot(float value) { motiontest::PullAndRelease(*mShooter, *mHandle, value); }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    scenetest::FakeSpace mSpace{"room"};
    scenetest::SoundRecorder mSounds;
    scenetest::RecordingListener mListener;
    std::unique_ptr<TBallShooterObject> mShooter;
    TUDFlexibleObject* mSpring = nullptr;
    TObject* mBall = nullptr;
    TObject* mBar = nullptr;
    TSpringedObject* mHandle = nullptr;
};

TEST_F(BallShooterTest, AFullPullRisesByTheIntegerSpeedEachFrame) {
    ASSERT_TRUE(mShooter->HasParts());
    Shoot(1.0f);
    EXPECT_EQ(mShooter->GetState(), TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(mShooter->GetSpeed(), 33.0f);
    EXPECT_EQ(mBall->GetIntY(), 472);
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play shot"}));
    // Each step raises the ball by the whole part of the speed, then takes friction 1.06 off it.
    // So 33 rises 33, 31.94 rises 31 and 30.88 rises 30, and eight steps leave 33 − 8 × 1.06 =
    // 24.52.
    const int rises[] = {33, 31, 30, 29, 28, 27, 26, 25};
    int y = mBall->GetIntY();
    for (int rise : rises) {
        // The speed is per step of a sixtieth of a second.
        mShooter->Update(kStep);
        EXPECT_EQ(y - mBall->GetIntY(), rise);
        y = mBall->GetIntY();
    }
    EXPECT_NEAR(mShooter->GetSpeed(), 33.0f - 8 * 1.06f, 1e-4f);
    // A shorter frame runs no step until a whole one has gone by; a longer
    // one runs as many steps as fit.
    mShooter->Update(kStep / 2.0f);
    EXPECT_EQ(mBall->GetIntY(), y);
    mShooter->Update(kStep / 2.0f);
    // The two half steps make one whole step, rising 24 from 24.52. The triple step then rises 23,
    // 22 and 21 more.
    EXPECT_EQ(y - mBall->GetIntY(), 24);
    mShooter->Update(3.0f * kStep);
    EXPECT_EQ(y - mBall->GetIntY(), 24 + 23 + 22 + 21);
    EXPECT_NEAR(mShooter->GetSpeed(), 33.0f - 12 * 1.06f, 1e-4f);
    for (int i = 0; i < 100 && mShooter->GetState() == TBallShooterObject::kFlying; ++i) {
        mShooter->Update(kStep);
    }
    // Back on the spring, which has sprung back to its full height.
    EXPECT_EQ(mShooter->GetState(), TBallShooterObject::kReady);
    EXPECT_EQ(mBall->GetIntY(), 392);
}

// A handle pulled down with the pointer through the launcher and let go.
TEST_F(BallShooterTest, PullingTheHandleWithThePointerShoots) {
    mAssets.SolidPng("textures/thumb.png", 10, 10, 0xFFFFFFFFu);
    auto handle = LoadKind<TSpringedObject>(
        R"(<o id="grip" x="100" y="520" horiz="0" length="100" thumb="thumb" time="0.1"/>)",
        "textures/");
    handle->LoadGraphics();
    TSpringedObject* grip = Adopt(*mShooter, std::move(handle));
    mShooter->mHandleId = "grip";
    mShooter->OnShow();
    // The effector signal and a short update make the launcher ready before the handle is pulled.
    mShooter->OnEffectorSignal(0);
    mShooter->Update(0.01f);

    TObjectMouseEvent press = scenetest::EventAt(100, 520);
    EXPECT_FALSE(mShooter->OnMouseDown(&press));
    EXPECT_TRUE(grip->IsDragging());
    TObjectMouseEvent pull = scenetest::EventAt(100, 580);
    bool handled = false;
    // Dragging 60 pixels down the grip's length of 100 takes its value past 0.4. The next update
    // then shortens the spring below 60.
    EXPECT_FALSE(mShooter->OnMouseMove(&pull, &handled));
    EXPECT_GT(grip->GetValue(), 0.4f);
    mShooter->Update(0.01f);
    EXPECT_LT(mSpring->GetCurrentRect().h, 60);
    const float pulled = grip->GetValue();
    EXPECT_FALSE(mShooter->OnMouseUp(&pull));
    EXPECT_EQ(mShooter->GetState(), TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(mShooter->GetSpeed(), pulled * 33.0f);

    // Locked, the handle takes no press.
    mShooter->Lock();
    EXPECT_FALSE(mShooter->OnMouseDown(&press));
    EXPECT_FALSE(grip->IsDragging());
}

TEST_F(BallShooterTest, TheSpringFollowsThePullDownToAFifth) {
    // The spring height is 100 × (1 − pull) with a floor of 20: 0.5 gives 50, and both 0.8 and 1.0
    // give 20. Its bottom stays at 400 + 100 = 500.
    const std::pair<float, int> cases[] = {{0.0f, 100}, {0.5f, 50}, {0.8f, 20}, {1.0f, 20}};
    for (const auto& [pull, height] : cases) {
        SCOPED_TRACE(pull);
        mHandle->SetValue(pull);
        mShooter->Update(0.01f);
        EXPECT_EQ(mSpring->GetCurrentRect().h, height);
        EXPECT_EQ(mSpring->GetCurrentRect().y + height, 500);
    }
}

TEST_F(BallShooterTest, TheBarBouncesFromBelowAndCarriesFromAbove) {
    // Its underside at 300: the sixth frame's top of 294 is within reach.
    mBar->SetPosition(300.0f, 280.0f, false);
    Shoot(1.0f);
    // Six rises of 33, 31, 30, 29, 28 and 27 from 472 bring the top to 294. The bounce leaves it
    // at 290 with the speed turned downward and plays the kick sound.
    for (int i = 0; i < 6; ++i) {
        mShooter->Update(kStep);
    }
    EXPECT_EQ(mBall->GetIntY(), 290);
    EXPECT_LT(mShooter->GetSpeed(), 0.0f);
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play shot", "play kick"}));

    // Falling onto the bar's top.
    mBar->SetPosition(300.0f, 300.0f, false);
    mBall->SetPosition(105.0f, 282.0f, false);
    // Falling at speed 5 from 282 lands the ball on the bar's top at 300, where it rides at y 291.
    mShooter->mSpeed = -5.0f;
    mShooter->Update(kStep);
    ASSERT_EQ(mShooter->GetState(), TBallShooterObject::kRiding);
    EXPECT_EQ(mBall->GetIntY(), 291);
    // While riding, the ball moves with the bar: a shift of −50 in x and +10 in y takes it from
    // (105, 291) to (55, 301).
    mBar->SetPosition(250.0f, 310.0f, false);
    mShooter->Update(0.01f);
    EXPECT_EQ(mBall->GetIntX(), 55);
    EXPECT_EQ(mBall->GetIntY(), 301);

    // With del_pos 200, the bar at x 250 kept the ball riding and the bar at x 150 starts
    // delivery. Within 0.31 s the ball reaches (ach_px, ach_py) = (600, 20), the shooter locks and
    // it reports delivered once.
    mBar->SetPosition(150.0f, 310.0f, false);
    mShooter->Update(0.01f);
    EXPECT_EQ(mShooter->GetState(), TBallShooterObject::kDelivering);
    mShooter->Update(0.31f);
    EXPECT_EQ(mBall->GetIntX(), 600);
    EXPECT_EQ(mBall->GetIntY(), 20);
    EXPECT_TRUE(mShooter->mLocked);
    EXPECT_EQ(CountCalls(mListener.calls, "addtasks delivered"), 1);

    // Locked: the spring no longer follows the handle.
    mHandle->SetValue(1.0f);
    mShooter->Update(0.01f);
    EXPECT_EQ(mSpring->GetCurrentRect().h, 100);
    EXPECT_EQ(CountCalls(mListener.calls, "addtasks delivered"), 0);
}

TEST_F(BallShooterTest, NearTheMeasuredEdgesTheBallPassesTheBar) {
    // R = |bar left + ball width - ball left| = 5: below the margin.
    mBar->SetPosition(100.0f, 280.0f, false);
    Shoot(1.0f);
    for (int i = 0; i < 10; ++i) {
        mShooter->Update(kStep);
    }
    // After ten steps the ball is still rising and above 260, so it passed the bar's underside at
    // 300 without bouncing.
    EXPECT_GT(mShooter->GetSpeed(), 0.0f);
    EXPECT_LT(mBall->GetIntY(), 260);
}

TEST_F(BallShooterTest, ReleasingWhenNotReadyShootsNothing) {
    mHandle->SetValue(1.0f);
    TObjectMouseEvent release = scenetest::EventAt(0, 0);
    // In the not-ready state a release neither shoots nor plays a sound, even with the handle
    // fully pulled.
    mShooter->OnMouseUp(&release);
    EXPECT_EQ(mShooter->GetState(), TBallShooterObject::kNotReady);
    EXPECT_TRUE(mSounds.sounds.empty());
    Shoot(0.5f);
    // A release during flight does not shoot again, so the speed stays 0.5 × 33 = 16.5.
    mShooter->OnMouseUp(&release);
    EXPECT_FLOAT_EQ(mShooter->GetSpeed(), 16.5f);
}

TEST_F(BallShooterTest, StateSpeedAndFrictionAreSaved) {
    Shoot(1.0f);
    mShooter->Update(kStep);
    // After one flight step the record holds kFlying as two bytes, 2 then 0. Then come speed 31.94
    // and friction 1.06 as ints of thousandths, then the mover's own record.
    std::vector<uint8_t> golden = {2, 0};
    PutInt(golden, 31940);
    PutInt(golden, 1060);
    TBaseBuffer moverBytes;
    mShooter->mMover.SaveState(moverBytes);
    golden.insert(golden.end(), moverBytes.Bytes().begin(), moverBytes.Bytes().end());
    EXPECT_EQ(OwnStateBytes(*mShooter), golden);

    TBaseBuffer state;
    mShooter->SaveState(state);
    TBallShooterObject* loaded = mShooter.get();
    // State, speed and friction are cleared in the same object first, so the checks see only what
    // LoadState restores.
    loaded->mState = TBallShooterObject::kNotReady;
    loaded->mSpeed = 0.0f;
    loaded->mFriction = 0.0f;
    loaded->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    EXPECT_EQ(loaded->GetState(), TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(loaded->GetSpeed(), 31.94f);
    EXPECT_FLOAT_EQ(loaded->GetFriction(), 1.06f);

    // The state is read back sign-extended; an unknown one does nothing.
    TBaseBuffer negative;
    auto plain = LoadKind<TBallShooterObject>(R"(<o id="shooter"/>)");
    plain->TObject::SaveState(negative);
    negative.WriteByte(0xFF);
    negative.WriteByte(0xFF);
    plain->LoadState(negative);
    EXPECT_EQ(plain->GetState(), -1);
    plain->Update(0.01f);
}

TEST_F(BallShooterTest, MissingOrWrongPartsMakeItInert) {
    // The cases are a handle id that names no child, a handle that is a plain box, a spring that
    // is a plain box, and no ball attribute.
    const char* const cases[] = {R"(ball="ball" bar="bar" handle="nothing" spring="spring")",
                                 R"(ball="ball" bar="bar" handle="ball" spring="spring")",
                                 R"(ball="ball" bar="bar" handle="handle" spring="bar")",
                                 R"(bar="bar" handle="handle" spring="spring")"};
    for (const char* attributes : cases) {
        SCOPED_TRACE(attributes);
        auto shooter =
            LoadKind<TBallShooterObject>(std::string("<o id=\"s\" ") + attributes + "/>");
        kindstest::AddBox(*shooter, "ball", 0, 0, 10, 10);
        kindstest::AddBox(*shooter, "bar", 0, 0, 10, 10);
        Adopt(*shooter, LoadKind<TSpringedObject>(R"(<o id="handle"/>)"));
        Adopt(*shooter, LoadKind<TUDFlexibleObject>(R"(<o id="spring"/>)"));
        shooter->OnShow();
        EXPECT_FALSE(shooter->HasParts());
        shooter->OnEffectorSignal(0);
        TObjectMouseEvent event = scenetest::EventAt(1, 1);
        bool handled = false;
        EXPECT_FALSE(shooter->OnMouseDown(&event));
        EXPECT_FALSE(shooter->OnMouseMove(&event, &handled));
        EXPECT_FALSE(shooter->OnMouseDrag(&event));
        EXPECT_FALSE(shooter->OnMouseUp(&event));
        shooter->Update(0.1f);
        // With parts missing, all four mouse handlers return false, yet the signal and update
        // still leave the state at kReady.
        EXPECT_EQ(shooter->GetState(), TBallShooterObject::kReady);
    }
}

} // namespace
