/*
 * Keeps the object tree and answers questions about it: each TObject owns its children through
 * unique_ptr slots and points back to its parent, and the add, remove and search methods walk that
 * tree depth first. Listener setting, child notifications and hint clearing are pushed down the
 * subtree through ForEachChild. Full names and the root are found by climbing the chain of
 * enclosing spaces from the owner, and the hint checks combine the object's own fields with the
 * pocket, minigame and room spaces it names.
 */
#include "engine/scene/Object.h"

#include "engine/core/Logger.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneSpace.h"

#include <utility>

namespace {

// No registry of spaces exists in this program, so a space named by an object
// (a mini-game or a room to open) is never found.
TSceneSpace* FindRegisteredSpace(const std::string& name) {
    (void)name;
    return nullptr;
}

} // namespace

// Returns false and keeps nothing for a null or refused pointer; on success the tree owns the
// child. Only the parent link is set, so the listener is not handed on until SetObjectListener
// runs again.
bool TObject::AddChild(std::unique_ptr<TObject> child) {
    if (!child) {
        return false;
    }
    // The pointer is owned elsewhere already (itself, an ancestor, or a member
    // of this subtree): adding it would make a cycle or a second owner.
    if (child.get() == this || HasDescendant(child.get()) || child->HasDescendant(this)) {
        // Releasing rather than dropping the unique_ptr leaves the object with its existing owner;
        // letting it go out of scope here would delete an object the tree still holds.
        LogLine("Object %s refused child %s", mName.c_str(), child->mName.c_str());
        (void)child.release();
        return false;
    }
    // Hint texts and effector signals go up through the parent: it follows the owner.
    child->mParent = this;
    mChildren.push_back(std::move(child));
    return true;
}

std::unique_ptr<TObject> TObject::RemoveChild(TObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<TObject> removed = std::move(*it);
            removed->mParent = nullptr;
            // Erasing while a ForEachChild walk runs would break that walk's iteration, so the
            // moved-from slot is left null and flagged through mChildSlotsOpen instead.
            if (mChildWalks > 0) {
                mChildSlotsOpen = true; // the running walk closes the slot
            } else {
                mChildren.erase(it);
            }
            return removed;
        }
    }
    // Only when no direct child matches does the search descend, depth first, into each subtree;
    // the owning parent there does the removal under its own walk counter. The caller receives
    // ownership, or null when the object is nowhere below.
    for (auto& child : mChildren) {
        if (child) {
            if (auto removed = child->RemoveChild(object)) {
                return removed;
            }
        }
    }
    return nullptr;
}

bool TObject::HasDescendant(const TObject* object) const {
    if (object == nullptr) {
        return false;
    }
    for (const auto& child : mChildren) {
        if (child.get() == object) {
            return true;
        }
    }
    for (const auto& child : mChildren) {
        if (child && child->HasDescendant(object)) {
            return true;
        }
    }
    return false;
}

// Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names the first reached in that order wins; this object's own name is never compared.
TObject* TObject::FindObject(const std::string& id) {
    for (const auto& child : mChildren) {
        if (!child) {
            continue;
        }
        if (child->mName == id) {
            return child.get();
        }
        if (TObject* found = child->FindObject(id)) {
            return found;
        }
    }
    return nullptr;
}

TObject* TObject::FindParentOf(const TObject* object) {
    for (const auto& child : mChildren) {
        if (child && child.get() == object) {
            return this;
        }
    }
    for (const auto& child : mChildren) {
        if (child) {
            if (TObject* parent = child->FindParentOf(object)) {
                return parent;
            }
        }
    }
    return nullptr;
}

void TObject::SetObjectListener(TObjectListener* listener) {
    mListener = listener;
    ForEachChild([listener](TObject& child) { child.SetObjectListener(listener); });
}

void TObject::NotifyChildrenC(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenC(value); });
}

void TObject::NotifyChildrenD(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenD(value); });
}

TSceneSpace* TObject::GetRootSpace() const {
    TSceneSpace* space = mOwner;
    while (space != nullptr && space->GetEnclosingSpace() != nullptr) {
        space = space->GetEnclosingSpace();
    }
    return space;
}

// Prepends each enclosing space name, innermost first: an object key owned by space drawer inside
// space hall becomes hall.drawer.key.
std::string TObject::GetFullName() const {
    std::string name = mName;
    for (const TSceneSpace* space = mOwner; space != nullptr; space = space->GetEnclosingSpace()) {
        name = space->GetSpaceName() + "." + name;
    }
    return name;
}

// Visibility, lock and the ghost type rule out a hint before the hint mode is looked at, so
// kHintAlways cannot override them; it does override the tool requirement and every later check.
bool TObject::IsHintable() {
    if (!IsVisible() || IsLocked()) {
        return false;
    }
    // Whether ghosts are hinted is a profile setting this program does not have.
    if (GetType() == kObjectGhost) {
        return false;
    }
    if (mHintMode == kHintNever) {
        return false;
    }
    if (mHintMode == kHintAlways) {
        return true;
    }
    // Needs a tool from the player's inventory, which this program does not keep.
    if (!mNeededTools.empty()) {
        return false;
    }
    // From here any one reason suffices: gifts to take, a pocket, minigame or minigame room with
    // something to hint, a room or dialog to open, or a room that CanOpenRoom accepts.
    if (!mToolGifts.empty()) {
        return true;
    }
    if (TSceneSpace* pocket = GetPocket(); pocket != nullptr && pocket->HasHintObjects()) {
        return true;
    }
    if (TSceneSpace* minigame = GetMinigame(); minigame != nullptr && minigame->HasHintObjects()) {
        return true;
    }
    if (TSceneSpace* room = GetMinigameRoom(); room != nullptr && room->HasHintObjects()) {
        return true;
    }
    if (!mRoomXo.empty() || !mDialog.empty() || !mDialog2.empty()) {
        return true;
    }
    return CanOpenRoom(false);
}

void TObject::CollectHintObjects(std::vector<TObject*>& list) {
    if (IsHintable()) {
        list.push_back(this);
    }
    ForEachChild([&list](TObject& child) { child.CollectHintObjects(list); });
}

bool TObject::IsPlain() {
    return GetType() == kObjectPlain && !mDummy && mMinigame.empty() && mPocket.empty() &&
           mDialog.empty() && mDialog2.empty() && mRoomXo.empty() && mToolGifts.empty();
}

TSceneSpace* TObject::GetPocket() const {
    if (mPocket.empty()) {
        return nullptr;
    }
    // Pockets are looked up only in the outermost space, and only when that space is a room.
    TSceneSpace* root = GetRootSpace();
    if (root == nullptr || !root->IsRoomSpace()) {
        return nullptr;
    }
    return root->FindPocketSpace(mPocket);
}

TSceneSpace* TObject::GetMinigame() const {
    if (mMinigame.empty()) {
        return nullptr;
    }
    return FindRegisteredSpace(mMinigame);
}

TSceneSpace* TObject::GetMinigameRoom() const {
    if (mMinigame.empty()) {
        return nullptr;
    }
    TSceneSpace* space = FindRegisteredSpace(mMinigame);
    return space != nullptr && space->IsRoomSpace() ? space : nullptr;
}

bool TObject::CanOpenRoom(bool allowCurrent) const {
    (void)allowCurrent; // without a registry there is no current space to compare with
    if (mRoom.empty()) {
        return false;
    }
    TSceneSpace* room = FindRegisteredSpace(mRoom);
    return room != nullptr && room->HasHintObjects();
}

// The player profile of this program has no hint-sparkle or glint setting.
bool TObject::CanShowXoHint() {
    return false;
}

bool TObject::IsGlintEnabled() {
    return false;
}

// Any earlier effect is dropped first. The box uses truncated values with position plus size as
// its last two entries: x 10.7, y 20.2, width 30.9, height 5 give 10, 20, 40, 25.
void TObject::ShowXoHint() {
    mHintEffect.reset();
    const int left = TruncateToInt(mX);
    const int top = TruncateToInt(mY);
    const TRect box{left, top, left + TruncateToInt(mWidth), top + TruncateToInt(mHeight)};
    mHintEffect = TSceneHost::Get().MakeHintEffect(box);
}

void TObject::HideXoHint() {
    mHintEffect.reset();
    ForEachChild([](TObject& child) { child.HideXoHint(); });
}
