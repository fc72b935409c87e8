/*
 * Drives one IncValue from the drawable's present angle to the target angle and writes each step
 * back to the drawable. When the value is done, the effect marks itself done, posts its message if
 * one is named, and tells the listener.
 */
#include "engine/objects/RotationEffect.h"

#include "engine/core/MessageManager.h"
#include "engine/graphics/DrawObject.h"

TRotationEffect::TRotationEffect(std::string name, std::string messageName, DrawObject* drawable,
                                 float targetAngle, float time, TRotationEffectListener* listener)
    : TSimpleObject(std::move(name), std::move(messageName)), mDrawable(drawable),
      mListener(listener) {
    // Without a drawable, the value runs from the target to itself, so the effect only waits out
    // its time before reporting its end.
    const float from = mDrawable != nullptr ? mDrawable->GetAngle() : targetAngle;
    mAngle.Start(true, from, targetAngle, time);
}

void TRotationEffect::Update(float dt) {
    mAngle.Update(dt);
    if (mDrawable != nullptr) {
        mDrawable->SetAngle(mAngle.GetValue());
    }
    if (!mAngle.IsDone()) {
        return;
    }
    mDone = true;
    if (!mMessageName.empty()) {
        TMessageManager::Instance()->PostMessage(mMessageName, 0.0f);
    }
    if (mListener != nullptr) {
        mListener->OnRotationEffectDone(mName);
    }
}
