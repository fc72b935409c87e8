/*
 * Tests the stretching spring object and the turning star object, both drawn from solid test
 * pictures that the fixture writes. A spring squeezes from its top while its bottom edge stays
 * put, and it animates toward a scale it is given. A star turns about its middle once activated
 * and saves only whether it was turning. Spring() loads the object, loads its graphics and shows
 * it, since the full picture rectangle is taken then.
 */
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/AsterixObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using motiontest::OwnStateBytes;

class FlexibleTest : public ::testing::Test {
protected:
    FlexibleTest() {
        // The spring's 10 x 100 picture fixes its full rect, and the star's 20 x 40 picture fixes
        // its 800 drawn pixels.
        mAssets.SolidPng("textures/spring.png", 10, 100, 0xFFFFFFFFu);
        mAssets.SolidPng("textures/star.png", 20, 40, 0xFFFFFFFFu);
    }

    std::unique_ptr<TUDFlexibleObject> Spring(const std::string& attributes = "") {
        auto spring = LoadKind<TUDFlexibleObject>(R"(<o id="s" name="spring" x="30" y="200" )" +
                                                  attributes + "/>");
        spring->LoadGraphics();
        spring->OnShow();
        return spring;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
};

TEST_F(FlexibleTest, SqueezingKeepsTheBottomEdge) {
    auto spring = Spring();
    TObject* child = kindstest::AddBox(*spring, "c", 30, 250, 1, 1);
    EXPECT_EQ(spring->GetFullRect(), (TRect{30, 200, 10, 100}));
    EXPECT_EQ(spring->GetAmount(), 1.0f);
    const struct {
        float amount;
        TRect rect;
    } cases[] = {{0.5f, {30, 250, 10, 50}}, {0.0f, {30, 300, 10, 0}}, {1.0f, {30, 200, 10, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        spring->SetStretch(c.amount);
        EXPECT_EQ(spring->GetCurrentRect(), c.rect);
        EXPECT_EQ(spring->GetIntY(), c.rect.y);
        EXPECT_EQ(spring->mSprite->GetScaleY(), c.amount);
        // The child starts 50 below the top and keeps that gap as the top moves.
        EXPECT_EQ(child->mY, static_cast<float>(c.rect.y + 50));
    }
}

TEST_F(FlexibleTest, ScaleCallsAnimateTheStretch) {
    auto spring = Spring(R"(time="0.2")");
    // The first value sets the stretch target. With time 0.2 the first 0.1 s goes halfway from 1
    // to 0.5, giving 0.75.
    spring->SetScaleXY(0.5f, -1.0f);
    EXPECT_TRUE(spring->IsStretching());
    spring->Update(0.1f);
    EXPECT_FLOAT_EQ(spring->GetAmount(), 0.75f);
    spring->Update(0.1f);
    EXPECT_FLOAT_EQ(spring->GetAmount(), 0.5f);
    EXPECT_FALSE(spring->IsStretching());
    EXPECT_EQ(spring->GetCurrentRect().h, 50);

    auto full = Spring();
    full->SetScaleXY(1.0f, 5.0f);
    // The target equals the current amount of 1, so no stretch starts whatever the second value
    // is.
    EXPECT_FALSE(full->IsStretching());
    // The scale setter everyone calls reaches the stretch as well.
    full->SetScale(0.5f);
    EXPECT_TRUE(full->IsStretching());
}

TEST_F(FlexibleTest, ShowingAgainRestoresTheFullPicture) {
    auto spring = Spring();
    spring->SetStretch(0.2f);
    // Showing again takes the full picture and amount 1 once more, dropping the squeeze.
    spring->OnShow();
    EXPECT_EQ(spring->GetFullRect(), (TRect{30, 200, 10, 100}));
    EXPECT_EQ(spring->GetAmount(), 1.0f);
}

TEST_F(FlexibleTest, WithoutAPictureNothingStretches) {
    // With no name there is no picture, so the amount stays 0 and the object neither moves nor
    // saves anything of its own.
    auto spring = LoadKind<TUDFlexibleObject>(R"(<o id="s" x="30" y="200"/>)");
    spring->SetStretch(0.5f);
    EXPECT_EQ(spring->GetAmount(), 0.0f);
    EXPECT_EQ(spring->mY, 200.0f);
    EXPECT_EQ(spring->GetStretchForSize(0), 0.0f);
    EXPECT_TRUE(spring->IsMovable());
    EXPECT_TRUE(OwnStateBytes(*spring).empty());
}

TEST_F(FlexibleTest, StarTurnsBackwardsWhenCounterClockwise) {
    auto star = LoadKind<TAsterixObject>(R"(<o id="a" name="star" rot_time="2" clockwise="0"/>)");
    star->LoadGraphics();
    EXPECT_EQ(star->mDrawType, kDrawCentre);
    star->Update(0.5f);
    // Before activation an update does not turn it.
    EXPECT_EQ(star->GetShownDegrees(), 0.0f);
    star->ActivateAt(0, 0, 0);
    // The update that completes a turn shows its end (0 here), the next starts over.
    const float expected[] = {360.0f, 270.0f, 180.0f, 90.0f, 0.0f, 270.0f};
    // Counterclockwise counts down from 360, and with rot_time 2 each 0.5 s step takes off 90
    // degrees.
    star->Update(0.0f);
    for (float degrees : expected) {
        SCOPED_TRACE(degrees);
        EXPECT_FLOAT_EQ(star->GetShownDegrees(), degrees);
        // The angle is the shown degrees in radians.
        EXPECT_FLOAT_EQ(star->GetAngle(), degrees * 0.017453292f);
        star->Update(0.5f);
    }
}

TEST_F(FlexibleTest, StarTurnsAboutItsMiddleAndStandsInItsBox) {
    // 20 x 40 from (10, 10): the middle at (20, 30).
    auto star = LoadKind<TAsterixObject>(R"(<o id="a" name="star" x="10" y="10" rot_time="4"/>)");
    star->LoadGraphics();
    star->OnShow();
    mCanvas.Clear();
    star->Draw(1.0f);
    // All 800 pixels of the 20 x 40 picture lie in its box from (10, 10) to (30, 50).
    EXPECT_EQ(mCanvas.Count(0xFFFFFFFFu, 10, 10, 30, 50), 800);
    EXPECT_EQ(mCanvas.CountAll(0xFFFFFFFFu), 800);
    star->ActivateAt(0, 0, 0);
    // With rot_time 4, one second is a quarter turn.
    star->Update(1.0f);
    ASSERT_FLOAT_EQ(star->GetShownDegrees(), 90.0f);
    mCanvas.Clear();
    star->Draw(1.0f);
    // A quarter turn lays it across its middle, 40 x 20 from (0, 20); turned
    // about its corner it would lie left of x 10.
    EXPECT_GE(mCanvas.Count(0xFFFFFFFFu, 0, 20, 40, 40), 760);
    EXPECT_LE(mCanvas.CountAll(0xFFFFFFFFu) - mCanvas.Count(0xFFFFFFFFu, 0, 20, 40, 40), 40);
    EXPECT_EQ(mCanvas.At(20, 30), 0xFFFFFFFFu);
}

TEST_F(FlexibleTest, AStarSavedTurningTurnsAgainFromZero) {
    auto star = LoadKind<TAsterixObject>(R"(<o id="a" rot_time="1"/>)");
    // Its own state is one byte: 0 while idle, 1 once turning.
    EXPECT_EQ(OwnStateBytes(*star), (std::vector<uint8_t>{0}));
    star->ActivateAt(0, 0, 0);
    star->Update(0.3f);
    EXPECT_EQ(OwnStateBytes(*star), (std::vector<uint8_t>{1}));
    TBaseBuffer state;
    star->SaveState(state);
    auto loaded = LoadKind<TAsterixObject>(R"(<o id="a" rot_time="1"/>)");
    loaded->LoadState(state);
    EXPECT_TRUE(loaded->mStarted);
    // A star loaded while turning starts over from 0, so 0.25 of a one-second turn shows 90
    // degrees.
    loaded->Update(0.25f);
    EXPECT_FLOAT_EQ(loaded->GetShownDegrees(), 90.0f);

    TBaseBuffer still;
    // The saved star was never activated, so the star loaded from it stays still.
    LoadKind<TAsterixObject>(R"(<o id="a" rot_time="1"/>)")->SaveState(still);
    auto idle = LoadKind<TAsterixObject>(R"(<o id="a" rot_time="1"/>)");
    idle->LoadState(still);
    idle->Update(0.25f);
    EXPECT_FALSE(idle->mStarted);
    EXPECT_EQ(idle->GetShownDegrees(), 0.0f);
}

} // namespace
