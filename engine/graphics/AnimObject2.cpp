/*
 * Holds the state of an animation that is never loaded or drawn: Start resets progress and the
 * frame to mStartFrame, the load calls only record the name and return false, and every position
 * change goes through OnMoved.
 */
#include "engine/graphics/AnimObject2.h"

AnimObject2::AnimObject2() {
    // Begins finished, so IsPlaying stays false until Start runs.
    mFinished = true;
}

AnimObject2::~AnimObject2() {
    mSprite.Release();
}

void AnimObject2::Poll() {
    (void)IsFinished();
}

void AnimObject2::Start() {
    mStopped = false;
    mFinished = false;
    mProgressA = 0.0f;
    mProgressB = 0.0f;
    mCurrentFrame = mStartFrame;
}

bool AnimObject2::LoadFromFile(const std::string& path) {
    mAnimationName = path;
    return false;
}

bool AnimObject2::LoadAnimation(const std::string& name) {
    mAnimationName = name;
    return false;
}

void AnimObject2::SetPositionInt(int x, int y) {
    SetPositionF(static_cast<float>(x), static_cast<float>(y));
}

void AnimObject2::SetPositionF(float x, float y) {
    mPosX = x;
    mPosY = y;
    OnMoved();
}

// Copies the name, the play flags, position, angle, scale and frames, but not progress or the
// sprite; with copying deleted, this is the only way to duplicate one.
void AnimObject2::CopyFrom(const AnimObject2& other) {
    mAnimationName = other.mAnimationName;
    mStartFrame = other.mStartFrame;
    mStopped = other.mStopped;
    mFinished = other.mFinished;
    mPosX = other.mPosX;
    mPosY = other.mPosY;
    mAnimAngle = other.mAnimAngle;
    mScale = other.mScale;
    mCurrentFrame = other.mCurrentFrame;
}
