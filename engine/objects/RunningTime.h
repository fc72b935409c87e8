#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"

// Kinds that run one timed stretch after another (a turn, a wait, a show)
// hand the time left over when one ends on to the next, so they keep their
// pace at any frame rate instead of losing part of a frame at each change.

// How many stretches one update may run through; after a long stall the rest
// of the time is dropped rather than run stretch by stretch.
inline constexpr int kMaxStretchesPerUpdate = 8;

// Advances the value by dt; answers the part of dt beyond its end when this
// update ended it, else 0.
inline float AdvanceWithLeftover(IncValue& value, float dt) {
    const bool running = !value.mDone && !value.mPaused;
    const float delay = value.mDelay > 0.0f ? value.mDelay : 0.0f;
    const float before = delay + value.mDuration - value.mElapsed;
    const bool done = value.Update(dt);
    if (!running || !done) {
        return 0.0f;
    }
    const float left = dt - before;
    return left > 0.0f ? left : 0.0f;
}

// What the line mover's run still takes, its start delay included; 0 when it
// is not running.
inline float TimeLeft(const TLineMover& mover) {
    if (!mover.mRunning) {
        return 0.0f;
    }
    const float delay = mover.mDelay > 0.0f ? mover.mDelay : 0.0f;
    return delay + mover.mProgress.mDuration - mover.mProgress.mElapsed;
}
