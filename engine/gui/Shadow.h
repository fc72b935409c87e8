#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <cstdint>

// Dims everything behind a dialog. Owners hold it by pointer and call its
// Update and Draw from their own.
class TShadow {
public:
    TShadow();
    virtual ~TShadow() = default;
    TShadow(const TShadow&) = delete;
    TShadow& operator=(const TShadow&) = delete;

    // True exactly once: on the first call after a fade-out reached 0.
    virtual bool Update(float dt);
    virtual void Draw();
    void FadeIn();
    // Lowers from the alpha reached so far.
    void FadeOut();

    bool mHold = false;
    StaticImage mImage;
    bool mFinished = false;
    int32_t mState = 0; // 0 fading in, 1 fading out, 2 resting
    float mAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mFadeTime = 1.0f;
    IncValue mTween;
};
