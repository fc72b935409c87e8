#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/scene/Effector.h"

class TShowPocketEffector;

// Told on every update once a show-pocket zoom is done, while the effector
// still has an owner. Called from inside the effector's update: the listener
// may detach it, but whoever holds the effector removes it once the update
// has returned (it reads the done flag), never from this call.
class TShowPocketEffectorListener {
public:
    virtual ~TShowPocketEffectorListener() = default;
    virtual void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) { (void)effector; }
};

// Zooms a panel (a pocket view, a secret board) in from a point or back out to
// it: the owner is scaled about a point that moves from the start point to the
// end point. Its creator sets the fields, calls Start and SetOwner, and
// advances it every frame.
class TShowPocketEffector final : public TEffector {
public:
    enum Motion : int { kShow = 0, kHide = 1 };

    TShowPocketEffector() = default;

    // Does not consult the playing flag. Sets the done flag and then tells
    // the listener when the zoom has reached its end.
    void Update(float dt) override;
    void Start() override;
    // Jumps to the end point and scale.
    void Stop() override;
    void ClearKeys() override {}
    std::unique_ptr<TEffector> Clone() override;

    int mMotion = kShow;
    TLineMover mPath;
    IncValue mScaleX;
    IncValue mScaleY;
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
    TShowPocketEffectorListener* mDoneListener = nullptr;

private:
    TShowPocketEffector(const TShowPocketEffector& other) = default;
};
