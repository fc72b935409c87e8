#pragma once

#include "engine/graphics/Color.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

#include <string>

// A short-lived sprite that moves by its velocity and fades by its life step
// once per update, whatever the frame time.
class Particle : public DrawObject {
public:
    // frameRect: frame 0 in the texture (frame n at x + n * w); w 0: the whole texture.
    Particle(const std::string& imageName, const TRect& frameRect, float x, float y,
             float velocityY);

    bool Update(float dt) override;
    bool IsFinished() override { return mLife <= 0.0f; }
    void Draw(float parentAlpha) override;

    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mVelocityY = 0.0f;
    float mVelocityX = 0.0f;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    float mRotation = 0.0f; // drawn as its negative
    float mLifeStep = 0.1f;
    int mFrame = 0;
    float mLife = 1.0f; // also the alpha
    int mTicks = 0;
    StaticImage mSprite;
    TColor mColor;
    float mScale = 1.0f;
    bool mAdditive = true;
    int mFramePeriod = 2; // updates per frame; 0 or less counts as 1
    int mFrameCount = 0;  // 0: a single image
    TRect mFrameRect;
    bool mCentered = false;
};
