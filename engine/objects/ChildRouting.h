#pragma once

#include "engine/graphics/DrawObject.h"

class TObject;
class TTool;
struct TObjectMouseEvent;

// Pointer routing and queries that composite object kinds share.

// The order in which children are offered an event.
enum class TChildOrder {
    // List order: the first child (drawn first, lowest) is asked first.
    FirstToLast,
    // The topmost child (drawn last) is asked first.
    LastToFirst,
};

// Each offers the event to the children in the given order and stops at the
// first that takes it; true when one did.
bool OfferMouseDown(TObject& parent, TObjectMouseEvent* event, TChildOrder order);
bool OfferMouseMove(TObject& parent, TObjectMouseEvent* event, bool* handled, TChildOrder order);
bool OfferMouseUp(TObject& parent, TObjectMouseEvent* event, TChildOrder order);
bool OfferMouseDrag(TObject& parent, TObjectMouseEvent* event, TChildOrder order);

// The smallest rectangle holding the draw rectangles of all children; an
// empty rectangle at 0, 0 without children.
TRectF ChildrenDrawRect(TObject& parent);

// Whether one of the children takes tools at all (asked in list order).
bool ChildrenAcceptTools(TObject& parent);

// Whether a tool is taken by one of the children (the plain object test of
// each). With keepOrder, a child still waiting for its tool that refuses it
// makes every later child refuse it as well, so tools go in list order.
bool ChildrenCanUseTool(TObject& parent, TTool* tool, bool keepOrder);
