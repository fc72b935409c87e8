#pragma once

#include "engine/objects/SlideImageRotator.h"
#include "engine/objects/TransparentObject.h"

#include <vector>

// "case_lock": a container whose wheel children form a combination. Whenever
// a wheel stops with every wheel at its picture of "combination", the lock
// runs its event reactions 0 at once and 1 after "delay" seconds. Locking or
// unlocking it does the same to every child.
class TCaseLockObject final : public TTransparentObject, public TSlideRotatorListener {
public:
    static constexpr int kType = 44;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Listens to every wheel child.
    void InitChildren() override;
    void Unlock() override;
    void Lock() override;
    void OnSlideRotatorStopped() override;

    // Whether the k-th wheel child shows the k-th entry, for every wheel; a
    // wheel without an entry does not.
    bool IsCombinationShown();

    std::vector<int> mCombination;
    float mDelay = 1.0f;
    float mTimerElapsed = 0.0f;
    bool mTimerActive = false;
};
