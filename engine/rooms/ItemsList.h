#pragma once

#include "engine/scene/ObjectRecords.h"

#include <memory>
#include <string>
#include <vector>

class ItemsList;
class TObject;
class TiXmlElement;

// One thing to find in a room: the objects that stand for it, its tool gift
// and its found state. Hosts that want items lists supply the item class.
class ItemsListItem {
public:
    virtual ~ItemsListItem() = default;

    // Called by the room for every item of the list after loading.
    virtual void Attach(ItemsList* list) { (void)list; }
    // Advances the item; true when it counts as found.
    virtual bool Update(float dt) = 0;
    virtual void LoadFromXml(const TiXmlElement* element, const std::string& folder) = 0;
    virtual void LoadImages() {}
    virtual void ReleaseImages() {}

    std::vector<TObject*> mObjects;
    // Reserve items fill the list only when regular ones are missing.
    bool mReserve = false;
    bool mToBeFound = true;
    // Complete when the two counters are equal.
    int mFoundCount = 0;
    int mNeededCount = 0;
    TObjectToolGift mToolGift;
    bool mNotified = false;
};

// What a list tells its room.
class TItemsListListener {
public:
    virtual ~TItemsListListener() = default;

    // An item was found that carries a tool gift (reported once per item).
    virtual void OnItemsListEvent(const TObjectToolGift& gift) { (void)gift; }
    // A list's completion reactions are due.
    virtual void OnItemsListCompleted(ItemsList* list) { (void)list; }
};

// A room's list of things to find ("list" element), with the reactions to
// apply when every item is found.
class ItemsList {
public:
    ItemsList() = default;
    ItemsList(const ItemsList&) = delete;
    ItemsList& operator=(const ItemsList&) = delete;
    virtual ~ItemsList();

    void LoadFromXml(const TiXmlElement* element);
    // Updates every item; a found item's tool gift is reported once.
    void FindTool(float dt);
    bool IsCompleted();
    bool ContainsObject(TObject* object) const;
    ItemsListItem* FindItem(TObject* object) const;
    void ClearItems();
    virtual void LoadItemImages();
    virtual void ReleaseItemImages();

    std::vector<std::unique_ptr<ItemsListItem>> mItems;
    // Every kept item in load order (not owning).
    std::vector<ItemsListItem*> mAllItems;
    TItemsListListener* mListener = nullptr;
    std::string mTool;
    std::string mSubtool;
    TObjectPathGroups mUnlock, mLock, mActivate, mDeactivate, mVisible, mHide;
    TFlagGroups mFlags;
    TStateGroups mStates;
    TNameGroups mTasks, mTasksR, mDirections;
    bool mCloseAfterComplete = false;
    int mRows = 3;
    int mCols = 4;
    int mSpaceRows = 0;
    int mSpaceCols = 0;
    int mOffsetX = -100;
    int mOffsetY = -100;
    bool mRunEffect = true;
    std::vector<std::string> mConnectedItems;
};
