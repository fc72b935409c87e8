/*
 * Tests light check buttons that toggle, the variant that resets on unlock, and the button
 * sequence lock built from them. The fixture writes two 20 by 20 PNGs with a transparent margin
 * into the fixture assets, so hit tests can tell the opaque core from the margin. Each button is
 * loaded from ButtonXml, given its graphics, a fake room as owner and a recording listener. Count
 * returns how many recorded calls start with a prefix and then clears the log, so each check sees
 * only the calls made since the last one. ButtonSequenceTest puts three reset-on-unlock buttons a,
 * b and c under one lock, 40 pixels apart, and presses them by letter through the lock's
 * OnMouseDown, while mSounds records every sound played.
 */
#include "engine/objects/ButtonSequenceControlObject.h"
#include "engine/objects/LightCheckButtonObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// A 20 x 20 picture opaque inside a transparent margin of 5 pixels.
uint32_t Framed(int x, int y) {
    // Opaque white where both x and y are in [5, 15), fully transparent elsewhere.
    return x >= 5 && x < 15 && y >= 5 && y < 15 ? 0xFFFFFFFFu : 0x00000000u;
}

std::string ButtonXml(const std::string& id, int x, const std::string& extra = "") {
    // Every button sits at y 50, so its 20-pixel picture spans y 50 to 69 and its opaque core
    // spans y 55 to 64.
    const std::string at = "x=\"" + std::to_string(x) + "\" y=\"50\"";
    // The normal image is named with filename and the pushed one with image; the first test checks
    // that the image form is read.
    return "<o id=\"" + id + "\" sound=\"clack\" etasks=\"up\" " + extra +
           "><normal_image filename=\"off\" " + at + "/><pushed_image image=\"on\" " + at +
           "/></o>";
}

class ToggleButtonsTest : public ::testing::Test {
protected:
    ToggleButtonsTest() {
        // The PNGs must exist before any button calls LoadGraphics.
        mAssets.Png("off.png", 20, 20, Framed);
        mAssets.Png("on.png", 20, 20, Framed);
    }

    template <typename Kind>
    std::unique_ptr<Kind> Button(const std::string& id, int x, const std::string& extra = "") {
        auto button = LoadKind<Kind>(ButtonXml(id, x, extra));
        button->LoadGraphics();
        button->mOwner = &mSpace;
        button->SetObjectListener(&mListener);
        return button;
    }

    int Count(const std::string& prefix) {
        int count = 0;
        for (const std::string& call : mListener.calls) {
            // rfind with a start position of 0 is a starts-with test.
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        mListener.Clear();
        return count;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    scenetest::FakeSpace mSpace{"room"};
    scenetest::SoundRecorder mSounds;
    RecordingListener mListener;
};

TEST_F(ToggleButtonsTest, PushingCountsAClickAndReleasingDoesNot) {
    auto button = Button<TLightCheckButtonObject>("b", 100);
    EXPECT_EQ(button->mPushedImage.mImageName, "on");
    // A button at x 100 puts (110, 60) at local (10, 10), inside the opaque core.
    TObjectMouseEvent press = EventAt(110, 60);
    EXPECT_TRUE(button->OnMouseDown(&press));
    EXPECT_TRUE(button->IsPushed());
    EXPECT_EQ(Count("clicked b"), 1);
    // The second press releases the button, and releasing reports no click.
    EXPECT_TRUE(button->OnMouseDown(&press));
    EXPECT_FALSE(button->IsPushed());
    EXPECT_EQ(Count("clicked b"), 0);
    // The click sound plays through the click, and the press plays it again;
    // the release plays it once.
    EXPECT_EQ(mSounds.sounds, (std::vector<std::string>{"play clack", "play clack", "play clack"}));

    button->mLocked = true;
    // A locked button refuses the press and stays up.
    EXPECT_FALSE(button->OnMouseDown(&press));
    EXPECT_FALSE(button->IsPushed());
}

TEST_F(ToggleButtonsTest, TransparentPixelsAreNotPressedButTheRectangleContains) {
    auto button = Button<TLightCheckButtonObject>("b", 100);
    // Local (2, 2) lies in the transparent margin, so the press is refused, yet the rectangle test
    // still contains it.
    TObjectMouseEvent margin = EventAt(102, 52);
    EXPECT_FALSE(button->OnMouseDown(&margin));
    EXPECT_FALSE(button->IsPushed());
    EXPECT_TRUE(button->ContainsPoint(102, 52));
    // 121 is one past the right edge at 100 + 20.
    EXPECT_FALSE(button->ContainsPoint(121, 52));
    button->mVisible = false; // no visibility test either
    EXPECT_TRUE(button->ContainsPoint(102, 52));
}

TEST_F(ToggleButtonsTest, PopUpTimerFiresEvenAfterAManualRelease) {
    auto button = Button<TLightCheckButtonObject>("b", 100, "unpushtime=\"2\" pushed=\"0\"");
    TObjectMouseEvent press = EventAt(110, 60);
    EXPECT_TRUE(button->OnMouseDown(&press));
    button->Update(1.0f);
    EXPECT_TRUE(button->IsPushed());
    EXPECT_TRUE(button->OnMouseDown(&press)); // released by hand
    mListener.Clear();
    // After 1.5 seconds in all the pop-up time of 2 has not passed; at 2.1 seconds the up tasks
    // run once, though the button was already released, and never again.
    button->Update(0.5f);
    EXPECT_EQ(Count("addtasks up"), 0);
    button->Update(0.6f);
    EXPECT_EQ(Count("addtasks up"), 1);
    button->Update(5.0f);
    EXPECT_EQ(Count("addtasks up"), 0);

    // Without a pop-up time the button stays pushed.
    auto stays = Button<TLightCheckButtonObject>("s", 100, "pushed=\"1\"");
    EXPECT_TRUE(stays->IsPushed());
    stays->Update(10.0f);
    EXPECT_TRUE(stays->IsPushed());
}

TEST_F(ToggleButtonsTest, SecondKindReturnsToNormalOnUnlock) {
    auto plain = Button<TLightCheckButtonObject>("p", 100, "pushed=\"1\"");
    // The plain kind stays pushed when unlocked; the reset-on-unlock kind goes back to normal, and
    // so does its Reset.
    plain->Unlock();
    EXPECT_TRUE(plain->IsPushed());
    auto resetting = Button<TLCBResetOnUnlockObject>("r", 100, "pushed=\"1\"");
    resetting->Lock();
    resetting->Unlock();
    EXPECT_FALSE(resetting->mLocked);
    EXPECT_FALSE(resetting->IsPushed());
    resetting->mPushed = true;
    resetting->Reset();
    EXPECT_FALSE(resetting->IsPushed());
}

class ButtonSequenceTest : public ToggleButtonsTest {
protected:
    std::unique_ptr<TButtonSequenceControlObject> Lock(const std::string& attributes) {
        auto lock = LoadKind<TButtonSequenceControlObject>(
            "<o id=\"lock\" etasks=\"open\" tasks=\"again\" wrongsound=\"buzz\" ehint=\"tip\" " +
            attributes + "/>");
        int x = 100;
        for (const char* id : {"a", "b", "c"}) {
            // The children sit at x 100, 140 and 180, in the order a, b, c.
            Adopt(*lock, Button<TLCBResetOnUnlockObject>(id, x));
            x += 40;
        }
        lock->mOwner = &mSpace;
        lock->SetObjectListener(&mListener);
        return lock;
    }

    bool Press(TButtonSequenceControlObject& lock, const std::string& id) {
        // 110 + 40 times the letter's index hits each child's opaque core: a at 110, b at 150, c
        // at 190.
        const int x = 110 + 40 * (id[0] - 'a');
        TObjectMouseEvent press = EventAt(x, 60);
        return lock.OnMouseDown(&press);
    }
};

TEST_F(ButtonSequenceTest, RightOrderOpensWrongOrderResetsLater) {
    auto lock = Lock("right_seq=\"b,a,c\"");
    EXPECT_TRUE(Press(*lock, "b"));
    EXPECT_TRUE(Press(*lock, "a"));
    // Child a, at index 0, is locked once pressed, so a second press on it is refused.
    EXPECT_TRUE(lock->mChildren[0]->mLocked);
    EXPECT_FALSE(Press(*lock, "a")); // locked: not pressed again
    EXPECT_EQ(Count("addtasks open"), 0);
    EXPECT_TRUE(Press(*lock, "c"));
    EXPECT_EQ(Count("addtasks open"), 1);
    // mEntered keeps the ids in the order they were pressed.
    EXPECT_EQ(lock->mEntered, (std::vector<std::string>{"b", "a", "c"}));

    auto wrong = Lock("right_seq=\"b,a,c\"");
    mSounds.sounds.clear();
    EXPECT_TRUE(Press(*wrong, "a"));
    EXPECT_TRUE(Press(*wrong, "b"));
    EXPECT_TRUE(Press(*wrong, "c"));
    EXPECT_EQ(Count("addtasks open"), 0);
    // A wrong full sequence plays the wrong sound, buzz, as the last sound.
    EXPECT_EQ(mSounds.sounds.back(), "play buzz");
    // At 0.3 seconds the buttons are still locked; by 0.6 seconds all are unlocked and up, the
    // entry is cleared, and the "again" tasks have run once.
    wrong->Update(0.3f);
    EXPECT_TRUE(wrong->mChildren[2]->mLocked);
    EXPECT_EQ(Count("addtasks again"), 0);
    wrong->Update(0.3f);
    for (const auto& child : wrong->mChildren) {
        EXPECT_FALSE(child->mLocked);
        EXPECT_FALSE(static_cast<TLightCheckButtonObject&>(*child).IsPushed());
    }
    EXPECT_TRUE(wrong->mEntered.empty());
    EXPECT_EQ(Count("addtasks again"), 1); // click reactions of click 0
    wrong->Update(1.0f);
    EXPECT_EQ(Count("addtasks again"), 0);
}

TEST_F(ButtonSequenceTest, ShortSequenceOpensOnItsPrefix) {
    // Two of the three buttons form the right sequence, and entering those two is enough to open.
    auto lock = Lock("right_seq=\"c,a\"");
    EXPECT_TRUE(Press(*lock, "c"));
    EXPECT_TRUE(Press(*lock, "a"));
    EXPECT_EQ(Count("addtasks open"), 1);
}

TEST_F(ButtonSequenceTest, GameStateIgnoresOrderAndNeedsTheProfilePair) {
    roomtest::PairRecorder profile;
    // Order is ignored under hasgamestate, but the lock opens only once the profile holds the pair
    // fuse = true and every button has been pressed.
    auto lock = Lock("right_seq=\"a,b,c\" hasgamestate=\"fuse\"");
    EXPECT_TRUE(Press(*lock, "c"));
    EXPECT_TRUE(Press(*lock, "a"));
    EXPECT_TRUE(Press(*lock, "b"));
    EXPECT_EQ(Count("addtasks open"), 0); // no pair: a failed attempt
    // The failed attempt starts the reset timer.
    EXPECT_TRUE(lock->mResetTimer.IsActive());
    lock->Update(0.5f);
    profile.AddPair("fuse", "true");
    EXPECT_TRUE(Press(*lock, "c"));
    EXPECT_TRUE(Press(*lock, "b"));
    EXPECT_EQ(Count("addtasks open"), 0); // not every button yet
    EXPECT_TRUE(Press(*lock, "a"));
    EXPECT_EQ(Count("addtasks open"), 1);
}

TEST_F(ButtonSequenceTest, PressesMissingEveryButtonAreNotTaken) {
    // The lock's own rectangle covers 0 to 400 with bounds-only testing.
    auto lock = Lock("right_seq=\"a\" x=\"0\" y=\"0\" w=\"400\" h=\"400\" checkonlybounds=\"1\"");
    TObjectMouseEvent away = EventAt(10, 10);
    // (10, 10) is inside the lock's bounds but misses every button, so the press is not taken and
    // nothing is entered.
    EXPECT_FALSE(lock->OnMouseDown(&away));
    EXPECT_TRUE(lock->mEntered.empty());
    // Children's rectangles make the lock's hit area, then its own.
    EXPECT_TRUE(lock->ContainsPoint(102, 52));
    lock->mCheckOnlyBounds = false;
    lock->mTestAlpha = 25;
    // With bounds-only testing off, (10, 10) no longer counts as inside the lock.
    EXPECT_FALSE(lock->ContainsPoint(10, 10));
    lock->mLocked = true;
    // A locked lock and a hidden lock both refuse a press on a button.
    EXPECT_FALSE(Press(*lock, "a"));
    lock->mLocked = false;
    lock->mVisible = false;
    EXPECT_FALSE(Press(*lock, "a"));
}

TEST_F(ButtonSequenceTest, UnlockMidAttemptStartsAfresh) {
    auto lock = Lock("right_seq=\"a,b,c\"");
    EXPECT_TRUE(Press(*lock, "a"));
    EXPECT_TRUE(Press(*lock, "c"));
    // Locking and then unlocking clears the entry and unlocks the children, so the next full
    // sequence opens.
    lock->Lock();
    lock->Unlock();
    EXPECT_TRUE(lock->mEntered.empty());
    EXPECT_FALSE(lock->mChildren[0]->mLocked);
    EXPECT_TRUE(Press(*lock, "a"));
    EXPECT_TRUE(Press(*lock, "b"));
    EXPECT_TRUE(Press(*lock, "c"));
    EXPECT_EQ(Count("addtasks open"), 1);

    // No unlock time: the buttons stay locked after a failure.
    auto stuck = Lock("right_seq=\"c,b,a\" unlock_time=\"0\"");
    EXPECT_TRUE(Press(*stuck, "a"));
    EXPECT_TRUE(Press(*stuck, "b"));
    EXPECT_TRUE(Press(*stuck, "c"));
    stuck->Update(10.0f);
    EXPECT_TRUE(stuck->mChildren[0]->mLocked);
}

TEST_F(ButtonSequenceTest, PointerMovesReachTheButtonsFirst) {
    auto lock = Lock("right_seq=\"a\"");
    bool handled = false;
    // (150, 60) lies on button b, at index 1, which gets the pointer-over flag.
    TObjectMouseEvent over = EventAt(150, 60);
    EXPECT_TRUE(lock->OnMouseMove(&over, &handled));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(lock->mChildren[1]->mMouseOver);
    handled = false;
    TObjectMouseEvent away = EventAt(600, 600);
    // A move that is over no button is not taken.
    EXPECT_FALSE(lock->OnMouseMove(&away, &handled));
}

} // namespace
