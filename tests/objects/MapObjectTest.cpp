/*
 * Tests TMapObject hotspots built by Hotspot from inline XML. Whether a press leads anywhere
 * depends on a FakeRoomsHost whose spaces registry maps the hotspot id to a TRoom. With no
 * registry, no matching room, or a room never shown, the room link from the XML is kept. The
 * current room clears the link. Any other shown room sets the link to its space name and hides the
 * map popup window. Defaults, the label's placement and how SetAlpha reaches the pictures before
 * and after OnHide are checked too.
 */
#include "engine/objects/MapObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowManager.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/SpacesRegistry.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/FakeRoomsHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;

std::unique_ptr<TMapObject> Hotspot(const std::string& id, const std::string& extra = "") {
    auto map = LoadKind<TMapObject>("<o id=\"" + id + "\" room=\"xml_room\" " + extra +
                                    "><prev_img name=\"p\" x=\"30\" y=\"40\"/></o>");
    // A bounds-only hit box of 50 by 50, so presses at (10, 10) hit and presses at (500, 500)
    // miss.
    map->mWidth = 50.0f;
    map->mHeight = 50.0f;
    map->mCheckOnlyBounds = true;
    return map;
}

TEST(MapObject, DefaultEnterSoundAndTheLabelOfItsRoom) {
    auto map = Hotspot("kitchen");
    EXPECT_EQ(map->mSoundMouseEnter, "mapmouseenter");
    EXPECT_EQ(Hotspot("k", "soundmouseenter=\"ping\"")->mSoundMouseEnter, "ping");
    // The label key is "room" followed by the id, and the label starts fully transparent.
    EXPECT_EQ(map->GetLabel().mTextKey, "roomkitchen");
    EXPECT_EQ(map->mPreviousX, 30);
    EXPECT_EQ(map->GetLabel().GetX(), 45);
    EXPECT_EQ(map->GetLabel().GetY(), 155);
    EXPECT_EQ(map->GetLabel().mAlpha, 0.0f);
    TBaseBuffer own;
    map->SaveState(own);
    TBaseBuffer plain;
    map->TObject::SaveState(plain);
    // The map saves no state of its own beyond TObject's.
    EXPECT_EQ(own.Bytes(), plain.Bytes());
}

TEST(MapObject, WithoutARegistryOrRoomTheLinkIsUntouched) {
    auto map = Hotspot("kitchen");
    map->OnShow();
    EXPECT_EQ(map->mRoomSpace, nullptr);
    EXPECT_TRUE(map->mNotYetShown);
    TObjectMouseEvent press = EventAt(10, 10);
    map->OnMouseDown(&press);
    EXPECT_EQ(map->mRoom, "xml_room");

    TSpacesRegistry registry;
    korvtest::FakeRoomsHost rooms;
    rooms.mSpaces = &registry;
    // The registry is empty, so it has no "kitchen" room and the link still stays.
    map->OnShow();
    map->OnMouseDown(&press);
    EXPECT_EQ(map->mRoom, "xml_room");
}

class MapRoomsTest : public ::testing::Test {
protected:
    MapRoomsTest() {
        mKitchen.mSpaceName = "kitchen";
        mHall.mSpaceName = "hall";
        mRegistry.Register(&mKitchen);
        mRegistry.Register(&mHall);
        mRooms.mSpaces = &mRegistry;
    }
    // Clears the host's pointer before the registry it points to goes away, and drops the window
    // manager singleton so that each test starts without it.
    ~MapRoomsTest() override {
        mRooms.mSpaces = nullptr;
        TMyWindowManager::Destroy();
    }

    TRoom mKitchen;
    TRoom mHall;
    TSpacesRegistry mRegistry;
    korvtest::FakeRoomsHost mRooms;
};

TEST_F(MapRoomsTest, CurrentRoomClearsTheLinkAndOthersLeadThere) {
    // The map flag marks the kitchen as the current room, and clearing mFirstShowPending makes
    // both rooms count as shown.
    mKitchen.mMapFlag = true;
    mKitchen.mFirstShowPending = false;
    mHall.mFirstShowPending = false;
    auto window = std::make_unique<TMyWindow>();
    window->mId = TMapObject::kMapWindowId;
    // The unique_ptr owns the window, so the manager must not; the test removes the window from
    // the manager before the window is freed.
    window->mOwned = false;
    TMyWindowManager::Get()->AddPopup(window.get());

    auto current = Hotspot("kitchen");
    current->OnShow();
    EXPECT_TRUE(current->mCurrent);
    EXPECT_FALSE(current->mNotYetShown);
    TObjectMouseEvent press = EventAt(10, 10);
    current->OnMouseDown(&press);
    EXPECT_EQ(current->mRoom, "");
    EXPECT_FALSE(window->mVisible);

    window->mVisible = true;
    auto other = Hotspot("hall");
    other->OnShow();
    TObjectMouseEvent miss = EventAt(500, 500);
    other->OnMouseDown(&miss);
    EXPECT_TRUE(window->mVisible);
    EXPECT_EQ(other->mRoom, "xml_room");
    // A hit on another shown room sets the link to that room's space name and hides the map
    // window.
    other->OnMouseDown(&press);
    EXPECT_EQ(other->mRoom, "hall");
    EXPECT_FALSE(window->mVisible);
    TMyWindowManager::Get()->RemoveWindow(window.get());
}

TEST_F(MapRoomsTest, RoomNeverShownIsAPlainObjectAndHidingScalesThePictures) {
    auto map = Hotspot("hall");
    map->OnShow();
    EXPECT_TRUE(map->mNotYetShown);
    TObjectMouseEvent press = EventAt(10, 10);
    map->OnMouseDown(&press);
    EXPECT_EQ(map->mRoom, "xml_room");

    map->mOutPicture.SetAlpha(0.5f);
    map->SetAlpha(0.5f);
    EXPECT_EQ(map->mCurrentPicture.mAlpha, 0.5f);
    EXPECT_EQ(map->mOutPicture.mAlpha, 0.5f);
    map->OnHide();
    // After OnHide, SetAlpha multiplies into the out picture: 0.5 × 0.5 = 0.25.
    map->mOutPicture.SetAlpha(0.5f);
    map->SetAlpha(0.5f);
    EXPECT_EQ(map->mOutPicture.mAlpha, 0.25f);
    map->SetAlpha(2.0f); // out of range for the object, the pictures still take it
    EXPECT_EQ(map->mAlpha, 0.5f);
    EXPECT_EQ(map->mTaskPicture.mAlpha, 2.0f);
}

} // namespace
