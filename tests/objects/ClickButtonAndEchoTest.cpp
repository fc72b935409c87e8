/*
 * Tests two object kinds: a click button whose hit area switches between a normal and a pressed
 * picture, and a spinner echo that finds a spinner by a dotted pocket path and shows the picture
 * matching the spinner's position. ClickButtonTest builds buttons from XML over fixture PNGs of
 * known sizes and records listener calls. SpinnerEchoTest loads a room with a top-level spinner
 * and nested pockets "a" and "b", each holding a spinner "c". The tests then drive mouse events or
 * OnShow and check the results through public members.
 */
#include "engine/objects/ClickButtonObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/objects/SpinnerEchoObject.h"
#include "engine/objects/SpinnerObject.h"
#include "engine/rooms/Pocket.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

class ClickButtonTest : public ::testing::Test {
protected:
    // The fixture PNGs must exist before Button loads graphics; their sizes 4, 40 and 20 set the
    // own, normal and pressed hit areas.
    ClickButtonTest() {
        mAssets.SolidPng("btn/small.png", 4, 4, 0xFFFFFFFFu);
        mAssets.SolidPng("btn/up.png", 40, 40, 0xFFFFFFFFu);
        mAssets.SolidPng("btn/down.png", 20, 20, 0xFFFFFFFFu);
    }

    // The object's own picture is 4 x 4 at (100, 100); the normal picture
    // covers (100, 100)..(139, 139) and the pressed one (100, 100)..(119, 119).
    std::unique_ptr<TClickButtonObject> Button(const std::string& images) {
        // The "btn/" prefix is put before each image name, giving "btn/up" and "btn/down" as
        // checked below.
        auto button = LoadKind<TClickButtonObject>(
            "<o id=\"b\" x=\"100\" y=\"100\" name=\"small\">" + images + "</o>", "btn/");
        // Graphics must be loaded before any hit test, since the hit areas come from the picture
        // sizes.
        button->LoadGraphics();
        button->SetObjectListener(&mListener);
        return button;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    RecordingListener mListener;
};

// The two img elements are read in order as the normal and then the pressed picture, both anchored
// at (100, 100).
const char* const kTwoPictures =
    "<img filename=\"up\" x=\"100\" y=\"100\"/><img filename=\"down\" x=\"100\" y=\"100\"/>";

TEST_F(ClickButtonTest, PressedOnlyWhileATakenPressLasts) {
    auto button = Button(kTwoPictures);
    EXPECT_EQ(button->mNormalPicture.mImageName, "btn/up");
    EXPECT_EQ(button->mPressedPicture.mImageName, "btn/down");
    // The larger normal picture takes presses beyond the object's own picture.
    TObjectMouseEvent press = EventAt(130, 130);
    // (130, 130) is outside the 4 x 4 own picture but inside the 40 x 40 normal one, so the press
    // is taken and reported as "clicked b".
    EXPECT_TRUE(button->OnMouseDown(&press));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(mListener.calls.front(), "clicked b");
    // While pressed the pressed picture is the one hit.
    EXPECT_FALSE(button->ContainsPoint(130, 130));
    EXPECT_TRUE(button->ContainsPoint(110, 110));
    // A release far outside is reported as not handled, yet it still clears the pressed state.
    TObjectMouseEvent release = EventAt(500, 500);
    EXPECT_FALSE(button->OnMouseUp(&release));
    EXPECT_FALSE(button->IsPressed());

    // A miss or a lock: not pressed, even after a press that was.
    EXPECT_TRUE(button->OnMouseDown(&press));
    TObjectMouseEvent miss = EventAt(300, 300);
    // The miss returns false and also clears the pressed flag left by the press just before.
    EXPECT_FALSE(button->OnMouseDown(&miss));
    EXPECT_FALSE(button->IsPressed());
    // Once locked, even a press inside the normal picture is refused.
    button->Lock();
    EXPECT_FALSE(button->OnMouseDown(&press));
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ClickButtonTest, MissingPicturesAreHitNowhere) {
    auto button = Button("<img filename=\"up\" x=\"100\" y=\"100\"/>");
    EXPECT_EQ(button->mPressedPicture.mImageName, "");
    TObjectMouseEvent press = EventAt(130, 130);
    ASSERT_TRUE(button->OnMouseDown(&press));
    // With no pressed picture, nothing but the 4 x 4 own picture is hit while pressed.
    EXPECT_FALSE(button->ContainsPoint(130, 130));
    EXPECT_TRUE(button->ContainsPoint(101, 101)); // the object's own picture

    auto bare = Button("");
    EXPECT_FALSE(bare->ContainsPoint(130, 130));
    EXPECT_TRUE(bare->ContainsPoint(101, 101));
}

class SpinnerEchoTest : public ::testing::Test {
protected:
    // Registering the kinds lets type="spinner" in the room XML create spinner objects.
    SpinnerEchoTest() { RegisterObjectKinds(TObjectFactory::Instance()); }

    std::unique_ptr<TRoom> Room() {
        // Two reel images give each spinner two positions.
        const std::string reel = "<img filename=\"p\"/><img filename=\"p\"/>";
        return mEnv.Load(
            "room.xml",
            "<room name=\"r\"><Objects><object id=\"top\" type=\"spinner\" cur=\"1\">" + reel +
                "</object><object id=\"plain\"/></Objects><pockets><pocket "
                "name=\"a\"><object id=\"c\" type=\"spinner\">" +
                reel + "</object><pocket name=\"b\"><object id=\"c\" type=\"spinner\">" + reel +
                "</object></pocket></pocket></pockets></room>");
    }

    std::unique_ptr<TSpinnerEchoObject> Echo(TRoom& room, const std::string& path) {
        auto echo = LoadKind<TSpinnerEchoObject>(
            "<o id=\"e\" objname=\"" + path +
                "\"><img filename=\"zero\"/><img filename=\"one\"/><img filename=\"two\"/></o>",
            "echo/");
        // The echo resolves its path from the space that owns it, so the owner is set by hand.
        echo->mOwner = &room;
        return echo;
    }

    roomtest::RoomEnvironment mEnv;
};

TEST_F(SpinnerEchoTest, FindsItsSpinnerByPathOnceAndEchoesItsPosition) {
    auto room = Room();
    TPocket* b = room->FindPocket("b");
    ASSERT_NE(b, nullptr);

    auto deep = Echo(*room, "a.b.c");
    ASSERT_EQ(deep->mPictures.size(), 3u);
    EXPECT_EQ(deep->mPictures[1]->mImageName, "echo/one");
    // The lookup is put off until the echo is shown.
    EXPECT_EQ(deep->GetSpinner(), nullptr);
    deep->OnShow();
    // "a.b.c" walks pocket a, then pocket b, then object c, so the result is b's c and not a's.
    EXPECT_EQ(deep->GetSpinner(), b->TGameSpace::FindObject("c"));
    // The deep spinner's XML sets no cur, and the echo shows its first picture.
    EXPECT_EQ(deep->EchoedPicture(), deep->mPictures[0].get());

    auto top = Echo(*room, "top");
    top->OnShow();
    ASSERT_NE(top->GetSpinner(), nullptr);
    EXPECT_EQ(top->GetSpinner()->mName, "top");
    // cur="1" on the top spinner selects the second of the echo's three pictures.
    EXPECT_EQ(top->EchoedPicture(), top->mPictures[1].get());

    // Found once: a later show does not look again.
    TSpinnerObject* found = top->GetSpinner();
    // Changing the path after a successful lookup has no effect on a later show.
    top->mSpinnerPath = "a.c";
    top->OnShow();
    EXPECT_EQ(top->GetSpinner(), found);
}

TEST_F(SpinnerEchoTest, PathsThatLeadNowhereLeaveNoSpinner) {
    auto room = Room();
    // In order: an empty path, an object that is no spinner, an unknown name, an unknown pocket, a
    // missing middle pocket, a trailing dot, and a spinner name used as a pocket.
    for (const char* path : {"", "plain", "missing", "x.c", "a.x.c", "a.b.", "top.c"}) {
        auto echo = Echo(*room, path);
        echo->OnShow();
        EXPECT_EQ(echo->GetSpinner(), nullptr) << path;
        EXPECT_EQ(echo->EchoedPicture(), nullptr) << path;
    }
    // A root space that is not a room.
    scenetest::FakeSpace space("s");
    auto echo = Echo(*room, "top");
    // The owner is swapped for a space that is not a room, so even "top" is not found.
    echo->mOwner = &space;
    echo->OnShow();
    EXPECT_EQ(echo->GetSpinner(), nullptr);
}

} // namespace
