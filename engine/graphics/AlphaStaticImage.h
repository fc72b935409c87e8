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
