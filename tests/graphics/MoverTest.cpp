/*
 * Exercises two movers against hand-traced numbers. TLineMover walks straight segments, given by
 * Move or by a SetPath waypoint list with a start delay. It reports completion through Update's
 * result and its listener, and it can be saved to and loaded from a TBaseBuffer. MoveObj_t travels
 * a TTrajectory at a constant speed, interpolating scale between points and either holding a set
 * angle or turning with its motion. DoneCounter stands in for both listener interfaces so each
 * test can count completion calls.
 */
#include "engine/graphics/LineMover.h"
#include "engine/graphics/MoveObj.h"

#include "engine/core/BaseBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Keeps one count per callback, so a test can tell a single report from one repeated on every
// later update.
class DoneCounter final : public TLineMoverListener, public TMoveObjListener {
public:
    void OnLineMoverDone(TLineMover*) override { ++lineCalls; }
    void OnMoveObjDone(MoveObj_t*) override { ++moveCalls; }
    int lineCalls = 0;
    int moveCalls = 0;
};

TEST(LineMoverTest, SingleMove) {
    TLineMover mover;
    DoneCounter listener;
    mover.mListener = &listener;
    // From x 0 to 100 over a duration of 2: an update of 1 lands halfway at 50, and the second
    // reaches the end and reports done.
    mover.Move(0.0f, 0.0f, 100.0f, 0.0f, 2.0f, 0.0f, 0, false);
    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_FLOAT_EQ(mover.GetX(), 50.0f);
    EXPECT_TRUE(mover.Update(1.0f));
    EXPECT_FLOAT_EQ(mover.GetX(), 100.0f);
    EXPECT_TRUE(mover.mDone);
    EXPECT_EQ(mover.mWaypoint, 0);
    EXPECT_EQ(listener.lineCalls, 1);
    // Once done, Update answers false and the listener is not called again.
    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_EQ(listener.lineCalls, 1);
}

// The first segment runs from (0, 0) to (100, 0) and the second on to (100, 100), each taking four
// updates of 0.25, so 25 units per update.
std::vector<TLineMover::Waypoint> Path() {
    return {{0.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.5f}, {100.0f, 0.0f, 100.0f, 100.0f, 1.0f, 0.0f}};
}

TEST(LineMoverTest, WaypointsWithPauseAndDelay) {
    const struct {
        float x, y;
        bool result;
    } steps[] = {
        {0, 0, false}, // the delay of 0.25 lands exactly on 0: one more still update
        {25, 0, false},   {50, 0, false},
        {75, 0, false},   {100, 0, false}, // reaches B; the pause starts counting
        {100, 0, false},                   // the pause is over: the next segment starts at B
        {100, 25, false}, {100, 50, false},
        {100, 75, false}, {100, 100, true},
    };
    TLineMover mover;
    mover.SetPath(Path(), 0.25f);
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(mover.Update(0.25f), steps[i].result) << "update " << i;
        EXPECT_FLOAT_EQ(mover.GetX(), steps[i].x) << "update " << i;
        EXPECT_FLOAT_EQ(mover.GetY(), steps[i].y) << "update " << i;
    }
    // A delay that does not land on 0 lets the update that ends it move with its whole dt.
    TLineMover late;
    late.SetPath(Path(), 0.3f);
    // 0.3 minus 0.25 leaves 0.05 of delay, so x stays 0; the next update ends the delay and still
    // moves a full 0.25, to 25.
    EXPECT_FALSE(late.Update(0.25f));
    EXPECT_FLOAT_EQ(late.GetX(), 0.0f);
    late.Update(0.25f);
    EXPECT_FLOAT_EQ(late.GetX(), 25.0f);
}

TEST(LineMoverTest, ZeroDurationPositionAndRestart) {
    TLineMover mover;
    // A duration of 0 puts the mover on its target in the first update; this call is expected to
    // leave exactly one waypoint.
    mover.Move(0.0f, 0.0f, 10.0f, 20.0f, 0.0f, 0.0f, 0, true);
    EXPECT_EQ(mover.mWaypoints.size(), 1u);
    EXPECT_TRUE(mover.Update(0.016f));
    EXPECT_FLOAT_EQ(mover.GetX(), 10.0f);
    EXPECT_FLOAT_EQ(mover.GetY(), 20.0f);

    // SetPosition places the mover and stops it, so a later update neither moves it nor reports
    // done.
    mover.SetPosition(3, 4);
    EXPECT_FALSE(mover.mRunning);
    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_FLOAT_EQ(mover.GetX(), 3.0f);

    // Restart replays the same zero-duration move, which again ends at (10, 20) on its first
    // update.
    mover.Restart();
    EXPECT_TRUE(mover.mRunning);
    EXPECT_TRUE(mover.Update(0.016f));
    EXPECT_FLOAT_EQ(mover.GetY(), 20.0f);
}

TEST(LineMoverTest, SavedInAPauseResumesWithoutIt) {
    TLineMover mover;
    mover.SetPath(Path(), 0.0f);
    // Four updates of 0.25 reach B exactly, and the pause at B is now running.
    for (int i = 0; i < 4; ++i) {
        mover.Update(0.25f);
    }
    ASSERT_FLOAT_EQ(mover.GetX(), 100.0f);
    ASSERT_TRUE(mover.mPause.mRunning);
    TBaseBuffer buffer;
    mover.SaveState(buffer);
    const std::vector<uint8_t> expected = {
        0xE8, 3,    0, 0, 0, 0, 0, 0, 0xE8, 3,    0, 0, 0xE8, 3, 0, 0,
        0xE8, 3,    0, 0, 1, 0, 0, 1,                                  // progress
        0xA0, 0x86, 1, 0, 0, 0, 0, 0,                                  // current
        0,    1,                                                       // done, running
        0,    0,    0, 0, 0, 0, 0, 0, 0xA0, 0x86, 1, 0, 0,    0, 0, 0, // from, to
        0xE8, 3,    0, 0,                                              // duration
    };
    // The bytes are compared exactly, so any change to what SaveState writes, or to its order,
    // must be matched here.
    EXPECT_EQ(buffer.Bytes(), expected);

    TLineMover loaded;
    DoneCounter listener;
    loaded.mListener = &listener;
    // The pause is not restored: the loaded mover's first short update reports done at B and calls
    // its listener once.
    ASSERT_TRUE(loaded.LoadState(buffer));
    EXPECT_TRUE(loaded.Update(0.01f));
    EXPECT_FLOAT_EQ(loaded.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(loaded.GetY(), 0.0f);
    EXPECT_EQ(listener.lineCalls, 1);

    TBaseBuffer cut;
    // 53 zero bytes is one fewer than the 54 listed above, so LoadState must fail on this short
    // buffer.
    for (int i = 0; i < 53; ++i) {
        cut.WriteByte(0);
    }
    EXPECT_FALSE(loaded.LoadState(cut));
}

// Sets the count and computes the segment lengths and the total mLength, which a bare point list
// does not carry.
TTrajectory Path(std::vector<TTrajectoryPoint> points) {
    TTrajectory t;
    t.mPoints = std::move(points);
    t.mPointCount = static_cast<int32_t>(t.mPoints.size());
    t.ComputeSegmentLengths();
    t.ComputeLength();
    return t;
}

TEST(MoveObjTest, TravelsAtConstantSpeedAndRepeatsTheEnd) {
    TTrajectory straight = Path({TTrajectoryPoint{0, 0}, TTrajectoryPoint{250, 0}});
    ASSERT_NEAR(straight.mLength, 250.0f, 0.1f);
    // Speed 100 on a 250-unit line: one second reaches 100, and 1.5 more would carry it to 350, so
    // it stops at the end and reports done.
    MoveObj_t mover(&straight, 100.0f);
    DoneCounter listener;
    mover.mListener = &listener;
    EXPECT_FLOAT_EQ(mover.GetX(), 0.0f);
    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_NEAR(mover.GetX(), 100.0f, 0.1f);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(mover.Update(1.5f));
    EXPECT_NEAR(mover.GetX(), 250.0f, 0.01f);
    EXPECT_TRUE(mover.IsAtEnd());
    EXPECT_EQ(listener.moveCalls, 1);
    // Each update spent at the end reports to the listener again, so two more raise the count to
    // 3.
    mover.Update(0.1f);
    mover.Update(0.1f);
    EXPECT_EQ(listener.moveCalls, 3);
    mover.Start();
    EXPECT_FALSE(mover.IsAtEnd());
    EXPECT_FLOAT_EQ(mover.GetX(), 0.0f);
}

TEST(MoveObjTest, AngleAndScaleFromThePoints) {
    TTrajectoryPoint a{0, 0};
    a.scale = 1.0f;
    a.scaleMul = 2.0f;
    TTrajectoryPoint b{100, 0};
    b.scale = 3.0f;
    TTrajectory path = Path({a, b});
    MoveObj_t fixed(&path, 50.0f);
    fixed.SetAngle(0.25f);
    // Speed 50 over 100 units for one second reaches the middle, where t is 0.5.
    fixed.Update(1.0f);
    EXPECT_NEAR(fixed.GetScaleX(), 4.0f, 0.01f); // (1 + (3 - 1) * 0.5) * 2
    EXPECT_FLOAT_EQ(fixed.GetScaleY(), fixed.GetScaleX());
    EXPECT_FLOAT_EQ(fixed.GetAngle(), 0.25f);

    MoveObj_t turning(&path, 50.0f);
    // With mFixedAngle false, the angle follows the direction of travel instead of a set value.
    turning.mFixedAngle = false;
    turning.Update(1.0f);
    // Moving along +x: atan2(dx, 0) + pi.
    EXPECT_NEAR(turning.GetAngle(), 1.5f * static_cast<float>(M_PI), 1e-3f);
}

TEST(MoveObjTest, DegeneratePaths) {
    TTrajectory single = Path({TTrajectoryPoint{7, 8}});
    MoveObj_t one(&single, 10.0f);
    EXPECT_TRUE(one.Update(0.1f));
    EXPECT_FLOAT_EQ(one.GetX(), 7.0f);
    EXPECT_FLOAT_EQ(one.GetY(), 8.0f);

    // Two equal points in a row: no NaN, whatever the distance.
    TTrajectory doubled =
        Path({TTrajectoryPoint{0, 0}, TTrajectoryPoint{0, 0}, TTrajectoryPoint{100, 0}});
    MoveObj_t mover(&doubled, 10.0f);
    mover.mFixedAngle = false;
    // 0 moves nothing, 0.5 goes 5 units, past the zero-length first segment, and 20 at speed 10
    // asks for 200 units, beyond the 100-unit total.
    for (float dt : {0.0f, 0.5f, 20.0f}) {
        mover.Update(dt);
        EXPECT_FALSE(std::isnan(mover.GetX())) << dt;
        EXPECT_FALSE(std::isnan(mover.GetY())) << dt;
        EXPECT_FALSE(std::isnan(mover.GetAngle())) << dt;
    }
    // An arc whose start and end are the same point goes nowhere; the mover must still finish at
    // once and keep a real number for its angle.
    std::unique_ptr<TTrajectory> self = MakeArcTrajectory(5, 5, 5, 5, 30.0f);
    MoveObj_t still(self.get(), 10.0f);
    still.mFixedAngle = false;
    EXPECT_TRUE(still.Update(0.5f));
    EXPECT_FLOAT_EQ(still.GetX(), 5.0f);
    EXPECT_FALSE(std::isnan(still.GetAngle()));

    // Without a trajectory, the mover holds the position it is given, never reports done, and
    // Start leaves that position alone.
    MoveObj_t nowhere;
    nowhere.SetPosition(3.0f, 4.0f, false);
    EXPECT_FALSE(nowhere.Update(1.0f));
    EXPECT_FLOAT_EQ(nowhere.GetX(), 3.0f);
    nowhere.Start();
    EXPECT_FLOAT_EQ(nowhere.GetY(), 4.0f);
}

} // namespace
