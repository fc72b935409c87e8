#pragma once

#include <cstdint>

class TBaseBuffer;

// Told by a TTimer when it starts and when it runs out. Called synchronously
// from inside TTimer::Start / TTimer::Update; the listener may restart the timer.
class TTimerListener {
public:
    virtual ~TTimerListener() = default;
    virtual void OnTimerStart() {}
    virtual void OnTimerElapsed() {}
    virtual void OnTimerComplete() {}
};

// A countdown in seconds that objects embed. Owners may set the fields
// directly; a fresh timer is inactive.
class TTimer {
public:
    TTimer() = default;
    virtual ~TTimer() = default;

    // duration = seconds, elapsed = 0, active; then the listener's OnTimerStart.
    void Start(float seconds);
    // Inactive: true. Otherwise counts dt; on reaching the duration it
    // deactivates and tells the listener OnTimerElapsed, then OnTimerComplete.
    // True when the timer has run out.
    bool Update(float dt);
    // Reads duration (float) and active (byte); elapsed keeps its value.
    void LoadState(TBaseBuffer& stream);
    // The counterpart of LoadState.
    void SaveState(TBaseBuffer& stream) const;

    bool IsActive() const { return mActive != 0; }

    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    uint8_t mActive = 0;
    TTimerListener* mListener = nullptr; // not owned
};
