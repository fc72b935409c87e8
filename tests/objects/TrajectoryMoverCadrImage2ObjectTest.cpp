/*
 * Tests an object that owns a trajectory mover with a strip of frames and hands its XML, updates,
 * drawing and graphics to that mover, mMover. kMover mixes the mover's keys with ordinary object
 * keys such as position, alpha and visibility; the tests check that mMover reads the mover's keys
 * while the object keeps its defaults. Other tests check movement along the path, that Draw never
 * reaches the children, that empty or null XML leaves an idle mover, and that the strip's texture
 * follows ReleaseGraphics and LoadGraphics.
 */
#include "engine/objects/TrajectoryMoverCadrImage2Object.h"

#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using kindstest::LoadKind;

// A strip of four 8x8 frames on two timed segments, with the object keys a
// plain object would read (they must be ignored here).
const std::string kMover =
    R"(<o id="5" x="40" y="50" alpha="0.5" visible="0" trtype="1" points="0,0;100,0")"
    R"( movetime="1" offx="10" offy="20" frames="4" cadrw="8" cadrh="8" tw="32" th="8")"
    R"( speed="0.1"/>)";

// Counts the times it is asked to draw.
class CountingChild : public TObject {
public:
    // Holds a reference to a counter owned by the test, so draws can be counted after the call.
    explicit CountingChild(int& draws) : mDraws(draws) {}
    void Draw(float parentAlpha) override {
        (void)parentAlpha;
        ++mDraws;
    }

private:
    int& mDraws;
};

TEST(TrajectoryMoverCadrImage2Object, ReadsOnlyTheMoverKeys) {
    auto object = LoadKind<TrajectoryMoverCadrImage2Object>(kMover);
    // The id "5" is read as a number into the mover.
    EXPECT_EQ(object->mMover.mId, 5);
    EXPECT_TRUE(object->mMover.UsesStrip());
    EXPECT_EQ(object->mMover.mPathType, TrajectoryMoverCadrImage2::kSegments);
    EXPECT_EQ(object->mMover.mOffsetX, 10);
    EXPECT_TRUE(object->mName.empty());
    // x 40, y 50, alpha 0.5 and the id stay off the object itself: it keeps position 0, 0, alpha 1
    // and an empty name.
    EXPECT_EQ(object->GetX(), 0.0f);
    EXPECT_EQ(object->GetY(), 0.0f);
    EXPECT_EQ(object->mAlpha, 1.0f);
}

TEST(TrajectoryMoverCadrImage2Object, UpdateMovesThePictureAlongItsPath) {
    auto object = LoadKind<TrajectoryMoverCadrImage2Object>(kMover);
    TrajectoryMoverCadrImage2Object plain;
    // The return value must match what the base TObject::Update gives for a default object.
    const bool plainResult = plain.TObject::Update(0.5f);
    EXPECT_EQ(object->Update(0.5f), plainResult);
    // The path runs from (0, 0) to (100, 0) in one second; half way is 50, plus offx 10 gives
    // about 60, and y is offy 20.
    EXPECT_NEAR(object->mMover.GetPathX(), 60.0f, 0.5f);
    EXPECT_NEAR(object->mMover.GetPathY(), 20.0f, 0.01f);
    // 1.5 seconds in all is past the move time, so x rests at the path's end, 100 + 10 = 110.
    object->Update(1.0f);
    EXPECT_NEAR(object->mMover.GetPathX(), 110.0f, 0.01f);
}

TEST(TrajectoryMoverCadrImage2Object, DrawsTheMoverButNeverItsChildren) {
    auto object = LoadKind<TrajectoryMoverCadrImage2Object>(kMover);
    int draws = 0;
    // The child is accepted, yet neither draw call reaches it.
    ASSERT_TRUE(object->AddChild(std::make_unique<CountingChild>(draws)));
    object->Update(0.1f);
    object->Draw(1.0f);
    object->Draw(0.0f);
    EXPECT_EQ(draws, 0);
}

TEST(TrajectoryMoverCadrImage2Object, EmptyOrMissingElementLeavesAnIdleMover) {
    // An element with no keys: a full update and draw leave the path at x 0.
    auto object = LoadKind<TrajectoryMoverCadrImage2Object>("<o/>");
    object->Update(1.0f);
    object->Draw(1.0f);
    EXPECT_EQ(object->mMover.GetPathX(), 0.0f);
    TrajectoryMoverCadrImage2Object unread;
    // A null element with an empty path must also leave an object that can update and draw.
    unread.LoadFromXml(nullptr, "");
    unread.Update(1.0f);
    unread.Draw(1.0f);
}

TEST(TrajectoryMoverCadrImage2Object, PicturesFollowTheRoomsReleaseAndReload) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    // A 32 by 8 red strip whose name matches filename "strip", holding four 8 by 8 frames.
    assets.SolidPng("strip.png", 32, 8, 0xFFFF0000u);
    auto object = LoadKind<TrajectoryMoverCadrImage2Object>(
        R"(<o trtype="1" points="0,0;10,0" movetime="1" filename="strip" frames="4" cadrw="8")"
        R"( cadrh="8" tw="32" th="8" speed="0.1"/>)");
    ASSERT_TRUE(object->mMover.UsesStrip());
    // Loading from XML already loads the strip's texture.
    ASSERT_NE(object->mMover.mStrip.mSprite.GetTexturePtr(), nullptr);
    object->ReleaseGraphics();
    EXPECT_EQ(object->mMover.mStrip.mSprite.GetTexturePtr(), nullptr);
    object->LoadGraphics();
    EXPECT_NE(object->mMover.mStrip.mSprite.GetTexturePtr(), nullptr);
}

} // namespace
