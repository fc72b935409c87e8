/*
 * Checks animated objects loaded by LoadKind from XML: a strip animation with a list of movedat
 * steps, each a pause then a move, and the line-moving kind that moves the strip's sprite along
 * them. The fixture swaps in a scripted random source that pause lengths draw from and removes it
 * on destruction. Tests cover activation, pause spread, chained start points, the pause-and-move
 * loop, saved state, bad saved indices and which picture loads.
 */
#include "engine/objects/AnimObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using motiontest::OwnStateBytes;

// The pause generator answers the scripted values in turn (0 after them).
class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        // The lambda captures the fixture, so the destructor must remove it before the fixture is
        // gone.
        TAnimObject::SetRandomSource([this] {
            const int value = mNext < mRandom.size() ? mRandom[mNext] : 0;
            ++mNext;
            return value;
        });
    }
    ~AnimTest() override { TAnimObject::SetRandomSource(nullptr); }

    std::vector<int> mRandom;
    size_t mNext = 0;
};

// Step 0 pauses 1 ± 0.5, then moves from (0,0) to (100,0) in one second. Step 1 pauses 0.5, then
// moves from where step 0 ended to (100,100) in half a second, keeping the strip playing while it
// waits.
const char* const kSteps =
    R"(<movedat pause="1" diff="0.5" startX="0" startY="0" endX="100" endY="0" time="1"/>)"
    R"(<movedat pause="0.5" sflp="1" endX="100" endY="100" time="0.5" dont_move="0"/>)";

// Without the test attribute the object stays inactive: even with play set, 30 updates change
// neither the frame nor the step.
TEST_F(AnimTest, AnInactiveObjectNeitherAnimatesNorMoves) {
    auto anim = LoadKind<TLineMovingAnimObject>(
        std::string(
            R"(<o id="a" play="1" frames="4" cadr_width="8" cadr_height="8" speed="0.1">)") +
        kSteps + "</o>");
    EXPECT_TRUE(anim->mWaiting);
    EXPECT_EQ(anim->mStepIndex, 0);
    for (int i = 0; i < 30; ++i) {
        anim->Update(0.1f);
    }
    EXPECT_EQ(anim->GetStrip().GetCurrentFrame(), 0);
    EXPECT_TRUE(anim->mWaiting);
    EXPECT_EQ(anim->mStepIndex, 0);
}

// The cases fit mean + spread × (2·(r mod 32767)/32767 − 1): 32766 gives 1 + 0.5 × 0.99994 ≈
// 1.49997, 16383 gives just under 1, and 32767 wraps to 0, giving 0.5. One scripted value is
// enough because the first step's pause is drawn at load.
TEST_F(AnimTest, PausesSpreadAroundTheirMean) {
    const std::pair<int, float> cases[] = {
        {0, 0.5f}, {32766, 1.49997f}, {32767, 0.5f}, {16383, 0.99997f}};
    for (const auto& [random, seconds] : cases) {
        SCOPED_TRACE(random);
        mRandom = {random};
        mNext = 0;
        auto anim = LoadKind<TAnimObject>(std::string(R"(<o id="a">)") + kSteps + "</o>");
        EXPECT_NEAR(anim->GetPauseTimer().mDuration, seconds, 1e-4f);
    }
}

// With sflp a step starts where the previous one ended, and the first step starts at the object's
// own x and y. A step without dont_move stops the strip while it waits, and with no play attribute
// the strip starts stopped.
TEST_F(AnimTest, StartFromTheLastPointChainsTheSteps) {
    auto anim = LoadKind<TAnimObject>(
        R"(<o id="a" x="7" y="9"><movedat sflp="1" endX="10" endY="20"/>)"
        R"(<movedat sflp="1" endX="30" endY="40"/><movedat startX="1" startY="2"/></o>)");
    const auto& steps = anim->GetSteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].startX, 7);
    EXPECT_EQ(steps[0].startY, 9);
    EXPECT_EQ(steps[1].startX, 10);
    EXPECT_EQ(steps[1].startY, 20);
    EXPECT_EQ(steps[2].startX, 1);
    EXPECT_TRUE(steps[2].stopWhileWaiting);
    EXPECT_FALSE(anim->mPlaying);
}

TEST_F(AnimTest, ALineMoverLoopsPauseAndMoveAPlainAnimRestsAfterOnePause) {
    // Zeros make step 0's pause 1 − 0.5 = 0.5; step 1 has no spread, so its 0.5 stands. Four
    // updates of 0.25 later cover that pause and the half-second move, ending at y 100 and back at
    // step 0.
    mRandom = {0, 0, 0};
    auto mover = LoadKind<TLineMovingAnimObject>(
        std::string(R"(<o id="a" test="1" frames="2" cadr_width="4" cadr_height="4">)") + kSteps +
        "</o>");
    EXPECT_TRUE(mover->mActive);
    EXPECT_FALSE(mover->mPlaying);
    // The update that ends the pause starts the move and runs it by the time
    // the pause left over: none here, then the move of a second takes two.
    mover->Update(0.5f);
    EXPECT_TRUE(mover->mMoving);
    EXPECT_TRUE(mover->mPlaying);
    EXPECT_EQ(mover->GetStrip().mSprite.GetX(), 0.0f);
    mover->Update(0.5f);
    EXPECT_TRUE(mover->mMoving);
    EXPECT_EQ(mover->GetStrip().mSprite.GetX(), 50.0f);
    mover->Update(0.5f);
    EXPECT_FALSE(mover->mMoving);
    EXPECT_TRUE(mover->mWaiting);
    EXPECT_EQ(mover->mStepIndex, 1);
    EXPECT_EQ(mover->GetStrip().mSprite.GetX(), 100.0f);
    // The second step keeps the strip playing while it waits.
    EXPECT_TRUE(mover->mPlaying);
    for (int i = 0; i < 4; ++i) {
        mover->Update(0.25f);
    }
    EXPECT_EQ(mover->GetStrip().mSprite.GetY(), 100.0f);
    EXPECT_EQ(mover->mStepIndex, 0);
    EXPECT_TRUE(mover->mWaiting);

    // Rewinding the script gives the plain object the same first pause; after it the plain kind
    // neither moves nor waits again.
    mNext = 0;
    auto plain = LoadKind<TAnimObject>(std::string(R"(<o id="p" test="1">)") + kSteps + "</o>");
    for (int i = 0; i < 10; ++i) {
        plain->Update(0.5f);
    }
    EXPECT_FALSE(plain->mMoving);
    EXPECT_FALSE(plain->mWaiting);
    EXPECT_EQ(plain->mStepIndex, 0);
}

TEST_F(AnimTest, StateKeepsFlagsAndASignedStepIndex) {
    auto anim = LoadKind<TAnimObject>(std::string(R"(<o id="a" play="1">)") + kSteps + "</o>");
    anim->StopMotion();
    anim->ActivateAt(0, 0, 0);
    // After StopMotion and ActivateAt the step index is -1 while the object plays and is active.
    // Saving and loading carries that across, and loading reads exactly the saved bytes.
    EXPECT_EQ(OwnStateBytes(*anim), (std::vector<uint8_t>{0xFF, 0xFF, 1, 0, 0, 1}));
    TBaseBuffer state;
    anim->SaveState(state);
    auto loaded = LoadKind<TAnimObject>(std::string(R"(<o id="a">)") + kSteps + "</o>");
    loaded->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    EXPECT_EQ(loaded->mStepIndex, -1);
    EXPECT_TRUE(loaded->mPlaying);
    EXPECT_FALSE(loaded->mWaiting);
    EXPECT_TRUE(loaded->mActive);

    auto mover = LoadKind<TLineMovingAnimObject>(std::string(R"(<o id="m">)") + kSteps + "</o>");
    TBaseBuffer moverBytes;
    mover->mMover.SaveState(moverBytes);
    // The line mover writes the same own-state bytes, here for step 0, waiting and inactive,
    // followed by its mover's own saved state.
    std::vector<uint8_t> golden = {0, 0, 0, 0, 1, 0};
    golden.insert(golden.end(), moverBytes.Bytes().begin(), moverBytes.Bytes().end());
    EXPECT_EQ(OwnStateBytes(*mover), golden);
}

// Index 5 is past the two steps, so loading resets it to -1 and the updates that follow run with
// no step. An object with no steps drops the saved waiting flag.
TEST_F(AnimTest, ABadSavedStepIndexIsDropped) {
    auto source = LoadKind<TAnimObject>(std::string(R"(<o id="a">)") + kSteps + "</o>");
    source->mStepIndex = 5;
    source->mActive = true;
    TBaseBuffer state;
    source->SaveState(state);
    auto loaded = LoadKind<TAnimObject>(std::string(R"(<o id="a">)") + kSteps + "</o>");
    loaded->LoadState(state);
    EXPECT_EQ(loaded->mStepIndex, -1);
    for (int i = 0; i < 10; ++i) {
        loaded->Update(0.5f);
    }

    TBaseBuffer waiting;
    source->SaveState(waiting);
    auto empty = LoadKind<TAnimObject>(R"(<o id="e"/>)");
    empty->LoadState(waiting);
    EXPECT_FALSE(empty->mWaiting);
    empty->Update(1.0f);
}

// A 16x8 strip cut into 8x4 frames holds two per row, so frame 3 starts at (8,4). The object's own
// sprite stays null because only the strip texture loads, and release drops it.
TEST_F(AnimTest, OnlyTheStripPictureIsLoaded) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    assets.SolidPng("rooms/strip.png", 16, 8, 0xFFFFFFFFu);
    auto anim = LoadKind<TAnimObject>(
        R"(<o id="a" name="strip" filename="strip" frames="4" cadr_width="8" cadr_height="4"/>)",
        "rooms/");
    anim->LoadGraphics();
    EXPECT_EQ(anim->mSprite, nullptr);
    EXPECT_NE(anim->GetStrip().mSprite.GetTexturePtr(), nullptr);
    EXPECT_EQ(anim->GetStrip().GetFrameRect(3), (TRect{8, 4, 8, 4}));
    anim->ReleaseGraphics();
    EXPECT_EQ(anim->GetStrip().mSprite.GetTexturePtr(), nullptr);
}

} // namespace
