/*
 * Group objects pass visibility, locking and activation on to their children, and at setup they
 * pass down their hint and cursor settings as well. Hint collection adds each child the routing
 * helper offers. The found-group variant fires its event-0 reactions, flag events and state values
 * on a press once all its children have used up their clicks. The anim-file object offers each
 * mouse event to its children from first to last.
 */
#include "engine/objects/GroupObject.h"

#include "engine/objects/ChildRouting.h"

#include <cstdint>

void TGroupObject::SetVisible(bool visible) {
    TObject::SetVisible(visible);
    ForEachChild([visible](TObject& child) { child.SetVisible(visible); });
}

bool TGroupObject::OnMouseDown(TObjectMouseEvent* event) {
    const bool taken = TTransparentObject::OnMouseDown(event);
    // A tool press that is taken clears the children's cursors too, when the group has no cursor
    // of its own and has reached its click limit.
    if (taken && event != nullptr && event->tool != nullptr && mCursor.empty() &&
        IsClickLimitReached()) {
        ForEachChild([](TObject& child) { child.mCursor.clear(); });
    }
    return taken;
}

void TGroupObject::InitChildren() {
    ForEachChild([this](TObject& child) {
        child.mHints = mHints;
        child.mHintsLocked = mHintsLocked;
        child.mHintsTool = mHintsTool;
        // Each child's own hint settings and cursor are overwritten with the group's.
        child.mCursor = mCursor;
    });
    // A group that needs tools but names no cursor gives its children the "tool" cursor in place
    // of the empty one copied above.
    if (!mNeededTools.empty() && mCursor.empty()) {
        ForEachChild([](TObject& child) { child.mCursor = "tool"; });
    }
}

void TGroupObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    ForEachChild([number, x, y](TObject& child) { child.ActivateAt(number, x, y); });
}

void TGroupObject::Unlock() {
    TObject::Unlock();
    ForEachChild([](TObject& child) { child.Unlock(); });
}

void TGroupObject::Lock() {
    TObject::Lock();
    ForEachChild([](TObject& child) { child.Lock(); });
}

void TGroupObject::CollectHintObjects(std::vector<TObject*>& list) {
    if (!IsHintable()) {
        return;
    }
    // Nothing is added when the group is not hintable; otherwise each child offered is appended
    // and accepted.
    OfferToChildren(
        [&list](TObject& child) {
            list.push_back(&child);
            return true;
        },
        false);
}

bool TFoudedGroupObject::OnMouseDown(TObjectMouseEvent* event) {
    const bool taken = TGroupObject::OnMouseDown(event);
    // The check runs after every press, taken or not, so once the children are used up each
    // further press fires the reactions again.
    if (AreChildrenUsedUp()) {
        ApplyEventReactions(0);
        RaiseFlagEvents(0, mEventFlags);
        ApplyStateValues(0, mEventStates);
    }
    return taken;
}

bool TFoudedGroupObject::AreChildrenUsedUp() {
    bool usedUp = true;
    ForEachChild([&usedUp](TObject& child) {
        // 64 bits: a limit from the data may be the lowest int.
        const bool done = child.mNeededTools.empty()
                              ? child.mClicks >= int64_t{child.mMaxClicks} - 1
                              : child.mToolClicks >= int64_t{child.mMaxClicksTool} - 1;
        // Worked example: a maximum of 3 clicks counts as done from 2 clicks on. A child that
        // needs tools is checked on its tool clicks against its tool maximum instead.
        usedUp = usedUp && done;
    });
    return usedUp;
}

bool TAnimFileObject::OnMouseDown(TObjectMouseEvent* event) {
    // Each of the four mouse handlers hands the event to the shared routing helper, walking the
    // children first to last.
    return OfferMouseDown(*this, event, TChildOrder::FirstToLast);
}

bool TAnimFileObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    return OfferMouseMove(*this, event, handled, TChildOrder::FirstToLast);
}

bool TAnimFileObject::OnMouseUp(TObjectMouseEvent* event) {
    return OfferMouseUp(*this, event, TChildOrder::FirstToLast);
}

bool TAnimFileObject::OnMouseDrag(TObjectMouseEvent* event) {
    return OfferMouseDrag(*this, event, TChildOrder::FirstToLast);
}
