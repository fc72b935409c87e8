/*
 * Exercises three animated object kinds through their public fields. The light flickers between
 * alpha limits using a random source, which ScriptedRandom replaces so that every draw is known in
 * advance. The focuser fades between 0 and its full alpha, changing direction on each activation.
 * The shutter slides left by its offset, drops its ball child and reports each stage to a
 * RecordingListener. Each kind is also saved after its TObject state and loaded into a fresh copy,
 * to check both the bytes and the resumed motion.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/objects/FocuserObject.h"
#include "engine/objects/LightObject.h"
#include "engine/objects/ShutterObject.h"
#include "engine/scene/CadrObject.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::RecordingListener;

// Hands out scripted values, then 0 for ever.
class ScriptedRandom {
public:
    // The lambda captures this, so the destructor clears the source and copying is forbidden;
    // otherwise the light would call into a destroyed object. Draws come off the front of values
    // in the order the light asks for them.
    ScriptedRandom() {
        TLightObject::SetRandomSource([this] {
            if (values.empty()) {
                return 0;
            }
            const int value = values.front();
            values.pop_front();
            return value;
        });
    }
    ~ScriptedRandom() { TLightObject::SetRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::deque<int> values;
};

// The expectations below divide each draw by 32767, so kHalf gives about 0.49998 and kFull about
// 0.99997.
constexpr int kHalf = 16383; // r() just under 0.5
constexpr int kFull = 32766; // r() just under 1

TEST(LightObject, DarkOrBrightSwitchesAtHalfTheRange) {
    ScriptedRandom random;
    // No draws are scripted, so every draw is 0.
    auto light = LoadKind<TLightObject>("<o mina=\"0.2\" maxa=\"1.0\" da=\"0\"/>");
    // Loaded at alpha 0: a bright target.
    EXPECT_FLOAT_EQ(light->mTargetAlpha, 1.0f);
    // An alpha of exactly 0.4 still picks the bright end, 1.0; only alphas above 0.4 pick the dark
    // end, 0.2.
    for (float alpha : {0.39f, 0.4f, 0.41f, 0.7f}) {
        SCOPED_TRACE(alpha);
        light->mCurrentAlpha = alpha;
        light->StartFlicker();
        // With da 0 every target is exactly one end of the range.
        EXPECT_FLOAT_EQ(light->mTargetAlpha, alpha > 0.4f ? 0.2f : 1.0f);
    }
}

TEST(LightObject, TargetsLengthsAndSpeedUpFollowTheDrawsInOrder) {
    ScriptedRandom random;
    // The first draw sets the target, the second the duration and the third the speed-up.
    random.values = {kFull, kHalf, 0};
    auto light = LoadKind<TLightObject>("<o alpha=\"0\" da=\"0.2\" mint=\"1\" maxt=\"3\"/>");
    // Target = 0.8 + 0.2 × 0.99997 ≈ 1.0, and duration = 1 + 2 × 0.49998 ≈ 2.0 s between mint and
    // maxt.
    EXPECT_NEAR(light->mTargetAlpha, 0.8f + 0.2f * kFull / 32767.0f, 1e-6f);
    EXPECT_NEAR(light->mDuration, 1.0f + 2.0f * kHalf / 32767.0f, 1e-5f);
    // k = 3: the speed grows from w to 3 w.
    const float w = light->mStartSpeed;
    // Constant acceleration over the duration takes the start speed w to w + a × duration, which
    // must equal 3 w.
    EXPECT_NEAR(w + light->mAcceleration * light->mDuration, 3.0f * w, 1e-5f);
}

TEST(LightObject, FlickerReachesItsTargetExactlyAtItsEnd) {
    ScriptedRandom random;
    // With mint = maxt = 1 the duration is 1 s whatever the second draw is, so two updates of 0.5
    // s end the flicker exactly.
    random.values = {kHalf, 0, kHalf};
    auto light = LoadKind<TLightObject>("<o alpha=\"0\" mint=\"1\" maxt=\"1\"/>");
    const float target = light->mTargetAlpha;
    light->Update(0.5f);
    EXPECT_GT(light->mAlpha, 0.0f);
    EXPECT_LT(light->mAlpha, target);
    EXPECT_TRUE(light->mFlickering);
    light->Update(0.5f);
    EXPECT_FLOAT_EQ(light->mAlpha, target);
    // The next flicker starts at once from there, now toward the dark.
    EXPECT_TRUE(light->mFlickering);
    // The third draw starts the new flicker, which begins from the target just reached.
    EXPECT_FLOAT_EQ(light->mStartAlpha, target);
    EXPECT_LT(light->mTargetAlpha, 0.2f + 1e-6f);
}

TEST(LightObject, FlickerWithoutLengthSetsTheTargetAtOnce) {
    ScriptedRandom random;
    random.values = {kHalf};
    // A zero duration leaves the start speed at 0, and the first update jumps straight to the
    // target; the NaN check confirms alpha stays a real number.
    auto light = LoadKind<TLightObject>("<o alpha=\"0\" mint=\"0\" maxt=\"0\"/>");
    const float target = light->mTargetAlpha;
    EXPECT_EQ(light->mStartSpeed, 0.0f);
    light->Update(0.016f);
    EXPECT_FLOAT_EQ(light->mAlpha, target);
    EXPECT_FALSE(std::isnan(light->mAlpha));
}

TEST(FocuserObject, ActivationsFadeInAndOutByTurnsAndCatchEveryPress) {
    // A full alpha of 0.8 over 2 s gives 0.4 per second: 0.4 after 1 s and 0.8 after 2 s.
    // ContainsPoint is false at alpha 0 and true even far outside the object once it shows.
    auto focuser = LoadKind<TFocuserObject>("<o alpha=\"0.8\" time=\"2\"/>");
    EXPECT_EQ(focuser->mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(focuser->mFullAlpha, 0.8f);
    EXPECT_FALSE(focuser->ContainsPoint(5000, 5000));
    focuser->ActivateAt(0, 0, 0);
    focuser->Update(1.0f);
    EXPECT_FLOAT_EQ(focuser->mAlpha, 0.4f);
    EXPECT_TRUE(focuser->ContainsPoint(5000, -5000));
    focuser->Update(1.0f);
    EXPECT_FLOAT_EQ(focuser->mAlpha, 0.8f);
    EXPECT_FALSE(focuser->mShowNext);
    // The second activation fades out: 0.8 - 0.4 × 0.5 = 0.6.
    focuser->ActivateAt(0, 0, 0);
    focuser->Update(0.5f);
    EXPECT_FLOAT_EQ(focuser->mAlpha, 0.6f);
    // Activated during the fade out: restarts from there, still toward 0.
    focuser->ActivateAt(0, 0, 0);
    // The restarted fade takes the full 2 s from 0.6, so it drops 0.3 per second: 0.3 after one
    // second, then 0.
    focuser->Update(1.0f);
    EXPECT_FLOAT_EQ(focuser->mAlpha, 0.3f);
    focuser->Update(1.0f);
    EXPECT_EQ(focuser->mAlpha, 0.0f);
    // Reaching 0 makes the next activation a fade in again.
    EXPECT_TRUE(focuser->mShowNext);
    EXPECT_FALSE(focuser->ContainsPoint(0, 0));
}

TEST(FocuserObject, SavedMidFadeResumesTowardTheSavedDirection) {
    auto focuser = LoadKind<TFocuserObject>("<o alpha=\"1\" time=\"1\"/>");
    // A quarter of the way through a 1 s fade in.
    focuser->ActivateAt(0, 0, 0);
    focuser->Update(0.25f);
    TBaseBuffer own;
    focuser->SaveState(own);
    TBaseBuffer expected;
    focuser->TObject::SaveState(expected);
    // After the TObject state come an int, which loads back as mFade.mStart 0.25 from 250, and
    // then two bytes.
    expected.WriteInt(250);
    expected.WriteByte(1);
    expected.WriteByte(1);
    EXPECT_EQ(own.Bytes(), expected.Bytes());

    auto copy = LoadKind<TFocuserObject>("<o alpha=\"1\" time=\"1\"/>");
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_TRUE(copy->mFade.mRunning);
    EXPECT_FLOAT_EQ(copy->mFade.mStart, 0.25f);
    // The rest of the fade, plus some overshoot, ends at full alpha with the next activation set
    // to fade out.
    copy->Update(1.0f);
    EXPECT_FLOAT_EQ(copy->mAlpha, 1.0f);
    EXPECT_FALSE(copy->mShowNext);
}

struct ShutterFixture {
    // The ball is adopted and the listener set before OnShow; the test at the first shutter case
    // expects mBall to be that adopted child.
    explicit ShutterFixture(bool withBall) {
        shutter = LoadKind<TShutterObject>("<o id=\"s\" x=\"100\" y=\"50\" shutter_offset=\"40\" "
                                           "ball_offset=\"30\" etasks=\"done;slid\"/>");
        if (withBall) {
            auto ball = std::make_unique<TCadrObject>();
            scenetest::LoadObject(*ball, "<o id=\"sh_ball\" x=\"110\" y=\"60\" active=\"0\"/>");
            ballObject = Adopt(*shutter, std::move(ball));
        }
        shutter->SetObjectListener(&listener);
        shutter->OnShow();
    }

    void Run(float seconds) {
        // Fixed steps of 0.05 s; float accumulation may add one step past seconds.
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            shutter->Update(0.05f);
        }
    }

    std::unique_ptr<TShutterObject> shutter;
    TCadrObject* ballObject = nullptr;
    RecordingListener listener;
};

TEST(ShutterObject, SlidesThenDropsTheBallWithEventsOneThenZero) {
    ShutterFixture f(true);
    ASSERT_EQ(f.shutter->mBall, f.ballObject);
    f.shutter->ActivateAt(0, 0, 0);
    EXPECT_EQ(f.shutter->mStage, TShutterObject::kSliding);
    f.Run(0.1f);
    // The shutter's x goes from 100, minus the offset of 40, to 60. The ball at 110 moves with it
    // to 70, then falls by ball_offset 30, from y 60 to 90. etasks lists done first, but slid
    // (index 1) is sent first and done (index 0) last.
    EXPECT_GT(f.shutter->GetX(), 60.0f);
    f.Run(0.15f);
    EXPECT_EQ(f.shutter->mStage, TShutterObject::kBallFalling);
    EXPECT_EQ(f.shutter->GetX(), 60.0f);
    EXPECT_EQ(f.ballObject->GetX(), 70.0f); // moved with its parent
    EXPECT_TRUE(f.ballObject->mActive);
    EXPECT_EQ(f.listener.calls, std::vector<std::string>{"addtasks slid by s"});
    f.Run(0.45f);
    EXPECT_EQ(f.shutter->mStage, TShutterObject::kDone);
    EXPECT_EQ(f.ballObject->GetY(), 90.0f);
    EXPECT_FALSE(f.ballObject->mActive);
    EXPECT_EQ(f.listener.calls,
              (std::vector<std::string>{"addtasks slid by s", "addtasks done by s"}));

    // Again after done: another offset to the left and another drop.
    f.shutter->ActivateAt(0, 0, 0);
    f.Run(0.7f);
    EXPECT_EQ(f.shutter->GetX(), 20.0f);
    EXPECT_EQ(f.ballObject->GetY(), 120.0f);
    EXPECT_EQ(f.listener.calls.size(), 4u);
}

TEST(ShutterObject, WithoutABallItIsDoneAfterTheSlide) {
    ShutterFixture f(false);
    korvtest::LogCapture log;
    // Without a ball, both events still arrive in the same order, and exactly one log line is
    // written.
    f.shutter->ActivateAt(0, 0, 0);
    f.Run(0.3f);
    EXPECT_EQ(f.shutter->mStage, TShutterObject::kDone);
    EXPECT_EQ(f.listener.calls,
              (std::vector<std::string>{"addtasks slid by s", "addtasks done by s"}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ShutterObject, StateIsTheStageAndTheGlide) {
    ShutterFixture f(true);
    f.shutter->ActivateAt(0, 0, 0);
    f.Run(0.1f);
    TBaseBuffer own;
    f.shutter->SaveState(own);
    TBaseBuffer expected;
    f.shutter->TObject::SaveState(expected);
    // The layout is the TObject state, then the stage byte (1 while sliding), then the glide's own
    // state.
    expected.WriteByte(1);
    f.shutter->mGlide.SaveState(expected);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    ShutterFixture copy(true);
    // The copy resumes the slide and, 0.2 s later, has reached x 60 and the falling stage.
    copy.shutter->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(copy.shutter->mStage, TShutterObject::kSliding);
    copy.Run(0.2f);
    EXPECT_EQ(copy.shutter->mStage, TShutterObject::kBallFalling);
    EXPECT_EQ(copy.shutter->GetX(), 60.0f);
    EXPECT_TRUE(copy.shutter->IsMovable());
}

} // namespace
