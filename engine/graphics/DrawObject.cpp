/*
 * Defines the rectangle union, and a listener default that ignores each strip wrap.
 */
#include "engine/graphics/DrawObject.h"

#include <algorithm>

TRect UnionRect(const TRect& a, const TRect& b) {
    TRect r;
    r.x = std::min(a.x, b.x);
    r.y = std::min(a.y, b.y);
    r.w = std::max(a.x + a.w, b.x + b.w) - r.x;
    r.h = std::max(a.y + a.h, b.y + b.h) - r.y;
    return r;
}

void TCadrImageListener::OnCadrImageLoop(TCadrImage* strip) {
    (void)strip;
}
