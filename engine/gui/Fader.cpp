/*
 * Runs TFaderShadow as a state machine over one alpha tween. Start tweens 0 to 1 over half of
 * mTotalTime. Update reverses the tween when darkening ends and tells the listener the screen is
 * dark, then after brightening waits mHoldTime before reporting done. Draw shows the shadow
 * texture at the tween's alpha. With the defaults a transition is 0.5 s darkening, 0.5 s
 * brightening and 0.2 s hold.
 */
#include "engine/gui/Fader.h"

#include <cmath>

const char* const kShadowTexture = "textures/gui/sh1";

namespace {

void HoldAt(IncValue& tween, float value) {
    tween.mFinishAtOnce = true;
    tween.SetValue(value);
}

} // namespace

// Loads the texture and holds the tween at 0, so a fader that was never started draws fully
// transparent.
TFaderShadow::TFaderShadow() {
    mImage.Load(kShadowTexture);
    HoldAt(mTween, 0.0f);
}

void TFaderShadow::Start() {
    mTween.mFinishAtOnce = true;
    mTween.Start(true, 0.0f, 1.0f, mTotalTime * 0.5f);
    mState = FADER_DARKEN;
    mHoldCountdown = 0.0f;
    if (mListener) {
        mListener->OnFaderStart(this);
    }
}

void TFaderShadow::StartFade(float from, float to, float time) {
    mTween.mFinishAtOnce = true;
    mTween.Start(true, from, to, std::fabs(time));
    mState = FADER_DARKEN;
    if (mListener) {
        mListener->OnFaderStart(this);
    }
}

void TFaderShadow::Update(float dt) {
    switch (mState) {
    case FADER_DARKEN:
        // With mNoReturn set, the fader stays in the darken state at full cover and OnFaderDark is
        // never sent. The reverse tween starts before the listener call, so a handler may restart
        // the fader.
        if (mTween.Update(dt) && !mNoReturn) {
            mState = FADER_BRIGHTEN;
            mTween.Start(true, mTween.mEnd, mTween.mStart, mTween.mDuration);
            if (mListener) {
                mListener->OnFaderDark(this);
            }
        }
        break;
    case FADER_BRIGHTEN:
        if (mTween.Update(dt)) {
            if (mHoldTime != 0.0f) {
                mHoldCountdown = mHoldTime;
                mState = FADER_HOLD;
            } else {
                mState = FADER_IDLE;
                if (mListener) {
                    mListener->OnFaderDone(this);
                }
            }
        }
        break;
    case FADER_HOLD:
        mHoldCountdown -= dt;
        if (mHoldCountdown <= 0.0f) {
            mHoldCountdown = 0.0f;
            mState = FADER_IDLE;
            if (mListener) {
                mListener->OnFaderDone(this);
            }
        }
        break;
    default:
        break;
    }
}

void TFaderShadow::Draw() {
    mImage.mAlpha = mTween.GetValue();
    mImage.SetPosition(0.0f, 0.0f, false);
    mImage.Draw(1.0f);
}

void TFaderShadow::ReloadTexture() {
    mImage.Release();
    mImage.Load(kShadowTexture);
}
