/*
 * Implements pockets, small spaces that open over a room, and the room side that opens, stacks and
 * closes them. A room opens a pocket with ShowPocket, which records it as mOpenPocket. Pockets can
 * open pockets of their own, and ClosePocket and CloseOpenPocket recurse down this chain to the
 * innermost open one. A pocket's show effector flies it from a start point to its place and back.
 * When the fly-out ends, the owner room is told through OnShowPocketEffectorListenerDone, which
 * unloads the pocket's graphics and forgets it.
 */
#include "engine/rooms/Pocket.h"

#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Fader.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Object.h"
#include "engine/scene/ShowPocketEffector.h"

#include <algorithm>
#include <cmath>

namespace {

// Null when the effector is null or is not a show-pocket effector.
TShowPocketEffector* AsFly(TEffector* effector) {
    return dynamic_cast<TShowPocketEffector*>(effector);
}

} // namespace

TPocket::TPocket() {
    mCanShowBackHint = false;
}

// Detaches the effector so it keeps no owner pointing at this pocket.
TPocket::~TPocket() {
    if (mShowEffector) {
        mShowEffector->SetOwner(nullptr);
    }
    mOwnEffector = nullptr;
}

void TPocket::LoadSettings(const TiXmlElement* element) {
    TRoom::LoadSettings(element);
    if (element == nullptr) {
        return;
    }
    mShowSound = GetStringAttribute(element, "showsound", "showpocket");
    mHideSound = GetStringAttribute(element, "hidesound", "hidepocket");
    mLoadTexturesOnLoadOwner =
        GetBoolAttribute(element, "loadtexturesonloadowner", mLoadTexturesOnLoadOwner);
    // The tool list is replaced only when the attribute is present.
    if (element->Attribute("toolstoclosepocket") != nullptr) {
        GetStringListAttribute(element, "toolstoclosepocket", ',', mToolsToClosePocket);
    }
    mBoxObject = GetStringAttribute(element, "boxobj", "");
    mBackImageX = GetIntAttribute(element, "backimagex", mBackImageX);
    mBackImageY = GetIntAttribute(element, "backimagey", mBackImageY);
    // A show effector is created unless alloweffectorshow is false, of type showpocket unless
    // another is named. mOwnEffector is a non-owning alias to it.
    if (GetBoolAttribute(element, "alloweffectorshow", true)) {
        const std::string type = GetStringAttribute(element, "effector", "showpocket");
        mShowEffector = TEffectorsFactory::Instance().Create(type, XmlPlace(element));
        mOwnEffector = mShowEffector.get();
    }
    mActivateShadow = GetBoolAttribute(element, "activateshadow", mActivateShadow);
    const std::string frame = GetStringAttribute(element, "frame", "");
    // FLT_MAX marks an unset start point, which ShowPocket fills from the point the pocket was
    // opened at.
    mStartX = GetFloatAttribute(element, "startx", FLT_MAX);
    mStartY = GetFloatAttribute(element, "starty", FLT_MAX);
    if (!frame.empty()) {
        const int fy = GetIntAttribute(element, "framey", 0);
        const int fx = GetIntAttribute(element, "framex", 0);
        mFrameImage.SetPosition(static_cast<float>(fx), static_cast<float>(fy), false);
        mFrameImage.SetImageName("textures/" + frame);
        mFrameImage.SetVisible(true);
    } else {
        mFrameImage.SetVisible(false);
    }
    mAppearTime = GetFloatAttribute(element, "appeartime", 0.3f);
    mDisappearTime = GetFloatAttribute(element, "disappeartime", 0.3f);
}

bool TPocket::HasFlyEffector() const {
    return AsFly(mShowEffector.get()) != nullptr;
}

float TPocket::FlyStartY() const {
    // SDL's viewport has its origin at the top left on every driver, so the
    // start point keeps its sign.
    return mStartY;
}

// Graphics load before the room is shown. When the owner is a matching room with a show-pocket
// effector, the owner zooms. The pocket then flies in from the start point at scale 0.2 to its
// space origin at full scale over mAppearTime.
void TPocket::Show() {
    LoadGraphics(false);
    TRoom::Show();
    // The owner zooms towards the start point when it has a motion of its
    // own; only pockets make one, so a room owner never does.
    if (mOwnerRoom != nullptr && mOwnerRoom->IsSpaceKind(kSpaceRoom | 16) && mAppearTime > 0) {
        if (TShowPocketEffector* zoom = AsFly(mOwnerRoom->mShowEffector.get())) {
            // Only a start point right of or below the design centre moves the owner. For example,
            // width 1024 and start x 700 give dx = 512 - 700 = -188, so the owner slides to x -188
            // and scales to 1024/188, about 5.45. A start point left of centre gives 0 and a scale
            // of 1.
            const int dx = TruncateToInt(static_cast<float>(mDesignWidth) * 0.5f - mStartX);
            const int dy = TruncateToInt(static_cast<float>(mDesignHeight) * 0.5f - mStartY);
            const int fx = dx < 0 ? dx : 0;
            const int fy = dy < 0 ? dy : 0;
            const float sx = fx != 0 ? std::fabs(static_cast<float>(mDesignWidth) / fx) : 1.0f;
            const float sy = fy != 0 ? std::fabs(static_cast<float>(mDesignHeight) / fy) : 1.0f;
            zoom->mStartX = 0.0f;
            zoom->mStartY = 0.0f;
            zoom->mEndX = static_cast<float>(fx);
            zoom->mEndY = static_cast<float>(fy);
            zoom->mStartScaleX = 1.0f;
            zoom->mStartScaleY = 1.0f;
            zoom->mEndScaleX = sx;
            zoom->mEndScaleY = sy;
            zoom->mDuration = mAppearTime;
            zoom->Start();
            zoom->SetOwner(mOwnerRoom);
            zoom->mMotion = TShowPocketEffector::kShow;
            zoom->mDoneListener = nullptr;
            SetScaleXY(sx, sy);
            SetPosition(0.0f, 0.0f, true);
        }
    }
    if (TShowPocketEffector* fly = AsFly(mShowEffector.get()); fly != nullptr && mAppearTime > 0) {
        fly->mStartX = mStartX;
        fly->mStartY = FlyStartY();
        fly->mEndX = static_cast<float>(mSpaceX);
        fly->mEndY = static_cast<float>(mSpaceY);
        fly->mStartScaleX = 0.2f;
        fly->mStartScaleY = 0.2f;
        fly->mEndScaleX = 1.0f;
        fly->mEndScaleY = 1.0f;
        fly->mDuration = mAppearTime;
        fly->Start();
        fly->SetOwner(this);
        fly->mMotion = TShowPocketEffector::kShow;
        fly->mDoneListener = nullptr;
        // The pocket is put at the motion's start at once, so its state matches the first step of
        // the flight.
        SetScale(0.2f);
        SetPosition(mStartX, mStartY, true);
    }
}

// The reverse flight runs from the current position and full scale back to the start point. Its
// done listener is the owner room, which unloads the pocket when the flight ends. Nested pockets
// are closed on all levels and the shadow is dropped before the base hide.
void TPocket::Hide() {
    if (TShowPocketEffector* fly = AsFly(mShowEffector.get());
        fly != nullptr && mDisappearTime > 0) {
        fly->mStartX = GetX();
        fly->mStartY = GetY();
        fly->mEndX = mStartX;
        fly->mEndY = FlyStartY();
        fly->mStartScaleX = 1.0f;
        fly->mStartScaleY = 1.0f;
        fly->mEndScaleX = 0.2f;
        fly->mEndScaleY = 0.2f;
        fly->mDuration = mDisappearTime;
        fly->mMotion = TShowPocketEffector::kHide;
        fly->Start();
        fly->SetOwner(this);
        fly->mDoneListener = mOwnerRoom;
    }
    ClosePocket(true);
    mOpenPocket = nullptr;
    mShadow.reset();
    TBaseRoom::Hide();
    // Records PH with the owner and pocket names joined by a dot; without an owner the value
    // starts with the dot.
    AddProfilePair("PH", (mOwnerRoom != nullptr ? mOwnerRoom->mName : std::string()) + "." + mName);
}

void TPocket::ApplyCompleteActions() {
    TRoom::ApplyCompleteActions();
    // With a space listener the room step has passed these groups already.
    if (mSpaceListener == nullptr) {
        ApplyObjectLists(0, mActions.unlock, mActions.lock, mActions.visible, mActions.hide,
                         mActions.activate, mActions.deactivate);
        RaiseFlags(0, mActions.flags);
        ApplyStates(0, mActions.states);
    }
    // Uses the same owner-dot-pocket naming as the PH record in Hide.
    AddProfilePair("PD", (mOwnerRoom != nullptr ? mOwnerRoom->mName : std::string()) + "." + mName);
}

// The drawing order sets the stacking: room back layer, frame, layer 3, then the host's pocket
// panel on top.
void TPocket::DrawBackLayer() {
    TRoom::DrawBackLayer();
    if (mFrameImage.IsVisible() && mFrameImage.GetTexturePtr() != nullptr) {
        mFrameImage.Draw(1.0f);
    }
    DrawLayer(3);
    if (TPocketPanel* panel = GetPocketPanel()) {
        panel->Draw();
    }
}

bool TPocket::OnMouseDown(TObjectMouseEvent* event) {
    // Clears the transient name before the room handles the press.
    mTransientName.clear();
    return TRoom::OnMouseDown(event);
}

bool TPocket::OnMouseMove(TObjectMouseEvent* event) {
    // Returns false in every case. Moves outside the pocket, or while input is locked, are
    // ignored. Otherwise a nested open pocket gets the move in place of this pocket's game-space
    // handler.
    if (event == nullptr || mInputLocked || !ContainsPoint(event->x, event->y)) {
        return false;
    }
    if (mOpenPocket != nullptr) {
        mOpenPocket->OnMouseMove(event);
    } else {
        TGameSpace::OnMouseMove(event);
    }
    return false;
}

bool TPocket::OnMouseUp(TObjectMouseEvent* event) {
    return TRoom::OnMouseUp(event);
}

bool TPocket::LoadGraphics(bool flag) {
    const bool wasLoaded = mGraphicsLoaded;
    TRoom::LoadGraphics(flag);
    // The frame is loaded only when graphics were not already loaded before this call.
    if (!wasLoaded && !mFrameImage.GetImageName().empty()) {
        // The frame needs no per-pixel hit test.
        const bool alphaMap = mBuildAlphaMap;
        mBuildAlphaMap = false;
        mFrameImage.Load(mFrameImage.GetImageName());
        mBuildAlphaMap = alphaMap;
        mFrameImage.SetPosition(mFrameImage.mX, mFrameImage.mY, false);
    }
    // Bounds are refitted on every call, and the result is true whatever the base load did.
    FitBoundsToObjects();
    return true;
}

void TPocket::UnloadGraphics() {
    TRoom::UnloadGraphics();
    mFrameImage.Release();
}

void TPocket::MoveObjectsBy(int dx, int dy) {
    TBaseRoom::MoveObjectsBy(dx, dy);
}

// Effector indexes refer to the owner room's list; without an owner there are none.
TEffector* TPocket::GetEffector(int index) {
    return mOwnerRoom != nullptr ? mOwnerRoom->GetEffector(index) : nullptr;
}

int TPocket::GetEffectorsCount() {
    return mOwnerRoom != nullptr ? mOwnerRoom->GetEffectorsCount() : 0;
}

void TPocket::OnXmlLoaded(const TiXmlElement* element) {
    (void)element;
    // Places the host's pocket panel at its own offset plus the back image offset plus the
    // pocket's origin.
    if (TPocketPanel* panel = GetPocketPanel()) {
        panel->SetPosition(panel->GetOffsetX() + mBackImageX + mSpaceX,
                           panel->GetOffsetY() + mBackImageY + mSpaceY);
    }
}

TPocket* TPocket::FindPocket(const std::string& name) {
    // Checks this pocket and its direct pockets only, not deeper ones.
    if (mSpaceName == name) {
        return this;
    }
    for (auto& pocket : mPockets) {
        if (pocket->mSpaceName == name) {
            return pocket.get();
        }
    }
    return nullptr;
}

void TPocket::FitBoundsToObjects() {
    // Starts from the loaded rectangle and fills only the fields still zero, using the union of
    // the visible objects' draw rectangles. For example, objects at (100,50,200,100) and
    // (250,80,100,150) union to x 100, y 50, w 250, h 180.
    mSpaceX = mLoadedRect.x;
    mSpaceY = mLoadedRect.y;
    mSpaceW = mLoadedRect.w;
    mSpaceH = mLoadedRect.h;
    TRectF box;
    for (auto& object : mObjects) {
        if (!object->IsVisible()) {
            continue;
        }
        const TRectF rect = object->GetDrawRect();
        // A zero width marks the box as empty, so the first visible object seeds it.
        if (box.w == 0.0f) {
            box = rect;
            continue;
        }
        const float left = std::min(box.x, rect.x);
        const float top = std::min(box.y, rect.y);
        const float right = std::max(box.x + box.w, rect.x + rect.w);
        const float bottom = std::max(box.y + box.h, rect.y + rect.h);
        box = TRectF{left, top, right - left, bottom - top};
    }
    if (mSpaceX == 0) {
        mSpaceX = TruncateToInt(box.x);
    }
    if (mSpaceY == 0) {
        mSpaceY = TruncateToInt(box.y);
    }
    if (mSpaceW == 0) {
        mSpaceW = TruncateToInt(box.w);
    }
    if (mSpaceH == 0) {
        mSpaceH = TruncateToInt(box.h);
    }
}

// The room's pocket machinery.

void TRoom::ShowPocket(TPocket* pocket, float x, float y) {
    // A pocket answers its own name: one of its hotspots that names it (a
    // "close" hotspot pressed while it flies out) must not open it in itself.
    if (pocket == nullptr || pocket == this) {
        return;
    }
    // A previously open pocket is replaced here without being closed.
    mOpenPocket = pocket;
    // A configured start point takes precedence over the point passed in.
    if (pocket->mStartX == FLT_MAX) {
        pocket->mStartX = x;
    }
    if (pocket->mStartY == FLT_MAX) {
        pocket->mStartY = y;
    }
    pocket->mOpen = true;
    pocket->Show();
    AddProfilePair("IHelpShown", "WAS_SHOW_POCKET");
    if (pocket->mActivateShadow) {
        ActivateShadow();
    }
}

// Follows the parent spaces to the top; returns this when there is no parent.
TGameSpace* TRoom::OutermostSpace() {
    TGameSpace* space = this;
    while (space->mParentSpace != nullptr) {
        space = space->mParentSpace;
    }
    return space;
}

void TRoom::ActivateShadow() {
    // No shadow is made when a different outermost room already has one, or when this room already
    // has one.
    auto* outer = dynamic_cast<TRoom*>(OutermostSpace());
    if (outer != nullptr && outer != this && outer->mShadow) {
        return;
    }
    if (mShadow) {
        return;
    }
    mShadow = std::make_unique<TFaderShadow>();
    mShadow->mNoReturn = true;
    mShadow->StartFade(0.0f, 0.7f, 0.2f);
}

// Recurses to the innermost open pocket. With allLevels false, the innermost pocket closes and
// returns true, so every caller above stops. With allLevels true, each level returns false and the
// one above closes too, up to this room. Returns false when nothing is open.
bool TRoom::ClosePocket(bool allLevels) {
    if (mOpenPocket == nullptr) {
        return false;
    }
    TPocket* pocket = mOpenPocket;
    if (pocket->ClosePocket(allLevels)) {
        return true;
    }
    pocket->mOpen = false;
    pocket->Hide();
    mShadow.reset();
    // Kept open only while its fly-out runs: the end of that motion forgets
    // it. Without a started motion no end would ever come.
    const bool flying = pocket->HasFlyEffector() && pocket->mDisappearTime > 0;
    if (!flying) {
        mOpenPocket = nullptr;
    }
    // A pocket that closes once all its tools are taken, and is complete, posts a closepocket
    // event, with a longer delay while its own child is still flying out.
    if (GetSpaceKind() == kSpacePocket && mCloseAfterAllToolsTaken && IsComplete()) {
        const bool stillFlying = mOpenPocket != nullptr && mOpenPocket->HasFlyEffector() &&
                                 mOpenPocket->mDisappearTime > 0;
        PostGameEvent(TGameEvent("closepocket", stillFlying ? 350 : 150), true);
    }
    return !allLevels;
}

// Detaches the effector in every case. Only the end of a hide motion unloads the pocket, and
// mOpenPocket is cleared only when it is the pocket that finished.
void TRoom::OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) {
    if (effector == nullptr) {
        return;
    }
    auto* pocket = dynamic_cast<TPocket*>(effector->mOwner);
    effector->SetOwner(nullptr);
    effector->mDoneListener = nullptr;
    if (effector->mMotion != TShowPocketEffector::kHide) {
        return;
    }
    // The pocket the motion belongs to, which is the open one in practice.
    if (pocket == nullptr) {
        pocket = mOpenPocket;
    }
    DebugTrace("OnShowPocketEffectorListenerDone %s",
               pocket != nullptr ? pocket->mName.c_str() : "");
    if (pocket != nullptr) {
        pocket->UnloadGraphics();
    }
    if (mOpenPocket == pocket) {
        mOpenPocket = nullptr;
    }
}

// Goes down to the innermost open pocket and applies its completion actions, then returns true;
// returns flag when nothing is open.
bool TRoom::CloseOpenPocket(bool flag) {
    if (mOpenPocket == nullptr) {
        return flag;
    }
    if (mOpenPocket->CloseOpenPocket(flag)) {
        return flag;
    }
    mOpenPocket->ApplyCompleteActions();
    return true;
}
