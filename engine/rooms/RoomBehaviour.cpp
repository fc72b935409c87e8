/*
 * Gives TRoom its behaviour at run time. Show runs the show-count task lists and music. Hide puts
 * away any open pocket. Update drives the shadow and open pocket, and it posts delayed close or
 * go-back events. While a pocket is open (mOpenPocket), it takes pointer input, object lookups and
 * hover before the room's own objects do, and it draws over the room's back and middle layers.
 * Clicks and tool uses go through FollowLinks, which opens a pocket, leaves for another room, or
 * posts a mini-game or dialog event.
 */
#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/Fader.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomSound.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"

void TRoom::Show() {
    TBaseRoom::Show();
    // With freeze, entry 0 is used on every show. Otherwise the entry is mShowCount - 1, so a
    // count of 2 picks entry 1. A negative or out-of-range index runs no tasks.
    const int index = mActions.freeze ? 0 : mShowCount - 1;
    if (mSpaceListener != nullptr && index >= 0 &&
        static_cast<size_t>(index) < mActions.tasksShow.size()) {
        OnAddTasks(mActions.tasksShow[static_cast<size_t>(index)], nullptr);
    }
    if (mSpaceListener != nullptr && index >= 0 &&
        static_cast<size_t>(index) < mActions.tasksShowRemove.size()) {
        OnRemoveTasks(mActions.tasksShowRemove[static_cast<size_t>(index)], nullptr);
    }
    TRoomsHost& host = TRoomsHost::Get();
    const int kind = GetSpaceKind();
    // For example, with mMusicAfterShowCount 3, shows 1 and 2 only stop the previous music when
    // mStopPrevMusic is set, and show 3 onward plays the first track. Pockets leave the music
    // alone; every other kind stops it.
    if (kind == kSpaceRoom || kind == 16) {
        const bool start =
            mStartMusicNow || (mMusicAfterShowCount > 0 && mShowCount >= mMusicAfterShowCount);
        if (start) {
            if (!mMusic.empty()) {
                host.PlayMusic(mMusic.front());
            }
        } else if (mStopPrevMusic) {
            host.StopMusic();
        }
    } else if (kind != kSpacePocket) {
        host.StopMusic();
    }
    mTransientName.clear();
    if (GetTipPanel() != nullptr) {
        ShowObjectTip(mShowTipKey, 0.0f);
    }
    SetFramesDisplay(GetFramesDisplaySwitch());
}

void TRoom::Hide() {
    // The pocket is closed before the base Hide runs, while the room's state still reflects it.
    ClosePocket(true);
    // A pocket still flying out hears the end of its motion only through this
    // room's updates, which stop now: it is put away at once.
    if (TPocket* flying = mOpenPocket) {
        if (flying->mShowEffector) {
            // Detaching the owner also makes the pocket's IsShowMoving answer false.
            flying->mShowEffector->SetOwner(nullptr);
        }
        flying->UnloadGraphics();
    }
    mOpenPocket = nullptr;
    mShadow.reset();
    TBaseRoom::Hide();
}

void TRoom::OnFirstShow() {
    TGameSpace::OnFirstShow();
    CheckToolsToOpenMiniGame();
    mFirstShowPending = false;
}

bool TRoom::Update(float dt) {
    TBaseRoom::Update(dt);
    if (mShadow) {
        mShadow->Update(dt);
    }
    if (mOpenPocket != nullptr) {
        mOpenPocket->Update(dt);
        // Re-read after the pocket's update, so a pocket no longer open at this point posts no
        // close.
        if (mOpenPocket != nullptr && mOpenPocket->QueryFalseA()) {
            PostGameEvent(TGameEvent("closepocket", 500), false);
        }
    }
    // One-shot: the flag is cleared before posting, so a complete room posts its close or go-back
    // only once.
    if (mCloseAfterAllToolsTakenUpdate && IsComplete()) {
        mCloseAfterAllToolsTakenUpdate = false;
        if (GetSpaceKind() == kSpacePocket) {
            PostGameEvent(TGameEvent("closepocket", 500), false);
        } else {
            PostGameEvent(TGameEvent("goback", 100), false);
        }
    }
    return false;
}

bool TRoom::OnMouseDown(TObjectMouseEvent* event) {
    if (mInputLocked || event == nullptr) {
        return false;
    }
    // The clip rectangle is half-open. With x = 100 and w = 200, x 100..299 passes and x = 300 is
    // refused.
    if (mClipRect.w > 0 && (event->x < mClipRect.x || event->x >= mClipRect.x + mClipRect.w ||
                            event->y < mClipRect.y || event->y >= mClipRect.y + mClipRect.h)) {
        return false;
    }
    mTransientName.clear();
    // An open pocket takes every press. A press it does not take posts "undoneclosepocket" and
    // never reaches the room's objects.
    if (mOpenPocket != nullptr) {
        TPocket* pocket = mOpenPocket;
        const bool taken = pocket->OnMouseDown(event);
        mTransientName = pocket->GetTransientName();
        if (taken) {
            return true;
        }
        PostGameEvent(TGameEvent("undoneclosepocket", 100), false);
        return false;
    }
    // Looked up before the space handles the press, so the hint text comes from the object that
    // was under the pointer at the press.
    TObject* under = GetObjectAtAny(event->x, event->y);
    const bool taken = TGameSpace::OnMouseDown(event);
    if (under != nullptr) {
        mTransientName = under->GetHintText(event);
    }
    return taken;
}

bool TRoom::OnMouseMove(TObjectMouseEvent* event) {
    if (mInputLocked) {
        return false;
    }
    if (mOpenPocket != nullptr) {
        return mOpenPocket->OnMouseMove(event);
    }
    return TGameSpace::OnMouseMove(event);
}

bool TRoom::OnMouseUp(TObjectMouseEvent* event) {
    if (mInputLocked || event == nullptr) {
        return false;
    }
    // The pocket is asked first; the room's objects get the release only when the pocket does not
    // take it.
    bool taken = mOpenPocket != nullptr && mOpenPocket->OnMouseUp(event);
    if (!taken) {
        taken = TGameSpace::OnMouseUp(event);
    }
    if (TObject* under = GetObjectAtAny(event->x, event->y)) {
        mTransientName = under->GetHintText(event);
    }
    return taken;
}

bool TRoom::OnMouseDrag(TObjectMouseEvent* event) {
    if (mInputLocked) {
        return false;
    }
    return TBaseRoom::OnMouseDrag(event);
}

bool TRoom::GetCursorAt(int x, int y, std::string& cursor) {
    if (mInputLocked) {
        return false;
    }
    if (mOpenPocket != nullptr && mOpenPocket->GetCursorAt(x, y, cursor)) {
        return true;
    }
    return TGameSpace::GetCursorAt(x, y, cursor);
}

TObject* TRoom::GetHoveredObject() {
    return mOpenPocket != nullptr ? mOpenPocket->GetHoveredObject()
                                  : TGameSpace::GetHoveredObject();
}

TObject* TRoom::GetObjectAt(int x, int y) {
    return mOpenPocket != nullptr ? mOpenPocket->GetObjectAt(x, y) : TGameSpace::GetObjectAt(x, y);
}

TObject* TRoom::GetObjectAtAny(int x, int y) {
    // Without a pocket, this falls back to the space's GetObjectAt, not an "Any" variant.
    return mOpenPocket != nullptr ? mOpenPocket->GetObjectAtAny(x, y)
                                  : TGameSpace::GetObjectAt(x, y);
}

bool TRoom::IsShowMoving() const {
    return mShowEffector && mShowEffector->mOwner != nullptr;
}

void TRoom::DrawBackLayer() {
    if (IsShowMoving()) {
        // The fly motion scales and moves the whole space about its position.
        TRenderer::ResetRenderViewportAndScale();
        RenderViewportScope scope(GetX(), GetY(), GetScaleX(), GetScaleY());
        TBaseRoom::DrawBackLayer();
    } else {
        TBaseRoom::DrawBackLayer();
    }
    // The shadow is drawn over the room's back layer, and an open pocket draws over both.
    if (mShadow) {
        mShadow->Draw();
    }
    if (mOpenPocket != nullptr) {
        mOpenPocket->DrawBackLayer();
    }
}

void TRoom::DrawMiddleLayer() {
    DrawLayer(1);
    if (mOpenPocket != nullptr) {
        mOpenPocket->DrawMiddleLayer();
    }
}

void TRoom::DrawHint() {
    if (mHintOverlay) {
        mHintOverlay->Draw(1.0f);
    }
    // Hints of every pocket are drawn, whether open or not.
    for (auto& pocket : mPockets) {
        pocket->DrawHint();
    }
}

// Only the first non-empty link is followed, in this order: pocket, room, roomXo, minigame,
// dialog, dialog2. afterTool selects the object's after-tool set of links.
void TRoom::FollowLinks(TObject* object, bool afterTool) {
    const std::string& pocketName = afterTool ? object->mPocketAfterTool : object->mPocket;
    const std::string& room = afterTool ? object->mRoomAfterTool : object->mRoom;
    const std::string& roomXo = afterTool ? object->mRoomXoAfterTool : object->mRoomXo;
    const std::string& minigame = afterTool ? object->mMinigameAfterTool : object->mMinigame;
    const std::string& dialog = afterTool ? object->mDialogAfterTool : object->mDialog;
    const std::string& dialog2 = afterTool ? object->mDialogAfterTool2 : object->mDialog2;
    if (!pocketName.empty()) {
        TPocket* pocket = FindPocket(pocketName);
        if (pocket == nullptr) {
            DebugTrace("Pocket not found %s", pocketName.c_str());
        } else if (!pocket->mOpen && pocket->CanBeOpened()) {
            // A pocket opened after a tool use starts from (0,0) instead of the object's blink
            // point.
            const float x = afterTool ? 0.0f : static_cast<float>(object->GetBlinkX());
            const float y = afterTool ? 0.0f : static_cast<float>(object->GetBlinkY());
            ShowPocket(pocket, x, y);
        }
    } else if (!room.empty()) {
        AddProfilePair("IHelpShown", "WAS_ENTER_ROOM");
        if (mSpaceListener != nullptr) {
            mSpaceListener->OnGoToRoom(room, this, true);
        }
    } else if (!roomXo.empty()) {
        AddProfilePair("IHelpShown", "WAS_ENTER_ROOM");
        if (mSpaceListener != nullptr) {
            mSpaceListener->OnGoToRoomXo(roomXo, this);
        }
    } else if (!minigame.empty()) {
        PostGameEvent(TGameEvent("runminigame", 0, minigame), false);
    } else if (!dialog.empty()) {
        PostGameEvent(TGameEvent("dialog", 300, dialog), false);
    } else if (!dialog2.empty()) {
        // The dialog2 name is given the "personages/" folder prefix.
        PostGameEvent(TGameEvent("dialog2", 300, "personages/" + dialog2), false);
    }
}

bool TRoom::OnObjectClicked(TObject* object) {
    if (object != nullptr) {
        FollowLinks(object, false);
    }
    // A click always reports as handled, even for a null object.
    return true;
}

bool TRoom::OnToolApplied(TObject* object, TTool* tool, bool flag) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnObjectToolApplied(this, object, tool);
        bool answer = false;
        // The answer starts as false, so a listener that leaves it unset decides nothing.
        mSpaceListener->QueryToolAfterUse(tool != nullptr ? tool->mMaxClicks : 0,
                                          object != nullptr ? object->mHoldToolAfterUse : 0,
                                          answer);
        if (answer) {
            mSpaceListener->OnToolUseDecided(flag);
        }
    }
    if (object != nullptr) {
        FollowLinks(object, true);
    }
    return false;
}

void TRoom::OnUnlockObjects(const std::vector<TObjectPath>& group) {
    TGameSpace::OnUnlockObjects(group);
    // With automatic tool lists on, every lock or unlock recomputes each object's
    // tools-to-open-pocket list.
    if (mSetToolsToOpenPocketAuto) {
        CheckToolsToOpenPocket();
    }
}

void TRoom::OnLockObjects(const std::vector<TObjectPath>& group) {
    TGameSpace::OnLockObjects(group);
    if (mSetToolsToOpenPocketAuto) {
        CheckToolsToOpenPocket();
    }
}

void TRoom::OnItemsListEvent(const TObjectToolGift& gift) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnItemsListEvent(gift);
    }
}
