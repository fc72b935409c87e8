/*
 * Fires events from a timer armed with a jittered period and delay. Each event tells the listener,
 * then either stops after "count" events or rearms. A count of -1 runs without end.
 */
#include "engine/graphics/EventGenerator.h"

#include "engine/core/XmlReader.h"

#include <cmath>
#include <cstdlib>

namespace {

// A value between -jitter and jitter.
float Jitter(float jitter) {
    // rand() % 32767 gives 0 to 32766, so the result lies in [-jitter, jitter). For example, a
    // jitter of 1 and a draw of 0 give -1.
    return static_cast<float>(std::rand() % 32767) / 32767.0f * 2.0f * jitter - jitter;
}

} // namespace

TEventGenerator::TEventGenerator() {
    mTimer.SetValue(0.0f);
}

void TEventGenerator::LoadFromXml(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    mPeriod = GetFloatAttribute(element, "time", mPeriod);
    mPeriodJitter = GetFloatAttribute(element, "duration", mPeriodJitter);
    mDelay = GetFloatAttribute(element, "delay", mDelay);
    mDelayJitter = GetFloatAttribute(element, "delayduration", mDelayJitter);
    mRunning = GetBoolAttribute(element, "play", mRunning);
    mCount = GetIntAttribute(element, "count", mCount);
    mId = GetIntAttribute(element, "id", mId);
    if (mRunning) {
        Start();
    }
}

void TEventGenerator::Arm() {
    // fabs turns a period that jitter made negative into a positive one.
    mTimer.StartUnit(std::fabs(mPeriod + Jitter(mPeriodJitter)));
    mTimer.mDelay = mDelay + Jitter(mDelayJitter);
}

void TEventGenerator::Start() {
    mRunning = true;
    mFired = 0;
    Arm();
}

void TEventGenerator::Stop() {
    mRunning = false;
    mFired = 0;
    mTimer.SetValue(0.0f);
    mTimer.mDelay = 0.0f;
}

void TEventGenerator::Update(float dt) {
    if (!mRunning || !mTimer.Update(dt)) {
        return;
    }
    ++mFired;
    if (mListener != nullptr) {
        mListener->OnGenerateEvent(this);
    }
    // The listener may have called Stop; rearming would undo that.
    if (!mRunning) {
        return; // the listener stopped it
    }
    if (mCount != -1 && mFired >= mCount) {
        Stop();
        return;
    }
    Arm();
    // Endless generators clear the count after each event, so GetFired reads 0 between their
    // events.
    if (mCount == -1) {
        mFired = 0;
    }
}
