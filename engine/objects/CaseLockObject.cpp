/*
 * Runs the case lock's combination check. Each wheel child gets this object as its listener in
 * InitChildren, so only wheels present at that call report their stops. Every stop compares the
 * wheels, in list order, with the loaded combination. A match runs reactions 0 at once and arms a
 * countdown that Update advances until reactions 1 run.
 */
#include "engine/objects/CaseLockObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/IntList.h"
#include "engine/objects/KindXml.h"

void TCaseLockObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TTransparentObject::LoadFromXml(element, folder);
    // Defaults to one second when the attribute is absent.
    mDelay = GetSecondsAttribute(element, "delay", 1.0f);
    mCombination.clear();
    AppendIntList(element, "combination", mCombination);
}

void TCaseLockObject::InitChildren() {
    ForEachChild([this](TObject& child) {
        if (auto* wheel = dynamic_cast<TSlideImageRotator*>(&child)) {
            wheel->SetListener(this);
        }
    });
}

void TCaseLockObject::Lock() {
    TObject::Lock();
    ForEachChild([](TObject& child) { child.Lock(); });
}

void TCaseLockObject::Unlock() {
    TObject::Unlock();
    ForEachChild([](TObject& child) { child.Unlock(); });
}

bool TCaseLockObject::IsCombinationShown() {
    // k counts wheel children only, so other children between wheels do not shift the match: for
    // children wheel, image, wheel and combination {2, 5}, the second wheel is compared with 5.
    std::size_t k = 0;
    bool shown = true;
    ForEachChild([&](TObject& child) {
        auto* wheel = dynamic_cast<TSlideImageRotator*>(&child);
        if (wheel == nullptr) {
            return;
        }
        // A wheel past the end of the combination fails the match, while extra entries past the
        // last wheel are ignored; with no wheel children the result stays true.
        if (k >= mCombination.size() || wheel->GetImageIndex() != mCombination[k]) {
            shown = false;
        }
        ++k;
    });
    return shown;
}

void TCaseLockObject::OnSlideRotatorStopped() {
    if (!IsCombinationShown()) {
        return;
    }
    ApplyEventReactions(0);
    // With a delay of zero or less, reactions 1 are never run; a match while counting restarts the
    // count from zero.
    if (mDelay > 0.0f) {
        mTimerElapsed = 0.0f;
        mTimerActive = true;
    }
}

bool TCaseLockObject::Update(float dt) {
    TObject::Update(dt);
    if (mTimerActive) {
        mTimerElapsed += dt;
        // Reactions 1 run once per armed countdown, since the flag is cleared first.
        if (mTimerElapsed >= mDelay) {
            mTimerActive = false;
            ApplyEventReactions(1);
        }
    }
    return false;
}
