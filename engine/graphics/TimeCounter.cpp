#include "engine/graphics/TimeCounter.h"

namespace {

// Whole seconds toward zero; values beyond the int range (or NaN) cannot be shown anyway.
int WholeSeconds(float value) {
    if (!(value > -2.0e9f && value < 2.0e9f)) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

void TimeCounter::Update(float dt) {
    if (mStopped) {
        return;
    }
    mValue += mCountingDown ? -dt : dt;
    if (mListener && !mListener->OnTimeCounterStep(this)) {
        mListener = nullptr;
    }
}

int TimeCounter::GetSeconds() const {
    const int t = WholeSeconds(mValue);
    return t - (t / 60) * 60;
}

int TimeCounter::GetMinutes() const {
    const int t = WholeSeconds(mValue);
    return (t / 60) % 60;
}
