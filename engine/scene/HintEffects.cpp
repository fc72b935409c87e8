/*
 * Sparkle effects drawn as DrawObjects: a single random glint, a rising spark, and a box sparkle
 * that keeps adding sparks to an ObjectsManager. Each piece waits its own random start delay.
 * Update then drives angle, scale, alpha or position from pulse and mover values, and Draw copies
 * those values to the sprite. MakeHintSparkle builds the box sparkle from a rectangle.
 */
#include "engine/scene/HintEffects.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.1415927f;
// A box bigger than any screen is bad data; it gets no more sparks than this.
constexpr int kMaxSparks = 1000;

float RandomFraction() {
    // Returns a value from 0 up to 32766/32767, so a delay scaled by it stays below its maximum.
    return static_cast<float>(std::rand() % 32767) / 32767.0f;
}

} // namespace

EffectBlink::EffectBlink(int x, int y, float stepTime, const std::string& imageName, float maxDelay)
    : mStepTime(stepTime) {
    mScalePulse.mHalfCycle = true;
    mAlphaPulse.mHalfCycle = true;
    mTurn.SetValue(0.0f);
    mSprite.Load(imageName);
    mSprite.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    // A zero delay starts the glint here; otherwise Update starts it once the delay runs out.
    mStartDelay = RandomFraction() * maxDelay;
    if (mStartDelay == 0.0f) {
        StartGlint();
    }
}

EffectBlink::~EffectBlink() = default;

void EffectBlink::StartGlint() {
    // The start angle is random between 0 and 179 degrees, and the turn adds half a circle.
    const float a = RandomFraction() * 179.0f * kDegreesToRadians;
    mTurn.Start(true, a, a + kPi, mStepTime);
    mScalePulse.Setup(mStepTime, 0.0f, 1.0f, 0.0f);
    mAlphaPulse.Setup(mStepTime, 0.0f, 1.0f, 0.0f);
}

bool EffectBlink::Update(float dt) {
    if (mStartDelay > 0.0f) {
        mStartDelay -= dt;
        if (mStartDelay > 0.0f) {
            return false;
        }
        // The update that ends the delay also advances the new glint by its full dt.
        StartGlint();
    }
    mTurn.Update(dt);
    mScalePulse.Update(dt);
    return mAlphaPulse.Update(dt);
}

bool EffectBlink::IsFinished() {
    // A glint that is still waiting is not finished, even though its pulse has not begun.
    return mStartDelay <= 0.0f && mAlphaPulse.mFinished;
}

void EffectBlink::Draw(float parentAlpha) {
    (void)parentAlpha;
    if (mStartDelay > 0.0f) {
        return;
    }
    mSprite.mAlpha = mAlphaPulse.GetValue();
    mSprite.SetAngle(mTurn.GetValue());
    mSprite.SetScale(mScalePulse.GetValue());
    mSprite.Draw(1.0f);
}

TEffectRoomXoItemHint::TEffectRoomXoItemHint(int x, int y) : mSparkX(x), mSparkY(y) {
    mScalePulse.mHalfCycle = true;
    mAlphaPulse.mHalfCycle = true;
    mScalePulse.Setup(1.0f, 0.2f, 1.0f, 0.2f);
    mAlphaPulse.Setup(1.0f, 1.0f, 0.5f, 1.0f);
    mSprite.Load("textures/effect/particles");
    mSprite.SetSourceRect(TRectF{32.0f, 64.0f, 32.0f, 32.0f});
    mSprite.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mRise.SetPosition(x, y);
    // The start delay is under one second and is measured against mElapsed.
    mStartDelay = RandomFraction();
}

TEffectRoomXoItemHint::~TEffectRoomXoItemHint() = default;

bool TEffectRoomXoItemHint::Update(float dt) {
    mElapsed += dt;
    if (mElapsed < mStartDelay) {
        return false;
    }
    if (!mRise.mRunning && !mRiseStarted) {
        // The rise height, 50 to 99 units, is chosen once, when the spark first moves.
        const int d = 50 + std::rand() % 50;
        const auto x = static_cast<float>(mSparkX);
        const auto y = static_cast<float>(mSparkY);
        mRise.Move(x, y, x, y - static_cast<float>(d), 2.5f, 0.0f, 0, false);
        mRiseStarted = true;
    }
    mScalePulse.Update(dt);
    mRise.Update(dt);
    mFinished = mAlphaPulse.Update(dt);
    return mFinished;
}

void TEffectRoomXoItemHint::Draw(float parentAlpha) {
    (void)parentAlpha;
    // Nothing is drawn before the rise has begun.
    if (!mRiseStarted) {
        return;
    }
    mSprite.SetPosition(mRise.GetX(), mRise.GetY(), true);
    mSprite.mAlpha = mAlphaPulse.GetValue();
    mSprite.SetScale(mScalePulse.GetValue());
    mSprite.Draw(1.0f);
}

TEffectRoomXoHint::TEffectRoomXoHint(int left, int top, int right, int bottom)
    : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {
    // Only a box with a real area gets sparks: a turned-round box would give a
    // positive product and a modulo by a negative width.
    const long long width = static_cast<long long>(right) - left;
    const long long height = static_cast<long long>(bottom) - top;
    if (width > 0 && height > 0) {
        // The number of sparks allowed is width × height × 0.0015: a 200 by 100 box allows 30.
        const double sparks = static_cast<double>(width) * static_cast<double>(height) * 100.0 /
                              10000.0 * 15.0 / 100.0;
        mMaxSparks = static_cast<int>(std::min(sparks, static_cast<double>(kMaxSparks)));
    }
}

TEffectRoomXoHint::~TEffectRoomXoHint() = default;

bool TEffectRoomXoHint::Update(float dt) {
    // At most one spark is added per update, so the sparkle fills up over several frames.
    // mMaxSparks stays 0 unless the constructor found a positive width and height, and then no
    // spark is added and the modulo below does not run.
    if (mSparks.Count() < mMaxSparks) {
        const long long width = static_cast<long long>(mRight) - mLeft;
        const long long height = static_cast<long long>(mBottom) - mTop;
        const int x = static_cast<int>(mLeft + std::rand() % width);
        const int y = static_cast<int>(mTop + std::rand() % height);
        mSparks.Add(std::make_unique<TEffectRoomXoItemHint>(x, y), 0.0f);
    }
    mSparks.Update(dt);
    return false;
}

void TEffectRoomXoHint::Draw(float parentAlpha) {
    (void)parentAlpha;
    mSparks.Draw();
}

std::unique_ptr<DrawObject> MakeHintSparkle(const TRect& box) {
    // The rectangle's x, y, w and h fill the left, top, right and bottom parameters, in that
    // order.
    return std::make_unique<TEffectRoomXoHint>(box.x, box.y, box.w, box.h);
}
