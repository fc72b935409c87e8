#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <string>

// A mark over one cell that swells from one scale to another while it fades
// out, then ends (a bomb going off, a wrong colour).
class EffectOneBomb final : public DrawObject {
public:
    static constexpr const char* kBombImage = "textures/bomb";
    static constexpr const char* kMistakeImage = "textures/items/mistake";

    // An empty name runs its time without a picture.
    EffectOneBomb(float centerX, float centerY, float duration, float startScale, float endScale,
                  const std::string& imageName);
    ~EffectOneBomb() override = default;
    EffectOneBomb(const EffectOneBomb&) = delete;
    EffectOneBomb& operator=(const EffectOneBomb&) = delete;

    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    void Reset() override;

    float GetScaleValue() const { return mScale.GetValue(); }
    float GetAlphaValue() const { return mAlphaValue.GetValue(); }
    float GetElapsed() const { return mElapsed; }
    // The point it is centred on.
    float GetCenterX() const { return mCenterX; }
    float GetCenterY() const { return mCenterY; }
    StaticImage& GetImage() { return mImage; }

private:
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    StaticImage mImage;
    IncValue mAlphaValue;
    IncValue mScale;
    float mHomeX = 0.0f;
    float mHomeY = 0.0f;
    float mStartScale = 1.0f;
    float mEndScale = 1.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
};
