#pragma once

class TimeCounter;

// Asked after every step; answering false detaches the listener.
class TimeCounterListener {
public:
    virtual ~TimeCounterListener() = default;
    virtual bool OnTimeCounterStep(TimeCounter* counter) = 0;
};

// A seconds counter that counts up or down (the level timer).
class TimeCounter final {
public:
    void Update(float dt);
    // Both take the sign of the value.
    int GetSeconds() const;
    int GetMinutes() const;

    float mValue = 0.0f;
    bool mStopped = false;
    bool mCountingDown = false;
    TimeCounterListener* mListener = nullptr;
};
