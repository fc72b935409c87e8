/*
 * Fans each pointer event out to the group and all its children, returning true when any of them
 * reported handling it.
 */
#include "engine/objects/MouseEventsGroup.h"

bool TMouseEventsGroup::OnMouseDown(TObjectMouseEvent* event) {
    bool any = TObject::OnMouseDown(event);
    // The child call comes before "|| any", so short-circuiting never skips a child after another
    // one has returned true.
    ForEachChild([&any, event](TObject& child) { any = child.OnMouseDown(event) || any; });
    return any;
}

bool TMouseEventsGroup::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    bool any = TObject::OnMouseMove(event, handled);
    ForEachChild(
        [&any, event, handled](TObject& child) { any = child.OnMouseMove(event, handled) || any; });
    return any;
}

bool TMouseEventsGroup::OnMouseUp(TObjectMouseEvent* event) {
    bool any = TObject::OnMouseUp(event);
    ForEachChild([&any, event](TObject& child) { any = child.OnMouseUp(event) || any; });
    return any;
}

bool TMouseEventsGroup::OnMouseDrag(TObjectMouseEvent* event) {
    bool any = false;
    ForEachChild([&any, event](TObject& child) { any = child.OnMouseDrag(event) || any; });
    return any;
}
