#pragma once

#include "engine/scene/Object.h"

// "me_group": offers every pointer event to itself and then to every child in
// list order, with no early stop, so overlapping children all react.
class TMouseEventsGroup : public TObject {
public:
    static constexpr int kType = 55;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    // Only the children; the group itself never drags.
    bool OnMouseDrag(TObjectMouseEvent* event) override;
};
