/*
 * Runs a task's work and moves its due tick forward by the interval, comparing ticks in a
 * wrap-safe way.
 */
#include "engine/core/MyTask.h"

#include "engine/core/Ticks.h"

TMyTask::TMyTask() : mNextDue(GetTicks()) {}

bool TMyTask::Execute() {
    return true;
}

bool TMyTask::Run() {
    uint32_t now = GetTicks();
    if (TickDiff(now, mNextDue) > kResyncLateness) {
        mNextDue = GetTicks();
    }
    bool result = false;
    // With interval 100, due 1000, now 1350 and catch-up set, the due tick becomes 1100, 1200,
    // 1300 and then 1400, so Execute runs four times.
    do {
        mNextDue = (mRescheduleFromNow ? now : mNextDue) + static_cast<uint32_t>(mInterval);
        result = Execute();
    } while (result && mCatchUp && TickDiff(mNextDue, now) < 0);
    return result;
}

bool TMyTask::IsDue() {
    if (mNextDue == kNever) {
        return false;
    }
    return TickDiff(GetTicks(), mNextDue) >= 0;
}
