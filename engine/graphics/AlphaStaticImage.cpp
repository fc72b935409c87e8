/*
 * Drives the sprite's alpha from the IncValue mFade: FadeTo or SetAlpha set it, and each Update
 * copies the fade's current value into mAlpha until the fade reports done.
 */
#include "engine/graphics/AlphaStaticImage.h"

void AlphaStaticImage::FadeTo(float from, float to, float duration) {
    mFade.Start(true, from, to, duration);
    mAlpha = from;
}

void AlphaStaticImage::SetAlpha(float value) {
    mFade.SetValue(value);
    mAlpha = value;
}

bool AlphaStaticImage::Update(float dt) {
    if (mFade.mDone) {
        return true;
    }
    if (mFade.mRunning) {
        mFade.Update(dt);
    }
    mAlpha = mFade.mCurrent;
    return mFade.mDone;
}
