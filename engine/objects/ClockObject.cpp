/*
 * Routes pointer and tool input from a clock parent to its hand children and decides when the
 * clock is solved; it also holds a counter that fires once when counted down. OnMouseDown checks
 * the lock, the hit, the tool and the click counter, then offers the press to each child. Only the
 * first hand that starts a drag keeps its drag flag. Once a hand that just turned solved leaves
 * every hand solved, Solve marks the clock and runs reactions 0, the click and the gift. Moves
 * reach the dragged hand before the other children, and tool presses go through ApplyTool.
 */
#include "engine/objects/ClockObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/GameCursors.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/ClockArrowObject.h"
#include "engine/objects/MultyToolObject.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/Tool.h"

#include <limits>

TClockArrowObject* TClockObject::AsHand(TObject& child) {
    // The type check comes first: a limited hand derives from the clock hand but reports its own
    // type, so it is never treated as a hand here.
    return child.GetType() == TClockArrowObject::kType ? dynamic_cast<TClockArrowObject*>(&child)
                                                       : nullptr;
}

void TClockObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // Order is free by default; a clock without "onclick" still takes plain presses.
    mKeepOrder = GetBoolAttribute(element, "keeporder", false);
    mClockOnClick = GetBoolAttribute(element, "onclick", true);
}

bool TClockObject::HitTest(int x, int y, bool respectLocked) {
    if (TObject::HitTest(x, y, respectLocked)) {
        return true;
    }
    return OfferToChildren(
        [x, y, respectLocked](TObject& child) { return child.HitTest(x, y, respectLocked); },
        false);
}

bool TClockObject::AcceptsTools() {
    return ChildrenAcceptTools(*this);
}

bool TClockObject::CanUseTool(TTool* tool) {
    return ChildrenCanUseTool(*this, tool, mKeepOrder);
}

void TClockObject::RemoveEventTasks() {
    // Only the first entry of the list is passed on; nothing happens with no listener or an empty
    // list.
    if (mListener != nullptr && !mEventTasksRemoved.empty()) {
        mListener->OnRemoveTasks(mEventTasksRemoved.front(), this);
    }
}

bool TClockObject::AreHandsSolved() {
    bool any = false;
    bool all = true;
    ForEachChild([&](TObject& child) {
        if (TClockArrowObject* hand = AsHand(child)) {
            any = true;
            all = all && hand->IsSolved();
        }
    });
    // A clock with no hands is never solved, even though no hand is unsolved.
    return any && all;
}

void TClockObject::ApplyTool(TObjectMouseEvent* event) {
    TTool* tool = event->tool;
    if (!CanUseTool(tool)) {
        // The wrong-tool texts are filled by nothing, so no signal follows.
        mWrongTool = true;
        return;
    }
    TObject* target = nullptr;
    OfferToChildren(
        [&](TObject& child) {
            if (child.CanUseTool(tool)) {
                target = &child;
                return true;
            }
            return false;
        },
        false);
    // The target is the child the offer settled on; the press counts only if that child accepts
    // it.
    if (target == nullptr || !target->OnMouseDown(event)) {
        return;
    }
    TClockArrowObject* hand = AsHand(*target);
    if (hand == nullptr || !hand->IsSolved()) {
        return;
    }
    // Every child must have used its tool, not only the hands.
    bool allTools = true;
    ForEachChild([&allTools](TObject& child) { allTools = allTools && child.mToolUsed; });
    if (allTools) {
        mSolved = true;
        ApplyEventReactions(0);
        OnToolUsed(event);
    }
}

void TClockObject::Solve(TObjectMouseEvent* event) {
    mSolved = true;
    ApplyEventReactions(0);
    OnClicked(event);
    GiveClickGift(*this, mHideOnClick);
}

bool TClockObject::OnMouseDown(TObjectMouseEvent* event) {
    if (event == nullptr) {
        return false;
    }
    TTool* tool = event->tool;
    if (mLocked) {
        // A locked clock only reports whether a toolless press hits it; it changes nothing.
        return tool == nullptr && HitTest(event->x, event->y, true);
    }
    const bool hit = HitTest(event->x, event->y, false);
    if (!hit || mSolved) {
        return false;
    }
    if (TGameCursors* cursors = TGameCursors::Peek()) {
        cursors->SelectCursor("active");
    }
    if (tool != nullptr) {
        if (AcceptsTools()) {
            ApplyTool(event);
        }
        // A tool press reports the hit even when the children take no tools.
        return hit;
    }
    if (!mClockOnClick) {
        return false;
    }
    // A press the counter does not let through still reports the hit but reaches no child.
    if (!AdvanceCounter(mClicks, mMaxClicks)) {
        return hit;
    }
    bool wasDragging = false;
    ForEachChild([&wasDragging](TObject& child) {
        if (TClockArrowObject* hand = AsHand(child)) {
            wasDragging = wasDragging || hand->mDragging;
        }
    });
    bool started = false;
    bool solved = false;
    OfferToChildren(
        [&](TObject& child) {
            DebugTrace("Mouse down: %s", child.mName.c_str());
            child.OnMouseDown(event);
            TClockArrowObject* hand = AsHand(child);
            if (hand == nullptr) {
                return false;
            }
            // If a hand was already dragging, this press lets it go and takes no new one.
            // Otherwise every hand after the first new drag is reset, so at most one hand is
            // dragged.
            if (wasDragging || started) {
                hand->mDragging = false;
            } else if (hand->mDragging) {
                started = true;
            }
            // The whole-clock check runs only after a hand reports itself solved.
            if (hand->IsSolved() && AreHandsSolved()) {
                solved = true;
                return true;
            }
            return false;
        },
        false);
    if (solved) {
        Solve(event);
        return true;
    }
    return hit;
}

bool TClockObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    TObject* dragged = nullptr;
    ForEachChild([&dragged](TObject& child) {
        if (TClockArrowObject* hand = AsHand(child); hand != nullptr && hand->mDragging) {
            dragged = &child;
        }
    });
    // The dragged hand gets the move first. The offer then skips it so it never sees the same move
    // twice.
    const bool draggedTook = dragged != nullptr && dragged->OnMouseMove(event, handled);
    const bool otherTook = OfferToChildren(
        [&](TObject& child) { return &child != dragged && child.OnMouseMove(event, handled); },
        false);
    return draggedTook || otherTook;
}

bool TClockObject::OnMouseUp(TObjectMouseEvent* event) {
    bool taken = false;
    // The call stands before the "or" so every child gets the release, even after one has taken
    // it.
    ForEachChild([&](TObject& child) { taken = child.OnMouseUp(event) || taken; });
    return taken;
}

void TActivateCounter::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mCount = GetIntAttribute(element, "count", 1);
}

void TActivateCounter::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mCount = buffer.ReadInt();
}

void TActivateCounter::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mCount);
}

void TActivateCounter::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    const int before = mCount;
    // Further activations count on below 0; the lowest count stays put.
    if (mCount > std::numeric_limits<int>::min()) {
        --mCount;
    }
    // Fires only on the step from 1 to 0. For example, "count" 3 gives 2, 1, 0, so the third
    // activation fires and later ones only go below zero. A count that starts at 0 or below never
    // fires.
    if (before == 1) {
        ApplyEventReactions(0);
        TakeTool(0, mToolGifts);
    }
}
