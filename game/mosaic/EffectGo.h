#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <string>

class EffectGo;

// Told by a banner; each operation takes the banner and defaults to nothing.
// The banner reports its own end (Update returns true) and whoever holds it
// removes it then; a listener that deletes it inside a call instead must not
// touch it afterwards (the banner touches nothing after either call).
class EffectGoListener {
public:
    virtual ~EffectGoListener() = default;
    // The banner has faded out; its Update returns true in this same call.
    virtual void OnEffectGoDone(EffectGo* effect) { (void)effect; }
    // Never called by the banner; kept for listeners that share the interface.
    virtual void OnEffectGoAppear(EffectGo* effect) { (void)effect; }
    // The banner has been fully shown and starts to leave.
    virtual void OnEffectGoShown(EffectGo* effect) { (void)effect; }
};

// A picture shown as a banner: fades in, holds, then fades out while growing
// a little, telling its listener when it was shown and when it is gone.
class EffectGo final : public DrawObject {
public:
    static constexpr float kFadeInTime = 0.4f;
    static constexpr float kShownUntil = 1.0f;
    static constexpr float kGrowScale = 1.1f;
    static constexpr float kGrowTime = 0.75f;

    EffectGo(const std::string& imageName, int x, int y, float appearTime,
             EffectGoListener* listener, int kind, float fadeOutTime);
    ~EffectGo() override = default;
    EffectGo(const EffectGo&) = delete;
    EffectGo& operator=(const EffectGo&) = delete;

    // The parent alpha is not used: the banner has its own.
    void Draw(float parentAlpha) override;
    bool Update(float dt) override;

    int GetKind() const { return mKind; }
    // 0 appearing, 1 shown, 2 leaving.
    int GetPhase() const { return mPhase; }
    // The point it is centred on.
    float GetCenterX() const { return mCenterX; }
    float GetCenterY() const { return mCenterY; }
    float GetAlphaValue() const { return mAlphaValue.GetValue(); }
    float GetScaleValue() const { return mScale.GetValue(); }
    StaticImage& GetImage() { return mImage; }

private:
    int mKind = 0;
    IncValue mScale;
    IncValue mAlphaValue;
    StaticImage mImage;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    int mPhase = 0;
    float mClock = 0.0f;
    float mAppearTime = 0.0f;
    float mFadeOutTime = 0.0f;
    EffectGoListener* mListener = nullptr;
    float mGrowScale = kGrowScale;
    float mGrowTime = kGrowTime;
};
