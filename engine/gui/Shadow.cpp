/*
 * Fades a full-screen shadow texture from 0 up to mMaxAlpha and back down with a tween, driven by
 * the state machine in Update. Without mHold, reaching the maximum starts the fade-out; FadeOut
 * starts it from the current alpha.
 */
#include "engine/gui/Shadow.h"

#include "engine/gui/Fader.h"

TShadow::TShadow() {
    mImage.Load(kShadowTexture);
    mTween.SetValue(0.0f);
}

void TShadow::FadeIn() {
    mTween.mFinishAtOnce = true;
    mTween.Start(true, 0.0f, mMaxAlpha, mFadeTime);
}

void TShadow::FadeOut() {
    mState = 1;
    mTween.mFinishAtOnce = true;
    mTween.Start(true, mAlpha, 0.0f, mFadeTime);
}

bool TShadow::Update(float dt) {
    switch (mState) {
    case 0:
        // The limit is checked before the tween moves, so the state changes one update after the
        // value reaches it.
        if (mAlpha >= mMaxAlpha) {
            mAlpha = mMaxAlpha;
            if (mHold) {
                mState = 2;
            } else {
                mState = 1;
                mTween.Start(true, mAlpha, 0.0f, mFadeTime);
            }
        } else {
            mTween.Update(dt);
            mAlpha = mTween.GetValue();
        }
        return false;
    case 1:
        if (mAlpha <= 0.0f) {
            mState = 2;
            mFinished = true;
            mAlpha = 0.0f;
            // State 2 never returns true, so a fade-out reports its end once.
            return true;
        }
        mTween.Update(dt);
        mAlpha = mTween.GetValue();
        return false;
    default:
        mTween.Update(dt);
        mAlpha = mTween.GetValue();
        return false;
    }
}

void TShadow::Draw() {
    mImage.SetPosition(0.0f, 0.0f, false);
    mImage.Draw(mAlpha);
}
