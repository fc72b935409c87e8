/*
 * Runs the window update on each due run, passing the seconds elapsed since the previous run.
 */
#include "app/AppTask.h"

#include "app/ShellHooks.h"
#include "engine/core/Ticks.h"

TMyAppTask::TMyAppTask() {
    mInterval = kIntervalMs;
    mRescheduleFromNow = 1;
    mCatchUp = 0;
    mLastTick = GetTicks();
    mNextDue = mLastTick + static_cast<uint32_t>(kIntervalMs);
}

bool TMyAppTask::Execute() {
    uint32_t now = GetTicks();
    // Example: 33 ms since the last run gives a dt of 0.033.
    mDt = static_cast<float>(now - mLastTick) / 1000.0f;
    ShellHooks().UpdateWindows(mDt);
    mLastTick = now;
    return true;
}
