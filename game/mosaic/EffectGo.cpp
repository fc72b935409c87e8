/*
 * Shows a banner in three phases driven by Update: a fade-in, a hold, then a fade-out with slight
 * growth, calling the listener on entering the last phase and again at its end.
 */
#include "game/mosaic/EffectGo.h"

EffectGo::EffectGo(const std::string& imageName, int x, int y, float appearTime,
                   EffectGoListener* listener, int kind, float fadeOutTime)
    : mKind(kind), mCenterX(static_cast<float>(x)), mCenterY(static_cast<float>(y)),
      mAppearTime(appearTime), mFadeOutTime(fadeOutTime), mListener(listener) {
    mScale.SetValue(1.0f);
    mAlphaValue.Start(true, 0.0f, 1.0f, kFadeInTime);
    mImage.Load(imageName);
    mImage.SetPosition(mCenterX, mCenterY, true);
}

bool EffectGo::Update(float dt) {
    if (mFinished) {
        return true;
    }
    if (mPhase == 0) {
        mClock += dt;
        // mClock counts from creation through phase 1, so kShownUntil is measured from the start:
        // with appearTime 0.5 the banner holds from 0.5 s to 1.0 s, and with appearTime 1.0 or
        // more it holds for a single update.
        if (mAlphaValue.Update(dt) && mClock >= mAppearTime) {
            mAlphaValue.Start(true, 1.0f, 0.0f, mFadeOutTime);
            mScale.Start(true, 1.0f, mGrowScale, mGrowTime);
            mPhase = 1;
        }
    } else if (mPhase == 1) {
        mClock += dt;
        if (mClock >= kShownUntil) {
            mPhase = 2;
            if (mListener) {
                // Last: nothing of the banner is touched after the call.
                mListener->OnEffectGoShown(this);
            }
            return false;
        }
    } else {
        mScale.Update(dt);
        mFinished = mAlphaValue.Update(dt);
        if (mFinished) {
            if (mListener) {
                mListener->OnEffectGoDone(this);
            }
            return true;
        }
    }
    return mFinished;
}

void EffectGo::Draw(float parentAlpha) {
    (void)parentAlpha;
    mImage.SetScale(mScale.GetValue());
    mImage.SetPosition(mCenterX, mCenterY, true);
    mImage.Draw(mAlphaValue.GetValue());
}
