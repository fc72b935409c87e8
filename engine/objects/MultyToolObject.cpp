/*
 * Click and tool handling for an object whose children each wait for a tool of their own. A mouse
 * press either applies the tool in hand to the first fitting child, and to the object itself once
 * every child is done, or counts a plain click that may hand over a gift record through
 * GiveClickGift. With "group" set, tools go to the object itself, it never counts as solved, and
 * pointer events are also passed on to the children from last to first. Only the done flag is
 * saved and loaded beside the base state.
 */
#include "engine/objects/MultyToolObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cstdint>

bool GiveClickGift(TObject& object, bool hide) {
    // The click counter picks the gift record: counter 0 gives the first record, and -1 (no click
    // yet) or a count past the list gives none.
    const int record = object.mClicks;
    if (record < 0 || record >= static_cast<int>(object.mToolGifts.size())) {
        // With no record the listener still hears of the click, but nothing is taken, hidden or
        // locked.
        if (object.mListener != nullptr) {
            object.mListener->OnObjectClicked(&object);
        }
        return false;
    }
    const TObjectToolGift& gift = object.mToolGifts[static_cast<std::size_t>(record)];
    // The record is added to the program-wide taken gifts whatever its mode; only mode 1 is
    // reported to the listener below.
    TToolsManager::Global().AddTakenGift(gift);
    TToolGiftList reported;
    // Records marked "false" are the ones reported here.
    if (gift.mode == 1) {
        reported.push_back(gift);
    }
    if (object.mListener != nullptr) {
        if (!reported.empty()) {
            object.mListener->OnToolsTaken(reported, &object, 0.1f);
        }
        // The click is reported after the taken tools, so the listener sees the gift before the
        // click.
        object.mListener->OnObjectClicked(&object);
    }
    if (hide) {
        object.mVisible = false;
    }
    // Locking comes last, after any hiding, whether or not anything was reported.
    object.Lock();
    return true;
}

void TMultyToolObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // "group" keeps its current value when the attribute is absent, unlike the two flags above,
    // which default to false.
    mKeepOrder = GetBoolAttribute(element, "keeporder", false);
    mCheckCoords = GetBoolAttribute(element, "checkcoords", false);
    mGroup = GetBoolAttribute(element, "group", mGroup);
}

void TMultyToolObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // Must stay in step with SaveState: base state first, then the single done flag.
    mDone = buffer.ReadBool();
}

void TMultyToolObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mDone);
}

void TMultyToolObject::Reset() {
    mDone = false;
    // The coordinate check and group options read from XML are cleared too, so after a reset tools
    // are matched by child alone and IsSolved can become true.
    mCheckCoords = false;
    mGroup = false;
}

bool TMultyToolObject::AcceptsTools() {
    // The object takes tools if it does so itself or if any child still does.
    return TObject::AcceptsTools() || ChildrenAcceptTools(*this);
}

bool TMultyToolObject::CanUseTool(TTool* tool) {
    return TObject::CanUseTool(tool) || ChildrenCanUseTool(*this, tool, mKeepOrder);
}

bool TMultyToolObject::IsSolved() {
    if (mGroup) {
        return false;
    }
    bool waiting = false;
    ForEachChild([&waiting](TObject& child) {
        // A child waits while it accepts tools and has not had one used; children that take no
        // tools are ignored, so with no children the object counts as solved.
        waiting = waiting || (child.AcceptsTools() && !child.mToolUsed);
    });
    return !waiting;
}

TRectF TMultyToolObject::GetDrawRect() {
    // A zero-size object takes its bounds from its children.
    if (mWidth == 0.0f && mHeight == 0.0f) {
        return ChildrenDrawRect(*this);
    }
    return TRectF{mX, mY, mWidth, mHeight};
}

void TMultyToolObject::ApplyTool(TObjectMouseEvent* event) {
    TTool* tool = event->tool;
    if (!CanUseTool(tool) || !tool->IsComplete()) {
        // The wrong-tool texts are filled by nothing, so no signal follows.
        mWrongTool = true;
        return;
    }
    const std::string id = tool->GetCurrentId();
    DebugTrace("Apply tool %s", id.c_str());
    TObject* target = nullptr;
    // In group mode the object's own counter and OnToolUsed take the tool; IsSolved stays false,
    // so the counting below never runs.
    if (mGroup) {
        target = this;
    } else {
        OfferToChildren(
            [&](TObject& child) {
                // A child fits when the tool's id is one of its needed tools, it has not had one
                // yet, and, with "checkcoords", the press lies inside it; the first such child
                // wins.
                const bool needs = std::find(child.mNeededTools.begin(), child.mNeededTools.end(),
                                             id) != child.mNeededTools.end();
                if (needs && !child.mToolUsed &&
                    (!mCheckCoords || child.ContainsPoint(event->x, event->y))) {
                    target = &child;
                    return true;
                }
                return false;
            },
            false);
    }
    // The target's tool counter must still advance within its limit; otherwise the tool does
    // nothing.
    if (target == nullptr || !target->AdvanceCounter(target->mToolClicks, target->mMaxClicksTool)) {
        return;
    }
    target->OnToolUsed(event);
    mDone = IsSolved();
    if (mDone) {
        // Once the last child has had its tool, the object counts one tool use of its own, so its
        // reactions run once for the whole set.
        AdvanceCounter(mToolClicks, mMaxClicksTool);
        OnToolUsed(event);
    }
}

void TMultyToolObject::Click(TObjectMouseEvent* event) {
    // The need-tool sound plays only while the click limit is not reached.
    if (!mNeededTools.empty() && !IsClickLimitReached()) {
        PlayThroughRootSpace(*this, mSoundNeedTool);
    }
    // 64 bits: the limits come from data and may be the lowest int.
    if (int64_t{mClicks} < int64_t{mMaxClicks} - 1) {
        ++mClicks;
        // The counter stops one below the freeze count: with a freeze count of 3 it goes 0, 1, 2
        // and stays at 2. Example: counter -1 and a limit of 3 make the counter 0, so the first
        // record is the one handed over below.
        mClicks = static_cast<int>(std::min<int64_t>(mClicks, int64_t{mFreezeClicks} - 1));
        if (mClicks >= 0) {
            RaiseFlagEvents(mClicks, mFlags);
        }
        // Click actions are numbered from 1, one above the counter.
        OnClickAction(mClicks + 1, event->x, event->y);
        PlayThroughRootSpace(*this, mSound);
    }
    ApplyClickReactions(event->x, event->y);
    // Without a gift record the object hides only when "hide on click" is set; with one,
    // GiveClickGift has already hidden and locked it.
    if (!GiveClickGift(*this, true) && mHideOnClick) {
        mVisible = false;
    }
}

bool TMultyToolObject::OnMouseDown(TObjectMouseEvent* event) {
    if (event == nullptr) {
        return false;
    }
    const bool hit = HitTest(event->x, event->y, true);
    // A miss, or an object already done, leaves the press to others.
    if (!hit || mDone) {
        return false;
    }
    TTool* tool = event->tool;
    DebugTrace("Click on multyobject %s tool %s %d", mName.c_str(),
               tool != nullptr ? tool->GetCurrentId().c_str() : "",
               tool != nullptr ? tool->GetUseState() : -1);
    if (tool != nullptr) {
        // A tool in hand that the object no longer accepts is ignored, with no click counted
        // instead.
        if (AcceptsTools()) {
            ApplyTool(event);
        }
    } else {
        Click(event);
    }
    if (mGroup) {
        // In group mode children see the press as well, after the object's own handling, and the
        // result is still the object's hit.
        OfferMouseDown(*this, event, TChildOrder::LastToFirst);
    }
    return hit;
}

bool TMultyToolObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    // The children are asked only when the base object did not take the move.
    if (TObject::OnMouseMove(event, handled)) {
        return true;
    }
    return mGroup && OfferMouseMove(*this, event, handled, TChildOrder::LastToFirst);
}

bool TMultyToolObject::OnMouseUp(TObjectMouseEvent* event) {
    if (TObject::OnMouseUp(event)) {
        return true;
    }
    return mGroup && OfferMouseUp(*this, event, TChildOrder::LastToFirst);
}

bool TMultyToolObject::OnMouseDrag(TObjectMouseEvent* event) {
    // The base object never sees drags; only a group passes them to its children.
    return mGroup && OfferMouseDrag(*this, event, TChildOrder::LastToFirst);
}
