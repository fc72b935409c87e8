#pragma once

#include "engine/graphics/IncValue.h"

class TEventGenerator;
class TiXmlElement;

// Told at each event of a generator, from inside its update; may stop or
// restart that generator.
class TEventGeneratorListener {
public:
    virtual ~TEventGeneratorListener() = default;
    virtual void OnGenerateEvent(TEventGenerator* generator) { (void)generator; }
};

// Fires events at random intervals: after a jittered delay and a jittered
// period, "count" times (-1: without end). Random numbers come from rand().
class TEventGenerator {
public:
    TEventGenerator();
    virtual ~TEventGenerator() = default;
    TEventGenerator(const TEventGenerator&) = delete;
    TEventGenerator& operator=(const TEventGenerator&) = delete;

    // Each key defaults to the current value; starts when "play" is set.
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void Update(float dt);
    virtual void Start();
    virtual void Stop();
    virtual bool IsRunning() { return mRunning; }

    int GetFired() const { return mFired; }

    TEventGeneratorListener* mListener = nullptr; // not owned; set by the owner after loading
    float mDelay = 0.0f;
    float mDelayJitter = 0.0f;
    bool mRunning = false;
    float mPeriod = 5.0f;
    float mPeriodJitter = 0.0f;
    IncValue mTimer;
    int mCount = 1;
    int mFired = 0;
    int mId = 0;

private:
    void Arm();
};
