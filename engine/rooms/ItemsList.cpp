/*
 * Loads a room's list of things to find, tracks when each item counts as found, and reports tool
 * gifts. LoadFromXml builds items through the host, keeps the regular ones and tops the list up
 * from reserve items until it reaches the wanted count. mItems owns the kept items, while
 * mAllItems points to them in load order for image loading and release. FindTool advances the
 * items with the frame time; IsCompleted runs it once with zero time before checking the counters.
 */
#include "engine/rooms/ItemsList.h"

#include "engine/core/GameEvent.h"
#include "engine/core/XmlReader.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <utility>

// Images are released through mAllItems before mItems destroys the items it owns.
ItemsList::~ItemsList() {
    for (ItemsListItem* item : mAllItems) {
        item->ReleaseImages();
    }
    mAllItems.clear();
    mItems.clear();
}

// mAllItems owns nothing, so it is cleared together with mItems and keeps no pointers to destroyed
// items.
void ItemsList::ClearItems() {
    mAllItems.clear();
    mItems.clear();
}

void ItemsList::LoadFromXml(const TiXmlElement* element) {
    // Reloading starts from an empty list; the reaction lists are then parsed from this element's
    // attributes.
    ClearItems();
    mTool = GetStringAttribute(element, "tool", "");
    mSubtool = GetStringAttribute(element, "subtool", "");
    const std::string type = GetStringAttribute(element, "type", "");
    mCloseAfterComplete = GetBoolAttribute(element, "closeaftercomplete", true);
    mRunEffect = GetBoolAttribute(element, "runeffect", mRunEffect);
    TObject::ParseObjectLists(mUnlock, GetStringAttribute(element, "unlock", ""), "");
    TObject::ParseObjectLists(mActivate, GetStringAttribute(element, "activate", ""), "");
    TObject::ParseObjectLists(mDeactivate, GetStringAttribute(element, "deactivate", ""), "");
    TObject::ParseObjectLists(mVisible, GetStringAttribute(element, "visible", ""), "");
    TObject::ParseObjectLists(mHide, GetStringAttribute(element, "hide", ""), "");
    TObject::ParseObjectLists(mLock, GetStringAttribute(element, "lock", ""), "");
    TObject::ParseNameLists(mDirections, GetStringAttribute(element, "directions", ""));
    TObject::ParseNameLists(mTasks, GetStringAttribute(element, "tasks", ""));
    TObject::ParseNameLists(mTasksR, GetStringAttribute(element, "tasksr", ""));
    TObject::ParseFlagLists(mFlags, GetStringAttribute(element, "flags", ""));
    TObject::ParseStateLists(mStates, GetStringAttribute(element, "states", ""));
    GetStringListAttribute(element, "connecteditems", ',', mConnectedItems);
    const std::string folder = GetStringAttribute(element, "folder", "");
    const int count = GetIntAttribute(element, "count", 12);
    mRows = GetIntAttribute(element, "rows", 3);
    mCols = GetIntAttribute(element, "cols", 4);
    mSpaceRows = GetIntAttribute(element, "spacerows", 0);
    mSpaceCols = GetIntAttribute(element, "spacecols", 0);
    mOffsetX = GetIntAttribute(element, "offx", -100);
    mOffsetY = GetIntAttribute(element, "offy", -100);

    // Holds reserve items. Any not moved into mItems are destroyed when this vector goes out of
    // scope.
    std::vector<std::unique_ptr<ItemsListItem>> reserve;
    for (const TiXmlElement* child = element ? element->FirstChildElement("item") : nullptr; child;
         child = child->NextSiblingElement("item")) {
        // The host picks the item class from the list type; a null result skips that element.
        std::unique_ptr<ItemsListItem> item = TRoomsHost::Get().MakeItemsListItem(type);
        if (!item) {
            continue;
        }
        item->LoadFromXml(child, folder);
        mAllItems.push_back(item.get());
        (item->mReserve ? reserve : mItems).push_back(std::move(item));
    }
    // Tops up from the end of reserve. For example, with count 12, 10 regular and 4 reserve items,
    // the last two reserve items are added and the other two are dropped. Regular items beyond
    // count are all kept.
    while (static_cast<int>(mItems.size()) < count && !reserve.empty()) {
        mItems.push_back(std::move(reserve.back()));
        reserve.pop_back();
    }
    // Removes the pointers to the reserve items that are about to be destroyed.
    for (const auto& left : reserve) {
        mAllItems.erase(std::remove(mAllItems.begin(), mAllItems.end(), left.get()),
                        mAllItems.end());
    }
}

void ItemsList::FindTool(float dt) {
    for (size_t i = 0; i < mItems.size(); ++i) {
        ItemsListItem* item = mItems[i].get();
        // Every item is updated on each call. A found item with a named tool gift is reported
        // once, after which mNotified suppresses it.
        if (!item->Update(dt) || item->mNotified || item->mToolGift.name.empty()) {
            continue;
        }
        item->mNotified = true;
        // The event is posted before the listener hears of the gift.
        PostGameEvent(TGameEvent("findtool", 500), false);
        if (mListener != nullptr) {
            mListener->OnItemsListEvent(item->mToolGift);
        }
    }
}

// True for an empty list; otherwise every item must have found exactly its needed count.
bool ItemsList::IsCompleted() {
    FindTool(0.0f);
    for (const auto& item : mItems) {
        if (item->mFoundCount != item->mNeededCount) {
            return false;
        }
    }
    return true;
}

bool ItemsList::ContainsObject(TObject* object) const {
    return FindItem(object) != nullptr;
}

// Returns the first item whose objects include this pointer, or null when none does.
ItemsListItem* ItemsList::FindItem(TObject* object) const {
    for (const auto& item : mItems) {
        if (std::find(item->mObjects.begin(), item->mObjects.end(), object) !=
            item->mObjects.end()) {
            return item.get();
        }
    }
    return nullptr;
}

// Works on mAllItems, which after loading holds the same items as mItems, in load order.
void ItemsList::LoadItemImages() {
    for (ItemsListItem* item : mAllItems) {
        item->LoadImages();
    }
}

void ItemsList::ReleaseItemImages() {
    for (ItemsListItem* item : mAllItems) {
        item->ReleaseImages();
    }
}
