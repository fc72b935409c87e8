#include "engine/objects/ArcMoverObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/KindXml.h"
#include "engine/scene/SceneSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The degree factor the arc has always used; kept for identical positions.
constexpr float kDegreesToRadians = 0.0174533f;

// start + size / 2, saturated: the numbers come from room files.
int Middle(int start, int size) {
    const int64_t middle = static_cast<int64_t>(start) + size / 2;
    return static_cast<int>(std::clamp<int64_t>(middle, INT32_MIN, INT32_MAX));
}

} // namespace

void TArcMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mRectX = GetIntAttribute(element, "rectX", 0);
    mRectY = GetIntAttribute(element, "rectY", 0);
    mRectW = GetIntAttribute(element, "rectW", 0);
    mRectH = GetIntAttribute(element, "rectH", 0);
    mStartAngle = GetFloatAttribute(element, "startAngle", 0.0f);
    mCurrentAngle = mStartAngle;
    mEndAngle = GetFloatAttribute(element, "sweepAngle", 0.0f);
    mTime = GetSecondsAttribute(element, "time", 0.0f);
    mClockwise = GetBoolAttribute(element, "clockwise", true);
    mPlaySound = GetStringAttribute(element, "play_sound");
    mLoop = GetIntAttribute(element, "loop", 1);
    mElapsed = 0.0f;
    mRunning = false;
    mCentreX = Middle(mRectX, mRectW);
    mCentreY = Middle(mRectY, mRectH);
    if (GetBoolAttribute(element, "play", false)) {
        mRunning = true;
        mFinished = false;
        mPasses = 0;
        ActivateAt(0, 0, 0);
    }
}

void TArcMoverObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    mRunning = true;
    mFinished = false;
    mPasses = 0;
    mElapsed = 0.0f;
    PlayThroughRootSpace(*this, mPlaySound);
}

void TArcMoverObject::DeactivateAt(int number, int x, int y) {
    TObject::DeactivateAt(number, x, y);
    SceneStopSound(mPlaySound);
}

bool TArcMoverObject::Step(float dt) {
    // A time that is not positive (or not a number) ends the motion at once:
    // there is nothing to divide by.
    if (!(mTime > 0.0f) || mElapsed >= mTime || !mRunning) {
        mRunning = false;
        mFinished = true;
        return false;
    }
    if (mClockwise) {
        float d = mEndAngle - mStartAngle;
        if (d < 0.0f) {
            d += 360.0f;
        }
        mCurrentAngle += d * dt / mTime;
    } else {
        float d = mStartAngle - mEndAngle;
        if (d < 0.0f) {
            d += 360.0f;
        }
        mCurrentAngle -= d * dt / mTime;
    }
    if (mCurrentAngle >= 360.0f) {
        mCurrentAngle -= 360.0f;
    }
    if (mCurrentAngle < 0.0f) {
        mCurrentAngle += 360.0f;
    }
    const float a = static_cast<float>(std::max(mRectW, mRectH)) / 2.0f;
    const float b = static_cast<float>(std::min(mRectW, mRectH)) / 2.0f;
    const float radians = mCurrentAngle * kDegreesToRadians;
    float r = 0.0f;
    // A flat rectangle has no ellipse: every point is the centre.
    if (a != 0.0f) {
        const float e = std::sqrt(1.0f - b * b / (a * a));
        const float c = std::cos(radians);
        r = b / std::sqrt(1.0f - e * e * c * c);
    }
    mPosX = TruncateToInt(static_cast<float>(mCentreX) - std::cos(radians) * r);
    mPosY = TruncateToInt(static_cast<float>(mCentreY) - std::sin(radians) * r);
    mElapsed += dt;
    if (mElapsed >= mTime) {
        // The passes are counted up to the limit; the counter is not reset
        // after each, or a limit of 3 or more would never be reached.
        ++mPasses;
        if (mLoop != -1 && mPasses >= std::max(mLoop, 1)) {
            mRunning = false;
            mFinished = true;
        } else {
            mRunning = true;
            mFinished = false;
            mElapsed = 0.0f;
        }
    }
    return true;
}

bool TArcMoverObject::Update(float dt) {
    TObject::Update(dt);
    if (mRunning) {
        if (Step(dt)) {
            SetPosition(static_cast<float>(mPosX), static_cast<float>(mPosY), true);
        }
        if (mFinished) {
            ApplyEventReactions(0);
        }
    }
    return false;
}

void TArcMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(TruncateToInt(mCurrentAngle * 1000.0f));
    buffer.WriteInt(TruncateToInt(mElapsed * 1000.0f));
    buffer.WriteBool(mRunning);
    buffer.WriteBool(mFinished);
}

void TArcMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mCurrentAngle = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mElapsed = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mRunning = buffer.ReadBool();
    mFinished = buffer.ReadBool();
}
