#pragma once

#include "engine/graphics/IncValue.h"

#include <utility>
#include <vector>

class TBaseBuffer;

// A value that runs a->b, b->c, c->b, b->a, with an optional pause after every
// step, for a number of cycles (or half a cycle: a->b->c).
class TBlinkValue final {
public:
    enum State : int { Stepping = 0, Pausing = 1, Idle = 3 };

    TBlinkValue() = default;

    void Setup(float stepTime, float a, float b, float c);
    void StartStep();
    // Returns finished.
    bool Update(float dt);

    void SaveState(TBaseBuffer& buffer) const;
    // False (and the value finished) when the step count does not fit the bytes left.
    bool LoadState(TBaseBuffer& buffer);

    float GetValue() const { return mValue.mCurrent; }

    std::vector<std::pair<float, float>> mSteps;
    int mStepIndex = 0;
    int mCyclesDone = 0;
    int mCycleLimit = 1; // -1: endless
    float mA = 0.0f;
    float mC = 0.0f;
    float mB = 0.0f;
    int mState = Idle;
    float mStepTime = 0.0f;
    bool mFinished = true;
    float mPauseLength = 0.0f;
    float mPauseElapsed = 0.0f;
    bool mHalfCycle = false;
    IncValue mValue;
    float mDelay = 0.0f;
    bool mActive = false;
};
