/*
 * Tests clock hands that turn about a pivot. TClockArrowObject follows the pointer while taken
 * and, when let go within 15 degrees of its right angle, snaps to it and is solved;
 * TLimitedArrowObject keeps its angle inside a bound range and never snaps. Hand builds each kind
 * from XML with a forced 20 x 20 bounds-only box at (100, 100), so presses work without pictures.
 * A first press takes a clock hand and a later press lets it go. Saving state appends the hand's
 * angles after the base object record.
 */
#include "engine/objects/ClockArrowObject.h"
#include "engine/core/BaseBuffer.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeTool;
using scenetest::RecordingListener;

// kRad turns degrees into the unit that SetAngle and mRightAngle use; Degrees applies the inverse
// factor.
constexpr float kRad = 0.017453292f;

float Degrees(TObject& hand) {
    return hand.GetAngle() * 57.295776f;
}

// A hand at (100, 100) hit over a 20 x 20 box.
template <typename Kind> std::unique_ptr<Kind> Hand(const std::string& extra) {
    // etasks="snap" is what the listener later reports as "addtasks snap by h" when a hand is
    // solved.
    auto hand = LoadKind<Kind>("<o id=\"h\" x=\"100\" y=\"100\" etasks=\"snap\" " + extra + "/>");
    hand->mWidth = 20.0f;
    hand->mHeight = 20.0f;
    // Only the box is hit-tested, because these hands have no picture pixels.
    hand->mCheckOnlyBounds = true;
    return hand;
}

bool Press(TObject& hand, int x, int y, TTool* tool = nullptr) {
    TObjectMouseEvent event = EventAt(x, y, tool);
    return hand.OnMouseDown(&event);
}

TEST(ClockArrowObject, DragAngleKeepsTheOffsetInWholeDegrees) {
    // Each case gives a start angle, the pointer position and the whole-degree result. For
    // example, {30, 100, 200, 120}: the pointer goes from (200, 100) to (100, 200), a 90-degree
    // turn about the hand, which is added to 30. Negative starts wrap: -90 gives 270, -0.5 and
    // -720.2 give 360, and -719.5 gives 1, while 0 stays 0.
    struct Case {
        float startDegrees;
        int x;
        int y;
        int expected;
    };
    // The drag starts at (200, 100), straight right of the hand at (100, 100).
    const Case cases[] = {
        {0.0f, 200, 100, 0},      {0.0f, 100, 200, 90},    {0.0f, 100, 0, 270},
        {30.0f, 100, 200, 120},   {30.5f, 200, 100, 30},   {300.5f, 100, 200, 30},
        {-0.5f, 200, 100, 360},   {-90.0f, 200, 100, 270}, {-719.5f, 200, 100, 1},
        {-720.2f, 200, 100, 360},
    };
    auto hand = Hand<TClockArrowObject>("");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startDegrees) + " to " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        // The drag start is set directly instead of by a press, so only the angle arithmetic is
        // exercised.
        hand->mDragStartAngle = c.startDegrees * kRad;
        hand->mDragStartX = 200;
        hand->mDragStartY = 100;
        EXPECT_EQ(hand->DragAngleDegrees(c.x, c.y), c.expected);
    }
}

TEST(ClockArrowObject, LetGoNearTheRightAngleSnapsAndSolves) {
    RecordingListener listener;
    // 104 and 76 lie within 15 degrees of 90; 106 and 74 lie outside that range.
    for (float at : {104.0f, 76.0f, 106.0f, 74.0f}) {
        SCOPED_TRACE(at);
        // Each round uses a fresh hand, because a solved hand cannot be taken again.
        auto hand = Hand<TClockArrowObject>("rightangle=\"90\"");
        hand->SetObjectListener(&listener);
        listener.Clear();
        ASSERT_TRUE(Press(*hand, 105, 105));
        ASSERT_TRUE(hand->IsDragging());
        EXPECT_TRUE(listener.calls.empty()); // taking the hand is counted but not a click
        EXPECT_EQ(hand->mClicks, 0);
        // The angle is set directly to stand for where a drag would have left the hand.
        hand->SetAngle(at * kRad);
        // The release press reports the ordinary hit: a turned hand without a
        // picture has no pixels.
        EXPECT_FALSE(Press(*hand, 105, 105));
        EXPECT_FALSE(hand->IsDragging());
        const bool near = std::fabs(at - 90.0f) < 15.0f;
        EXPECT_EQ(hand->mSolved, near);
        EXPECT_NEAR(Degrees(*hand), near ? 90.0f : at, 1e-3f);
        const std::vector<std::string> reported = {"addtasks snap by h", "clicked h"};
        // A solve reports the task before the click; a let-go that does not snap reports nothing.
        EXPECT_EQ(listener.calls, near ? reported : std::vector<std::string>());
        // A solved hand is never taken again; an unsolved one is.
        hand->SetAngle(0.0f);
        // The press lands in the box either way, but only an unsolved hand is taken again.
        EXPECT_TRUE(Press(*hand, 105, 105));
        EXPECT_EQ(hand->IsDragging(), !near);
    }
}

TEST(ClockArrowObject, FifteenDegreesExactlyCountsAsNear) {
    auto hand = Hand<TClockArrowObject>("rightangle=\"0\"");
    // The 15-degree limit is inclusive on both sides, while 15.01 is already too far.
    for (float at : {15.0f, -15.0f}) {
        hand->SetAngle(at * kRad);
        EXPECT_TRUE(hand->IsNearRightAngle()) << at;
    }
    hand->SetAngle(15.01f * kRad);
    EXPECT_FALSE(hand->IsNearRightAngle());
}

TEST(ClockArrowObject, WhileTakenItClaimsEveryPointAndPressesLetItGo) {
    auto hand = Hand<TClockArrowObject>("rightangle=\"90\"");
    EXPECT_FALSE(hand->HitTest(500, 500, true));
    EXPECT_FALSE(Press(*hand, 500, 500));
    ASSERT_TRUE(Press(*hand, 105, 105));
    // Once taken, the hand claims even a point far outside its box.
    EXPECT_TRUE(hand->HitTest(500, 500, true));
    TObjectMouseEvent move = EventAt(100, 300);
    bool handled = false;
    EXPECT_TRUE(hand->OnMouseMove(&move, &handled));
    EXPECT_TRUE(handled);
    // From (105, 105) round to straight below: about 45 degrees on.
    EXPECT_EQ(TruncateToInt(Degrees(*hand) + 0.5f), 45);
    // A mouse up does not let a clock hand go; only a press does.
    EXPECT_FALSE(hand->OnMouseUp(&move));
    EXPECT_TRUE(hand->IsDragging());

    // A tool it cannot take leaves it taken and is swallowed.
    FakeTool key("key");
    // The hand has no needtool, so a press with the key is consumed without releasing the hand.
    EXPECT_TRUE(Press(*hand, 500, 500, &key));
    EXPECT_TRUE(hand->IsDragging());
    // A press elsewhere lets it go and reports the ordinary hit.
    EXPECT_FALSE(Press(*hand, 500, 500));
    EXPECT_FALSE(hand->IsDragging());
    // At about 45 degrees the hand is 45 degrees from its right angle of 90, beyond the 15 needed,
    // so letting go does not solve it.
    EXPECT_FALSE(hand->mSolved);
}

TEST(ClockArrowObject, SolvedHandWithAToolUsesTheOrdinaryHitTest) {
    auto hand = Hand<TClockArrowObject>("rightangle=\"0\" needtool=\"key\"");
    hand->mSolved = true;
    FakeTool key("key");
    // A solved hand is never taken, so presses with the matching tool fall back to the plain box
    // test: a miss outside and a hit inside.
    EXPECT_FALSE(Press(*hand, 500, 500, &key));
    EXPECT_TRUE(Press(*hand, 105, 105, &key));
    EXPECT_FALSE(hand->IsDragging());
}

TEST(ClockArrowObject, RightAngleFromAPointOrGivenInDegrees) {
    // The pivot is the drawn position (110, 110 before the first show shifts
    // the hand) moved by the texture centre.
    auto toPoint = Hand<TClockArrowObject>("tcx=\"10\" tcy=\"10\" rx=\"120\" ry=\"220\"");
    // The pivot is (110 + 10, 110 + 10) = (120, 120); the point (120, 220) lies straight below it,
    // which is 90 degrees.
    EXPECT_NEAR(toPoint->mRightAngle, 1.5707964f, 1e-6f);
    auto given = Hand<TClockArrowObject>("tcx=\"10\" tcy=\"10\" rx=\"110\" ry=\"210\" "
                                         "rightangle=\"0\"");
    // A rightangle attribute takes precedence over the rx and ry point.
    EXPECT_EQ(given->mRightAngle, 0.0f);
    // The limited kind reads rightangle in degrees and keeps the bounds as given, even with lower
    // above upper.
    auto limited = Hand<TLimitedArrowObject>("rightangle=\"45\" lbound=\"300\" ubound=\"60\"");
    EXPECT_NEAR(limited->mRightAngle, 45.0f * kRad, 1e-6f);
    EXPECT_EQ(limited->mLowerBound, 300);
    EXPECT_EQ(limited->mUpperBound, 60);
    // With no attributes, the bounds cover 0..359.
    auto defaults = Hand<TLimitedArrowObject>("");
    EXPECT_EQ(defaults->mLowerBound, 0);
    EXPECT_EQ(defaults->mUpperBound, 359);
    EXPECT_TRUE(defaults->IsMovable());
}

TEST(LimitedArrowObject, AnglesOutsideTheBoundsGoToTheNearerBound) {
    struct Case {
        int lower;
        int upper;
        int current;
        int asked;
        int expected;
    };
    // Each case sets the bounds and a current angle, then asks KeepInBounds about an angle. A
    // range with lower above upper, like 300..60, wraps through 0, so 330, 30 and 0 are kept. 360
    // with bounds 0..359 comes back as 0.
    const Case cases[] = {
        {300, 60, 50, 330, 330},  {300, 60, 50, 30, 30},   {300, 60, 50, 90, 300},
        {300, 60, 50, 0, 0},      {300, 60, 50, 360, 300}, {10, 80, 20, 5, 10},
        {10, 80, 70, 85, 80},     {10, 80, 20, 80, 80},    {100, 100, 20, 100, 100},
        {100, 100, 200, 50, 100}, {0, 359, 10, 360, 0},
    };
    auto hand = Hand<TLimitedArrowObject>("");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + ".." + std::to_string(c.upper) + " at " +
                     std::to_string(c.current) + " asked " + std::to_string(c.asked));
        hand->mLowerBound = c.lower;
        hand->mUpperBound = c.upper;
        // The current angle is set half a degree past the whole value.
        hand->SetAngle((static_cast<float>(c.current) + 0.5f) * kRad);
        EXPECT_EQ(hand->KeepInBounds(c.asked), c.expected);
    }
}

TEST(LimitedArrowObject, TurnsOnlyWhileHeldAndNeverSnaps) {
    auto hand = Hand<TLimitedArrowObject>("rightangle=\"90\" lbound=\"0\" ubound=\"180\"");
    ASSERT_TRUE(Press(*hand, 105, 105));
    ASSERT_TRUE(hand->IsDragging());
    TObjectMouseEvent below = EventAt(100, 300);
    bool handled = false;
    hand->OnMouseMove(&below, &handled);
    // Plain moves do not turn a limited hand; only drag events do.
    EXPECT_EQ(hand->GetAngle(), 0.0f);
    EXPECT_TRUE(hand->OnMouseDrag(&below));
    EXPECT_EQ(TruncateToInt(Degrees(*hand) + 0.5f), 45);
    TObjectMouseEvent above = EventAt(100, -300); // would be 225: the nearer bound is 0
    hand->OnMouseDrag(&above);
    EXPECT_EQ(TruncateToInt(Degrees(*hand) + 0.5f), 0);
    hand->SetAngle(88.0f * kRad);
    // Unlike a clock hand, a limited hand is let go on mouse up. At 88 degrees it is within 15 of
    // 90, but it still does not snap or solve.
    EXPECT_FALSE(hand->OnMouseUp(&above));
    EXPECT_FALSE(hand->IsDragging());
    EXPECT_FALSE(hand->mSolved);
    // Once let go, further drags are refused.
    EXPECT_FALSE(hand->OnMouseDrag(&below));
}

TEST(ClockArrowObject, StateKeepsBothAnglesInThousandths) {
    auto hand = Hand<TClockArrowObject>("rightangle=\"90\"");
    hand->SetAngle(1.2345f);
    TBaseBuffer own;
    hand->SaveState(own);
    TBaseBuffer base;
    // The qualified call writes only the base record, so the bytes after it are the arrow's own
    // fields.
    hand->TObject::SaveState(base);
    std::vector<uint8_t> expected = base.Bytes();
    for (uint8_t b : {0xD2, 0x04, 0x00, 0x00, 0x22, 0x06, 0x00, 0x00}) { // 1234, 1570
        expected.push_back(b);
    }
    EXPECT_EQ(own.Bytes(), expected);

    auto loaded = Hand<TClockArrowObject>("");
    // The loaded hand is taken first to show that LoadState ends the drag.
    ASSERT_TRUE(Press(*loaded, 105, 105));
    loaded->LoadState(own);
    // IsAtEnd shows the load consumes exactly the bytes that were saved.
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_FALSE(loaded->IsDragging());
    EXPECT_NEAR(loaded->GetAngle(), 1.2345f, 1e-3f);
    // The right angle comes from the saved state, because the loaded hand's XML sets none.
    EXPECT_NEAR(loaded->mRightAngle, 90.0f * kRad, 1e-3f);
}

} // namespace
