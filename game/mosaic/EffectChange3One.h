#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <string>

// A ring burst: a ring centred on a point grows from a random small scale to
// a target scale while it fades out, drawn additively unless its creator asks
// for alpha blending. One pass by default; passes wanted -1 repeats without
// end (never put such a burst in a list whose emptiness someone waits for: it
// never finishes).
class EffectChange3One final : public DrawObject {
public:
    static constexpr const char* kWhiteRing = "textures/effect/rings/ringwhite";

    // A random coloured ring on (x + offsetX, y + offsetY), start alpha 1.
    EffectChange3One(int x, int y, int offsetX, int offsetY, float targetScale, float duration);
    // The level-complete window's form: the white ring (fixed) when asked,
    // else a random coloured ring until Start names the picture.
    EffectChange3One(float x, float y, float duration, float targetScale, float startAlpha,
                     bool whiteRing);
    ~EffectChange3One() override = default;
    EffectChange3One(const EffectChange3One&) = delete;
    EffectChange3One& operator=(const EffectChange3One&) = delete;

    using DrawObject::Start;
    // Shows the named picture from now on; the running pass keeps its timing.
    void Start(const std::string& imageName);
    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    // Starts a pass, with a new random ring unless the picture is fixed.
    void Reset() override;

    // Additive (the default) or alpha blending. The coloured rings carry dark
    // edges that only alpha blending shows: the hint ring on a pale tile
    // would otherwise add up to nearly white.
    void SetAdditive(bool additive) { mAdditive = additive; }
    bool IsAdditive() const { return mAdditive; }

    // The three coloured rings a random pick chooses from.
    static const char* RingName(int index);

    int mPassesWanted = 1; // -1: endless
    float GetScaleValue() const { return mScale.GetValue(); }
    float GetAlphaValue() const { return mAlphaValue.GetValue(); }
    float GetElapsed() const { return mElapsed; }
    // The point it is centred on.
    float GetCenterX() const { return mCenterX; }
    float GetCenterY() const { return mCenterY; }
    int GetPassesDone() const { return mPassesDone; }
    StaticImage& GetImage() { return mImage; }

private:
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    StaticImage mImage;
    // The three ring pictures, loaded on the first pass and held: each pass
    // picks one without a load (and without an allocation).
    StaticImage mRingImages[3];
    bool mRingsLoaded = false;
    IncValue mAlphaValue;
    IncValue mScale;
    float mBaseX = 0.0f;
    float mBaseY = 0.0f;
    float mStartAlpha = 1.0f;
    float mTargetScale = 1.0f;
    int mPassesDone = 0;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mAdditive = true;
    bool mFixedPicture = false;
};
