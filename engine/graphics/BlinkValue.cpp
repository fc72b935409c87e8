/*
 * Runs a value through a four-step table a->b, b->c, c->b, b->a, each step an IncValue ramp
 * lasting the magnitude of mStepTime. Setup fills the table and starts the first step. Update
 * first uses up any delay, then either waits out a pause or advances the ramp, moving to the next
 * step when the ramp completes and counting a cycle each time the index wraps. SaveState and
 * LoadState write and read the same fields in the same order, table included, so a saved blink can
 * be restored.
 */
#include "engine/graphics/BlinkValue.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"

#include <cmath>

void TBlinkValue::Setup(float stepTime, float a, float b, float c) {
    mA = a;
    mB = b;
    mC = c;
    mStepTime = stepTime;
    mSteps = {{a, b}, {b, c}, {c, b}, {b, a}};
    mStepIndex = 0;
    mCyclesDone = 0;
    mFinished = false;
    mState = Stepping;
    mPauseElapsed = 0.0f;
    StartStep();
    mActive = true;
}

void TBlinkValue::StartStep() {
    // Reached from Setup, from Update and from the end of a pause; after LoadState the table can
    // hold any count, so the index is checked here.
    if (mStepIndex < 0 || mStepIndex >= static_cast<int>(mSteps.size())) {
        // A damaged record: nothing to run, so the value stops where it is.
        mFinished = true;
        mActive = false;
        return;
    }
    const auto& step = mSteps[static_cast<size_t>(mStepIndex)];
    // Only the magnitude is used, so a negative mStepTime gives the same duration as a positive
    // one.
    mValue.Start(true, step.first, step.second, std::fabs(mStepTime));
}

bool TBlinkValue::Update(float dt) {
    if (mFinished) {
        return true;
    }
    // The frame that uses up the delay goes on to advance the ramp with that frame's full dt.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f) {
            return false;
        }
        mDelay = 0.0f;
    }
    if (mState == Pausing) {
        mPauseElapsed += dt;
        // The next step starts on the frame where the pause runs out, but its ramp first advances
        // on the following Update.
        if (mPauseElapsed >= mPauseLength) {
            mPauseElapsed = 0.0f;
            mState = Stepping;
            StartStep();
        }
        return mFinished;
    }
    // In the Idle state the ramp still advances, but the index never moves.
    if (mValue.Update(dt) && mState == Stepping) {
        ++mStepIndex;
        if (mStepIndex >= 4) {
            ++mCyclesDone;
            mStepIndex = 0;
        }
        // With mCycleLimit 2, the eighth completed step wraps the index to 0 and brings
        // mCyclesDone to 2, so the blink ends after b->a.
        if (mCycleLimit != -1 && mCyclesDone == mCycleLimit && mStepIndex == 0) {
            mFinished = true;
            mActive = false;
            return true;
        }
        // A half cycle stops once a->b and b->c are done, when the index reaches 2.
        if (mHalfCycle && mStepIndex == 2) {
            mFinished = true;
            mActive = false;
            return true;
        }
        if (mPauseLength == 0.0f) {
            StartStep();
        } else {
            mPauseElapsed = 0.0f;
            mState = Pausing;
        }
    }
    return mFinished;
}

// LoadState reads these back in exactly this order, mC before mB; mDelay and mActive are not
// written.
void TBlinkValue::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteInt(mStepIndex);
    buffer.WriteInt(mCyclesDone);
    buffer.WriteInt(mCycleLimit);
    buffer.WriteFloat(mA);
    buffer.WriteFloat(mC);
    buffer.WriteFloat(mB);
    buffer.WriteInt(mState);
    buffer.WriteFloat(mPauseElapsed);
    buffer.WriteFloat(mStepTime);
    buffer.WriteFloat(mPauseLength);
    buffer.WriteBool(mFinished);
    buffer.WriteBool(mHalfCycle);
    mValue.SaveState(buffer);
    buffer.WriteInt(static_cast<int32_t>(mSteps.size()));
    for (const auto& step : mSteps) {
        buffer.WriteFloat(step.first);
        buffer.WriteFloat(step.second);
    }
}

bool TBlinkValue::LoadState(TBaseBuffer& buffer) {
    mStepIndex = buffer.ReadInt();
    mCyclesDone = buffer.ReadInt();
    mCycleLimit = buffer.ReadInt();
    mA = buffer.ReadFloat();
    mC = buffer.ReadFloat();
    mB = buffer.ReadFloat();
    mState = buffer.ReadInt();
    mPauseElapsed = buffer.ReadFloat();
    mStepTime = buffer.ReadFloat();
    mPauseLength = buffer.ReadFloat();
    mFinished = buffer.ReadBool();
    mHalfCycle = buffer.ReadBool();
    mValue.LoadState(buffer);
    const int32_t count = buffer.ReadInt();
    const auto read = static_cast<size_t>(buffer.GetReadPosition() / 8);
    const size_t left = buffer.ByteCount() > read ? buffer.ByteCount() - read : 0;
    // Each step takes 8 bytes here, so with 20 bytes left at most 2 steps are accepted; a larger
    // or negative count is refused before any storage is made for it.
    if (count < 0 || static_cast<size_t>(count) > left / 8) {
        LogLine("TBlinkValue: bad step count %d", static_cast<int>(count));
        mSteps.clear();
        mFinished = true;
        mActive = false;
        return false;
    }
    mSteps.assign(static_cast<size_t>(count), {0.0f, 0.0f});
    for (auto& step : mSteps) {
        step.first = buffer.ReadFloat();
        step.second = buffer.ReadFloat();
    }
    // The log line appears only when the loaded value was still running; a finished one keeps its
    // index quietly reset to 0.
    if (mStepIndex < 0 || mStepIndex >= static_cast<int>(mSteps.size())) {
        // A step that does not exist cannot run; the value stays where it was loaded.
        if (!mFinished) {
            LogLine("TBlinkValue: step %d of %d", mStepIndex, static_cast<int>(mSteps.size()));
        }
        mStepIndex = 0;
        mFinished = true;
        mActive = false;
    }
    return true;
}
