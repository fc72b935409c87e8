#pragma once

// How the running level was played; the stars are tested against it.
struct TLevelStats final {
    int mHintsUsed = 0;
    int mErrors = 0;
    float mTimeUsed = 0.0f;  // seconds
    float mTimeLimit = 0.0f; // seconds
};
