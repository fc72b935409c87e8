/*
 * Thin helpers over TObject's child walks. The mouse helpers turn TChildOrder into the walk's
 * reverse flag and stop at the first child that takes the event. The others build the union of the
 * children's draw rectangles and answer tool questions for composite objects.
 */
#include "engine/objects/ChildRouting.h"

#include "engine/scene/Object.h"

#include <algorithm>

bool OfferMouseDown(TObject& parent, TObjectMouseEvent* event, TChildOrder order) {
    // The walk's second argument is true only for LastToFirst, which walks the list backwards.
    return parent.OfferToChildren([event](TObject& child) { return child.OnMouseDown(event); },
                                  order == TChildOrder::LastToFirst);
}

bool OfferMouseMove(TObject& parent, TObjectMouseEvent* event, bool* handled, TChildOrder order) {
    return parent.OfferToChildren(
        [event, handled](TObject& child) { return child.OnMouseMove(event, handled); },
        order == TChildOrder::LastToFirst);
}

bool OfferMouseUp(TObject& parent, TObjectMouseEvent* event, TChildOrder order) {
    return parent.OfferToChildren([event](TObject& child) { return child.OnMouseUp(event); },
                                  order == TChildOrder::LastToFirst);
}

bool OfferMouseDrag(TObject& parent, TObjectMouseEvent* event, TChildOrder order) {
    return parent.OfferToChildren([event](TObject& child) { return child.OnMouseDrag(event); },
                                  order == TChildOrder::LastToFirst);
}

TRectF ChildrenDrawRect(TObject& parent) {
    bool any = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    parent.ForEachChild([&](TObject& child) {
        const TRectF rect = child.GetDrawRect();
        // The first child seeds the bounds, so point 0, 0 is not pulled into the union: children
        // at (10, 10, 5, 5) and (30, 0, 10, 10) give (10, 0, 30, 20).
        if (!any) {
            left = rect.x;
            top = rect.y;
            right = rect.x + rect.w;
            bottom = rect.y + rect.h;
            any = true;
            return;
        }
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.x + rect.w);
        bottom = std::max(bottom, rect.y + rect.h);
    });
    return TRectF{left, top, right - left, bottom - top};
}

bool ChildrenAcceptTools(TObject& parent) {
    return parent.OfferToChildren([](TObject& child) { return child.AcceptsTools(); }, false);
}

bool ChildrenCanUseTool(TObject& parent, TTool* tool, bool keepOrder) {
    bool result = true;
    bool found = false;
    parent.OfferToChildren(
        [&](TObject& child) {
            // TObject's own tests are called, bypassing any override a child kind has.
            const bool usable = child.TObject::CanUseTool(tool);
            // Every child asked before the first taker refused the tool; with keepOrder, each of
            // those that takes tools and has not used one clears result. For children A (waiting,
            // refuses) and B (takes it), the answer is false with keepOrder and true without.
            if (keepOrder && child.TObject::AcceptsTools() && !child.mToolUsed) {
                result = result && usable;
            }
            // The walk stops at the first usable child, so found is true only when one exists.
            found = usable;
            return usable;
        },
        false);
    return found && result;
}
