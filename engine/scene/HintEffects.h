#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/graphics/ObjectsManager.h"
#include "engine/graphics/StaticImage.h"

#include <memory>
#include <string>

// A single glint that waits a random delay, then turns half a circle while
// its size and alpha pulse up and down once.
class EffectBlink final : public DrawObject {
public:
    // Centred on (x, y); the delay is drawn between 0 and maxDelay seconds.
    EffectBlink(int x, int y, float stepTime, const std::string& imageName, float maxDelay);
    ~EffectBlink() override;
    EffectBlink(const EffectBlink&) = delete;
    EffectBlink& operator=(const EffectBlink&) = delete;

    bool Update(float dt) override;
    bool IsFinished() override;
    void Draw(float parentAlpha) override;

    bool HasStarted() const { return mStartDelay <= 0.0f; }
    float GetDelayLeft() const { return mStartDelay; }

    StaticImage mSprite;
    IncValue mTurn;
    TBlinkValue mScalePulse;
    TBlinkValue mAlphaPulse;
    float mStartDelay = 0.0f;
    float mStepTime = 0.0f;

private:
    void StartGlint();
};

// One spark of a hint sparkle: waits under a second, then rises 50 to 99
// units while it pulses; gone two seconds after its start.
class TEffectRoomXoItemHint final : public DrawObject {
public:
    TEffectRoomXoItemHint(int x, int y);
    ~TEffectRoomXoItemHint() override;
    TEffectRoomXoItemHint(const TEffectRoomXoItemHint&) = delete;
    TEffectRoomXoItemHint& operator=(const TEffectRoomXoItemHint&) = delete;

    bool Update(float dt) override;
    void Draw(float parentAlpha) override;

    bool HasRisen() const { return mRiseStarted; }
    float GetRiseHeight() const { return mRise.mFromY - mRise.mToY; }

    StaticImage mSprite;
    TBlinkValue mScalePulse;
    TBlinkValue mAlphaPulse;
    TLineMover mRise;
    float mStartDelay = 0.0f;
    float mElapsed = 0.0f;
    int mSparkX = 0;
    int mSparkY = 0;
    bool mRiseStarted = false;
};

// The hint sparkle over an object's box: keeps spawning sparks, 0.15 per 100
// square units alive at most, until its owner deletes it.
class TEffectRoomXoHint final : public DrawObject {
public:
    TEffectRoomXoHint(int left, int top, int right, int bottom);
    ~TEffectRoomXoHint() override;
    TEffectRoomXoHint(const TEffectRoomXoHint&) = delete;
    TEffectRoomXoHint& operator=(const TEffectRoomXoHint&) = delete;

    // Never finishes by itself.
    bool Update(float dt) override;
    void Draw(float parentAlpha) override;

    int GetMaxSparks() const { return mMaxSparks; }
    int GetLiveSparks() const { return mSparks.Count(); }

    ObjectsManager mSparks;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
    int mMaxSparks = 0;
};

// The sparkle above over an object's rectangle (left, top, right, bottom):
// the hint mark the game's scene host makes.
std::unique_ptr<DrawObject> MakeHintSparkle(const TRect& box);
