#include "engine/objects/MovingClockArrowObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"
#include "engine/scene/SceneSound.h"

#include <tinyxml.h>

#include <cmath>

namespace {

constexpr float kToRadians = 0.017453292f;

} // namespace

void TMovingClockArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mStartDivision = GetIntAttribute(element, "start_count", 0);
    mDivision = mStartDivision;
    mDivisions = GetIntAttribute(element, "div_num", kDefaultDivisions);
    if (mDivisions <= 0) {
        // The step and the wrap divide by it.
        LogLine("moving_clock_arrow %s: div_num %d is no count, using %d (%s)", mName.c_str(),
                mDivisions, kDefaultDivisions, XmlPlace(element).c_str());
        mDivisions = kDefaultDivisions;
    }
    mTimePerDivision = GetSecondsAttribute(element, "time_per_div", 1.0f);
    mTickTime = GetSecondsAttribute(element, "time_tick", 0.0f);
    mTackTime = GetSecondsAttribute(element, "time_tack", 0.0f);
    mTickSound = GetStringAttribute(element, "tick_sound", "");
    if (mTickTime != 0.0f) {
        mTackTime = mTimePerDivision - mTickTime;
    } else if (mTackTime != 0.0f) {
        mTickTime = mTimePerDivision - mTackTime;
    } else {
        mTickTime = mTimePerDivision / 3.0f;
        mTackTime = mTimePerDivision - mTickTime;
    }
    // Whole degrees per division, as the dials are drawn: 360 / 7 gives 51.
    mStepAngle = static_cast<float>(360 / mDivisions) * kToRadians;
}

void TMovingClockArrowObject::ShowAngle(float radians) {
    // The plain object update, which would bring the sprite in step, does not
    // run for the hand: the sprite is turned here.
    SetAngle(radians);
    if (mSprite) {
        mSprite->SetAngle(radians);
    }
}

void TMovingClockArrowObject::LoadGraphics() {
    TObject::LoadGraphics();
    ShowAngle(static_cast<float>(mDivision) * mStepAngle);
    Start();
}

void TMovingClockArrowObject::Start() {
    Tick();
}

void TMovingClockArrowObject::Reset() {
    mState = kIdle;
    mDivision = mStartDivision;
    ShowAngle(static_cast<float>(mDivision) * mStepAngle);
}

void TMovingClockArrowObject::Tick() {
    ScenePlaySound(mTickSound);
    mTickTurn.mFinishAtOnce = true;
    mTickTurn.mElapsed = 0.0f;
    mTickTurn.Start(true, static_cast<float>(mDivision) * mStepAngle,
                    static_cast<float>(mDivision + 1) * mStepAngle, std::fabs(mTickTime));
    mState = kTicking;
    mDivision = (mDivision + 1) % mDivisions;
}

bool TMovingClockArrowObject::Update(float dt) {
    if (IsLocked()) {
        return false;
    }
    // The time left over when a turn or a wait ends goes on into the next
    // one, so the hand keeps its time per division at any frame rate rather
    // than losing part of a frame at each change.
    float left = dt;
    for (int phase = 0; phase < kMaxStretchesPerUpdate; ++phase) {
        if (mState == kTicking) {
            const float turnLeft =
                mTickTurn.mRunning ? mTickTurn.mDuration - mTickTurn.mElapsed : 0.0f;
            mTickTurn.Update(left);
            ShowAngle(mTickTurn.GetValue());
            if (!mTickTurn.IsDone()) {
                break;
            }
            if (mTackTime > 0.0f) {
                mWait.mDuration = mTackTime;
                mWait.mElapsed = 0.0f;
                mWait.mActive = 1;
            }
            mState = kWaiting;
            left -= turnLeft;
            // Without a wait the next tick follows on the next update.
            if (!(mTackTime > 0.0f) || !(left > 0.0f)) {
                break;
            }
        } else if (mState == kWaiting) {
            const bool waiting = mWait.IsActive();
            const float waitLeft = mWait.mDuration - mWait.mElapsed;
            mWait.Update(left);
            if (mWait.mElapsed < mWait.mDuration) {
                break;
            }
            Tick();
            left -= waitLeft;
            if (!waiting || !(left > 0.0f)) {
                break;
            }
        } else {
            break;
        }
    }
    return false;
}

void TMovingClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mState);
    buffer.WriteInt(mDivision);
    mTickTurn.SaveState(buffer);
    // The wait's elapsed time is not kept: a restored wait starts over.
    mWait.SaveState(buffer);
}

void TMovingClockArrowObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mState = buffer.ReadByte();
    if (mState > kWaiting) {
        mState = kIdle;
    }
    mDivision = buffer.ReadInt();
    if (mDivision < 0 || mDivision >= mDivisions) {
        mDivision = mStartDivision;
    }
    mTickTurn.LoadState(buffer);
    mWait.LoadState(buffer);
}
