/*
 * Animates a pocket flight. Start restarts the path fraction and both scales over mDuration. Each
 * Update then advances them, rescales the owner, and moves it about the travelling point, so
 * nothing happens without an owner.
 */
#include "game/mosaic/MosaicPocketFlight.h"

#include "engine/graphics/DrawObject.h"

void TMosaicPocketFlight::Start() {
    mPath.Start(true, 0.0f, 1.0f, mDuration);
    mScaleX.Start(true, mStartScaleX, mEndScaleX, mDuration);
    mScaleY.Start(true, mStartScaleY, mEndScaleY, mDuration);
    mDone = false;
}

float TMosaicPocketFlight::GetPathX() const { return mStartX + (mEndX - mStartX) * mPath.GetValue(); }

float TMosaicPocketFlight::GetPathY() const { return mStartY + (mEndY - mStartY) * mPath.GetValue(); }

bool TMosaicPocketFlight::Update(float dt) {
    if (!mOwner) {
        return mDone;
    }
    mPath.Update(dt);
    mScaleX.Update(dt);
    mScaleY.Update(dt);
    mOwner->SetScaleXY(mScaleX.GetValue(), mScaleY.GetValue());
    // Showing measures offsets from the end scale and hiding from the start scale, so at that
    // reference scale the owner sits at (0, 0). With ref 1, scale 0.2 and path x 100, x = 80.
    const float refX = mMotion == 0 ? mEndScaleX : mStartScaleX;
    const float refY = mMotion == 0 ? mEndScaleY : mStartScaleY;
    mOwner->SetPosition((refX - mOwner->GetScaleX()) * GetPathX(), (refY - mOwner->GetScaleY()) * GetPathY(),
                        true);
    // Only the Y scale decides when the flight is done.
    mDone = mScaleY.IsDone();
    return mDone;
}
