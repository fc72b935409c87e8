#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

// A sprite whose alpha fades over time; finished while no fade runs.
class AlphaStaticImage : public StaticImage {
public:
    AlphaStaticImage() = default;

    void FadeTo(float from, float to, float duration);
    // Holds the alpha (the fade is done).
    void SetAlpha(float value);
    void SetAlphaValue(float value) { SetAlpha(value); }

    bool Update(float dt) override;
    bool IsFinished() override { return mFade.mDone; }

    IncValue mFade;
};

// A sprite drawn inside a clip rectangle (design units); all zeros: no clipping.
class TClippingImage final : public StaticImage {
public:
    TClippingImage() = default;

    void DrawClipped();

    TRect mClipRect;
};
