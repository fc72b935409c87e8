/*
 * Runs one swell-and-fade pass over a point: Reset starts the scale and alpha, Update advances
 * them and ends the effect when the scale ends, and Draw stops drawing from then on.
 */
#include "game/mosaic/EffectOneBomb.h"

#include "engine/core/MathUtils.h"

EffectOneBomb::EffectOneBomb(float centerX, float centerY, float duration, float startScale,
                             float endScale, const std::string& imageName)
    : mHomeX(centerX), mHomeY(centerY), mStartScale(startScale), mEndScale(endScale),
      mDuration(duration) {
    if (!imageName.empty()) {
        mImage.Load(imageName);
        mImage.SetPosition(centerX, centerY, true);
    }
    Reset();
}

void EffectOneBomb::Reset() {
    mCenterX = mHomeX;
    mCenterY = mHomeY;
    mElapsed = 0.0f;
    // The scale lasts up to 0.1 s longer than the fade, so the mark is invisible before it ends.
    mScale.Start(true, mStartScale, mEndScale, mDuration + RandomFloat(0.0f, 1.0f) * 0.1f);
    mAlphaValue.Start(true, 1.0f, 0.0f, mDuration);
}

bool EffectOneBomb::Update(float dt) {
    if (mFinished) {
        return true;
    }
    mElapsed += dt;
    const bool scaleEnded = mScale.Update(dt);
    mAlphaValue.Update(dt);
    if (scaleEnded) {
        // Restores the start values; Draw skips them once finished.
        Reset();
        mFinished = true;
    }
    return mFinished;
}

void EffectOneBomb::Draw(float parentAlpha) {
    if (mFinished) {
        return;
    }
    mImage.SetScale(mScale.GetValue());
    mImage.SetPosition(mCenterX, mCenterY, true);
    mImage.mAlpha = mAlphaValue.GetValue() * parentAlpha;
    mImage.Draw(1.0f);
}
