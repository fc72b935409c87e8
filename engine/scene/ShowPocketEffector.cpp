/*
 * Drives a pocket zoom frame by frame. Start launches the point mover and both scale ramps over
 * the same duration. Update applies the ramped scale to the owner and offsets it so it grows about
 * the moving point. The Y ramp alone decides when the zoom is done.
 */
#include "engine/scene/ShowPocketEffector.h"

#include "engine/graphics/DrawObject.h"

void TShowPocketEffector::Start() {
    mPath.Move(mStartX, mStartY, mEndX, mEndY, mDuration, 0.0f, 0, true);
    mScaleX.Start(true, mStartScaleX, mEndScaleX, mDuration);
    mScaleY.Start(true, mStartScaleY, mEndScaleY, mDuration);
    mDone = false;
}

void TShowPocketEffector::Stop() {
    mPath.Move(mEndX, mEndY, mEndX, mEndY, 0.0f, 0.0f, 0, true);
    mScaleX.SetValue(mEndScaleX);
    mScaleY.SetValue(mEndScaleY);
    mDone = true;
}

void TShowPocketEffector::Update(float dt) {
    if (mOwner == nullptr) {
        return;
    }
    mPath.Update(dt);
    mScaleX.Update(dt);
    mScaleY.Update(dt);
    mOwner->SetScaleXY(mScaleX.GetValue(), mScaleY.GetValue());
    const float rx = mMotion == kShow ? mEndScaleX : mStartScaleX;
    const float ry = mMotion == kShow ? mEndScaleY : mStartScaleY;
    // The offset is (reference scale - current scale) x point. For example, showing with end scale
    // 1, current scale 0.2 and point x 100 gives x 80, which falls to 0 as the scale reaches 1.
    mOwner->SetPosition((rx - mOwner->GetScaleX()) * mPath.GetX(),
                        (ry - mOwner->GetScaleY()) * mPath.GetY(), true);
    mDone = mScaleY.IsDone();
    if (mDone && mDoneListener != nullptr) {
        mDoneListener->OnShowPocketEffectorListenerDone(this);
    }
}

std::unique_ptr<TEffector> TShowPocketEffector::Clone() {
    return std::unique_ptr<TEffector>(new TShowPocketEffector(*this));
}
