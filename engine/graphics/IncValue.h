#pragma once

class TBaseBuffer;
class IncValue;

// Told when a run reaches its end. May call SetValue or Start on the same value.
class IncValueListener {
public:
    virtual ~IncValueListener() = default;
    virtual void OnIncValueDone(IncValue* value) { (void)value; }
};

// A float that moves linearly from a start to an end value over a duration,
// after an optional start delay. Owners read and set the fields directly.
class IncValue final {
public:
    IncValue() = default;

    // Starts a run. Equal ends with finish-at-once set leave it done at once;
    // with run false the done/running/paused flags keep their values.
    void Start(bool run, float from, float to, float duration);
    void StartInt(int from, int to, bool run, float duration);
    // Always runs from 0 to 1.
    void StartUnit(float duration);
    // Holds the value (done, not running); no callback.
    void SetValue(float value);
    // Returns done.
    bool Update(float dt);

    // The 24-byte record (delay and listener are not stored). Reading past the
    // end of the stream gives zeros, as for any record.
    void SaveState(TBaseBuffer& buffer) const;
    void LoadState(TBaseBuffer& buffer);

    float GetValue() const { return mCurrent; }
    bool IsDone() const { return mDone; }

    float mStart = 0.0f;
    float mElapsed = 0.0f;
    float mCurrent = 0.0f;
    float mEnd = 0.0f;
    float mDuration = 0.0f;
    bool mDone = true;
    bool mRunning = false;
    bool mPaused = false;
    bool mFinishAtOnce = true;
    float mDelay = 0.0f;
    IncValueListener* mListener = nullptr;
    // Free for owners (a tutorial step, a count); never saved.
    float mUserValue = 0.0f;
};
