/*
 * Routes the pointer to the space's objects and finds objects by position, name, needed tool or
 * parent. Pointer walks go over mObjects from the back, so the topmost (last) object answers
 * first, while the lookups by name, tool and parent go front to back. The press and move handlers
 * remember the event's tool, and HitPoint uses it to offset later hit tests in GetObjectAt and
 * GetCursorAt. The tool-target searches pair candidate objects with objects or item-panel entries
 * that can use their tools.
 */
#include "engine/rooms/GameSpace.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"

bool TGameSpace::OnMouseDown(TObjectMouseEvent* event) {
    // Both are reset before the null check, so a null event also forgets the pressed object and
    // the tool.
    mPressedObject = nullptr;
    mRememberedTool = event != nullptr ? event->tool : nullptr;
    if (event == nullptr) {
        return false;
    }
    // i-- > 0 runs i from size-1 down to 0 and does nothing on an empty list; objects at their
    // click limit are passed over, and the first taker becomes mPressedObject.
    for (size_t i = mObjects.size(); i-- > 0;) {
        TObject* object = mObjects[i].get();
        if (object->IsClickLimitReached()) {
            continue;
        }
        if (object->OnMouseDown(event)) {
            mPressedObject = object;
            return true;
        }
    }
    return false;
}

bool TGameSpace::OnMouseMove(TObjectMouseEvent* event) {
    if (event == nullptr) {
        return false;
    }
    mRememberedTool = event->tool;
    // One handled flag is shared by all objects, and the walk never stops early, so every object
    // sees each move; the result is true if any one reported it, e.g. only the middle of three
    // objects.
    bool handled = false;
    bool any = false;
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (mObjects[i]->OnMouseMove(event, &handled)) {
            any = true;
        }
    }
    return any;
}

bool TGameSpace::OnMouseUp(TObjectMouseEvent* event) {
    if (event == nullptr) {
        return false;
    }
    // The first object from the top that takes the release ends the walk; unlike the press, click
    // limits are not checked here.
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (mObjects[i]->OnMouseUp(event)) {
            return true;
        }
    }
    return false;
}

TObject* TGameSpace::GetHoveredObject() {
    // Only top-level objects are looked at; the topmost one flagged as hovered wins.
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (mObjects[i]->mMouseOver) {
            return mObjects[i].get();
        }
    }
    return nullptr;
}

void TGameSpace::HitPoint(int x, int y, int& outX, int& outY) const {
    outX = x;
    outY = y;
    // A tool in hand acts at its hot point, which its data places relative to
    // the pointer; the tool's own fixed point would test one spot of the screen.
    if (mRememberedTool != nullptr) {
        // E.g. pointer (100, 50) with hot point (-10, 5) tests (90, 55).
        const auto hot = mRememberedTool->GetHotPoint();
        outX += hot.first;
        outY += hot.second;
    }
}

TObject* TGameSpace::GetObjectAt(int x, int y) {
    int px = 0;
    int py = 0;
    HitPoint(x, y, px, py);
    for (size_t i = mObjects.size(); i-- > 0;) {
        TObject* object = mObjects[i].get();
        if (!object->HitTest(px, py, true)) {
            continue;
        }
        // Only the topmost hit object counts; its hit sub-object is returned unless it reports
        // none or the object ignores sub-objects.
        TObject* hit = object->GetHitObject();
        return hit != nullptr && !object->mIgnoreSubObjects ? hit : object;
    }
    return nullptr;
}

TObject* TGameSpace::GetObjectAtAny(int x, int y) {
    // Calls the base version directly, so an override of GetObjectAt does not change this answer.
    return TGameSpace::GetObjectAt(x, y);
}

TObject* TGameSpace::FindObjectNeedingTool(const std::string& toolName) {
    for (auto& object : mObjects) {
        if (TObject* found = object->FindObjectNeedingTool(toolName)) {
            return found;
        }
    }
    return nullptr;
}

bool TGameSpace::GetCursorAt(int x, int y, std::string& cursor) {
    TObject* object = GetObjectAt(x, y);
    if (object == nullptr || !object->IsVisible() || object->IsLocked()) {
        cursor.clear();
        return false;
    }
    // The object's own cursor wins even at its click limit; "active" and "tool" need clicks left;
    // objects leading to a pocket, minigame, room or dialog get "glass"; any other hit object
    // gives an empty cursor but still true.
    const bool open = !object->IsClickLimitReached();
    if (!object->mCursor.empty()) {
        cursor = object->mCursor;
    } else if (open && !object->mToolGifts.empty()) {
        cursor = "active";
    } else if (open && !object->mNeededTools.empty()) {
        cursor = "tool";
    } else if (object->mPocket.empty() && object->mMinigame.empty() && object->mRoomXo.empty() &&
               object->mDialog.empty()) {
        cursor.clear();
    } else {
        cursor = "glass";
    }
    return true;
}

TObject* TGameSpace::FindObject(const std::string& id) {
    for (auto& object : mObjects) {
        // A top-level name match is found before any nested one of the same name.
        if (object->mName == id) {
            return object.get();
        }
        if (TObject* found = object->FindObject(id)) {
            return found;
        }
    }
    return nullptr;
}

bool TGameSpace::ContainsPoint(int x, int y) const {
    // Half-open box: with mSpaceX 10 and mSpaceW 20, x from 10 to 29 is inside.
    return x >= mSpaceX && x < mSpaceX + mSpaceW && y >= mSpaceY && y < mSpaceY + mSpaceH;
}

TObject* TGameSpace::FindParentObject(TObject* child) {
    for (auto& object : mObjects) {
        // Direct children of each top-level object are checked before deeper levels; a top-level
        // object itself has no parent here and gives null.
        for (auto& own : object->mChildren) {
            if (own.get() == child) {
                return object.get();
            }
        }
        for (auto& own : object->mChildren) {
            if (own) {
                if (TObject* found = own->FindParentOf(child)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

std::string TGameSpace::GetRootName() const {
    std::string name = mName;
    // Each named ancestor overwrites the last, so the outermost named one wins; the own name stays
    // if none is named.
    for (const TGameSpace* space = mParentSpace; space != nullptr; space = space->mParentSpace) {
        if (!space->mName.empty()) {
            name = space->mName;
        }
    }
    return name;
}

void TGameSpace::CollectHintObjects(std::vector<TObject*>& list) {
    for (auto& object : mObjects) {
        object->CollectHintObjects(list);
    }
}

bool TGameSpace::FindToolTargets(const std::vector<TObject*>& candidates,
                                 std::vector<TObject*>& targets) {
    // One slot per candidate, left null when it gives no tool, its first gift's tool is unknown,
    // or no object takes it; true whenever candidates is non-empty.
    targets.assign(candidates.size(), nullptr);
    for (size_t c = 0; c < candidates.size(); ++c) {
        TObject* candidate = candidates[c];
        if (candidate->mToolGifts.empty()) {
            continue;
        }
        TTool* tool = TToolsManager::Global().FindTool(candidate->mToolGifts.front().name);
        if (tool == nullptr) {
            continue;
        }
        for (auto& object : mObjects) {
            // An object that takes the tool itself wins over its nested objects.
            if (object->AcceptsTools() && object->CanUseTool(tool)) {
                targets[c] = object.get();
                break;
            }
            if (TObject* found = object->FindObjectForTool(tool)) {
                targets[c] = found;
                break;
            }
        }
    }
    return !candidates.empty();
}

bool TGameSpace::FindPanelToolForCandidates(const std::vector<TObject*>& candidates,
                                            int& candidateIndex, int& panelPlace) {
    TItemPanel* panel = GetItemPanel();
    if (panel == nullptr) {
        return false;
    }
    // The first complete panel item that any candidate can use decides; candidateIndex is set even
    // when false comes back, and an item missing from the current entries is scrolled to.
    for (TTool* item : panel->mItems) {
        if (item == nullptr || !item->IsComplete()) {
            continue;
        }
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (!candidates[c]->AcceptsTools() || !candidates[c]->CanUseTool(item)) {
                continue;
            }
            candidateIndex = static_cast<int>(c);
            if (panel->FindEntryByItem(item) == nullptr) {
                panelPlace = panel->ScrollToItem(item);
                return true;
            }
            std::vector<TItemPanelEntry>& entries = panel->CurrentEntries();
            for (size_t e = 0; e < entries.size(); ++e) {
                if (entries[e].item == item) {
                    panelPlace = static_cast<int>(e);
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}
