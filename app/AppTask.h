#pragma once

#include "engine/core/MyTask.h"

#include <cstdint>

// The application task: every 16 ms at most (asked once per frame, no
// catch-up), it updates the window manager and, through it, every screen,
// pop-up, board, room and object.
class TMyAppTask final : public TMyTask {
public:
    static constexpr int32_t kIntervalMs = 16;

    // Due one interval from now. Its clock starts now too, so the first run
    // passes the time since creation, never the whole loading time.
    TMyAppTask();

    bool Execute() override;

    float GetDt() const { return mDt; }

private:
    uint32_t mLastTick = 0;
    float mDt = 0.0f;
};
