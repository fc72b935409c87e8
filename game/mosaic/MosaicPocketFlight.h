#pragma once

#include "engine/graphics/IncValue.h"

class DrawObject;

// Zooms a secret sub-board into view: over the duration the owner's scale
// goes from the start scales to the end scales while the point about which
// it scales travels from the start point to the end point. The owner's
// position is kept so that its own point under the travelling point stays
// fixed on screen; at the end scale it sits at (0, 0).
class TMosaicPocketFlight final {
public:
    TMosaicPocketFlight() = default;

    void Start();
    // Advances by dt seconds and moves the owner; true once the flight is done.
    bool Update(float dt);
    float GetPathX() const;
    float GetPathY() const;

    DrawObject* mOwner = nullptr;
    int mMotion = 0; // 0 show, 1 hide
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mEndX = 0.0f;
    float mEndY = 0.0f;
    float mStartScaleX = 0.2f;
    float mStartScaleY = 0.2f;
    float mEndScaleX = 1.0f;
    float mEndScaleY = 1.0f;
    float mDuration = 0.3f;
    bool mDone = false;

private:
    IncValue mPath; // 0..1 along the segment
    IncValue mScaleX;
    IncValue mScaleY;
};
