/*
 * Tests the slide-image wheel and the case lock that watches a row of wheels. A wheel is built
 * from markup over a 20 x 50 box whose strip holds 50-unit pictures, so picture n puts the visible
 * window at y = 50n. Presses step a wheel, and Update moves the window until the slide ends and
 * the listener hears one stop. The lock fixture adopts three wheels, connects them through
 * InitChildren and reads the addtasks calls its listener records: tasks fire when the last wheel
 * stops on the combination, and again after the delay. A last test checks that non-numeric times
 * keep each kind's default.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "engine/objects/CaseLockObject.h"
#include "engine/objects/SlideImageRotator.h"
#include "engine/objects/SliderObject.h"
#include "engine/objects/SpinnerObject.h"
#include "engine/objects/TransparentObject.h"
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

// Counts stop reports, so tests can check that a wheel reports exactly once per finished slide, or
// straight away for a slide of no length.
struct StopCounter final : TSlideRotatorListener {
    void OnSlideRotatorStopped() override { ++stops; }
    int stops = 0;
};

// A wheel hit over the 20 x 50 box at (x, 0); its strip has 50-unit pictures.
std::unique_ptr<TSlideImageRotator> Wheel(const std::string& id, int x, const std::string& extra) {
    // A vis_rect is added only when extra carries none, so a test can pass its own window without
    // getting two. The folder prefix makes the image name come back as wheels/strip.
    auto wheel = LoadKind<TSlideImageRotator>(
        "<o id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"0\" checkonlybounds=\"1\" " +
            (extra.find("vis_rect") == std::string::npos ? "vis_rect=\"0.0.20.50\" " : "") + extra +
            "><img filename=\"strip\"/><img filename=\"second\"/></o>",
        "wheels/");
    // The size is set by hand after loading; Press aims inside this 20 x 50 area at (x, 0).
    wheel->mWidth = 20.0f;
    wheel->mHeight = 50.0f;
    return wheel;
}

bool Press(TObject& object, int x) {
    // The offsets (5, 10) land inside the 20 x 50 box at (x, 0); through the lock, x picks which
    // wheel is hit.
    TObjectMouseEvent event = EventAt(x + 5, 10);
    return object.OnMouseDown(&event);
}

TEST(SlideImageRotator, LoadsTheStripAndShowsTheCurrentWindow) {
    auto wheel = Wheel("w", 0, "num_of_images=\"4\" cur_image=\"2\" rtime=\"0.2\"");
    EXPECT_EQ(wheel->mWheel.mImageName, "wheels/strip");
    // cur_image 2 with 50-unit pictures puts the window at y = 2 x 50 = 100, and the draw source
    // rectangle follows it.
    EXPECT_EQ(wheel->mWindow, (TRect{0, 100, 20, 50}));
    EXPECT_EQ(wheel->mWheel.mDrawParams.srcRect.y, 100.0f);
    EXPECT_EQ(wheel->GetImageIndex(), 2);
    EXPECT_FLOAT_EQ(wheel->mSlideTime, 0.2f);

    // For four pictures only 0..3 is accepted; refused indexes leave both the picture and the
    // window unchanged.
    EXPECT_FALSE(wheel->SetImageIndex(4));
    EXPECT_FALSE(wheel->SetImageIndex(-1));
    EXPECT_EQ(wheel->GetImageIndex(), 2);
    EXPECT_TRUE(wheel->SetImageIndex(0));
    EXPECT_EQ(wheel->mWindow.y, 0);

    auto defaults = Wheel("p", 0, "");
    EXPECT_FLOAT_EQ(defaults->mSlideTime, 0.15f);
    // Without num_of_images the count stays 0, and without rtime the slide time falls back to
    // 0.15.
    EXPECT_EQ(defaults->mImageCount, 0);
    // A window not given in full stays as it was.
    auto broken = LoadKind<TSlideImageRotator>("<o vis_rect=\"1.2.3\"/>");
    EXPECT_EQ(broken->mWindow, (TRect{}));
}

TEST(SlideImageRotator, AStartPictureOutsideTheStripStartsAtTheFirst) {
    // The next press must still step to picture 1, not past the int limit.
    for (const char* start : {"2147483647", "4", "-3"}) {
        SCOPED_TRACE(start);
        // Each bad start must log exactly one line and fall back to picture 0 with the window at y
        // 0.
        korvtest::LogCapture log;
        auto wheel = Wheel("w", 0, std::string("num_of_images=\"4\" cur_image=\"") + start + "\"");
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(wheel->GetImageIndex(), 0);
        EXPECT_EQ(wheel->mWindow.y, 0);
        ASSERT_TRUE(Press(*wheel, 0));
        EXPECT_EQ(wheel->GetImageIndex(), 1);
        // From 0 the press goes to 1, so the slide ends at 1 x 50 = 50.
        EXPECT_EQ(wheel->mSlide.mEnd, 50.0f);
    }
}

TEST(SlideImageRotator, SlidesForwardAndBackAThirdAsLongPerPicture) {
    StopCounter counter;
    auto wheel = Wheel("w", 0, "num_of_images=\"4\" cur_image=\"3\" rtime=\"0.2\"");
    wheel->SetListener(&counter);
    ASSERT_TRUE(Press(*wheel, 0));
    // From picture 3 of four the press wraps to 0, so the slide runs back from 150 to 0 and lasts
    // about 0.26667, four thirds of the 0.2 that the one-picture step below takes.
    EXPECT_EQ(wheel->GetImageIndex(), 0);
    EXPECT_TRUE(wheel->IsSliding());
    EXPECT_NEAR(wheel->mSlide.mDuration, 0.26667f, 1e-4f);
    EXPECT_EQ(wheel->mSlide.mStart, 150.0f);
    EXPECT_EQ(wheel->mSlide.mEnd, 0.0f);
    wheel->Update(0.1f);
    EXPECT_EQ(wheel->mWindow.y, 93); // 150 - 150 x 0.1 / 0.2667
    EXPECT_EQ(wheel->mWheel.mDrawParams.srcRect.y, 93.0f);

    // A press during the slide is counted but does not slide again.
    const int clicks = wheel->mClicks;
    // mClicks grows but the picture stays 0 and no stop is reported, so a press during a slide is
    // taken without starting a new slide.
    EXPECT_TRUE(Press(*wheel, 0));
    EXPECT_EQ(wheel->mClicks, clicks + 1);
    EXPECT_EQ(wheel->GetImageIndex(), 0);
    EXPECT_EQ(counter.stops, 0);

    // The extra 0.2 exceeds the time left, so the window clamps to 0 and exactly one stop is
    // reported; the following Update must not report another.
    wheel->Update(0.2f);
    EXPECT_EQ(wheel->mWindow.y, 0);
    EXPECT_FALSE(wheel->IsSliding());
    EXPECT_EQ(counter.stops, 1);
    wheel->Update(0.2f);
    EXPECT_EQ(counter.stops, 1);

    ASSERT_TRUE(wheel->SetImageIndex(1));
    ASSERT_TRUE(Press(*wheel, 0));
    EXPECT_EQ(wheel->GetImageIndex(), 2);
    EXPECT_FLOAT_EQ(wheel->mSlide.mDuration, 0.2f);
    wheel->Update(0.1f);
    // A step from 1 to 2 slides from 50 to 100 over 0.2; half that time gives 50 + 50 x 0.5 = 75.
    EXPECT_EQ(wheel->mWindow.y, 75);
}

TEST(SlideImageRotator, SlidesOfNoLengthStopAtOnce) {
    // One picture steps back onto itself, and a window of height 0 gives pictures of height 0, so
    // neither slide has any length.
    for (const char* extra : {"num_of_images=\"1\"", "num_of_images=\"3\" vis_rect=\"0.0.20.0\""}) {
        SCOPED_TRACE(extra);
        StopCounter counter;
        auto wheel = Wheel("w", 0, extra);
        wheel->SetListener(&counter);
        ASSERT_TRUE(Press(*wheel, 0));
        // The press reports its stop itself, leaving no slide for Update to finish.
        EXPECT_FALSE(wheel->IsSliding());
        EXPECT_EQ(counter.stops, 1);
        ASSERT_TRUE(Press(*wheel, 0)); // the wheel still turns
        EXPECT_EQ(counter.stops, 2);
        wheel->Update(0.1f);
        EXPECT_EQ(counter.stops, 2);
    }
}

TEST(SlideImageRotator, StateResumesASlide) {
    StopCounter counter;
    auto wheel = Wheel("w", 0, "num_of_images=\"4\" cur_image=\"1\" rtime=\"0.2\"");
    ASSERT_TRUE(Press(*wheel, 0));
    wheel->Update(0.1f);
    // The wheel's own record must equal the base object record followed by the slide tail below,
    // byte for byte.
    TBaseBuffer own;
    wheel->SaveState(own);
    TBaseBuffer base;
    // Calling the base SaveState gives the shared object record alone, which is the prefix of the
    // wheel's record.
    wheel->TObject::SaveState(base);
    std::vector<uint8_t> expected = base.Bytes();
    const std::vector<uint8_t> tail = {
        0xF8, 0x24, 0x01, 0x00, 0x50, 0xC3, 0x00, 0x00, // current 75000, start 50000
        0xA0, 0x86, 0x01, 0x00, 0xC8, 0x00, 0x00, 0x00, // end 100000, duration 200
        0x64, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, // elapsed 100; flags
        0x00, 0x00, 0x4B, 0x00, 0x14, 0x00, 0x32, 0x00, // window 0, 75, 20, 50
        0x02, 0x00, 0x01,                               // picture 2, sliding
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(own.Bytes(), expected);

    // The receiving wheel starts at picture 0, so everything checked afterwards comes from the
    // loaded record; the buffer must also be read to its end.
    auto loaded = Wheel("w", 0, "num_of_images=\"4\"");
    loaded->SetListener(&counter);
    loaded->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(loaded->GetImageIndex(), 2);
    EXPECT_EQ(loaded->mWindow.y, 75);
    EXPECT_TRUE(loaded->IsSliding());
    // The resumed slide had 0.1 of its 0.2 left, so one 0.1 step ends it at 100 and reports one
    // stop to the listener set before loading.
    loaded->Update(0.1f);
    EXPECT_EQ(loaded->mWindow.y, 100);
    EXPECT_EQ(counter.stops, 1);

    // Negative 16-bit values read back as negative; a negative picture is refused.
    TBaseBuffer damaged;
    wheel->TObject::SaveState(damaged);
    // An IncValue record fills the slide fields, so the bytes that follow land on the window and
    // picture fields.
    IncValue().SaveState(damaged);
    for (int i = 0; i < 5; ++i) {
        damaged.WriteByte(0xFE);
        damaged.WriteByte(0xFF);
    }
    // The trailing zero fills the last field of the record.
    damaged.WriteByte(0);
    loaded->LoadState(damaged);
    EXPECT_EQ(loaded->mWindow, (TRect{-2, -2, -2, -2}));
    // The picture field read back negative is refused, so the index stays 2 while the window takes
    // the negative values.
    EXPECT_EQ(loaded->GetImageIndex(), 2);
}

class CaseLockTest : public ::testing::Test {
protected:
    // Builds the lock with etasks open;later and three wheels of three pictures at x 0, 30 and 60,
    // starting at 1, 2 and 0, with slides of 0.1. InitChildren must run after adoption so the lock
    // hears its wheels; mWheels keeps raw pointers to wheels the returned lock owns.
    std::unique_ptr<TCaseLockObject> Lock(const std::string& attributes) {
        auto lock =
            LoadKind<TCaseLockObject>("<o id=\"lock\" etasks=\"open;later\" " + attributes + "/>");
        const char* starts[] = {"1", "2", "0"};
        for (int i = 0; i < 3; ++i) {
            mWheels.push_back(Adopt(*lock, Wheel(FormatString("w%d", i), 30 * i,
                                                 "num_of_images=\"3\" rtime=\"0.1\" cur_image=\"" +
                                                     std::string(starts[i]) + "\"")));
        }
        lock->InitChildren();
        lock->SetObjectListener(&mListener);
        return lock;
    }

    std::string Take() {
        std::string calls;
        for (const std::string& call : mListener.calls) {
            // rfind at position 0 tests the prefix; substr(9) drops "addtasks" and its space, and
            // each task ends with a semicolon so the whole sequence compares as one string.
            calls += call.rfind("addtasks", 0) == 0 ? call.substr(9) + ";" : "";
        }
        // Clearing makes each Take report only the calls made since the previous one.
        mListener.Clear();
        return calls;
    }

    // Presses wheel i (through the lock) and lets its slide end.
    void Turn(TCaseLockObject& lock, int i) {
        EXPECT_TRUE(Press(lock, 30 * i));
        // 0.5 is well past the 0.1 slide time, so the wheel has stopped when Turn returns.
        lock.Update(0.5f);
    }

    RecordingListener mListener;
    std::vector<TSlideImageRotator*> mWheels;
};

TEST_F(CaseLockTest, OpensWhenTheLastWheelStopsAndAgainAfterTheDelay) {
    auto lock = Lock("combination=\"2,0,1\"");
    EXPECT_EQ(lock->mCombination, (std::vector<int>{2, 0, 1}));
    EXPECT_FLOAT_EQ(lock->mDelay, 1.0f);
    // Wheel 0 goes from 1 to 2 and wheel 1 wraps from 2 to 0; nothing fires while the last wheel
    // still shows 0.
    Turn(*lock, 0);
    Turn(*lock, 1);
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(Press(*lock, 60));
    lock->Update(0.05f);
    EXPECT_EQ(Take(), "");
    // Wheel 2 slides from 0 to 1 over 0.1, so the first 0.05 leaves it sliding and the second
    // stops it, showing 2, 0, 1.
    lock->Update(0.05f); // the last wheel stops
    EXPECT_EQ(Take(), "open by lock;");
    lock->Update(0.5f);
    EXPECT_EQ(Take(), "");
    // The 1.0 delay is reached after the two 0.5 steps and fires later once; 5 more seconds fire
    // nothing more.
    lock->Update(0.5f);
    EXPECT_EQ(Take(), "later by lock;");
    lock->Update(5.0f);
    EXPECT_EQ(Take(), "");

    // Turned away and back, it opens again.
    Turn(*lock, 1);
    Turn(*lock, 1);
    EXPECT_EQ(Take(), "");
    Turn(*lock, 1);
    EXPECT_EQ(Take(), "open by lock;");

    // Locking reaches every wheel: presses stop counting.
    lock->Lock();
    const int clicks = mWheels[0]->mClicks;
    // With the lock locked, the press is refused and the wheel's count does not grow.
    EXPECT_FALSE(Press(*lock, 0));
    EXPECT_EQ(mWheels[0]->mClicks, clicks);
    EXPECT_TRUE(mWheels[2]->mLocked);
    lock->Unlock();
    EXPECT_FALSE(mWheels[2]->mLocked);
}

TEST_F(CaseLockTest, NoDelayNoSecondReactionAndShortCombinationsNeverMatch) {
    auto quick = Lock("combination=\"1,2,0\" delay=\"0\"");
    // Wheel 0 is set back to 0 so that one turn brings it to 1, giving 1, 2, 0.
    mWheels[0]->SetImageIndex(0);
    Turn(*quick, 0); // back to 1: the wheels show 1, 2, 0
    EXPECT_EQ(Take(), "open by lock;");
    // With delay 0 no second task fires, however long the lock runs.
    quick->Update(10.0f);
    EXPECT_EQ(Take(), "");

    // The fixture keeps appending, so the old pointers are dropped before a second lock is built.
    mWheels.clear();
    auto shortList = Lock("combination=\"1,2\"");
    mWheels[0]->SetImageIndex(0);
    // Two entries against three wheels never match, even though the first two wheels show 1 and 2.
    Turn(*shortList, 0);
    EXPECT_EQ(Take(), "");
}

TEST_F(CaseLockTest, OnlyDirectWheelsCount) {
    auto lock = LoadKind<TCaseLockObject>("<o id=\"lock\" etasks=\"open\" combination=\"1\"/>");
    auto* direct = Adopt(*lock, Wheel("d", 0, "num_of_images=\"3\" rtime=\"0.1\""));
    auto* box = Adopt(*lock, std::make_unique<TTransparentObject>());
    // The wheel under the transparent box is not a direct child, so it gets no listener. Had it
    // counted, the one-entry combination would be short and could never match.
    auto* nested = Adopt(*box, Wheel("n", 30, "num_of_images=\"3\" rtime=\"0.1\""));
    lock->InitChildren();
    lock->SetObjectListener(&mListener);
    EXPECT_EQ(direct->mListener, lock.get());
    EXPECT_EQ(nested->mListener, nullptr);
    Turn(*lock, 0);
    EXPECT_EQ(Take(), "open by lock;");
}

} // namespace

namespace {

// Times that are no number would leave a glide or a delay running for ever:
// each kind keeps its default.
TEST(KindTimes, NoNumberKeepsTheDefault) {
    for (const char* text : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        const std::string value = std::string("\"") + text + "\"";
        // Each load gives a non-finite time to that kind's own attribute and expects the kind's
        // default back: 0.1, 0.2, 0.15 and 1.0.
        EXPECT_FLOAT_EQ(LoadKind<TSpringedObject>("<o time=" + value + "/>")->mSpringTime, 0.1f);
        EXPECT_FLOAT_EQ(LoadKind<TSpinnerObject>("<o time=" + value + "/>")->mSlideTime, 0.2f);
        EXPECT_FLOAT_EQ(LoadKind<TSlideImageRotator>("<o rtime=" + value + "/>")->mSlideTime,
                        0.15f);
        EXPECT_FLOAT_EQ(LoadKind<TCaseLockObject>("<o delay=" + value + "/>")->mDelay, 1.0f);
    }
}

} // namespace
