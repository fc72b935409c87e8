/*
 * Exercises TSpinnerObject and TSpinnerSequenceObject through gtest fixtures that write three reel
 * pictures as PNG assets, load a spinner from generated XML, load its graphics and attach a
 * recording listener. The spinner tests press the object, advance time with Update and read back
 * the visible pictures, the slide positions and the saved state. SpinnerSequenceTest adopts
 * several spinners into one sequence and counts the "addtasks open by seq" calls each Update
 * produces. It also checks that a solved sequence locks itself and its spinners until Unlock.
 */
#include "engine/objects/SpinnerObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "tests/graphics/GraphicsTestSupport.h"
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

// Three pictures at (10, 100), each 10 x 10.
std::string SpinnerXml(const std::string& id, const std::string& extra) {
    // The extra attributes go inside the opening tag, and every picture sits at (10, 100), exactly
    // on the 10 x 10 clip rect, so one picture fills the spinner at rest.
    std::string xml = "<o id=\"" + id + "\" rect=\"10,100,10,10\" " + extra + ">";
    for (const char* name : {"a", "b", "c"}) {
        xml += "<img filename=\"" + std::string(name) + "\" x=\"10\" y=\"100\"/>";
    }
    return xml + "</o>";
}

// The constructor writes reel/a.png, reel/b.png and reel/c.png, which match the XML names a, b and
// c once LoadKind adds the "reel/" prefix.
class SpinnerObjectTest : public ::testing::Test {
protected:
    SpinnerObjectTest() {
        for (const char* name : {"reel/a.png", "reel/b.png", "reel/c.png"}) {
            mAssets.SolidPng(name, 10, 10, 0xFFFFFFFFu);
        }
    }

    // The pictures are loaded before the listener is attached, so each spinner a test builds is
    // already drawable and reporting.
    std::unique_ptr<TSpinnerObject> Spinner(const std::string& extra,
                                            const std::string& id = "sp") {
        auto spinner = LoadKind<TSpinnerObject>(SpinnerXml(id, extra), "reel/");
        spinner->LoadGraphics();
        spinner->SetObjectListener(&mListener);
        return spinner;
    }

    // x 15 and the default y 105 fall inside the rect spanning 10..20 and 100..110; only y is
    // varied, to hit a picture that is sliding.
    static bool Press(TObject& object, int y = 105) {
        TObjectMouseEvent event = EventAt(15, y);
        return object.OnMouseDown(&event);
    }

    // Gives one character per picture in list order; "010" means only index 1 is visible.
    static std::string Shown(const TSpinnerObject& spinner) {
        std::string shown;
        for (const auto& picture : spinner.mPictures) {
            shown += picture->mVisible ? "1" : "0";
        }
        return shown;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    RecordingListener mListener;
};

TEST_F(SpinnerObjectTest, LoadsPicturesWithTheClipAndShowsTheCurrentOne) {
    auto spinner = Spinner("dy=\"30\" time=\"0.5\" cur=\"1\"");
    ASSERT_EQ(spinner->mPictures.size(), 3u);
    EXPECT_EQ(spinner->mPictures[2]->mImageName, "reel/c");
    EXPECT_EQ(spinner->mPictures[2]->mClipRect, (TRect{10, 100, 10, 10}));
    EXPECT_EQ(spinner->GetCurrentIndex(), 1);
    EXPECT_EQ(Shown(*spinner), "010");
    EXPECT_EQ(spinner->mStepHeight, 30);
    EXPECT_FLOAT_EQ(spinner->mSlideTime, 0.5f);

    // With no attributes the step height is 0, the slide time 0.2 and the first picture is shown.
    auto defaults = Spinner("");
    EXPECT_EQ(defaults->mStepHeight, 0);
    EXPECT_FLOAT_EQ(defaults->mSlideTime, 0.2f);
    EXPECT_EQ(defaults->GetCurrentIndex(), 0);

    // A first picture outside the list starts the reel at its first picture,
    // with one log line.
    for (const char* bad : {"cur=\"3\"", "cur=\"-1\""}) {
        korvtest::LogCapture log;
        auto outside = Spinner(bad);
        EXPECT_EQ(outside->GetCurrentIndex(), 0) << bad;
        EXPECT_EQ(Shown(*outside), "100") << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;
    }
}

TEST_F(SpinnerObjectTest, StepsTowardTheFrontAndSlidesTheNewPictureInFromAbove) {
    auto spinner = Spinner("dy=\"30\" time=\"0.5\" cur=\"1\"");
    // x 25 lies past the rect's right edge at 20.
    EXPECT_FALSE(spinner->ContainsPoint(25, 105));
    EXPECT_TRUE(spinner->ContainsPoint(15, 105));
    ASSERT_TRUE(Press(*spinner));
    EXPECT_EQ(spinner->GetCurrentIndex(), 0);
    EXPECT_EQ(spinner->GetPosition(), 1); // the previous picture counts while sliding
    EXPECT_EQ(Shown(*spinner), "110");
    // 70 is 100 minus the step of 30: the new picture starts one step above its resting place.
    EXPECT_FLOAT_EQ(spinner->mPictures[0]->GetY(), 70.0f);

    // 0.25 s is half of the 0.5 s slide, so both pictures have moved down 15: the new one from 70
    // to 85 and the old one from 100 to 115.
    spinner->Update(0.25f);
    EXPECT_FLOAT_EQ(spinner->mPictures[0]->GetY(), 85.0f);
    EXPECT_FLOAT_EQ(spinner->mPictures[1]->GetY(), 115.0f);
    EXPECT_FLOAT_EQ(spinner->mPictures[0]->GetX(), 10.0f);

    // A press during the slide (on the picture coming in) is counted but does not step.
    const int clicks = spinner->mClicks;
    // The press is counted in mClicks, but the current index stays 0 while the slide runs.
    EXPECT_TRUE(Press(*spinner, 90));
    EXPECT_EQ(spinner->mClicks, clicks + 1);
    EXPECT_EQ(spinner->GetCurrentIndex(), 0);

    // 0.25 + 0.3 = 0.55 s passes the 0.5 s slide time, so the picture ends clamped at 100, the old
    // one is hidden and the position catches up.
    spinner->Update(0.3f);
    EXPECT_FLOAT_EQ(spinner->mPictures[0]->GetY(), 100.0f);
    EXPECT_EQ(Shown(*spinner), "100");
    EXPECT_EQ(spinner->GetPosition(), 0);
    EXPECT_FALSE(spinner->IsSliding());

    // From the first picture the reel wraps to the last.
    ASSERT_TRUE(Press(*spinner));
    EXPECT_EQ(spinner->GetCurrentIndex(), 2);
    EXPECT_EQ(spinner->GetPosition(), 0);
}

TEST_F(SpinnerObjectTest, ZeroStepFinishesAtOnceAndPutsThePreviousAwayOnTheNextUpdate) {
    // No dy means a step height of 0, so the slide has nothing to travel.
    auto spinner = Spinner("cur=\"0\"");
    ASSERT_TRUE(Press(*spinner));
    EXPECT_TRUE(spinner->mSlide.IsDone());
    EXPECT_EQ(spinner->GetCurrentIndex(), 2);
    EXPECT_EQ(spinner->GetPosition(), 0);
    EXPECT_EQ(Shown(*spinner), "101");
    ASSERT_TRUE(Press(*spinner)); // still putting the previous away: ignored
    EXPECT_EQ(spinner->GetCurrentIndex(), 2);
    // Even a zero-length Update hides the previous picture and moves the position to the current
    // index.
    spinner->Update(0.0f);
    EXPECT_EQ(Shown(*spinner), "001");
    EXPECT_EQ(spinner->GetPosition(), 2);
}

TEST_F(SpinnerObjectTest, EmptyReelTakesPressesWithoutStepping) {
    // Has no pictures; the size is set by hand because the XML gives only a point.
    auto spinner =
        LoadKind<TSpinnerObject>("<o id=\"e\" x=\"10\" y=\"100\" checkonlybounds=\"1\"/>");
    spinner->mWidth = 10.0f;
    spinner->mHeight = 10.0f;
    // An empty reel reports -1 for both the index and the position.
    EXPECT_EQ(spinner->GetCurrentIndex(), -1);
    EXPECT_EQ(spinner->GetPosition(), -1);
    EXPECT_TRUE(Press(*spinner));
    spinner->Update(1.0f);
    EXPECT_EQ(spinner->GetCurrentIndex(), -1);
    EXPECT_FALSE(spinner->ContainsPoint(50, 50));
}

TEST_F(SpinnerObjectTest, StateKeepsTheCurrentPicture) {
    auto spinner = Spinner("cur=\"2\"");
    TBaseBuffer own;
    spinner->SaveState(own);
    TBaseBuffer base;
    spinner->TObject::SaveState(base);
    std::vector<uint8_t> expected = base.Bytes();
    // The spinner appends its index after the base state as four bytes, least significant first.
    expected.insert(expected.end(), {2, 0, 0, 0});
    EXPECT_EQ(own.Bytes(), expected);

    auto loaded = Spinner("cur=\"0\"");
    loaded->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(loaded->GetCurrentIndex(), 2);
    EXPECT_EQ(Shown(*loaded), "001");

    // A stored index that names no picture keeps the current one.
    for (int bad : {3, -1, 70000}) {
        TBaseBuffer damaged;
        spinner->TObject::SaveState(damaged);
        damaged.WriteInt(bad);
        loaded->LoadState(damaged);
        EXPECT_EQ(loaded->GetCurrentIndex(), 2) << bad;
        EXPECT_EQ(Shown(*loaded), "001") << bad;
    }
}

// Adds a sequence fixture that keeps raw pointers to the spinners it hands over to the sequence.
class SpinnerSequenceTest : public SpinnerObjectTest {
protected:
    std::unique_ptr<TSpinnerSequenceObject> Sequence(const std::string& correct, int spinners) {
        auto sequence = LoadKind<TSpinnerSequenceObject>(
            "<o id=\"seq\" etasks=\"open\" correct=\"" + correct + "\"/>");
        kindstest::AddBox(*sequence, "box", 0, 0, 5, 5); // not a spinner: skipped
        for (int i = 0; i < spinners; ++i) {
            mSpinners.push_back(Adopt(*sequence, Spinner("", FormatString("s%d", i))));
        }
        // InitChildren runs after every child is added, so the sequence's own spinner list has
        // three entries and skips the box.
        sequence->InitChildren();
        sequence->SetObjectListener(&mListener);
        // Clearing here leaves only calls made by later Updates for Opened to count.
        mListener.Clear();
        return sequence;
    }

    // Each call to Opened counts the open tasks since the last call and clears the record.
    int Opened() {
        int count = 0;
        for (const std::string& call : mListener.calls) {
            count += call == "addtasks open by seq" ? 1 : 0;
        }
        mListener.Clear();
        return count;
    }

    std::vector<TSpinnerObject*> mSpinners;
};

TEST_F(SpinnerSequenceTest, SolvesOnceWhenEverySpinnerShowsItsPositionThenLocks) {
    auto sequence = Sequence("2,0,1", 3);
    EXPECT_EQ(sequence->mCorrect, (std::vector<int>{2, 0, 1}));
    ASSERT_EQ(sequence->mSpinners.size(), 3u);
    // All spinners start at index 0, which does not match "2,0,1".
    sequence->Update(0.1f);
    EXPECT_EQ(Opened(), 0);
    mSpinners[0]->SetCurrentIndex(2);
    mSpinners[2]->SetCurrentIndex(1);
    // Spinner 1 is already at 0, so the indices now read 2,0,1.
    sequence->Update(0.1f);
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(sequence->mLocked);
    for (TSpinnerObject* spinner : mSpinners) {
        EXPECT_TRUE(spinner->mLocked);
    }
    // Locked spinners do not step; the solved sequence does not fire again.
    EXPECT_FALSE(Press(*mSpinners[1]));
    EXPECT_EQ(mSpinners[1]->GetCurrentIndex(), 0);
    sequence->Update(0.1f);
    EXPECT_EQ(Opened(), 0);
    // Unlocked (by a reaction), it checks again.
    sequence->Unlock();
    // The indices still match, so the first Update after Unlock fires a second time.
    sequence->Update(0.1f);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(SpinnerSequenceTest, ThePreviousPictureCountsWhileSliding) {
    auto sequence = Sequence("0", 1);
    mSpinners[0]->mStepHeight = 10;
    // From index 0 the press wraps to 2; with a step of 10 and the default 0.2 s slide, the
    // spinner is still sliding at the next Update.
    ASSERT_TRUE(Press(*mSpinners[0]));
    EXPECT_EQ(mSpinners[0]->GetCurrentIndex(), 2);
    sequence->Update(0.01f);
    // The position is still 0 at 0.01 s, so it matches the entry "0".
    EXPECT_EQ(Opened(), 1);
}

TEST_F(SpinnerSequenceTest, EmptyAndShortCombinations) {
    // No spinners and no entries count as solved at the first Update.
    auto empty = Sequence("", 0);
    empty->Update(0.1f);
    EXPECT_EQ(Opened(), 1);

    // A spinner without an entry never matches.
    auto shortList = Sequence("0,0", 3);
    // The third spinner has no entry in "0,0", so the sequence stays unsolved and unlocked.
    shortList->Update(0.1f);
    EXPECT_EQ(Opened(), 0);
    EXPECT_FALSE(shortList->mLocked);
}

} // namespace
