/*
 * Runs a hidden-object room on top of the generic game space. TBaseRoom::Update advances each
 * object itself, but advances ghost and infrared objects only while the remembered tool's lens
 * covers them; the same lens test decides whether a ghost is drawn in the back layer. Completing
 * an items list applies the list's first group of each action through the space's listener
 * callbacks. The executers reach the room through TItemsRoom to read the current list and report
 * found, missed and interaction clicks, and the room passes these on to its space listener. Show
 * resets mRememberedTool to null, so lens-driven updates and drawing start off each showing.
 */
#include "engine/rooms/BaseRoom.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"

#include <SDL.h>

namespace {

// Process-wide switch shared by every room. SetFramesDisplay reads it, so a room shows debug
// frames only while both this switch and the room's own request are on.
bool gFramesDisplay = false;

// Strict inequalities, so rectangles that only touch at an edge do not overlap. For example, a box
// at x 100 with width 50 and a lens starting at x 150 give 100 < 150 but not 150 < 150, which is
// false.
bool Overlaps(const TRectF& box, float left, float top, float w, float h) {
    return box.x < left + w && box.y < top + h && left < box.x + box.w && top < box.y + box.h;
}

// Builds the object's box from its position and its current width and height, converted to float
// for the overlap and offset arithmetic below.
TRectF ObjectBox(TObject* object) {
    return TRectF{object->mX, object->mY, static_cast<float>(object->GetWidth()),
                  static_cast<float>(object->GetHeight())};
}

} // namespace

void SetFramesDisplaySwitch(bool on) {
    gFramesDisplay = on;
}

bool GetFramesDisplaySwitch() {
    return gFramesDisplay;
}

// mUpdateObjects must stay false because TBaseRoom::Update walks mObjects itself. With the base
// loop also on, plain objects would advance twice per frame.
TBaseRoom::TBaseRoom() {
    mTransientName.clear();
    mPressedObject = nullptr;
    mParentSpace = nullptr;
    mRememberedTool = nullptr;
    // The room updates its objects itself (ghosts only under the lens).
    mUpdateObjects = false;
}

// The base Clear(true) and ClearObjects(true) release the objects and effectors. mCurrentItemsList
// is nulled together with the lists because it points into one of them.
TBaseRoom::~TBaseRoom() {
    TGameSpace::Clear(true);
    TGameSpace::ClearObjects(true);
    mItemsLists.clear();
    mCurrentItemsList = nullptr;
    mRoomEffects.Clear();
}

// With true, the base Clear already empties mObjects, so ClearObjects then walks an empty list.
// With false, each object gets its own Clear() but stays in the room.
void TBaseRoom::Clear(bool deleteContent) {
    TGameSpace::Clear(deleteContent);
    TGameSpace::ClearObjects(deleteContent);
}

// Reads in the same order that SaveObjectsState writes: the base state first, then the tip key
// string. Swapping either side would misalign every later read from the buffer.
void TBaseRoom::LoadObjectsState(TBaseBuffer& buffer) {
    TGameSpace::LoadObjectsState(buffer);
    mShowTipKey = buffer.ReadString();
}

void TBaseRoom::SaveObjectsState(TBaseBuffer& buffer) {
    TGameSpace::SaveObjectsState(buffer);
    buffer.WriteString(mShowTipKey);
}

void TBaseRoom::Show() {
    TGameSpace::Show();
    mRememberedTool = nullptr;
    // The cursors singleton may not exist yet, and then the cursor is left alone.
    if (TGameCursors* cursors = TGameCursors::Peek()) {
        cursors->SetDefaultCursor();
    }
    // Only one marker is taken out per Show. When the list does not own its effects, the pointer
    // is released rather than deleted, so the effect itself stays alive.
    if (DrawObject* marker = mRoomEffects.FindMarker()) {
        // Taken back from the list, the effect goes with this scope; a list
        // that does not own its effects only lent it.
        std::unique_ptr<DrawObject> taken = mRoomEffects.Take(marker);
        if (!mRoomEffects.mOwnsObjects) {
            (void)taken.release();
        }
    }
}

void TBaseRoom::Hide() {
    // Show raises mShowCount before any Hide, so a count of 1 marks the end of the first showing.
    // The play-time line is logged only then, and only when a user profile exists.
    if (mShowCount == 1) {
        if (THopaBaseUserInfo* profile = GetHopaUserInfo()) {
            TLogger::Instance()->Log(
                "==============  %s First Hide : %s =======================", mName.c_str(),
                WStringToUtf8(profile->FormatPlayTime()).c_str());
        }
    }
    // The transient name is dropped before the base Hide runs the hide actions and the listener
    // callback.
    mTransientName.clear();
    TGameSpace::Hide();
}

// The result is also stored in mCurrentItemsList, so the member always matches the last lookup.
// For example, with 2 lists an index of 1 yields the second list, while 2 yields null.
ItemsList* TBaseRoom::GetCurrentItemsList() {
    // A restored index can be any value: every negative one means none.
    if (mCurrentListIndex < 0 || static_cast<size_t>(mCurrentListIndex) >= mItemsLists.size()) {
        mCurrentItemsList = nullptr;
    } else {
        mCurrentItemsList = mItemsLists[static_cast<size_t>(mCurrentListIndex)].get();
    }
    return mCurrentItemsList;
}

// The base Update moves the space and ages the hint effects; it skips objects because
// mUpdateObjects is false. The listener hook runs before any object advances in this frame.
bool TBaseRoom::Update(float dt) {
    TGameSpace::Update(dt);
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceUpdate(this);
    }
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i].get();
        const int type = object->GetType();
        // Ghost and infrared objects advance only while under the lens. Outside it they stay
        // frozen and lose their tool mark.
        if (type == kObjectGhost) {
            UpdateGhostObject(object, dt);
        } else if (type == kObjectInfrared) {
            UpdateInfraredObject(object, dt);
        } else {
            object->Update(dt);
        }
    }
    // FindTool runs only when the current list has at least one item.
    if (ItemsList* list = GetCurrentItemsList(); list != nullptr && !list->mItems.empty()) {
        list->FindTool(dt);
    }
    // Room effects advance after every object, and the method always returns false.
    mRoomEffects.Update(dt);
    return false;
}

// Works only when the remembered tool has kind 3; otherwise lens and texture are left untouched. A
// null view gives an empty texture and a 0 by 0 lens at the reference point.
bool TBaseRoom::LensAt(int refX, int refY, StaticImage* view, TRect& lens,
                       RefHandle<TTexture>& texture) const {
    if (mRememberedTool == nullptr || mRememberedTool->GetToolKind() != 3) {
        return false;
    }
    texture = view != nullptr ? view->GetTexture() : RefHandle<TTexture>();
    const int w = view != nullptr ? view->GetWidth() : 0;
    const int h = view != nullptr ? view->GetHeight() : 0;
    const auto hand = mRememberedTool->GetHandPoint();
    // A hand point of (0,0) centres the picture on the reference point. For example, reference
    // (100,100) with a 40 by 20 view gives lens (80,90,40,20). Casting to int truncates toward
    // zero.
    if (hand.first == 0 && hand.second == 0) {
        lens =
            TRect{static_cast<int>(static_cast<float>(refX) - static_cast<float>(w) * 0.5f),
                  static_cast<int>(static_cast<float>(refY) - static_cast<float>(h) * 0.5f), w, h};
    } else {
        // Otherwise the hand point is subtracted from the reference. Hand (5,8) at (100,100)
        // places the lens at (95,92).
        lens = TRect{refX - hand.first, refY - hand.second, w, h};
    }
    return true;
}

// The lens is placed at the ghost catcher's entry position on the item panel and uses the
// remembered tool's lens image.
void TBaseRoom::UpdateGhostObject(TObject* object, float dt) {
    auto* target = dynamic_cast<TToolMarkTarget*>(object);
    TItemPanel* panel = GetItemPanel();
    TItemPanelEntry* entry = panel != nullptr ? panel->FindGhostCatcherEntry() : nullptr;
    TRect lens;
    RefHandle<TTexture> texture;
    // A catcher on the panel but no tool in hand: nothing to look through.
    if (entry != nullptr && mRememberedTool != nullptr &&
        LensAt(entry->x, entry->y, mRememberedTool->GetLensImage(), lens, texture)) {
        // The tool mark offset is the object's position relative to the lens corner. For example,
        // box x 130 and lens x 100 give a mark x of 30.
        const TRectF box = ObjectBox(object);
        if (Overlaps(box, static_cast<float>(lens.x), static_cast<float>(lens.y),
                     static_cast<float>(lens.w), static_cast<float>(lens.h))) {
            if (target != nullptr) {
                target->SetToolMark(TruncateToInt(box.x - static_cast<float>(lens.x)),
                                    TruncateToInt(box.y - static_cast<float>(lens.y)), texture);
                target->mShownThroughTool = true;
            }
            // The object advances only on this path. Returning early skips the mark-clearing tail
            // below.
            object->Update(dt);
            return;
        }
    }
    // Reached when there is no panel, no catcher entry, no tool, a tool of another kind, or no
    // overlap.
    if (target != nullptr) {
        target->ClearToolMark();
        target->mShownThroughTool = false;
    }
}

// Unlike the ghost path, the panel entry is looked up by the remembered tool itself. The entry
// must hold an item of kind 3 and be ready before the lens is placed.
void TBaseRoom::UpdateInfraredObject(TObject* object, float dt) {
    auto* target = dynamic_cast<TToolMarkTarget*>(object);
    TItemPanel* panel = GetItemPanel();
    TItemPanelEntry* entry = panel != nullptr && mRememberedTool != nullptr
                                 ? panel->FindEntryByItem(mRememberedTool)
                                 : nullptr;
    TRect lens;
    RefHandle<TTexture> texture;
    if (entry != nullptr && entry->item != nullptr && entry->item->GetToolKind() == 3 &&
        entry->ready &&
        LensAt(entry->x, entry->y, mRememberedTool->GetLensImage(), lens, texture)) {
        const TRectF box = ObjectBox(object);
        const float left = static_cast<float>(lens.x);
        const float top = static_cast<float>(lens.y);
        const float w = static_cast<float>(lens.w);
        const float h = static_cast<float>(lens.h);
        if (Overlaps(box, left, top, w, h)) {
            if (target != nullptr) {
                // mViewRect is set to the intersection of the object box and the lens. For
                // example, box (50,50,100,100) and lens (120,80,60,60) give x0 120, y0 80, x1 150,
                // y1 140, so the rectangle is (120,80,30,60).
                const float x0 = std::max(box.x, left);
                const float y0 = std::max(box.y, top);
                const float x1 = std::min(box.x + box.w, left + w);
                const float y1 = std::min(box.y + box.h, top + h);
                target->mViewRect = TRectF{x0, y0, x1 - x0, y1 - y0};
                target->SetToolMark(TruncateToInt(box.x - left), TruncateToInt(box.y - top),
                                    texture);
                target->mShownThroughTool = true;
            }
            object->Update(dt);
            return;
        }
    }
    if (target != nullptr) {
        target->ClearToolMark();
        target->mShownThroughTool = false;
    }
}

// Draws only objects with mDrawZ 0; the other layers go through the base DrawLayer. The clip
// applies only when the clip rectangle has a positive width.
void TBaseRoom::DrawBackLayer() {
    const bool clip = mClipRect.w > 0;
    if (clip) {
        SetSpaceClip(mClipRect);
    }
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i].get();
        if (object->mDrawZ != 0) {
            continue;
        }
        // Unlike the update path, which uses the panel entry and the lens image, this test places
        // the lens at the cursor and uses the tool's current fly image. A ghost is drawn only when
        // every condition holds and its box overlaps that lens.
        if (object->GetType() == kObjectGhost) {
            // Seen only through the catcher's picture at the pointer.
            TGameCursors* cursors = TGameCursors::Peek();
            TRect lens;
            RefHandle<TTexture> texture;
            if (cursors == nullptr || mRememberedTool == nullptr ||
                mRememberedTool->GetToolKind() != 3 ||
                mRememberedTool->GetCurrentFlyImage() == nullptr ||
                !LensAt(cursors->mX, cursors->mY, mRememberedTool->GetCurrentFlyImage(), lens,
                        texture) ||
                !Overlaps(ObjectBox(object), static_cast<float>(lens.x), static_cast<float>(lens.y),
                          static_cast<float>(lens.w), static_cast<float>(lens.h))) {
                continue;
            }
        }
        object->Draw(1.0f);
    }
    // The clip is cleared before the hints and room effects, so those are never clipped. The room
    // effects are drawn last, over everything else.
    if (clip) {
        ClearSpaceClip();
    }
    if (mObjectHint) {
        mObjectHint->Draw(1.0f);
    }
    if (mSecondHint) {
        mSecondHint->Draw(1.0f);
    }
    mRoomEffects.Draw();
}

// Objects are tried from the last to the first. The first one that reports handling the drag stops
// the search, so earlier objects never see it.
bool TBaseRoom::OnMouseDrag(TObjectMouseEvent* event) {
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (mObjects[i]->OnMouseDrag(event)) {
            return true;
        }
    }
    return false;
}

// Passes the value straight to the space listener, if one is installed, and does nothing
// otherwise.
void TBaseRoom::HookC(int value) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceHook(value);
    }
}

void TBaseRoom::MoveObjectsBy(int dx, int dy) {
    for (auto& object : mObjects) {
        object->MoveBy(dx, dy);
    }
}

// Every object's frame is reset first. Passing false, or having the global switch off, therefore
// clears all frames.
void TBaseRoom::SetFramesDisplay(bool on) {
    for (auto& object : mObjects) {
        object->mShowDebugFrame = false;
        if (!on || !gFramesDisplay) {
            continue;
        }
        // An object counts as linked when it is unlocked and names a room, a room xo, a pocket or
        // a minigame.
        const bool linked =
            !object->IsLocked() && (!object->mRoomXo.empty() || !object->mRoom.empty() ||
                                    !object->mPocket.empty() || !object->mMinigame.empty());
        if (object->IsHintable() || linked || object->GetType() == kObjectCollectionItem ||
            object->AcceptsTools()) {
            object->mShowDebugFrame = true;
        }
    }
}

// Only the first group (index 0) of each action list is applied, no matter how many groups the
// list holds. Flags and states also use index 0, in this fixed order: unlock, lock, show, hide,
// activate, deactivate, add tasks, remove tasks, flags, states.
void TBaseRoom::OnItemsListCompleted(ItemsList* list) {
    if (list == nullptr) {
        return;
    }
    const auto first = [](const auto& groups) { return groups.empty() ? nullptr : &groups[0]; };
    if (auto* g = first(list->mUnlock)) {
        OnUnlockObjects(*g);
    }
    if (auto* g = first(list->mLock)) {
        OnLockObjects(*g);
    }
    if (auto* g = first(list->mVisible)) {
        OnShowObjects(*g);
    }
    if (auto* g = first(list->mHide)) {
        OnHideObjects(*g);
    }
    if (auto* g = first(list->mActivate)) {
        OnActivateObjects(*g);
    }
    if (auto* g = first(list->mDeactivate)) {
        OnDeactivateObjects(*g);
    }
    if (auto* g = first(list->mTasks)) {
        OnAddTasks(*g, nullptr);
    }
    if (auto* g = first(list->mTasksR)) {
        OnRemoveTasks(*g, nullptr);
    }
    RaiseFlags(0, list->mFlags);
    ApplyStates(0, list->mStates);
}

// Unlike RaiseFlags, this path skips the event filter and posts every flag. It always returns
// false.
bool TBaseRoom::OnRaiseFlag(const TObjectFlag& flag, TObject* sender) {
    (void)sender;
    PostGameEvent(MakeFlagEvent(flag), false);
    return false;
}

bool TBaseRoom::OnPostEvent(const std::string& eventName, int delay, int value) {
    // A negative delay is clamped to 0. The value travels in the event's mReservedTail.
    TGameEvent event(eventName, static_cast<uint32_t>(delay < 0 ? 0 : delay));
    event.mReservedTail = value;
    PostGameEvent(event, false);
    return false;
}

void TBaseRoom::HookA() {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectHook();
    }
}

void TBaseRoom::OnObjectMouseEnter(TObject* object, const TObjectMouseEvent& event) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectMouseEnter(object, event);
    }
}

void TBaseRoom::OnObjectMouseLeave(TObject* object, const TObjectMouseEvent& event) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectMouseLeave(object, event);
    }
}

void TBaseRoom::OnObjectMouseOver(TObject* object, const TObjectMouseEvent& event) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectMouseOver(object, event);
    }
}

void TBaseRoom::OnObjectClickedAt(TObject* object, const TObjectMouseEvent& event) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectClickedAt(object, event);
    }
}

// False when there is no current list, when the object belongs to no item of the list, or when its
// item is already found.
bool TBaseRoom::IsObjectOfItemToFind(TObject* object) {
    ItemsList* list = GetCurrentItemsList();
    ItemsListItem* item = list != nullptr ? list->FindItem(object) : nullptr;
    return item != nullptr && item->mToBeFound;
}

bool TBaseRoom::CurrentListContainsObject(TObject* object) {
    ItemsList* list = GetCurrentItemsList();
    return list != nullptr && list->ContainsObject(object);
}

// Only the primary object hint is checked; the second hint and the overlay are left alone.
void TBaseRoom::DropHintOn(TObject* object) {
    if (mObjectHint && mObjectHintTarget == object) {
        mObjectHint.reset();
        mObjectHintTarget = nullptr;
    }
}

// Each of the three reports passes this room as the source to the listener and does nothing when
// no listener is installed.
void TBaseRoom::ReportItemFound(TObject* object) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnItemFound(object, this);
    }
}

void TBaseRoom::ReportItemMissed(TObject* object) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnItemMissed(object, this);
    }
}

void TBaseRoom::ReportItemInteraction(TObject* object) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnItemInteraction(object, this);
    }
}
