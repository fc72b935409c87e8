/*
 * Reads a texture-coordinate rectangle defaulting to the whole texture. The spin variant waits out
 * a start delay, then repeatedly runs a scroll value from 0 to 1 (or to -1) over the cycle time
 * and adds it to the v coordinates read from XML.
 */
#include "engine/objects/UVObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <tinyxml.h>

#include <cmath>

void TUVObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mU1 = GetFloatAttribute(element, "u1", 0.0f);
    mV1 = GetFloatAttribute(element, "v1", 0.0f);
    mU2 = GetFloatAttribute(element, "u2", 1.0f);
    mV2 = GetFloatAttribute(element, "v2", 1.0f);
}

void TUVObject::DrawMesh(float parentAlpha) {
    (void)parentAlpha;
    // The repeating mesh needs per-piece source rectangles the sprite layer
    // does not offer; the object shows its plain picture instead.
}

void TUVSpinObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TUVObject::LoadFromXml(element, folder);
    // Defaults to 15 seconds per cycle.
    mCycleTime = GetSecondsAttribute(element, "time", 15.0f);
    mStartDelay = GetSecondsAttribute(element, "stime", 0.0f);
    mAscending = GetBoolAttribute(element, "asc", true);
    // Captured after the base reads v1 and v2, so scrolling is an offset from the XML values.
    mBaseV1 = mV1;
    mBaseV2 = mV2;
    // The delay counts from load, not from when the room is shown.
    mDelay.Start(mStartDelay);
}

void TUVSpinObject::StartCycle() {
    mScroll.mFinishAtOnce = true;
    mScroll.mElapsed = 0.0f;
    // The magnitude of "time" is the duration; direction comes only from "asc".
    mScroll.Start(true, 0.0f, mAscending ? 1.0f : -1.0f, std::fabs(mCycleTime));
}

bool TUVSpinObject::Update(float dt) {
    TObject::Update(dt);
    if (mDelay.IsActive()) {
        if (mDelay.Update(dt)) {
            StartCycle();
        }
        return false;
    }
    const bool done = mScroll.Update(dt);
    // Base v1 0.2 with a scroll value of 0.5 gives v1 0.7.
    mV1 = mBaseV1 + mScroll.GetValue();
    mV2 = mBaseV2 + mScroll.GetValue();
    if (done) {
        // A new cycle restarts the value at 0, so v returns to its base values and moves again.
        StartCycle();
    }
    return false;
}
