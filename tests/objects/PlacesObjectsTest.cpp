/*
 * Tests the places puzzle objects. In TPlacesObject a place is right when its shown picture equals
 * its needed picture or when it has been activated, and TPlacesHandleObject runs its etasks once
 * all its places are right. In TPlacesItemsObject a place shows one child variant by index and is
 * set at its correct index, under TPlacesItemsHandleObject. The shared fixture writes pictures
 * under "puzzle/" and registers a program-wide tool "piece". Handles get places plus a plain box
 * they must skip. Reactions are read back from the recording listener as "addtasks ... by id" or
 * "toolstaken ..." calls.
 */
#include "engine/objects/PlacesObjects.h"
#include "engine/core/BaseBuffer.h"
#include "engine/scene/Tool.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeTool;
using scenetest::RecordingListener;

// Pictures under "puzzle/", a handle listener and a program-wide tool "piece"
// with one hand picture.
class PlacesTest : public ::testing::Test {
protected:
    // The tool is registered with the global manager so a place's TakeTool can find it by the id
    // "piece".
    PlacesTest() {
        for (const char* name : {"red", "blue", "green", "set"}) {
            mAssets.SolidPng(std::string("puzzle/") + name + ".png", 20, 20, 0xFFFFFFFFu);
        }
        auto tool = std::make_unique<TTool>();
        tool->mId = "piece";
        tool->mFlyImages.push_back(std::make_unique<StaticImage>());
        // A raw pointer is kept after ownership passes to the manager. It stays usable until the
        // destructor clears the tools.
        piece = tool.get();
        TToolsManager::Global().AddTool(std::move(tool));
    }
    ~PlacesTest() override {
        // The tools manager is program-wide, so tools and taken gifts are cleared after every test
        // to keep tests apart.
        TToolsManager::Global().ClearTools();
        TToolsManager::Global().ClearTakenGifts();
    }

    // rfind at position 0 is a starts-with test. The listener is cleared afterwards, so each Count
    // sees only calls since the previous one.
    int Count(const std::string& prefix) {
        int count = 0;
        for (const std::string& call : listener.calls) {
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        listener.Clear();
        return count;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    scenetest::FakeSpace space{"room"};
    RecordingListener listener;
    TTool* piece = nullptr;
};

// ---- Places and their handle ------------------------------------------------

class PlacesHandleTest : public PlacesTest {
protected:
    PlacesHandleTest() {
        // first and second point at children adopted by this handle, so they live as long as
        // handle does.
        handle = LoadKind<TPlacesHandleObject>("<o id=\"h\" etasks=\"done\"/>", "puzzle/");
        handle->SetObjectListener(&listener);
        // p1 is named red and needs red, so it is right from the start. p2 is named blue but needs
        // green, so it stays wrong until activated.
        first = AddPlace("<o id=\"p1\" name=\"red\" needed_image=\"red\" x=\"0\" w=\"20\" h=\"20\" "
                         "cob=\"1\" lock_after_set=\"1\" filename=\"set\" tools=\"piece\"/>");
        second = AddPlace("<o id=\"p2\" name=\"blue\" needed_image=\"green\" x=\"0\" w=\"20\" "
                          "h=\"20\" cob=\"1\"/>");
        // Not a place: the handle skips it.
        Adopt(*handle, scenetest::MakeBox("plain", 0, 0, 20, 20));
        // Graphics are loaded only once the whole child list is built.
        handle->LoadGraphics();
    }

    TPlacesObject* AddPlace(const std::string& xml) {
        TPlacesObject* place = Adopt(*handle, LoadKind<TPlacesObject>(xml, "puzzle/"));
        // Owner, parent and listener are set on each place so its own reactions reach the
        // recording listener under its id.
        place->mOwner = &space;
        place->mParent = handle.get();
        place->SetObjectListener(&listener);
        return place;
    }

    std::unique_ptr<TPlacesHandleObject> handle;
    TPlacesObject* first = nullptr;
    TPlacesObject* second = nullptr;
};

TEST_F(PlacesHandleTest, NeededPicturesCarryTheTextureFolder) {
    // The texture folder is prefixed at load, so needed_image "red" becomes "puzzle/red", equal to
    // the shown texture.
    EXPECT_EQ(first->mNeededImage, "puzzle/red");
    EXPECT_EQ(first->ShownTextureName(), "puzzle/red");
    EXPECT_TRUE(first->IsRight());
    // The folder is put in front once: a value naming it again never matches.
    auto doubled =
        LoadKind<TPlacesObject>("<o name=\"red\" needed_image=\"puzzle/red\"/>", "puzzle/");
    EXPECT_EQ(doubled->mNeededImage, "puzzle/puzzle/red");
    EXPECT_FALSE(doubled->IsRight());
    // No needed picture: only activation makes the place right.
    auto open = LoadKind<TPlacesObject>("<o name=\"red\"/>", "puzzle/");
    EXPECT_FALSE(open->IsRight());
    // Without a needed picture there is no wrong-tool hint either.
    EXPECT_EQ(open->GetWrongToolHint(nullptr), "");
}

TEST_F(PlacesHandleTest, HandleRunsItsReactionsOnceEveryPlaceIsRight) {
    // OnShow links every place to the handle and marks the right ones placed. p1 also locks
    // because of lock_after_set.
    handle->OnShow();
    EXPECT_EQ(first->mHandle, handle.get());
    EXPECT_EQ(second->mHandle, handle.get());
    // The right place is marked at once, the other keeps the handle waiting.
    EXPECT_TRUE(first->mPlaced);
    EXPECT_TRUE(first->mLocked);
    EXPECT_TRUE(first->mPlacedImage.IsVisible());
    EXPECT_FALSE(second->mPlaced);
    // One wrong place is enough to hold back the handle's etasks.
    EXPECT_EQ(Count("addtasks done by h"), 0);

    // An activated place is right whatever it shows.
    second->ActivateAt(1, 0, 0);
    EXPECT_FALSE(second->IsActive());
    handle->OnShow();
    EXPECT_TRUE(second->mPlaced);
    // With both places now right, the handle reports "done" exactly once in this show.
    EXPECT_EQ(Count("addtasks done by h"), 1);
    // Unlocked, it reports again on the next show; locked, it does not.
    handle->OnShow();
    EXPECT_EQ(Count("addtasks done by h"), 1);
    handle->Lock();
    handle->OnShow();
    EXPECT_EQ(Count("addtasks done by h"), 0);
}

TEST_F(PlacesHandleTest, PlacedPlaceWithLockAfterSetStaysLocked) {
    handle->OnShow();
    handle->Lock();
    handle->Unlock();
    // Unlocking the handle unlocks p2 but not p1, which lock_after_set keeps locked once placed. A
    // direct Unlock on p1 fails too.
    EXPECT_TRUE(first->mLocked);
    EXPECT_FALSE(second->mLocked);
    first->Unlock();
    EXPECT_TRUE(first->mLocked);
    // Locked, the handle passes nothing on.
    handle->Lock();
    TObjectMouseEvent press = EventAt(5, 5);
    // A locked handle refuses the press even though (5, 5) lies over its places.
    EXPECT_FALSE(handle->OnMouseDown(&press));
}

TEST_F(PlacesHandleTest, FirstChildInListOrderTakesThePress) {
    TObjectMouseEvent press = EventAt(5, 5);
    // (5, 5) lies over both 20 x 20 places. Only p1, first in the child list, takes it: its
    // mClicks reads 0 while p2's stays at -1.
    EXPECT_TRUE(handle->OnMouseDown(&press));
    EXPECT_EQ(first->mClicks, 0);
    EXPECT_EQ(second->mClicks, -1);
    bool handled = false;
    // Move and release after the taken press are both reported handled.
    EXPECT_TRUE(handle->OnMouseMove(&press, &handled));
    EXPECT_TRUE(handle->OnMouseUp(&press));
}

TEST_F(PlacesHandleTest, SavedStateRestoresThePlaceAndItsLock) {
    handle->OnShow();
    TBaseBuffer saved;
    // The own state follows the base TObject bytes: the shown name with a two-byte little-endian
    // length (10, then 0 for "puzzle/red"), then four flag bytes.
    first->SaveState(saved);
    TBaseBuffer plain;
    first->TObject::SaveState(plain);
    std::vector<uint8_t> expected = plain.Bytes();
    const std::string name = "puzzle/red";
    expected.push_back(static_cast<uint8_t>(name.size()));
    expected.push_back(0);
    expected.insert(expected.end(), name.begin(), name.end());
    for (uint8_t byte : {0, 1, 1, 0}) { // set, placed, visible, taken
        expected.push_back(byte);
    }
    EXPECT_EQ(saved.Bytes(), expected);

    // The lock is not stored. It comes back from placed plus lock_after_set, so Unlock after
    // loading has no effect.
    auto loaded = LoadKind<TPlacesObject>(
        "<o id=\"p1\" name=\"red\" needed_image=\"red\" lock_after_set=\"1\" "
        "tools=\"piece\"/>",
        "puzzle/");
    loaded->LoadState(saved);
    // IsAtEnd shows LoadState read exactly what SaveState wrote.
    EXPECT_TRUE(saved.IsAtEnd());
    EXPECT_TRUE(loaded->mPlaced);
    EXPECT_TRUE(loaded->mLocked);
    EXPECT_TRUE(loaded->mPlacedImage.IsVisible());
    loaded->Unlock();
    EXPECT_TRUE(loaded->mLocked);
}

TEST_F(PlacesHandleTest, StoredPictureMustBeOneOfTheHandlesPlaces) {
    TBaseBuffer saved;
    second->TObject::SaveState(saved);
    saved.WriteString("puzzle/red"); // the picture of the other place
    for (int i = 0; i < 4; ++i) {
        // The same four flags as in the saved layout, with only the third, visible, true.
        saved.WriteBool(i == 2);
    }
    second->LoadState(saved);
    // A picture belonging to another place of the same handle is accepted and shown.
    EXPECT_EQ(second->ShownTextureName(), "puzzle/red");

    korvtest::LogCapture log;
    TBaseBuffer foreign;
    second->TObject::SaveState(foreign);
    // This name matches none of the handle's places. The record is still read to its end, the
    // shown picture stays "puzzle/red", and exactly one log line is written.
    foreign.WriteString("../../secret");
    for (int i = 0; i < 4; ++i) {
        foreign.WriteBool(i == 2);
    }
    second->LoadState(foreign);
    EXPECT_TRUE(foreign.IsAtEnd());
    EXPECT_EQ(second->ShownTextureName(), "puzzle/red");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PlacesHandleTest, TakenPlaceShowsItsPictureInHandAndComesBackAfterALoad) {
    TToolGiftList unused;
    // Taking gift 0 marks p1 taken, puts its shown picture on the tool's hand image and reports
    // "toolstaken piece by p1". Index 1 lies beyond p1's one gift and fails.
    EXPECT_TRUE(first->TakeTool(0, unused));
    EXPECT_TRUE(first->mTaken);
    EXPECT_EQ(piece->mFlyImages.front()->GetImageName(), "puzzle/red");
    EXPECT_EQ(Count("toolstaken piece by p1"), 1);
    EXPECT_FALSE(first->TakeTool(1, unused));
    // A gift naming no program-wide tool is given all the same.
    second->mToolGifts.emplace_back("nothing", 0, "", second);
    EXPECT_TRUE(second->TakeTool(0, unused));

    first->mVisible = false;
    TBaseBuffer saved;
    first->SaveState(saved);
    first->mVisible = false;
    // A place saved while taken loads back visible and no longer taken, even though it was hidden
    // when saved and before loading.
    first->LoadState(saved);
    EXPECT_TRUE(first->mVisible);
    EXPECT_FALSE(first->mTaken);
}

// ---- Item places ------------------------------------------------------------

class ItemPlacesTest : public PlacesTest {
protected:
    // A place with three variants at x 0, 30 and 60, each 20 x 10.
    TPlacesItemsObject* AddPlace(TObject& parent, const std::string& attributes) {
        // Variants are named red, blue and green, so indices 0, 1 and 2 map to those pictures
        // under "puzzle/".
        auto place =
            LoadKind<TPlacesItemsObject>("<o " + attributes + " filename=\"set\"/>", "puzzle/");
        const char* names[] = {"red", "blue", "green"};
        for (int i = 0; i < 3; ++i) {
            auto variant = scenetest::MakeBox(names[i], static_cast<float>(30 * i), 5, 20, 10);
            variant->mTextureName = std::string("puzzle/") + names[i];
            place->AddChild(std::move(variant));
        }
        place->mOwner = &space;
        place->SetObjectListener(&listener);
        // Owner and listener are set before the place is handed to parent. The returned pointer
        // refers to the adopted child.
        return Adopt(parent, std::move(place));
    }

    // One character per child in list order, e.g. "010" when only variant 1 is visible.
    std::string Shown(TObject& place) {
        std::string shown;
        for (const auto& child : place.mChildren) {
            shown += child->mVisible ? "1" : "0";
        }
        return shown;
    }
};

TEST_F(ItemPlacesTest, SetIndexShowsOneVariantAndTakesItsRectangle) {
    TObject root;
    TPlacesItemsObject* place =
        AddPlace(root, "id=\"p\" index=\"0\" correctindex=\"2\" lock_after_set=\"1\"");
    EXPECT_TRUE(place->mCheckOnlyBounds);
    place->SetIndex(1);
    EXPECT_EQ(Shown(*place), "010");
    // SetIndex(1) shows the blue variant and takes its box, x 30, y 5, 20 x 10, as the place's
    // rectangle. 1 differs from correctindex 2, so the place is not set.
    EXPECT_EQ(place->GetDrawRect(), (TRectF{30, 5, 20, 10}));
    EXPECT_FALSE(place->mSet);

    // Outside the variants: all hidden, the rectangle kept.
    for (int index : {3, -1}) {
        place->SetIndex(index);
        EXPECT_EQ(Shown(*place), "000");
        EXPECT_EQ(place->GetDrawRect(), (TRectF{30, 5, 20, 10}));
    }

    // Reaching correctindex 2 sets the place and shows its set picture. lock_after_set locks it so
    // that Unlock then does nothing.
    place->SetIndex(2);
    EXPECT_EQ(Shown(*place), "001");
    EXPECT_TRUE(place->mSet);
    EXPECT_TRUE(place->mLocked);
    EXPECT_TRUE(place->mSetImage.IsVisible());
    place->Unlock();
    EXPECT_TRUE(place->mLocked);
    EXPECT_EQ(place->GetWrongToolHint(nullptr), "");
}

TEST_F(ItemPlacesTest, HandleRunsItsReactionsOnEveryShowWithAllPlacesSet) {
    auto handle = LoadKind<TPlacesItemsHandleObject>("<o id=\"h\" etasks=\"done\"/>");
    handle->SetObjectListener(&listener);
    // Without places it reports on its first show.
    handle->OnShow();
    EXPECT_EQ(Count("addtasks done by h"), 1);

    TPlacesItemsObject* right = AddPlace(*handle, "id=\"a\" index=\"1\" correctindex=\"1\"");
    TPlacesItemsObject* wrong =
        AddPlace(*handle, "id=\"b\" index=\"0\" correctindex=\"2\" lock_after_set=\"1\"");
    Adopt(*handle, scenetest::MakeBox("plain", 0, 0, 5, 5));
    // OnShow links each item place to the handle. a is set at once since its index equals
    // correctindex. b is not, so nothing is reported.
    handle->OnShow();
    EXPECT_EQ(right->mHandle, handle.get());
    EXPECT_TRUE(right->mSet);
    EXPECT_FALSE(wrong->mSet);
    EXPECT_EQ(Count("addtasks done by h"), 0);

    // Activating b counts as set, and with lock_after_set it is locked on the show that follows.
    wrong->ActivateAt(1, 0, 0);
    handle->OnShow();
    EXPECT_TRUE(wrong->mSet);
    EXPECT_TRUE(wrong->mLocked);
    EXPECT_EQ(Count("addtasks done by h"), 1);
    handle->OnShow();
    // A further show with every place still set reports again.
    EXPECT_EQ(Count("addtasks done by h"), 1);

    // Unlocking the handle unlocks the places that may be unlocked.
    handle->Lock();
    // Locking the handle locks every place. Unlocking frees a but not b, which is locked by
    // lock_after_set.
    EXPECT_TRUE(right->mLocked);
    handle->Unlock();
    EXPECT_FALSE(right->mLocked);
    EXPECT_TRUE(wrong->mLocked);
    handle->Lock();
    TObjectMouseEvent press = EventAt(5, 10);
    // (5, 10) lies inside variant 0's box, yet the locked handle refuses the press.
    EXPECT_FALSE(handle->OnMouseDown(&press));
}

TEST_F(ItemPlacesTest, FirstPlaceInListOrderTakesThePress) {
    auto handle = LoadKind<TPlacesItemsHandleObject>("<o id=\"h\"/>");
    // Both places have identical boxes and neither index matches correctindex 5, so neither is set
    // before the press.
    TPlacesItemsObject* lower = AddPlace(*handle, "id=\"a\" correctindex=\"5\"");
    TPlacesItemsObject* upper = AddPlace(*handle, "id=\"b\" correctindex=\"5\"");
    handle->OnShow();
    TObjectMouseEvent press = EventAt(5, 10);
    EXPECT_TRUE(handle->OnMouseDown(&press));
    // a, the earlier child, takes the press and b is not tried.
    EXPECT_EQ(lower->mClicks, 0);
    EXPECT_EQ(upper->mClicks, -1);
}

TEST_F(ItemPlacesTest, SavedStateRestoresSetIndexLockAndSetPicture) {
    TObject root;
    TPlacesItemsObject* place =
        AddPlace(root, "id=\"p\" index=\"2\" correctindex=\"2\" lock_after_set=\"1\"");
    place->OnShow();
    TBaseBuffer saved;
    place->SaveState(saved);
    TBaseBuffer plain;
    place->TObject::SaveState(plain);
    std::vector<uint8_t> expected = plain.Bytes();
    for (uint8_t byte : {1, 2, 0, 0, 0}) { // set, then index 2 low byte first
        expected.push_back(byte);
    }
    EXPECT_EQ(saved.Bytes(), expected);

    TObject other;
    TPlacesItemsObject* loaded =
        AddPlace(other, "id=\"p\" index=\"0\" correctindex=\"2\" lock_after_set=\"1\"");
    // A place loaded with index 0 takes set and index 2 from the bytes. It shows only variant 2
    // and relocks through lock_after_set.
    loaded->LoadState(saved);
    EXPECT_TRUE(saved.IsAtEnd());
    EXPECT_TRUE(loaded->mSet);
    EXPECT_EQ(loaded->mIndex, 2);
    EXPECT_EQ(Shown(*loaded), "001");
    EXPECT_TRUE(loaded->mLocked);
    EXPECT_TRUE(loaded->mSetImage.IsVisible());

    // A stored index beyond the variants hides them all.
    TBaseBuffer far;
    loaded->TObject::SaveState(far);
    far.WriteBool(false);
    far.WriteInt(99);
    loaded->LoadState(far);
    EXPECT_EQ(Shown(*loaded), "000");
}

TEST_F(ItemPlacesTest, ALoadedPlaceShowsItsSetPictureWhereItWasSet) {
    for (const bool centre : {false, true}) {
        TObject root;
        TPlacesItemsObject* place =
            AddPlace(root, "id=\"p\" index=\"0\" correctindex=\"2\" lock_after_set=\"1\"");
        // The set picture's position and centring depend on mDrawType, so both the default and the
        // centred draw type are checked.
        place->mDrawType = centre ? kDrawCentre : 0;
        place->SetIndex(2);
        TBaseBuffer saved;
        place->SaveState(saved);
        TObject other;
        TPlacesItemsObject* loaded =
            AddPlace(other, "id=\"p\" index=\"0\" correctindex=\"2\" lock_after_set=\"1\"");
        // The draw type must match before LoadState, which places the set picture from it.
        loaded->mDrawType = place->mDrawType;
        loaded->LoadState(saved);
        EXPECT_TRUE(loaded->mSetImage.IsVisible()) << centre;
        EXPECT_FLOAT_EQ(loaded->mSetImage.mX, place->mSetImage.mX) << centre;
        EXPECT_FLOAT_EQ(loaded->mSetImage.mY, place->mSetImage.mY) << centre;
        EXPECT_EQ(loaded->mSetImage.mCentered, place->mSetImage.mCentered) << centre;
    }
}

TEST_F(ItemPlacesTest, TakenVariantShowsInHand) {
    TObject root;
    TPlacesItemsObject* place = AddPlace(root, "id=\"p\" index=\"1\" tools=\"piece\"");
    TToolGiftList unused;
    // Index 1 is the blue variant, so its picture goes on the tool's hand image.
    EXPECT_TRUE(place->TakeTool(0, unused));
    EXPECT_EQ(piece->mFlyImages.front()->GetImageName(), "puzzle/blue");
    // An index outside the variants gives the tool without a picture.
    place->mIndex = 7;
    // The hand image is cleared first so the next check proves nothing was written to it.
    piece->mFlyImages.front()->SetImageName("");
    EXPECT_TRUE(place->TakeTool(0, unused));
    EXPECT_EQ(piece->mFlyImages.front()->GetImageName(), "");
    // 3 lies beyond this place's single gift.
    EXPECT_FALSE(place->TakeTool(3, unused));
}

TEST_F(ItemPlacesTest, AlignToCentreKeepsThePlacesWhereTheyAre) {
    auto handle = LoadKind<TPlacesItemsHandleObject>("<o align_to_center=\"1\"/>");
    TObject* box = Adopt(*handle, scenetest::MakeBox("plain", 10, 20, 30, 40));
    // With align_to_center, OnLoaded switches each child to centred drawing and moves mX to the
    // centre, 10 + 30 / 2 = 25. GetX and GetY still give the corner 10, 20.
    handle->OnLoaded();
    EXPECT_EQ(box->mDrawType, kDrawCentre);
    EXPECT_FLOAT_EQ(box->mX, 25.0f);
    EXPECT_FLOAT_EQ(box->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(box->GetY(), 20.0f);
}

} // namespace
