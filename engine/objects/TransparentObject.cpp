/*
 * Each handler first refuses everything while hidden, then runs the object's own base handling,
 * then offers the event to the children from last to first; the result is true when either part
 * took it.
 */
#include "engine/objects/TransparentObject.h"

#include "engine/objects/ChildRouting.h"

bool TTransparentObject::OnMouseDown(TObjectMouseEvent* event) {
    if (!mVisible) {
        return false;
    }
    const bool own = TObject::OnMouseDown(event);
    // The own result is computed first, so the children are offered the event even when the object
    // itself took it.
    return OfferMouseDown(*this, event, TChildOrder::LastToFirst) || own;
}

bool TTransparentObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    if (!mVisible) {
        return false;
    }
    const bool own = TObject::OnMouseMove(event, handled);
    return OfferMouseMove(*this, event, handled, TChildOrder::LastToFirst) || own;
}

bool TTransparentObject::OnMouseUp(TObjectMouseEvent* event) {
    if (!mVisible) {
        return false;
    }
    const bool own = TObject::OnMouseUp(event);
    return OfferMouseUp(*this, event, TChildOrder::LastToFirst) || own;
}

bool TTransparentObject::OnMouseDrag(TObjectMouseEvent* event) {
    if (!mVisible) {
        return false;
    }
    // No base call: the container itself never takes a drag.
    return OfferMouseDrag(*this, event, TChildOrder::LastToFirst);
}
