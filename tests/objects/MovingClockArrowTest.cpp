/*
 * Tests the stepping clock hand kind. Each tick turns the hand by mStepAngle over mTickTime in
 * state kTicking, then it waits for mTackTime in kWaiting before the next tick raises mDivision.
 * The tests cover how tick and tack times are derived from the attributes, the whole-degree step,
 * drawing of the rotated texture, lock, unlock and reset, and the saved record. Any tick sound is
 * caught by a recorder.
 */
#include "engine/objects/MovingClockArrowObject.h"

#include "engine/core/BaseBuffer.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;

// π/180, the factor from degrees to radians. Degrees divides by it to read the hand's angle back
// in degrees.
constexpr float kRad = 0.017453292f;

float Degrees(TObject& hand) {
    return hand.GetAngle() / kRad;
}

// The defaults split one second as 1/3 s of turning and 2/3 s of waiting, with 360/60 = 6° per
// division. After 1/6 s the hand is halfway at 3°. Just past 1/3 s it has turned the full 6° and
// waits. A wait of 0.6 s is under 2/3 s, so no sound plays, but adding 0.07 s passes it and the
// second tick sounds.
TEST(MovingClockArrow, DefaultsTickSixDegreesEverySecond) {
    scenetest::SoundRecorder recorder;
    auto hand = LoadKind<TMovingClockArrowObject>("<o id=\"h\" tick_sound=\"tick\"/>");
    EXPECT_FLOAT_EQ(hand->mTickTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(hand->mTackTime, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(hand->mStepAngle, 6.0f * kRad);
    hand->Start();
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"play tick"});
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kTicking);
    EXPECT_EQ(hand->mDivision, 1);
    hand->Update(1.0f / 6.0f);
    EXPECT_NEAR(Degrees(*hand), 3.0f, 1e-3f);
    hand->Update(1.0f / 6.0f + 1e-4f);
    EXPECT_NEAR(Degrees(*hand), 6.0f, 1e-3f);
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kWaiting);
    hand->Update(0.6f);
    EXPECT_EQ(recorder.sounds.size(), 1u);
    hand->Update(0.07f);
    EXPECT_EQ(recorder.sounds.size(), 2u);
    EXPECT_EQ(hand->mDivision, 2);
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kTicking);
}

// The hand pivots at texture point (1,19), which stands at (32,32), so pointing up lights (32,20),
// 12 pixels above. div_num="4" makes each tick a quarter turn lasting 0.5 s, after which (44,32),
// 12 pixels to the right, is lit instead.
TEST(MovingClockArrow, TheDrawnHandTurns) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    // A 2 x 20 hand turning about its foot, stood at (32, 32) pointing up.
    assets.SolidPng("textures/hand.png", 2, 20, 0xFFFFFFFFu);
    auto hand = LoadKind<TMovingClockArrowObject>(
        R"(<o id="h" name="hand" x="32" y="32" tcx="1" tcy="19" div_num="4" time_tick="0.5"/>)");
    hand->OnLoaded();
    hand->LoadGraphics();
    hand->OnShow();
    const auto lit = [&canvas](int x, int y) { return canvas.At(x, y) == 0xFFFFFFFFu; };
    canvas.Clear();
    hand->Draw(1.0f);
    EXPECT_TRUE(lit(32, 20));
    EXPECT_FALSE(lit(44, 32));
    // The first tick turns it a quarter, to point right.
    hand->Update(0.5f);
    // The extra 0.01 s moves past the end of the 0.5 s turn so the hand has settled into waiting
    // before it is drawn.
    hand->Update(0.01f);
    ASSERT_EQ(hand->mState, TMovingClockArrowObject::kWaiting);
    canvas.Clear();
    hand->Draw(1.0f);
    EXPECT_FALSE(lit(32, 20));
    EXPECT_TRUE(lit(44, 32));
    // Reset stands it up again.
    hand->Reset();
    canvas.Clear();
    hand->Draw(1.0f);
    EXPECT_TRUE(lit(32, 20));
}

// Worked cases. With 2 s per division, a tick of 0.5 leaves a tack of 1.5, and the reverse also
// holds. 360/7 ≈ 51.4 is cut to 51°, and 360/361 is cut to 0°. A tick of 2 s in a 1 s division
// leaves a tack of −1 unchanged.
TEST(MovingClockArrow, TimesFromTickOrTackAndTheWholeDegreeStep) {
    struct Case {
        const char* xml;
        float tick;
        float tack;
        float stepDegrees;
    };
    const Case cases[] = {
        {"<o time_per_div=\"2\" time_tick=\"0.5\"/>", 0.5f, 1.5f, 6.0f},
        {"<o time_per_div=\"2\" time_tack=\"0.5\"/>", 1.5f, 0.5f, 6.0f},
        {"<o div_num=\"7\"/>", 1.0f / 3.0f, 2.0f / 3.0f, 51.0f},
        {"<o div_num=\"361\"/>", 1.0f / 3.0f, 2.0f / 3.0f, 0.0f},
        {"<o div_num=\"12\" time_tick=\"2\" time_per_div=\"1\"/>", 2.0f, -1.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto hand = LoadKind<TMovingClockArrowObject>(c.xml);
        EXPECT_FLOAT_EQ(hand->mTickTime, c.tick);
        EXPECT_FLOAT_EQ(hand->mTackTime, c.tack);
        EXPECT_FLOAT_EQ(hand->mStepAngle, c.stepDegrees * kRad);
    }
}

// A division count of zero or below is replaced by 60 and logs exactly one line. Starting still
// counts from division 1.
TEST(MovingClockArrow, DivisionsThatAreNoCountKeepSixty) {
    for (const char* xml : {"<o div_num=\"0\"/>", "<o div_num=\"-4\"/>"}) {
        SCOPED_TRACE(xml);
        korvtest::LogCapture log;
        auto hand = LoadKind<TMovingClockArrowObject>(xml);
        EXPECT_EQ(hand->mDivisions, 60);
        EXPECT_EQ(log.Lines().size(), 1u);
        hand->Start();
        EXPECT_EQ(hand->mDivision, 1);
    }
}

// 360/400 truncates to a 0° step, so every tick leaves the angle at exactly 0.
TEST(MovingClockArrow, OverThreeHundredSixtyDivisionsTicksWithoutTurning) {
    scenetest::SoundRecorder recorder;
    auto hand = LoadKind<TMovingClockArrowObject>("<o div_num=\"400\" tick_sound=\"t\"/>");
    hand->Start();
    for (int i = 0; i < 25; ++i) {
        hand->Update(0.1f);
    }
    EXPECT_EQ(hand->GetAngle(), 0.0f);
    // A turn between equal angles is over at once, so only the wait (2/3 s,
    // run out on the 0.1 s grid after 0.7 s) plus one update parts the ticks:
    // at 0, 0.8, 1.6 and 2.4 s.
    EXPECT_EQ(recorder.sounds.size(), 4u);
}

// time_tick equal to time_per_div leaves no tack. The hand still enters kWaiting after the 1 s
// turn, and even an update of 0 s then starts the next tick.
TEST(MovingClockArrow, NoTackTicksOnTheNextUpdateAfterTheTurn) {
    auto hand = LoadKind<TMovingClockArrowObject>("<o time_per_div=\"1\" time_tick=\"1\"/>");
    EXPECT_EQ(hand->mTackTime, 0.0f);
    hand->Start();
    hand->Update(1.0f);
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kWaiting);
    EXPECT_EQ(hand->mDivision, 1);
    hand->Update(0.0f);
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kTicking);
    EXPECT_EQ(hand->mDivision, 2);
}

// start_count 15 means a reset stands the hand at 15 × 6 = 90°. Start moves it to division 16.
// After unlocking, 0.1 + 0.3 s exceeds the 1/3 s turn, so it rests at 16 × 6 = 96°. While idle,
// updates do not advance the division.
TEST(MovingClockArrow, LockingFreezesAndResetReturnsToTheStart) {
    auto hand = LoadKind<TMovingClockArrowObject>("<o start_count=\"15\"/>");
    hand->Start();
    hand->Update(0.1f);
    const float angle = hand->GetAngle();
    hand->Lock();
    hand->Update(5.0f);
    EXPECT_EQ(hand->GetAngle(), angle);
    EXPECT_EQ(hand->mDivision, 16);
    hand->Unlock();
    hand->Update(0.3f);
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kWaiting);
    EXPECT_NEAR(Degrees(*hand), 96.0f, 1e-3f);
    hand->Reset();
    EXPECT_EQ(hand->mState, TMovingClockArrowObject::kIdle);
    EXPECT_EQ(hand->mDivision, 15);
    EXPECT_NEAR(Degrees(*hand), 90.0f, 1e-3f);
    hand->Update(5.0f);
    EXPECT_EQ(hand->mDivision, 15);
}

// After 0.7 s the 1/3 s tick is over and about 0.37 s of the wait has run. The own record after
// the object record is: a byte 2, the division 1, the turn's record, the wait length in whole
// thousandths, and a byte 1. The elapsed part is not written, so the loaded copy waits the full
// 0.666 s again.
TEST(MovingClockArrow, StateKeepsTheWaitButNotItsElapsedTime) {
    auto hand = LoadKind<TMovingClockArrowObject>("<o x=\"3\" y=\"4\"/>");
    hand->Start();
    hand->Update(0.5f);
    hand->Update(0.2f);
    ASSERT_EQ(hand->mState, TMovingClockArrowObject::kWaiting);
    TBaseBuffer own;
    hand->SaveState(own);
    TBaseBuffer expected;
    hand->TObject::SaveState(expected);
    expected.WriteByte(2);
    expected.WriteInt(1);
    hand->mTickTurn.SaveState(expected);
    expected.WriteInt(666); // 2/3 s, truncated thousandths
    expected.WriteByte(1);
    EXPECT_EQ(own.Bytes(), expected.Bytes());

    auto copy = LoadKind<TMovingClockArrowObject>("<o/>");
    // Saving leaves the read position at the start, so the buffer is not yet at its end until
    // LoadState reads it.
    EXPECT_FALSE(own.IsAtEnd());
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(copy->mState, TMovingClockArrowObject::kWaiting);
    EXPECT_EQ(copy->mDivision, 1);
    EXPECT_NEAR(copy->mWait.mDuration, 0.666f, 1e-6f);
    EXPECT_TRUE(copy->mWait.IsActive());
    EXPECT_EQ(copy->mWait.mElapsed, 0.0f);
    copy->Update(0.6f);
    EXPECT_EQ(copy->mDivision, 1);
    copy->Update(0.07f);
    EXPECT_EQ(copy->mDivision, 2);
}

} // namespace
