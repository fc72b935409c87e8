/*
 * Runs a countdown that Update advances by frame time and reports to an optional listener when it
 * starts and when it runs out. Only the duration and the active flag go through the byte buffer.
 */
#include "engine/core/Timer.h"

#include "engine/core/BaseBuffer.h"

void TTimer::Start(float seconds) {
    mDuration = seconds;
    mElapsed = 0.0f;
    mActive = 1;
    if (mListener) {
        mListener->OnTimerStart();
    }
}

bool TTimer::Update(float dt) {
    if (!mActive) {
        return true;
    }
    mElapsed += dt;
    // A duration of 0 or less finishes on the first Update, whatever dt is.
    if (mElapsed >= mDuration) {
        mActive = 0;
        if (mListener) {
            mListener->OnTimerElapsed();
        }
        if (mListener) {
            mListener->OnTimerComplete();
        }
    }
    // After a restart from the listener this reads the new run.
    return mElapsed >= mDuration;
}

void TTimer::LoadState(TBaseBuffer& stream) {
    mDuration = stream.ReadFloat();
    mActive = stream.ReadByte();
}

void TTimer::SaveState(TBaseBuffer& stream) const {
    stream.WriteFloat(mDuration);
    stream.WriteByte(mActive);
}
