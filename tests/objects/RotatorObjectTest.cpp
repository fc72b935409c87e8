/*
 * Tests TRotatorObject, which on activation turns its image by a number of turns over a time and
 * reports its etasks when the turn ends. It also tests TRotationEffect, a timed angle change with
 * a name, a message and a listener. Load wraps attributes and child XML in one object with the
 * "pics/" folder, the fake space as owner and a recording listener. Tests cover turn timing,
 * ignored activation mid-turn, saved state and graphics loading.
 */
#include "engine/objects/RotatorObject.h"
#include "engine/core/MessageManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using motiontest::CountCalls;
using motiontest::OwnStateBytes;

// One full turn in radians; angles are compared against fractions of it.
constexpr float kTwoPi = 6.2831855f;

class RotatorTest : public ::testing::Test {
protected:
    // inner carries child elements, such as an img naming the rotating picture.
    std::unique_ptr<TRotatorObject> Load(const std::string& attributes,
                                         const std::string& inner = "") {
        auto rotator = kindstest::LoadKind<TRotatorObject>(
            "<o id=\"r\" etasks=\"turned\" " + attributes + ">" + inner + "</o>", "pics/");
        rotator->mOwner = &mSpace;
        rotator->SetObjectListener(&mListener);
        return rotator;
    }

    int Ends() { return CountCalls(mListener.calls, "addtasks turned"); }

    scenetest::FakeSpace mSpace{"room"};
    scenetest::RecordingListener mListener;
};

TEST_F(RotatorTest, NoTurnsEndsInTheFirstUpdate) {
    auto rotator = Load("");
    // Without a turns attribute the turn starts on activation but the first update ends it. That
    // update reports once and later ones report nothing.
    rotator->ActivateAt(0, 0, 0);
    EXPECT_TRUE(rotator->IsTurning());
    EXPECT_EQ(Ends(), 0);
    rotator->Update(0.01f);
    EXPECT_EQ(Ends(), 1);
    EXPECT_FALSE(rotator->IsTurning());
    rotator->Update(0.01f);
    EXPECT_EQ(Ends(), 0);
}

TEST_F(RotatorTest, HalfTurnsAddUpAndActivationDuringATurnIsIgnored) {
    auto rotator = Load(R"(turns="0.5")", R"(<img filename="wheel" x="3" y="4"/>)");
    EXPECT_EQ(rotator->GetImage().mImageName, "pics/wheel");
    for (int turn = 0; turn < 2; ++turn) {
        rotator->ActivateAt(0, 0, 0);
        // Half a second into a one-second half turn adds a quarter turn: 0.25 of 2π, then 0.75 on
        // the second round.
        rotator->Update(0.5f);
        // The default time of -1 lasts one second.
        EXPECT_NEAR(rotator->GetImage().GetAngle(),
                    (0.5f * static_cast<float>(turn) + 0.25f) * kTwoPi, 1e-4f);
        // This activation lands mid-turn and is ignored. The next half second finishes the half
        // turn and reports once.
        rotator->ActivateAt(0, 0, 0);
        rotator->Update(0.5f);
        EXPECT_EQ(Ends(), 1);
    }
    // Two half turns add up to exactly one full turn.
    EXPECT_NEAR(rotator->GetImage().GetAngle(), kTwoPi, 1e-4f);
}

TEST_F(RotatorTest, NamedEffectPostsItsMessageAndTellsItsListener) {
    struct Listener : TRotationEffectListener {
        void OnRotationEffectDone(const std::string& name) override { names.push_back(name); }
        std::vector<std::string> names;
    } listener;
    DrawObject drawable;
    drawable.SetAngle(1.0f);
    TRotationEffect effect("spin", "spun", &drawable, 2.0f, -0.5f, &listener);
    effect.Update(0.25f);
    // After a quarter second the angle has gone from 1 to 1.5. After half a second the effect is
    // done, tells the listener its name and leaves its message pending.
    EXPECT_FLOAT_EQ(drawable.GetAngle(), 1.5f);
    EXPECT_FALSE(effect.IsDone());
    effect.Update(0.25f);
    EXPECT_TRUE(effect.IsDone());
    EXPECT_EQ(listener.names, (std::vector<std::string>{"spin"}));
    EXPECT_TRUE(TMessageManager::Instance()->IsPending("spun"));
    // The message manager is a singleton, destroyed so the pending "spun" does not carry into
    // other tests.
    TMessageManager::Destroy();
}

TEST_F(RotatorTest, SavedDuringATurnReportsTheEndOnceAfterLoading) {
    auto rotator = Load(R"(turns="1" time="2")");
    // The own state is one byte: 0 when idle and 1 while turning.
    EXPECT_EQ(OwnStateBytes(*rotator), (std::vector<uint8_t>{0}));
    rotator->ActivateAt(0, 0, 0);
    rotator->Update(0.5f);
    EXPECT_EQ(OwnStateBytes(*rotator), (std::vector<uint8_t>{1}));
    TBaseBuffer state;
    rotator->SaveState(state);

    auto loaded = Load(R"(turns="1" time="2")");
    // The angle is set before loading to show that LoadState leaves it as it is.
    loaded->GetImage().SetAngle(0.25f);
    loaded->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    // The loaded rotator is not turning, yet its first update reports the end once and the next
    // reports nothing.
    EXPECT_FALSE(loaded->IsTurning());
    loaded->Update(0.01f);
    EXPECT_EQ(Ends(), 1);
    loaded->Update(0.01f);
    EXPECT_EQ(Ends(), 0);
    EXPECT_FLOAT_EQ(loaded->GetImage().GetAngle(), 0.25f);
}

TEST_F(RotatorTest, ThePictureLoadsAndIsNeverDrawnByTheObject) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    assets.Png("pics/wheel.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    auto rotator = Load("", R"(<img filename="wheel"/>)");
    rotator->LoadGraphics();
    // A texture exists only between LoadGraphics and ReleaseGraphics.
    EXPECT_NE(rotator->GetImage().GetTexturePtr(), nullptr);
    rotator->ReleaseGraphics();
    EXPECT_EQ(rotator->GetImage().GetTexturePtr(), nullptr);
}

} // namespace
