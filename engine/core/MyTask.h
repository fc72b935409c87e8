#pragma once

#include <cstdint>

// A piece of work run every so many milliseconds of the tick counter
// (GetTicks). The owner asks IsDue once per frame and calls Run when it is.
class TMyTask {
public:
    static constexpr uint32_t kNever = 0xFFFFFFFFu;
    // A task further behind than this starts afresh instead of catching up.
    static constexpr int32_t kResyncLateness = 1000;

    // Interval 0, both flags clear, due now.
    TMyTask();
    virtual ~TMyTask() = default;
    TMyTask(const TMyTask&) = delete;
    TMyTask& operator=(const TMyTask&) = delete;

    // The work, called by Run. True lets a catch-up task run again at once.
    virtual bool Execute();
    // Reschedules and runs the work (several times for a late catch-up task);
    // answers the last Execute result.
    virtual bool Run();
    // False when never due; otherwise whether the due tick has come, compared
    // by signed difference so the counter's wrap does no harm.
    virtual bool IsDue();

    // Owners set these directly when they make the task.
    uint32_t mNextDue;
    int32_t mInterval = 0;
    // 1: the next due tick counts from the run; 0: from the previous due tick.
    uint8_t mRescheduleFromNow = 0;
    // 1: a late task runs again at once until it has caught up.
    uint8_t mCatchUp = 0;
};

// Signed distance from tick b to tick a, wrap-safe.
inline int32_t TickDiff(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b);
}
