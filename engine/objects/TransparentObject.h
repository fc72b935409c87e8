#pragma once

#include "engine/scene/Object.h"

// "transp": an invisible container whose children receive the pointer from
// the topmost down, the first that takes an event ending the walk. Hidden,
// it takes nothing and passes nothing on. The base of the composite kinds.
class TTransparentObject : public TObject {
public:
    static constexpr int kType = 40;

    int GetType() override { return kType; }
    // The object's own handling, then the children from the last to the first.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    // Only the children, from the last to the first; the container never drags.
    bool OnMouseDrag(TObjectMouseEvent* event) override;
};
