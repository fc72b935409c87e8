#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

#include <string>

// A drawable that would play a sprite-sheet animation. Nothing loads an
// animation into it, updates it or draws it: its owner only starts it and
// asks whether it plays.
class AnimObject2 final : public DrawObject {
public:
    AnimObject2();
    ~AnimObject2() override;
    AnimObject2(const AnimObject2&) = delete;
    AnimObject2& operator=(const AnimObject2&) = delete;

    void Poll() override;
    void SetScale(float s) override { mScale = s; }
    void Start() override;
    void SetAngle(float radians) override { mAnimAngle = radians; }
    float GetAngle() override { return mAnimAngle; }

    // No animation files are read: loading only remembers the name.
    bool LoadFromFile(const std::string& path);
    bool LoadAnimation(const std::string& name);
    bool IsStopped() const { return mStopped; }
    bool IsPlaying() const { return !mFinished && !mStopped; }
    void SetPositionInt(int x, int y);
    void SetPositionF(float x, float y);
    // Called after every position change.
    void OnMoved() {}
    bool CheckFinished() { return IsFinished(); }
    void Finish() { mFinished = true; }
    void CopyFrom(const AnimObject2& other);

    int mStartFrame = 0;
    bool mStopped = true;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    float mProgressA = 0.0f;
    float mProgressB = 0.0f;
    float mAnimAngle = 0.0f;
    float mScale = 1.0f;
    int mCurrentFrame = 0;
    StaticImage mSprite;
    std::string mAnimationName;
};
