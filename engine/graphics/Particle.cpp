/*
 * Animates one sprite particle. Each Update call moves it by its velocity, lowers its life by a
 * fixed step and steps its animation frame. Draw then maps that state onto the StaticImage, using
 * life as alpha and the frame number to pick a cell of the strip.
 */
#include "engine/graphics/Particle.h"

#include <algorithm>

Particle::Particle(const std::string& imageName, const TRect& frameRect, float x, float y,
                   float velocityY)
    : mStartX(x), mStartY(y), mVelocityY(velocityY), mPosX(x), mPosY(y), mFrameRect(frameRect) {
    mSprite.Load(imageName);
}

bool Particle::Update(float dt) {
    (void)dt;
    // A spent particle stays where it is and keeps reporting finished.
    if (mLife <= 0.0f) {
        return true;
    }
    mPosX += mVelocityX;
    mLife -= mLifeStep;
    ++mTicks;
    mPosY += mVelocityY;
    // The clamp keeps life, and so alpha, within 0..1. With the default step of 0.1 it runs out
    // after about ten updates.
    mLife = std::clamp(mLife, 0.0f, 1.0f);
    const int period = mFramePeriod > 0 ? mFramePeriod : 1;
    // With period 2, frames advance on ticks 2, 4 and 6, and wrap to 0 after the last one.
    if (mFrameCount > 0 && mTicks % period == 0) {
        mFrame = (mFrame + 1) % mFrameCount;
    }
    return IsFinished();
}

void Particle::Draw(float parentAlpha) {
    if (mLife <= 0.0f) {
        return;
    }
    if (mFrameRect.w != 0) {
        mSprite.SetSourceRect(TRectF{static_cast<float>(mFrameRect.x + mFrame * mFrameRect.w),
                                     static_cast<float>(mFrameRect.y),
                                     static_cast<float>(mFrameRect.w),
                                     static_cast<float>(mFrameRect.h)});
    }
    mSprite.SetBlendMode(mAdditive ? BlendMode::Additive : BlendMode::AlphaBlend);
    if (mScale != 1.0f) {
        mSprite.SetScale(mScale);
    }
    mSprite.SetColor(
        TColorF::FromBytes(static_cast<unsigned>(mColor.R()), static_cast<unsigned>(mColor.G()),
                           static_cast<unsigned>(mColor.B()), static_cast<unsigned>(mColor.A())));
    mSprite.SetPosition(mPosX, mPosY, mCentered);
    mSprite.SetAngle(-mRotation);
    mSprite.mAlpha = mLife;
    mSprite.Draw(parentAlpha);
}
