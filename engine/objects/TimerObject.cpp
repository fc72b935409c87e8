/*
 * Implements a delayed one-shot click and a timed counting animation. A started timer adds each
 * frame's time until it reaches "time", then clicks itself, hands out its tool gifts and stops.
 * The counter is set to "time" on activation and runs its frame animation and ticking sound only
 * while it counts down, stopping at zero. Both save their progress as whole milliseconds.
 */
#include "engine/objects/TimerObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/CadrImage.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/SlideSound.h"

#include <tinyxml.h>

namespace {

const char* const kTickingSound = "clockticking";

} // namespace

void TTimerObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // With no "time" the timer fires on its first update after a start.
    mTime = GetSecondsAttribute(element, "time", 0.0f);
    mMaxActivations = GetIntAttribute(element, "maxactive", 1);
}

void TTimerObject::ActivateAt(int number, int x, int y) {
    // Read before the base call, which can set mActive, so a running timer is not restarted.
    const bool wasRunning = mActive;
    TObject::ActivateAt(number, x, y);
    if (wasRunning) {
        return;
    }
    // Refused only above the maximum, so "maxactive" n allows n + 1 starts. A
    // refused start leaves the timer stopped, or it would fire all the same.
    if (mActivations <= mMaxActivations) {
        mElapsed = 0.0f;
        ++mActivations;
    } else {
        mActive = false;
    }
}

bool TTimerObject::Update(float dt) {
    TObject::Update(dt);
    if (!mActive) {
        return false;
    }
    mElapsed += dt;
    // The click limit is one below "maxclicks": with 3, clicks 0 and 1 fire, so two in all.
    if (mElapsed >= mTime && mClicks < mMaxClicks - 1) {
        ++mClicks;
        mElapsed = 0.0f;
        // Stopped before the click, so a reaction that activates the timer again sees it idle and
        // starts a fresh run.
        mActive = false;
        TObjectMouseEvent event;
        OnClicked(&event);
        // The gifts at index 0 are handed out on every firing.
        TakeTool(0, mToolGifts);
    }
    return false;
}

void TTimerObject::Reset() {
    mActive = false;
    mTime = 0.0f;
    mElapsed = 0.0f;
    mActivations = 0;
    mMaxActivations = 1;
}

void TTimerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mActive ? 1 : 0);
    // Truncated to milliseconds: 1.2345 s is stored as 1234.
    buffer.WriteInt(TruncateToInt(mElapsed * 1000.0f));
    buffer.WriteInt(mActivations);
}

void TTimerObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.ReadByte() != 0;
    mElapsed = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mActivations = buffer.ReadInt();
}

void TDoubleHOCadrObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    // The frame-animation keys are read by the base first.
    TCadrObject::LoadFromXml(element, folder);
    mTime = GetSecondsAttribute(element, "time", 0.0f);
}

void TDoubleHOCadrObject::ActivateAt(int number, int x, int y) {
    TCadrObject::ActivateAt(number, x, y);
    // Activating again restarts the whole count.
    mTimeLeft = mTime;
}

void TDoubleHOCadrObject::DeactivateAt(int number, int x, int y) {
    TCadrObject::DeactivateAt(number, x, y);
    mTimeLeft = 0.0f;
}

bool TDoubleHOCadrObject::Update(float dt) {
    // The clamp below makes the count end at exactly zero, so the animation stands still until the
    // next activation.
    if (mTimeLeft == 0.0f) {
        return false;
    }
    TCadrObject::Update(dt);
    mTimeLeft -= dt;
    if (mTimeLeft < 0.0f) {
        mTimeLeft = 0.0f;
    }
    // Started again whenever it is not playing; it ends by itself.
    PlaySlideSound(kTickingSound);
    return false;
}

void TDoubleHOCadrObject::DrawFullAlpha() {
    if (mTimeLeft > 0.0f && IsVisible()) {
        TObject::Draw(1.0f);
        if (GetStrip() != nullptr) {
            GetStrip()->Draw(mAlpha);
        }
    }
}

void TDoubleHOCadrObject::SaveState(TBaseBuffer& buffer) {
    TCadrObject::SaveState(buffer);
    buffer.WriteInt(TruncateToInt(mTimeLeft * 1000.0f));
}

void TDoubleHOCadrObject::LoadState(TBaseBuffer& buffer) {
    TCadrObject::LoadState(buffer);
    // A negative saved value is clamped so the zero test in Update still stops the count.
    mTimeLeft = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    if (mTimeLeft < 0.0f) {
        mTimeLeft = 0.0f;
    }
}
