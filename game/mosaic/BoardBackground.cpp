/*
 * Drives the two-pair backdrop as a small state machine: Show loads the pair chosen by mNextPair
 * and restarts both clocks, Update fades the shown pair's hero in and out on those clocks and
 * carries out a requested cross-fade, and Draw paints the four layers back to front.
 */
#include "game/mosaic/BoardBackground.h"

#include <cmath>

namespace {

// How close the hero clock must come to the appear time for the hero to start.
constexpr float kAppearWindow = 0.5f;

} // namespace

TBoardBackground::TBoardBackground() {
    Reset();
}

void TBoardBackground::Reset() {
    mBackFadeTime = 10.0f;
    mHeroFadeTime = 10.0f;
    mTime = 0.0f;
    mHeroTime = 0.0f;
    mNextPair = -1;
    mState = 0;
    mSwitchRequested = false;
}

bool TBoardBackground::HasBothBacks() const {
    return mBack0.GetTexturePtr() != nullptr && mBack1.GetTexturePtr() != nullptr;
}

void TBoardBackground::Show(const std::string& backName, const std::string& heroName) {
    // Only the first Show after a Reset sets alphas: pair 0's back at full, the rest hidden.
    if (mNextPair == -1) {
        mBack0.SetAlpha(1.0f);
        mBack1.SetAlpha(0.0f);
        mHero0.SetAlpha(0.0f);
        mHero1.SetAlpha(0.0f);
        mNextPair = 0;
    }
    if (mNextPair == 0) {
        mBack0.Load(backName);
        mHero0.Load(heroName);
    } else {
        mBack1.Load(backName);
        mHero1.Load(heroName);
    }
    // Toggles 0 and 1, so the next Show loads the other pair.
    mNextPair = (mNextPair + 1) % 2;
    for (AlphaStaticImage* layer : {&mBack0, &mBack1, &mHero0, &mHero1}) {
        layer->SetPosition(0.0f, 0.0f, false);
    }
    if (mState == 0) {
        mState = 1;
    }
    mTime = 0.0f;
    mHeroTime = 0.0f;
}

void TBoardBackground::Update(float dt) {
    mTime += dt;
    mHeroTime += dt;
    AlphaStaticImage* hero = mState == 1 ? &mHero0 : (mState == 3 ? &mHero1 : nullptr);
    if (hero) {
        // Example: with the appear time at 60 the fade-in starts on the first update whose clock
        // falls between 59.5 and 60.5, and only if the hero is fully hidden.
        if (std::fabs(mHeroAppearTime - mTime) <= kAppearWindow && hero->mAlpha == 0.0f) {
            hero->FadeTo(0.0f, 1.0f, mHeroFadeTime);
            mHeroTime = 0.0f;
        }
        if (hero->mAlpha >= 1.0f && mHeroTime >= mHeroHoldTime) {
            hero->FadeTo(1.0f, 0.0f, mHeroFadeTime);
        }
        // Acted on only while a pair is on screen; before that the request stays pending.
        if (mSwitchRequested) {
            mSwitchRequested = false;
            if (mState == 1) {
                mBack1.FadeTo(0.0f, 1.0f, mBackFadeTime);
                mBack0.FadeTo(1.0f, 0.0f, mBackFadeTime);
                mState = 3;
            } else {
                mBack0.FadeTo(0.0f, 1.0f, mBackFadeTime);
                mBack1.FadeTo(1.0f, 0.0f, mBackFadeTime);
                mState = 1;
            }
            // The hero waits out the cross-fade too: with a 10 s fade it appears 70 s after the
            // switch.
            mTime = -mBackFadeTime;
            mHeroTime = -mBackFadeTime;
        }
    }
    for (AlphaStaticImage* layer : {&mBack0, &mBack1, &mHero0, &mHero1}) {
        layer->Update(dt);
    }
}

void TBoardBackground::Draw() {
    for (AlphaStaticImage* layer : {&mBack0, &mBack1, &mHero0, &mHero1}) {
        layer->Draw(1.0f);
    }
}
