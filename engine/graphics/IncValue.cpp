/*
 * Runs a linear tween. The Start variants and SetValue set the start, end and duration. Update,
 * called each frame with the elapsed time, first uses up any delay, then moves the current value;
 * at the end it snaps to the end value and tells the listener. SaveState and LoadState write and
 * read the same fields in the same order.
 */
#include "engine/graphics/IncValue.h"

#include "engine/core/BaseBuffer.h"

#include <cmath>

void IncValue::Start(bool run, float from, float to, float duration) {
    mStart = from;
    mCurrent = from;
    mEnd = to;
    // A negative duration runs over its absolute length.
    mDuration = std::fabs(duration);
    mElapsed = 0.0f;
    if (from == to && mFinishAtOnce) {
        mDone = true;
        mRunning = false;
        return;
    }
    if (run) {
        mDone = false;
        mRunning = true;
        mPaused = false;
    }
}

void IncValue::StartInt(int from, int to, bool run, float duration) {
    Start(run, static_cast<float>(from), static_cast<float>(to), duration);
}

void IncValue::StartUnit(float duration) {
    mStart = 0.0f;
    mCurrent = 0.0f;
    mEnd = 1.0f;
    mDuration = std::fabs(duration);
    mElapsed = 0.0f;
    mDone = false;
    mRunning = true;
    mPaused = false;
}

void IncValue::SetValue(float value) {
    mStart = value;
    mCurrent = value;
    mEnd = value;
    mElapsed = 0.0f;
    mDuration = std::fabs(mDuration);
    mDone = true;
    mRunning = false;
}

bool IncValue::Update(float dt) {
    // While paused or done, no time is counted, not even against the delay.
    if (mPaused || mDone) {
        return mDone;
    }
    // The update that ends the delay still adds its whole dt: a delay of 0.3 with dt 0.5 gives
    // elapsed 0.5.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f) {
            return false;
        }
        mDelay = 0.0f;
    }
    mElapsed += dt;
    // Clamping keeps t at most 1, so the value never passes the end.
    if (mElapsed > mDuration) {
        mElapsed = mDuration;
    }
    // A zero duration finishes on the first update. Example: from 2 to 10 over 4 with elapsed 1
    // gives t 0.25 and the value 4.
    const float t = mDuration == 0.0f ? 1.0f : mElapsed / mDuration;
    mCurrent = mStart + (mEnd - mStart) * t;
    mDone = mElapsed >= mDuration;
    if (mDone) {
        mRunning = false;
        mPaused = false;
        mCurrent = mEnd;
        if (mListener) {
            // The listener may restart this value; nothing after it touches the fields.
            mListener->OnIncValueDone(this);
        }
    }
    return mDone;
}

void IncValue::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteFloat(mCurrent);
    buffer.WriteFloat(mStart);
    buffer.WriteFloat(mEnd);
    buffer.WriteFloat(mDuration);
    buffer.WriteFloat(mElapsed);
    buffer.WriteBool(mDone);
    buffer.WriteBool(mRunning);
    buffer.WriteBool(mPaused);
    buffer.WriteBool(mFinishAtOnce);
}

void IncValue::LoadState(TBaseBuffer& buffer) {
    mCurrent = buffer.ReadFloat();
    mStart = buffer.ReadFloat();
    mEnd = buffer.ReadFloat();
    mDuration = buffer.ReadFloat();
    mElapsed = buffer.ReadFloat();
    mDone = buffer.ReadBool();
    mRunning = buffer.ReadBool();
    mPaused = buffer.ReadBool();
    mFinishAtOnce = buffer.ReadBool();
}
