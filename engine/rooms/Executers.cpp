/*
 * Implements the click, tool and hint handlers that RegisterRoomExecuters installs under short
 * names. Each click handler finds the owning room through TItemsRoom and asks it about the current
 * items list. It then hides the object and drops the room's hint on it, and finally reports a
 * find, a miss or an interaction back to the room. Tool handlers instead hand out the object's
 * tool gifts for a click count or a tool-use count. The hint handler picks text from the object's
 * hint lists and cycles through them across calls.
 */
#include "engine/rooms/Executers.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"
#include "engine/scene/Tool.h"

#include <cstdlib>
#include <memory>

namespace {

// Yields null when the owner is null or not a TItemsRoom, and callers then skip any room work.
TItemsRoom* RoomOf(TObject* object) {
    return dynamic_cast<TItemsRoom*>(object->mOwner);
}

// Uses up the object's clicks, hides it and takes the room's hint off it.
void MarkTaken(TObject* object, TItemsRoom* room) {
    // The click limit is set before hiding the object, and the hint drop is skipped when there is
    // no room.
    object->SetClickLimitReached();
    object->SetVisible(false);
    if (room != nullptr) {
        room->DropHintOn(object);
    }
}

} // namespace

void TXOExecuter::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    TItemsRoom* room = RoomOf(object);
    // Without a room or a current list, the click counts as neither a find nor a miss.
    if (room == nullptr || !room->HasCurrentItemsList()) {
        return;
    }
    if (room->IsObjectOfItemToFind(object)) {
        // A locked object that is still to be found does nothing: it is not counted as a miss.
        if (object->IsLocked()) {
            return;
        }
        // The object is hidden and the hint removed before the room is told about the find, so
        // listeners see the final state.
        object->SetClickLimitReached();
        ScenePlaySound("ho_item_found");
        object->SetVisible(false);
        room->DropHintOn(object);
        room->ReportItemFound(object);
        return;
    }
    room->ReportItemMissed(object);
}

void TXOMissExecuter::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    if (TItemsRoom* room = RoomOf(object)) {
        room->ReportItemMissed(object);
    }
}

// Works without any items list. A missing room still hides the object; only the report is skipped.
void TXODoubleScoresExecuter::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    if (object->IsLocked()) {
        return;
    }
    TItemsRoom* room = RoomOf(object);
    MarkTaken(object, room);
    if (room != nullptr) {
        room->ReportItemFound(object);
    }
}

void TIteractionExecuter::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    TItemsRoom* room = RoomOf(object);
    // Any failed condition ends the click silently, with no miss reported.
    if (room == nullptr || !room->HasCurrentItemsList() ||
        !room->CurrentListContainsObject(object) || object->IsLocked()) {
        return;
    }
    MarkTaken(object, room);
    room->ReportItemInteraction(object);
}

void TGiveTool::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    // When TakeTool refuses, the visibility is left as it was.
    if (!object->TakeTool(object->mClicks, object->mToolGifts)) {
        return;
    }
    // The counts are read after TakeTool returns. Objects that need tools use the tool-click
    // counters. For example, mMaxClicks 3 with mClicks 2 gives 2 < 2, which is false, so no clicks
    // are left.
    const bool clicksLeft = !object->mNeededTools.empty()
                                ? object->mToolClicks < object->mMaxClicksTool - 1
                                : object->mClicks < object->mMaxClicks - 1;
    if (!clicksLeft && object->mHideAfterTakeTool) {
        object->SetVisible(false);
    }
}

void TGiveToolAfterTool::OnToolUsed(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    // Caps the tool-click count at one below the freeze count. For example, a freeze of 3 with 5
    // tool clicks gives 2.
    if (object->mToolClicks > object->mFreezeToolClicks - 1) {
        object->mToolClicks = object->mFreezeToolClicks - 1;
    }
    // Unlike the click variant, this ignores TakeTool's result and hides whenever
    // mHideAfterTakeTool is set.
    object->TakeTool(object->mToolClicks, object->mToolGifts);
    if (object->mHideAfterTakeTool) {
        object->SetVisible(false);
    }
}

void TToolToolExecuter::OnClicked(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    object->TakeTool(object->mClicks, object->mToolGifts);
}

void TToolToolExecuter::OnToolUsed(TObject* object, const TObjectMouseEvent& event) {
    (void)event;
    object->TakeTool(object->mToolClicks, object->mToolGifts);
}

// The order of checks is: wrong tool, any other tool in hand, locked, tool hints not yet used,
// then plain hints with the parent as fallback.
std::string THintTextExecuter::GetHintText(TObject* object, const TObjectMouseEvent& event) {
    TTool* tool = event.tool;
    if (object->mWrongTool) {
        if (tool != nullptr) {
            const std::string id = tool->GetCurrentId();
            for (const auto& record : object->mWrongToolHints) {
                // Only the first record matching the tool's current id and having texts is used.
                if (record.tool == id && !record.hints.empty()) {
                    // Any of the texts, a single one included.
                    return record.hints[static_cast<size_t>(std::rand()) % record.hints.size()];
                }
            }
        }
        // Reached when no tool is held or no record matches.
        return object->GetWrongToolHint(tool);
    }
    // A tool that is not a wrong one gets no hint text.
    if (tool != nullptr) {
        return std::string();
    }
    if (object->IsLocked()) {
        return object->mHintsLocked.empty() ? std::string() : object->mHintsLocked.front();
    }
    // Tool hints apply only until the object notes a tool use.
    if (!object->mHintsTool.empty() && !object->mToolUsed) {
        return object->mHintsTool.front();
    }
    const auto& hints = object->mHints;
    if (hints.empty()) {
        if (object->mParentHint && object->mParent != nullptr) {
            // The parent takes a pointer, so a local copy of the const event is passed.
            TObjectMouseEvent copy = event;
            return object->mParent->GetHintText(&copy);
        }
        return std::string();
    }
    const int count = static_cast<int>(hints.size());
    int& index = object->mHintIndex;
    // For example, with 3 texts the first call returns text 0 and sets index 1. Later calls return
    // 1, 2, 1, 2 and so on, because a zero remainder is replaced by 1. With a single text, text 0
    // is returned every time.
    if (index == 0 || count == 1) {
        ++index;
        return hints.front();
    }
    int shown = index % count;
    if (shown <= 0) {
        shown = 1;
    }
    int next = (index + 1) % count;
    index = next <= 0 ? 1 : next;
    return hints[static_cast<size_t>(shown)];
}

// Each name maps to one new instance.
void RegisterRoomExecuters(TExecutersRegistry& registry) {
    registry.Register("xo", std::make_unique<TXOExecuter>());
    registry.Register("xomiss", std::make_unique<TXOMissExecuter>());
    registry.Register("xodouble", std::make_unique<TXODoubleScoresExecuter>());
    registry.Register("tool", std::make_unique<TGiveTool>());
    registry.Register("toolaftertool", std::make_unique<TGiveToolAfterTool>());
    registry.Register("tooltool", std::make_unique<TToolToolExecuter>());
    registry.Register("hint", std::make_unique<THintTextExecuter>());
    registry.Register("iteraction", std::make_unique<TIteractionExecuter>());
}
