#include "engine/objects/ArcMoverObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"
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
    mPassStartAngle = mStartAngle;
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
    mPassStartAngle = mCurrentAngle;
    PlayThroughRootSpace(*this, mPlaySound);
}

void TArcMoverObject::DeactivateAt(int number, int x, int y) {
    TObject::DeactivateAt(number, x, y);
    SceneStopSound(mPlaySound);
}

float TArcMoverObject::PassSweep() const {
    float d = mClockwise ? mEndAngle - mStartAngle : mStartAngle - mEndAngle;
    if (d < 0.0f) {
        d += 360.0f;
    }
    return mClockwise ? d : -d;
}

bool TArcMoverObject::Step(float dt) {
    // A time that is not positive (or not a number) ends the motion at once:
    // there is nothing to divide by.
    if (!(mTime > 0.0f) || mElapsed >= mTime || !mRunning) {
        mRunning = false;
        mFinished = true;
        return false;
    }
    // The angle is worked out from where the pass began, and a pass takes no
    // more than its own time: the last step ends on the end angle, and the
    // time beyond it goes on into the next pass, at any frame rate.
    float left = dt > 0.0f ? dt : 0.0f;
    for (int pass = 0;; ++pass) {
        const float remaining = mTime - mElapsed;
        if (left >= remaining) {
            left -= remaining;
            mElapsed = mTime;
        } else {
            mElapsed += left;
            left = 0.0f;
        }
        mCurrentAngle = std::fmod(mPassStartAngle + PassSweep() * (mElapsed / mTime), 360.0f);
        if (mCurrentAngle < 0.0f) {
            mCurrentAngle += 360.0f;
        }
        if (mElapsed < mTime) {
            break;
        }
        // The passes are counted up to the limit; the counter is not reset
        // after each, or a limit of 3 or more would never be reached.
        ++mPasses;
        if (mLoop != -1 && mPasses >= std::max(mLoop, 1)) {
            mRunning = false;
            mFinished = true;
            break;
        }
        mRunning = true;
        mFinished = false;
        mElapsed = 0.0f;
        mPassStartAngle = mCurrentAngle;
        // A stall far longer than a pass does not spin through every pass.
        if (!(left > 0.0f) || pass + 1 >= kMaxStretchesPerUpdate) {
            break;
        }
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
    // Where the saved pass began, from how far it had run.
    mPassStartAngle = mTime > 0.0f && std::isfinite(mElapsed)
                          ? mCurrentAngle - PassSweep() * (mElapsed / mTime)
                          : mCurrentAngle;
}
