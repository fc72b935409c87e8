/*
 * Tests TBalanceObject, which sums shares from three slider magnets and a limited dial against a
 * full scale and moves two indicator sliders to show the result. Each fixture balance gets its
 * magnets at x 100 to 300 set to half, the dial at 400, the indicators at 500 and 600 and the ball
 * at 700. A press at x 900 therefore lands on no part. Reactions are read through Take().
 */
#include "engine/objects/BalanceObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/objects/ClockArrowObject.h"
#include "engine/objects/SliderObject.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// Degrees to radians, for setting the dial's angle.
constexpr float kRad = 0.017453292f;

// Parts are bounds-only boxes of 20 x 20 placed 100 apart along y = 0.
template <typename Kind>
Kind* Part(TObject& parent, const std::string& id, int index, const std::string& extra = "") {
    auto part = LoadKind<Kind>("<o id=\"" + id + "\" x=\"" + std::to_string(index * 100) +
                               "\" y=\"0\" checkonlybounds=\"1\" length=\"100\" " + extra + "/>");
    part->mWidth = 20.0f;
    part->mHeight = 20.0f;
    return Adopt(parent, std::move(part));
}

class BalanceObjectTest : public ::testing::Test {
protected:
    std::unique_ptr<TBalanceObject> Balance(const std::string& values = "10,20,30,40,100") {
        auto balance = LoadKind<TBalanceObject>("<o id=\"bal\" values=\"" + values +
                                                "\" etasks=\"even;signal;dial\"/>");
        for (int k = 1; k <= 3; ++k) {
            magnets[k - 1] =
                Part<TSliderObject>(*balance, "magnet" + std::to_string(k), k, "val=\"0.5\"");
        }
        dial = Part<TLimitedArrowObject>(*balance, "magnet4", 4, "lbound=\"0\" ubound=\"359\"");
        left = Part<TSliderObject>(*balance, "balance_left", 5);
        right = Part<TSliderObject>(*balance, "balance_right", 6);
        Part<TObject>(*balance, "ball", 7);
        balance->SetObjectListener(&listener);
        // OnShow runs after every part is adopted and the listener is set. It finds the parts and
        // shows the starting total at once.
        balance->OnShow();
        return balance;
    }

    std::string Take() {
        std::string calls;
        for (const std::string& call : listener.calls) {
            // Keeps only addtasks calls, drops their 9-character "addtasks " prefix and ends each
            // with ';'. It then clears the listener so the next Take() sees only newer calls.
            calls += call.rfind("addtasks", 0) == 0 ? call.substr(9) + ";" : "";
        }
        listener.Clear();
        return calls;
    }

    static bool Press(TObject& object, int x) {
        TObjectMouseEvent event = EventAt(x, 5);
        return object.OnMouseDown(&event);
    }

    RecordingListener listener;
    TSliderObject* magnets[3] = {};
    TLimitedArrowObject* dial = nullptr;
    TSliderObject* left = nullptr;
    TSliderObject* right = nullptr;
};

TEST_F(BalanceObjectTest, ShowsTheWorkedExampleAtOnce) {
    auto balance = Balance();
    EXPECT_EQ(balance->mValues, (std::vector<int>{10, 20, 30, 40, 100}));
    ASSERT_NE(balance->mBall, nullptr);
    int total = 0;
    // The values are the weights of magnet1 to magnet3, the dial and the full scale. Halves of 10,
    // 20 and 30 give 5, 10 and 15, and the dial adds 40, so 70 of 100 sets the right indicator to
    // 0.7 and the left to 0.3.
    ASSERT_TRUE(balance->ComputeTotal(total));
    EXPECT_EQ(total, 70); // 40 + 5 + 10 + 15
    EXPECT_FLOAT_EQ(right->GetValue(), 0.7f);
    EXPECT_NEAR(left->GetValue(), 0.3f, 1e-6f);
    EXPECT_EQ(Take(), "");
}

TEST_F(BalanceObjectTest, HalfTheScaleRunsReactionsZeroOnceInItsLife) {
    auto balance = Balance();
    // Magnet2 at a quarter gives 5 and magnet3 gives 0, so the total is 40 + 5 + 5 = 50, half the
    // scale. The press computes this and reports "even".
    magnets[1]->SetValue(0.25f);
    magnets[2]->SetValue(0.0f);
    EXPECT_FALSE(Press(*balance, 900)); // balances first, then nothing takes the press
    EXPECT_EQ(Take(), "even by bal;");
    // The indicators glide to 0.5 over half a second.
    EXPECT_FLOAT_EQ(right->GetValue(), 0.7f);
    // The glide covers 0.2 in 0.5 s, so one quarter-second step reaches 0.6 on the right and 0.4
    // on the left.
    balance->Update(0.25f);
    EXPECT_FLOAT_EQ(right->GetValue(), 0.6f);
    EXPECT_FLOAT_EQ(left->GetValue(), 0.4f);
    balance->Update(0.25f);
    EXPECT_FLOAT_EQ(right->GetValue(), 0.5f);
    EXPECT_FALSE(Press(*balance, 900));
    EXPECT_EQ(Take(), "");

    TBaseBuffer state;
    balance->SaveState(state);
    listener.Clear();
    auto again = Balance();
    EXPECT_EQ(Take(), "");
    magnets[1]->SetValue(0.25f);
    magnets[2]->SetValue(0.0f);
    // The restored mBalancedOnce keeps the reloaded balance from reporting even again on release.
    again->LoadState(state);
    EXPECT_TRUE(state.IsAtEnd());
    EXPECT_TRUE(again->mBalancedOnce);
    TObjectMouseEvent release = EventAt(900, 5);
    again->OnMouseUp(&release);
    EXPECT_EQ(Take(), "");
}

TEST_F(BalanceObjectTest, PressesSkipTheIndicatorsAndCountFromTheValuesBefore) {
    auto balance = Balance();
    const int clicks = right->mClicks;
    const int own = balance->mClicks;
    // On the right indicator: the balance's own press handling (whose hit test
    // covers its children) takes it, the indicator never sees it.
    EXPECT_TRUE(Press(*balance, 605));
    EXPECT_EQ(right->mClicks, clicks);
    EXPECT_EQ(balance->mClicks, own + 1);
    TObjectMouseEvent release = EventAt(605, 5);
    EXPECT_TRUE(balance->OnMouseUp(&release)); // releases reach it
    TObjectMouseEvent move = EventAt(505, 5);
    bool handled = false;
    EXPECT_TRUE(balance->OnMouseMove(&move, &handled));

    // A press on a magnet goes to it; the balance is computed before it.
    EXPECT_TRUE(Press(*balance, 105));
    EXPECT_EQ(magnets[0]->mClicks, 0);
    EXPECT_TRUE(balance->mBeam.IsDone()); // nothing changed yet: no glide
}

TEST_F(BalanceObjectTest, TheDialIsArmedOnlyByActivation) {
    auto balance = Balance();
    // Before activation the dial is not armed, so turning it and updating reports nothing and
    // leaves it inactive.
    dial->SetAngle(359.0f * kRad);
    balance->Update(0.1f);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(dial->IsActive());

    // Activation stores the dial's current angle, 359 degrees, as mRightAngle, and the balance
    // itself does not stay active.
    balance->ActivateAt(0, 0, 0);
    EXPECT_FALSE(balance->mActive);
    EXPECT_NEAR(dial->mRightAngle, 359.0f * kRad, 1e-6f);
    dial->mDragging = true; // held: not yet
    balance->Update(0.1f);
    EXPECT_EQ(Take(), "");
    dial->mDragging = false;
    dial->SetAngle(343.0f * kRad); // 16 degrees off
    balance->Update(0.1f);
    EXPECT_EQ(Take(), "");
    // A report comes at 14 degrees off but not at 16, only while the dial is not held, and only
    // once: the next update adds nothing.
    dial->SetAngle(345.0f * kRad);
    balance->Update(0.1f);
    EXPECT_EQ(Take(), "dial by bal;");
    balance->Update(0.1f);
    EXPECT_EQ(Take(), "");

    balance->OnEffectorSignal(0);
    EXPECT_EQ(Take(), "signal by bal;");
}

TEST_F(BalanceObjectTest, MissingPartsAndBadValuesAddNoShare) {
    // No full scale: nothing is computed, the indicators keep their values.
    for (const char* values : {"10,20", "10,20,30,40,0", ""}) {
        SCOPED_TRACE(values);
        korvtest::LogCapture log;
        auto balance = Balance(values);
        // A list of two numbers, a zero scale and an empty list each log exactly one line and
        // leave the total uncomputed.
        EXPECT_EQ(log.Lines().size(), 1u);
        int total = 0;
        EXPECT_FALSE(balance->ComputeTotal(total));
        EXPECT_EQ(right->GetValue(), 0.0f);
        EXPECT_FALSE(Press(*balance, 900));
        balance->Update(1.0f);
    }

    // Equal dial bounds: the dial adds nothing.
    auto balance = Balance();
    // Equal lower and upper bounds give the dial no range, so only the magnets count: 5 + 10 + 15
    // = 30.
    dial->mUpperBound = 0;
    int total = 0;
    ASSERT_TRUE(balance->ComputeTotal(total));
    EXPECT_EQ(total, 30);

    // Parts of the wrong kind or absent.
    auto bare = LoadKind<TBalanceObject>("<o id=\"b\" values=\"10,20,30,40,100\"/>");
    // A plain object named magnet1 is not taken as a magnet, so its slot stays null. Magnet2 at
    // full counts its whole 20, and the absent parts add nothing.
    Part<TObject>(*bare, "magnet1", 1);
    Part<TSliderObject>(*bare, "magnet2", 2, "val=\"1\"");
    bare->OnShow();
    EXPECT_EQ(bare->mMagnets[0], nullptr);
    ASSERT_TRUE(bare->ComputeTotal(total));
    EXPECT_EQ(total, 20);
    bare->ActivateAt(0, 0, 0);
    EXPECT_FALSE(Press(*bare, 900));
    bare->Update(1.0f);
}

TEST_F(BalanceObjectTest, HugeWeightsAndBoundsHoldTheTotalAtTheIntLimit) {
    // Four shares of a billion each and a dial spanning the whole int range.
    auto balance = Balance("2000000000,2000000000,2000000000,2000000000,100");
    dial->mLowerBound = -2147483647 - 1;
    dial->mUpperBound = 2147483647;
    // The sum of four billion is beyond int, so the expected total is held at the int maximum.
    // With the weights negated it is held at the int minimum.
    int total = 0;
    ASSERT_TRUE(balance->ComputeTotal(total));
    EXPECT_EQ(total, 2147483647);
    balance->mValues = {-2000000000, -2000000000, -2000000000, -2000000000, 100};
    ASSERT_TRUE(balance->ComputeTotal(total));
    EXPECT_EQ(total, -2147483647 - 1);
    // Far outside the scale: the indicators keep their values.
    const float shown = right->GetValue();
    // A total far outside the scale moves neither indicator.
    EXPECT_FALSE(Press(*balance, 900));
    balance->Update(1.0f);
    EXPECT_EQ(right->GetValue(), shown);
}

TEST_F(BalanceObjectTest, StateAddsTheFlagsTheGlideAndTheBallMover) {
    auto balance = Balance();
    balance->ActivateAt(0, 0, 0);
    TBaseBuffer own;
    balance->SaveState(own);
    TBaseBuffer base;
    balance->TObject::SaveState(base);
    TBaseBuffer tail;
    tail.WriteByte(1);
    tail.WriteByte(0);
    balance->mBeam.SaveState(tail);
    balance->mBallMover.SaveState(tail);
    // After activation the balance's record is its TObject record followed by two flag bytes, the
    // 24-byte glide and the 54-byte ball mover.
    EXPECT_EQ(tail.ByteCount(), 2u + 24u + 54u);
    std::vector<uint8_t> expected = base.Bytes();
    expected.insert(expected.end(), tail.Bytes().begin(), tail.Bytes().end());
    EXPECT_EQ(own.Bytes(), expected);
}

} // namespace
