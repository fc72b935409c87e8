/*
 * Builds repeaters from XML and runs the variable-time one. Create accepts only elements whose
 * "type" is "vartime" or absent. The constructor reads the four timings and arms the first wait.
 * Each Update restarts the effector once the timer runs out, then arms the next wait. Only the
 * timer is saved and loaded; the timings come from XML again.
 */
#include "engine/scene/Repeater.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"

#include <tinyxml.h>

#include <cstdlib>

std::shared_ptr<TRepeater> TRepeater::Create(const TiXmlElement* element, TEffector* effector) {
    if (element == nullptr || GetStringAttribute(element, "type", "vartime") != "vartime") {
        return nullptr;
    }
    return std::make_shared<TVariousTimeRepeater>(element, effector);
}

TVariousTimeRepeater::TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector) {
    mEffector = effector;
    mTime = GetFloatAttribute(element, "time", 0.0f);
    mOffset = GetFloatAttribute(element, "offset", 0.0f);
    mStartTime = GetFloatAttribute(element, "stime", 0.0f);
    mStartOffset = GetFloatAttribute(element, "soffset", 0.0f);
    Arm(mStartTime, mStartOffset);
}

void TVariousTimeRepeater::Arm(float centre, float spread) {
    const float lo = centre - spread;
    const float hi = centre + spread;
    // The draw r lies in [0, 32766/32767], so the period lies in [lo, hi). For example, centre 2
    // and spread 0.5 give lo 1.5 and hi 2.5, and r 0.5 gives 2.0.
    const float r = static_cast<float>(std::rand() % 32767) / 32767.0f;
    const float period = lo + r * (hi - lo);
    if (period > 0.0f) {
        mTimer.Start(period);
    }
}

void TVariousTimeRepeater::Update(float dt) {
    // An active timer that has not run out holds the restart back. An inactive one lets it
    // through, as happens after a wait of 0 or less.
    if (mTimer.IsActive() && !mTimer.Update(dt)) {
        return;
    }
    if (mEffector != nullptr) {
        mEffector->Start();
    }
    Arm(mTime, mOffset);
}

void TVariousTimeRepeater::SaveState(TBaseBuffer& buffer) {
    mTimer.SaveState(buffer);
}

void TVariousTimeRepeater::LoadState(TBaseBuffer& buffer) {
    mTimer.LoadState(buffer);
}
