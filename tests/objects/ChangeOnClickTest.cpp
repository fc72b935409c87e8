/*
 * Tests the picture ring that steps on each counted press, the parent that watches such rings, and
 * the container that brings a pressed child to the top. Rings load their pictures from markup, and
 * LoadGraphics must run before pixel hit tests or fades are checked. The fixture writes three 20 x
 * 20 pictures whose left half is transparent. Presses go through OnMouseDown, Update drives the
 * fade-in of the new picture, and the recording listener captures click and addtasks calls. The
 * state tests compare a ring's record with the base object record followed by the ring's index.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/objects/ChangeOnClickObject.h"
#include "engine/objects/ClickRoutingObjects.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::AddBox;
using kindstest::Adopt;
using kindstest::ChildIds;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// Three pictures of 20 x 20 whose left half is transparent, at (100, 50).
const char* const kRing =
    "<o id=\"ring\" x=\"100\" y=\"50\" w=\"20\" h=\"20\" checkonlybounds=\"1\" cur_idx=\"2\" "
    "correct_idx=\"1\" etasks=\"done\">"
    "<img filename=\"p0\" x=\"100\" y=\"50\"/><img filename=\"p1\" x=\"100\" y=\"50\"/>"
    "<img filename=\"p2\" x=\"100\" y=\"50\"/></o>";

// The canvas and assets live for the whole test, so LoadGraphics can find p0 to p2 by name.
class ChangeOnClickTest : public ::testing::Test {
protected:
    ChangeOnClickTest() {
        for (const char* name : {"p0.png", "p1.png", "p2.png"}) {
            // Pixels with x below 10 are fully transparent and the rest are opaque white, so local
            // x 15 hits and local x 5 misses in the pixel test.
            mAssets.Png(name, 20, 20, [](int x, int) { return x < 10 ? 0u : 0xFFFFFFFFu; });
        }
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    RecordingListener mListener;
};

TEST_F(ChangeOnClickTest, CountedPressesStepTheRingAndFadeTheNewPictureIn) {
    auto ring = LoadKind<TChangeOnClickObject>(kRing);
    ring->LoadGraphics();
    ASSERT_EQ(ring->mPictures.size(), 3u);
    EXPECT_EQ(ring->GetCurrentIndex(), 2);
    EXPECT_NEAR(ring->mMorphingTime, 0.2f, 1e-6f);

    TObjectMouseEvent press = EventAt(115, 55);
    // The press at (115, 55) is inside the 20 x 20 bounds; from index 2 of three the ring wraps to
    // 0 and remembers 2 as the previous picture.
    EXPECT_TRUE(ring->OnMouseDown(&press));
    EXPECT_EQ(ring->GetCurrentIndex(), 0);
    EXPECT_EQ(ring->mPrevious, 2);
    EXPECT_FLOAT_EQ(ring->mPictures[0]->mAlpha, 0.0f);
    // The new picture fades in over the 0.2 morphing time: 0.1 gives 0.5, and a second 0.1 reaches
    // 1.
    ring->Update(0.1f);
    EXPECT_NEAR(ring->mPictures[0]->mAlpha, 0.5f, 1e-4f);
    ring->Update(0.1f);
    EXPECT_FLOAT_EQ(ring->mPictures[0]->mAlpha, 1.0f);

    // Correct after one more press, and again after a full ring.
    EXPECT_TRUE(ring->OnMouseDown(&press));
    EXPECT_TRUE(ring->IsCorrect());
    // Three presses on a three-picture ring return it to index 1, so it is correct again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ring->OnMouseDown(&press));
    }
    EXPECT_TRUE(ring->IsCorrect());
}

TEST_F(ChangeOnClickTest, RefusedPressesDoNotStep) {
    auto ring = LoadKind<TChangeOnClickObject>(kRing);
    ring->LoadGraphics();
    TObjectMouseEvent press = EventAt(115, 55);
    // The lock, a pending delay and a point outside each refuse the press on their own; the index
    // stays 2 through all three.
    ring->mLocked = true;
    EXPECT_FALSE(ring->OnMouseDown(&press));
    ring->mLocked = false;
    ring->mDelayLeft = 1.0f;
    EXPECT_FALSE(ring->OnMouseDown(&press));
    ring->mDelayLeft = 0.0f;
    TObjectMouseEvent away = EventAt(300, 300);
    EXPECT_FALSE(ring->OnMouseDown(&away));
    EXPECT_EQ(ring->GetCurrentIndex(), 2);
}

TEST_F(ChangeOnClickTest, HitTestUsesTheCurrentPicturesPixels) {
    // With zero size and no checkonlybounds, hits come from the pixels of the current picture
    // placed at (100, 50).
    auto ring = LoadKind<TChangeOnClickObject>(
        "<o x=\"0\" y=\"0\" w=\"0\" h=\"0\"><img filename=\"p0\" x=\"100\" y=\"50\"/></o>");
    ring->LoadGraphics();
    EXPECT_TRUE(ring->ContainsPoint(115, 55));
    EXPECT_FALSE(ring->ContainsPoint(105, 55)); // transparent half
    // Local x 25 lies past the 20-pixel picture, so this point misses as well.
    EXPECT_FALSE(ring->ContainsPoint(125, 55));
}

TEST_F(ChangeOnClickTest, SavesItsIndexAfterTheObjectRecord) {
    auto ring = LoadKind<TChangeOnClickObject>(kRing);
    TBaseBuffer plain;
    ring->TObject::SaveState(plain);
    TBaseBuffer buffer;
    ring->SaveState(buffer);
    std::vector<uint8_t> expected = plain.Bytes();
    // The index 2 follows the object record as a four-byte little-endian int.
    for (uint8_t byte : {2, 0, 0, 0}) {
        expected.push_back(byte);
    }
    EXPECT_EQ(buffer.Bytes(), expected);

    auto loaded = LoadKind<TChangeOnClickObject>(
        "<o x=\"100\" y=\"50\" w=\"20\" h=\"20\"><img filename=\"p0\"/><img filename=\"p1\"/>"
        "<img filename=\"p2\"/></o>");
    // The receiver starts at 0, so reading back 2 shows the index came from the buffer.
    EXPECT_EQ(loaded->GetCurrentIndex(), 0);
    loaded->LoadState(buffer);
    EXPECT_EQ(loaded->GetCurrentIndex(), 2);

    // A stored index outside the ring keeps the current one.
    ring->mCurrent = 1;
    TBaseBuffer bad;
    ring->TObject::SaveState(bad);
    // 7 lies outside three pictures, so loading keeps index 1.
    bad.WriteInt(7);
    ring->LoadState(bad);
    EXPECT_EQ(ring->GetCurrentIndex(), 1);
}

TEST_F(ChangeOnClickTest, WithoutPicturesOrWithABadStartNothingBreaks) {
    auto empty = LoadKind<TChangeOnClickObject>(
        "<o x=\"0\" y=\"0\" w=\"20\" h=\"20\" checkonlybounds=\"1\" cur_idx=\"3\"/>");
    // cur_idx 3 with no pictures falls back to 0. Press and Update then do nothing, while
    // checkonlybounds keeps the bounds hittable.
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
    TObjectMouseEvent press = EventAt(5, 5);
    EXPECT_FALSE(empty->OnMouseDown(&press));
    EXPECT_FALSE(empty->Update(0.1f));
    EXPECT_TRUE(empty->ContainsPoint(5, 5));
    TBaseBuffer buffer;
    // A save and load round trip is run on the empty ring to show that it completes.
    empty->SaveState(buffer);
    empty->LoadState(buffer);

    // Starts below 0, or at or past the count of three, all fall back to 0.
    for (const char* start : {"-1", "3", "99"}) {
        auto ring = LoadKind<TChangeOnClickObject>(std::string("<o cur_idx=\"") + start +
                                                   "\"><img/><img/><img/></o>");
        EXPECT_EQ(ring->GetCurrentIndex(), 0) << start;
    }
}

// A change-on-click parent over two rings and a plain box.
TEST_F(ChangeOnClickTest, ParentFiresAfterEveryTakenPressOnceCorrect) {
    // Ring a is correct at 1 and ring b at its default of 0, as the press notes below show; the
    // plain box is not a ring.
    auto parent = LoadKind<TChangeOnClickParentObject>("<o id=\"lock\" etasks=\"open\"/>");
    auto* first = Adopt(*parent, LoadKind<TChangeOnClickObject>(
                                     "<o id=\"a\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" "
                                     "checkonlybounds=\"1\" correct_idx=\"1\"><img/><img/></o>"));
    auto* second = Adopt(
        *parent, LoadKind<TChangeOnClickObject>("<o id=\"b\" x=\"20\" y=\"0\" w=\"10\" h=\"10\" "
                                                "checkonlybounds=\"1\"><img/><img/></o>"));
    AddBox(*parent, "plain", 40, 0, 10, 10);
    parent->SetObjectListener(&mListener);
    // Counts "addtasks open" calls and then clears the listener, so each check sees only the
    // latest press.
    auto tasks = [this] {
        int count = 0;
        for (const std::string& call : mListener.calls) {
            count += call.rfind("addtasks open", 0) == 0 ? 1 : 0;
        }
        mListener.Clear();
        return count;
    };

    TObjectMouseEvent onA = EventAt(5, 5);
    TObjectMouseEvent onB = EventAt(25, 5);
    TObjectMouseEvent onPlain = EventAt(45, 5);
    TObjectMouseEvent away = EventAt(200, 5);
    EXPECT_TRUE(parent->OnMouseDown(&onB)); // a 0 of 1, b 1 of 0
    EXPECT_EQ(tasks(), 0);
    EXPECT_TRUE(parent->OnMouseDown(&onA));
    EXPECT_EQ(tasks(), 0);
    // b wraps from 1 to 0 on two pictures, leaving a at 1 and b at 0, so the parent fires.
    EXPECT_TRUE(parent->OnMouseDown(&onB)); // both right now
    EXPECT_EQ(tasks(), 1);
    // A press on the plain box steps no ring but is taken, and since both rings are still right
    // the parent fires again.
    EXPECT_TRUE(parent->OnMouseDown(&onPlain)); // still right: fires again
    EXPECT_EQ(tasks(), 1);
    // A press that hits no child is not taken and fires nothing.
    EXPECT_FALSE(parent->OnMouseDown(&away));
    EXPECT_EQ(tasks(), 0);
    EXPECT_EQ(first->GetCurrentIndex(), 1);
    EXPECT_EQ(second->GetCurrentIndex(), 0);
    parent->mLocked = true;
    EXPECT_FALSE(parent->OnMouseDown(&onPlain));
    EXPECT_EQ(tasks(), 0);

    // No ring children: every taken press fires.
    auto bare = LoadKind<TChangeOnClickParentObject>("<o id=\"bare\" etasks=\"open\"/>");
    AddBox(*bare, "plain", 0, 0, 10, 10);
    bare->SetObjectListener(&mListener);
    // With no rings the condition holds from the start, so each of the two taken presses fires.
    EXPECT_TRUE(bare->OnMouseDown(&onA));
    EXPECT_TRUE(bare->OnMouseDown(&onA));
    EXPECT_EQ(tasks(), 2);
}

TEST_F(ChangeOnClickTest, BringToTopMovesTheTakerToTheEnd) {
    // Boxes a, b and c are 50 x 50 at offsets 0, 10 and 20, so (5, 5) hits only a and (30, 30)
    // hits all three.
    TBringToTopObject stack;
    AddBox(stack, "a", 0, 0, 50, 50);
    AddBox(stack, "b", 10, 10, 50, 50);
    AddBox(stack, "c", 20, 20, 50, 50);
    stack.SetObjectListener(&mListener);

    TObjectMouseEvent onlyA = EventAt(5, 5);
    EXPECT_TRUE(stack.OnMouseDown(&onlyA));
    // The child that took the press moves to the end of the list.
    EXPECT_EQ(ChildIds(stack), "b,c,a");
    mListener.Clear();
    TObjectMouseEvent overlap = EventAt(30, 30);
    EXPECT_TRUE(stack.OnMouseDown(&overlap));
    // The container's own handling comes first, then the moved child.
    EXPECT_EQ(mListener.calls[0], "clicked ");
    EXPECT_EQ(mListener.calls[2], "clicked a");
    // a is already last, so the order stays b, c, a.
    EXPECT_EQ(ChildIds(stack), "b,c,a");

    // Hidden, it still routes; the last child stays where it is.
    stack.SetVisible(false);
    // (55, 12) is past a's right edge at 50 and above c's top at 20, so only b is hit.
    TObjectMouseEvent onlyB = EventAt(55, 12);
    EXPECT_TRUE(stack.OnMouseDown(&onlyB));
    EXPECT_EQ(ChildIds(stack), "c,a,b");
    TObjectMouseEvent away = EventAt(300, 300);
    EXPECT_FALSE(stack.OnMouseDown(&away));
    EXPECT_EQ(ChildIds(stack), "c,a,b");

    // A taker that leaves the list inside its press is not put back.
    std::unique_ptr<TObject> removed;
    // Removing c inside its own click hands it back to the test; the container must then not
    // append it again.
    mListener.onClicked = [&](TObject* object) {
        if (object->mName == "c") {
            removed = stack.RemoveChild(object);
        }
    };
    TObjectMouseEvent onlyC = EventAt(65, 65);
    // (65, 65) lies beyond both a and b, inside c alone.
    EXPECT_TRUE(stack.OnMouseDown(&onlyC));
    EXPECT_NE(removed, nullptr);
    EXPECT_EQ(ChildIds(stack), "a,b");
}

} // namespace
