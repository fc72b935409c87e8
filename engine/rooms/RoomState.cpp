/*
 * Covers a room's saved state, its hint logic and its completion bookkeeping. SaveState and
 * LoadState write and read the same field sequence, then each pocket's state in a nested buffer.
 * ShowHint and the HasHintObjects queries gather hint candidates from the room's objects and
 * follow room links through the spaces registry, with busy flags to stop rooms that refer to each
 * other from recursing. Tool lists for pockets, and the completion checks, feed OnToolsTaken,
 * which posts close or go-back events and then informs the space listener.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/core/BufferBin.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// The classic shuffle over the C library generator.
void ShuffleWithRand(std::vector<TObject*>& list) {
    // Walks down from the end, swapping each slot with a random one at or below it. For size 3: i
    // = 3 swaps slot 2 with one of 0..2, i = 2 swaps slot 1 with 0..1, and the loop stops at i =
    // 1.
    for (size_t i = list.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(rand()) % i;
        std::swap(list[i - 1], list[j]);
    }
}

std::pair<int, int> HintPoint(TObject* object) {
    // The blink point plus the object's hint offset. For example, blink (100,50) with offset
    // (4,-6) gives (104,44). Callers then add the room's position.
    return {object->GetBlinkX() + object->mHintPointX, object->GetBlinkY() + object->mHintPointY};
}

// The first object (top-level, or its first descendant) that can use the tool.
TObject* ObjectForTool(const std::vector<std::unique_ptr<TObject>>& objects, TTool* tool) {
    // A top-level object that accepts the tool wins before its own descendants are searched.
    for (const auto& object : objects) {
        if (object->AcceptsTools() && object->CanUseTool(tool)) {
            return object.get();
        }
        if (TObject* found = object->FindObjectForTool(tool)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void TRoom::SaveState(TBaseBuffer& buffer) {
    TGameSpace::SaveState(buffer);
    // The order must match LoadState exactly. mMapFlag and mFirstShowPending are read back as
    // single bytes.
    buffer.WriteBool(mMapFlag);
    buffer.WriteBool(mFirstShowPending);
    buffer.WriteInt(mShowCount);
    buffer.WriteInt(mCurrentListIndex);
    // The objects' states go a second time: stored games carry both copies.
    TBaseRoom::SaveObjectsState(buffer);
    // Each pocket's state goes into its own buffer, so LoadState needs the same pockets in the
    // same order.
    for (auto& pocket : mPockets) {
        TBufferBin nested;
        pocket->SaveState(nested);
        buffer.WriteBuffer(nested);
    }
}

void TRoom::LoadState(TBaseBuffer& buffer) {
    TGameSpace::LoadState(buffer);
    mMapFlag = buffer.ReadByte() != 0;
    mFirstShowPending = buffer.ReadByte() != 0;
    // A count below zero never comes from a save; it would skip the first show.
    mShowCount = std::max(0, buffer.ReadInt());
    mCurrentListIndex = buffer.ReadInt();
    GetCurrentItemsList();
    TBaseRoom::LoadObjectsState(buffer);
    for (auto& pocket : mPockets) {
        TBufferBin nested;
        buffer.ReadBuffer(nested);
        pocket->LoadState(nested);
    }
}

void TRoom::CollectCandidates(std::vector<TObject*>& list) {
    for (auto& object : mObjects) {
        object->CollectHintObjects(list);
    }
}

bool TRoom::ShowHint() {
    // Marked as used even when an open pocket answers the hint.
    mHintUsed = true;
    if (mOpenPocket != nullptr) {
        return mOpenPocket->ShowHint();
    }
    std::vector<TObject*> candidates;
    CollectCandidates(candidates);
    // With nothing to point at, the result is whether a back hint could be shown, and the hint is
    // never left active.
    if (candidates.empty()) {
        if (mCanShowBackHint) {
            ShowBackHint();
        }
        mHintActive = false;
        return mCanShowBackHint;
    }
    DeleteHintEffects();
    mObjectHintTarget = nullptr;
    // The list is shuffled, and then a random index is drawn from it as well.
    ShuffleWithRand(candidates);
    TObject* target = candidates[static_cast<size_t>(rand()) % candidates.size()];

    TObject* toolObject = nullptr;
    // Only the first gift of the target is used to look for an object that can use that tool.
    if (!target->mToolGifts.empty()) {
        if (TTool* tool = TToolsManager::Global().FindTool(target->mToolGifts.front().name)) {
            toolObject = ObjectForTool(mObjects, tool);
        }
    }
    const int roomX = TruncateToInt(GetX());
    const int roomY = TruncateToInt(GetY());
    if (toolObject != nullptr) {
        const auto point = HintPoint(toolObject);
        mSecondHint =
            TRoomsHost::Get().MakeHintEffect(point.first + roomX, point.second + roomY, toolObject);
    } else if (TItemPanel* panel = GetItemPanel()) {
        int candidateIndex = -1;
        int place = -1;
        if (FindPanelToolForCandidates(candidates, candidateIndex, place) && candidateIndex >= 0) {
            target = candidates[static_cast<size_t>(candidateIndex)];
            std::vector<TItemPanelEntry>& entries = panel->CurrentEntries();
            if (place >= 0 && static_cast<size_t>(place) < entries.size()) {
                const TItemPanelEntry& entry = entries[static_cast<size_t>(place)];
                // Marks the centre of the panel entry. For example, x 10, w 40, y 500, extraY 5, h
                // 30 gives (30, 520).
                mHintOverlay = TRoomsHost::Get().MakeHintEffect(
                    entry.x + entry.w / 2, entry.y + entry.extraY + entry.h / 2, nullptr);
            }
        }
    }
    const auto point = HintPoint(target);
    mObjectHint =
        TRoomsHost::Get().MakeHintEffect(point.first + roomX, point.second + roomY, target);
    mObjectHintTarget = target;
    PlaySound("hint");
    mHintActive = true;
    // A target linking to a room that still has hint candidates leaves the hint inactive, although
    // the mark is still shown.
    if (!target->mRoom.empty()) {
        if (auto* room = dynamic_cast<TRoom*>(FindGameSpace(target->mRoom));
            room != nullptr && room->HasHintObjects()) {
            mHintActive = false;
        }
    }
    return true;
}

void TRoom::ShowBackHint() {
    mObjectHint.reset();
    mSecondHint.reset();
    mObjectHintTarget = nullptr;
    int x = mBackHintX;
    int y = mBackHintY;
    // (0,0) means no back-hint point is set, and the panel's back button is used instead.
    if (x == 0 && y == 0) {
        if (TItemPanel* panel = GetItemPanel()) {
            x = panel->mBackButton.x;
            y = panel->mBackButton.y;
        }
    }
    mObjectHint = std::make_unique<TEffectBackHint>(x, y, "textures/gui/backarrow", 6.0f);
    PlaySound("hint");
}

bool TRoom::HasHintObjects() {
    // mHintBusy makes a re-entrant call answer false instead of recursing.
    if (mHintBusy) {
        return false;
    }
    mHintBusy = true;
    std::vector<TObject*> candidates;
    CollectCandidates(candidates);
    mHintBusy = false;
    return !candidates.empty();
}

bool TRoom::HasHintObjectsForMap() {
    // Rooms may list each other: a room already being asked answers no.
    if (mMapQueryBusy) {
        return false;
    }
    std::vector<TGameSpace*> connected;
    for (const std::string& name : mConnectedRoomsForMap) {
        if (TGameSpace* space = FindGameSpace(name)) {
            connected.push_back(space);
        }
    }
    std::vector<TObject*> candidates;
    CollectCandidates(candidates);
    if (candidates.empty()) {
        return false;
    }
    // A candidate counts directly when it has no room link, or when its linked room is missing or
    // has no candidates of its own. Only when every candidate leads to a room that has candidates
    // are the connected rooms asked.
    for (TObject* candidate : candidates) {
        if (candidate->mRoom.empty()) {
            return true;
        }
        auto* room = dynamic_cast<TRoom*>(FindGameSpace(candidate->mRoom));
        if (room == nullptr || !room->HasHintObjects()) {
            return true;
        }
    }
    // The busy flag covers only the queries to connected rooms, so this room answers false if one
    // of them asks it back.
    mMapQueryBusy = true;
    bool result = false;
    for (TGameSpace* space : connected) {
        if (space->HasHintObjectsForMap()) {
            result = true;
            break;
        }
    }
    mMapQueryBusy = false;
    return result;
}

void TRoom::CollectNeededTools(std::vector<std::string>& tools) {
    // Seeded with the names already in the list, so repeated calls add no duplicates.
    std::set<std::string> seen(tools.begin(), tools.end());
    for (auto& object : mObjects) {
        // A locked object's own tools are skipped, but its children are still searched.
        if (!object->IsLocked()) {
            for (const std::string& name : object->mNeededTools) {
                if (seen.insert(name).second) {
                    tools.push_back(name);
                }
            }
        }
        for (auto& child : object->mChildren) {
            if (!child) {
                continue;
            }
            std::set<std::string> childTools;
            child->CollectNeededTools(childTools, true);
            for (const std::string& name : childTools) {
                if (seen.insert(name).second) {
                    tools.push_back(name);
                }
            }
        }
    }
}

void TRoom::CheckToolsToOpenPocket() {
    for (auto& object : mObjects) {
        // Each list is cleared first, so objects with no pocket, or with an unknown pocket, end
        // with an empty list.
        object->mToolsToOpenPocket.clear();
        if (object->mPocket.empty()) {
            continue;
        }
        TPocket* pocket = FindPocket(object->mPocket);
        // A pocket answers its own name: an object that links to the pocket
        // it lies in (a "close" hotspot) would recurse for ever.
        if (pocket == nullptr || pocket == this) {
            continue;
        }
        pocket->CollectNeededTools(object->mToolsToOpenPocket);
        // Recurses so that nested pockets fill their own objects' lists.
        pocket->CheckToolsToOpenPocket();
        for (const std::string& tool : object->mToolsToOpenPocket) {
            DebugTrace("pocket %s toolToOpenPocket - %s", pocket->mName.c_str(), tool.c_str());
        }
    }
}

void TRoom::CheckToolsToOpenMiniGame() {
    // Mini-game spaces do not exist in this engine: a registry could only
    // answer rooms, which take no tool lists.
    for (auto& object : mObjects) {
        if (!object->mMinigame.empty()) {
            (void)FindGameSpace(object->mMinigame);
        }
    }
}

bool TRoom::OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) {
    for (const TObjectToolGift& gift : gifts) {
        TTool* tool = TToolsManager::Global().FindTool(gift.name);
        // Only tools with all parts taken are recorded in the profile.
        if (tool != nullptr && tool->AreAllPartsTaken()) {
            AddProfilePair("T", tool->mId);
        }
    }
    bool close = false;
    if (!mToolsToClosePocket.empty()) {
        close = std::all_of(mToolsToClosePocket.begin(), mToolsToClosePocket.end(),
                            [this](const std::string& name) { return IsToolGiven(name); });
    }
    // When this flag is set, it replaces the tools-to-close rule entirely with IsComplete.
    if (mCloseAfterAllToolsTaken) {
        close = IsComplete();
    }
    if (close) {
        if (GetSpaceKind() == kSpacePocket) {
            // A pocket that flies away with a disappear time waits longer (350) than one that does
            // not (150).
            const bool flying = mOpenPocket != nullptr && mOpenPocket->HasFlyEffector() &&
                                mOpenPocket->mDisappearTime > 0;
            PostGameEvent(TGameEvent("closepocket", flying ? 350 : 150), true);
        } else {
            PostGameEvent(TGameEvent("goback", 800), true);
        }
    }
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnToolsTaken(gifts, sender, delay);
    }
    return false;
}

bool TRoom::IsComplete() {
    // All three conditions must hold. A room with no objects, no locked-object requirements and no
    // pockets is complete.
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (!mObjects[i]->AreAllToolsTaken()) {
            return false;
        }
    }
    for (TObject* object : mResolvedObjectsNeededLocked) {
        if (!object->IsLocked()) {
            return false;
        }
    }
    for (auto& pocket : mPockets) {
        if (!pocket->IsComplete()) {
            return false;
        }
    }
    return true;
}

bool TRoom::IsToolGiven(const std::string& toolName) {
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (mObjects[i]->IsToolTaken(toolName)) {
            return true;
        }
    }
    return false;
}

void TRoom::ApplyCompleteActions() {
    // The actions apply to kind 4 only while it is closing, and to the room, pocket and 16 kinds
    // otherwise. Kind 16 also needs its current items list completed.
    const bool apply = mSpaceListener != nullptr && ((GetSpaceKind() == 4 && mClosing) ||
                                                     IsSpaceKind(kSpaceRoom | kSpacePocket | 16));
    bool listDone = false;
    if (GetSpaceKind() == 16) {
        ItemsList* list = GetCurrentItemsList();
        listDone = list != nullptr && list->IsCompleted();
    }
    if (apply && !(GetSpaceKind() == 16 && !listDone)) {
        ApplyObjectLists(0, mActions.unlock, mActions.lock, mActions.visible, mActions.hide,
                         mActions.activate, mActions.deactivate);
        RaiseFlags(0, mActions.flags);
        ApplyStates(0, mActions.states);
    }
    if (listDone) {
        AddProfilePair("HO", mSpaceName);
    }
    // The listener hears of completion even when no actions were applied.
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceCompleted(this);
    }
}
