#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/DrawObject.h"

class TTexture;

// What ghost and infrared object kinds offer the room base: a mark of where
// the ghost-catching tool's lens covers them. The room updates such objects
// only while the lens covers them.
class TToolMarkTarget {
public:
    virtual ~TToolMarkTarget() = default;

    // Offset of the object from the lens's top-left, and the lens picture
    // (shared, so the object may keep it while the tool lets it go).
    virtual void SetToolMark(int dx, int dy, const RefHandle<TTexture>& lens) = 0;
    virtual void ClearToolMark() = 0;

    bool mShownThroughTool = false;
    // Infrared kinds: the part of the object inside the lens.
    TRectF mViewRect;
};
