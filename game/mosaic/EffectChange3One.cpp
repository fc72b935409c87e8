/*
 * Plays a ring burst in passes: Reset picks a ring picture unless one is fixed and starts the
 * scale and alpha, Update advances them and begins the next pass when the scale ends, and Draw
 * places the picture on the centre point with the current values.
 */
#include "game/mosaic/EffectChange3One.h"

#include "engine/core/MathUtils.h"
#include "engine/graphics/Texture.h"

#include <cstdlib>

namespace {

constexpr const char* kRings[3] = {"textures/rings/ringyellow", "textures/rings/ringblue",
                                   "textures/rings/ringgreen"};
constexpr const char* kHintRings[3] = {"textures/rings/hintyellow", "textures/rings/hintblue",
                                       "textures/rings/hintgreen"};

} // namespace

// An index outside 0..2 falls back to the first ring.
const char* EffectChange3One::RingName(int index) {
    return (index >= 0 && index < 3) ? kRings[index] : kRings[0];
}

const char* EffectChange3One::HintRingName(int index) {
    return (index >= 0 && index < 3) ? kHintRings[index] : kHintRings[0];
}

EffectChange3One::EffectChange3One(int x, int y, int offsetX, int offsetY, float targetScale,
                                   float duration, Rings rings)
    : mCenterX(static_cast<float>(x + offsetX)), mCenterY(static_cast<float>(y + offsetY)),
      mBaseX(static_cast<float>(x)), mBaseY(static_cast<float>(y)), mTargetScale(targetScale),
      mDuration(duration), mRings(rings), mAdditive(rings == Rings::Soft) {
    Reset();
}

EffectChange3One::EffectChange3One(float x, float y, float duration, float targetScale,
                                   float startAlpha, bool whiteRing)
    : mCenterX(x), mCenterY(y), mBaseX(x), mBaseY(y), mStartAlpha(startAlpha),
      mTargetScale(targetScale), mDuration(duration) {
    if (whiteRing) {
        mImage.Load(kWhiteRing);
        mImage.SetPosition(x, y, true);
        mFixedPicture = true;
    }
    Reset();
}

void EffectChange3One::Start(const std::string& imageName) {
    mImage.Load(imageName);
    mImage.SetPosition(mBaseX, mBaseY, true);
    mFixedPicture = true;
}

void EffectChange3One::Reset() {
    mElapsed = 0.0f;
    if (!mFixedPicture) {
        if (!mRingsLoaded) {
            for (int i = 0; i < 3; ++i) {
                mRingImages[i].Load(mRings == Rings::Hint ? HintRingName(i) : RingName(i));
            }
            mRingsLoaded = true;
        }
        // Shares the held ring's texture instead of loading it again.
        const StaticImage& ring = mRingImages[std::rand() % 3];
        mImage.ShareTexture(ring);
        mImage.SetImageName(ring.GetImageName());
    }
    // The extra scale time is drawn before the start scale.
    const float extra = RandomFloat(0.0f, 1.0f) * 0.1f;
    const float startScale = 0.35f + RandomFloat(0.0f, 1.0f) * 0.05f;
    // The scale runs up to 0.1 s past the fade, so the ring is already transparent before the pass
    // ends: duration 1.0 with extra 0.05 fades out at 1.0 s and ends the pass at 1.05 s.
    mScale.Start(true, startScale, mTargetScale, mDuration + extra);
    mAlphaValue.Start(true, mStartAlpha, 0.0f, mDuration);
}

bool EffectChange3One::Update(float dt) {
    if (mFinished) {
        return true;
    }
    mElapsed += dt;
    const bool scaleEnded = mScale.Update(dt);
    mAlphaValue.Update(dt);
    if (scaleEnded) {
        ++mPassesDone;
        Reset();
    }
    // Endless: -2 never reaches -1, so mFinished stays false.
    if (mPassesWanted == -1) {
        mPassesDone = -2;
    }
    // With one pass wanted, the first scale end gives 1 >= 1; the pass that the Reset above began
    // is then never drawn.
    mFinished = mPassesDone >= mPassesWanted;
    return mFinished;
}

void EffectChange3One::Draw(float parentAlpha) {
    if (mFinished) {
        return;
    }
    mImage.SetScale(mScale.GetValue());
    // Set on each frame because Start and the white-ring constructor place the picture at the base
    // point, without the offset.
    mImage.SetPosition(mCenterX, mCenterY, true);
    mImage.mAlpha = mAlphaValue.GetValue() * parentAlpha;
    mImage.SetBlendMode(mAdditive ? BlendMode::Additive : BlendMode::AlphaBlend);
    mImage.Draw(1.0f);
}
