#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <string>

// A ring burst: a ring centred on a point grows from a random small scale to
// a target scale while it fades out. One pass by default; passes wanted -1
// repeats without end (never put such a burst in a list whose emptiness
// someone waits for: it never finishes).
class EffectChange3One final : public DrawObject {
public:
    static constexpr const char* kWhiteRing = "textures/effect/rings/ringwhite";

    // The coloured rings a pass picks from. Soft: glowing rings drawn
    // additively (the map's ring on the next level to play). Hint: a bright
    // band between two dark edges, drawn with alpha blending, which alone
    // shows the edges: seen on the palest tile as on the darkest.
    enum class Rings { Soft, Hint };

    // A random coloured ring of that set on (x + offsetX, y + offsetY), start alpha 1.
    EffectChange3One(int x, int y, int offsetX, int offsetY, float targetScale, float duration,
                     Rings rings = Rings::Soft);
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

    // Additive (every ring but the hint's) or alpha blending.
    bool IsAdditive() const { return mAdditive; }

    // The three rings of each set a random pick chooses from.
    static const char* RingName(int index);
    static const char* HintRingName(int index);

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
    Rings mRings = Rings::Soft;
    bool mAdditive = true;
    bool mFixedPicture = false;
};
