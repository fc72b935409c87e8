#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

enum THiddenAnimType : int {
    kHiddenFlipFlop = 0,
    kHiddenFade = 1,
    kHiddenFlash = 2,
    kHiddenFlashRepeat = 3,
};

// An object whose alpha animates when it is activated or clicked: one fade,
// an endless flip between two alphas, one flash or a repeating flash. A fade
// or a single flash ends by deactivating the object and running its event-0
// reactions. Without an owner space it plays no step or click sound.
class THiddenObject : public TObject {
public:
    THiddenObject();
    ~THiddenObject() override;

    bool Update(float dt) override;
    int GetType() override { return kObjectHidden; }
    // Restarts an active object from the restored alpha toward the restored target.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    void OnClickAction(int number, int x, int y) override;
    void Reset() override;

    // Starts a fade or a flash from the current alpha; keepTarget reuses the stored target.
    void StartAnimation(bool keepTarget);
    bool IsStarted() const { return mStarted; }

    int mAnimType = kHiddenFlipFlop;
    float mSpeed = 1.0f;
    bool mStarted = false;
    IncValue mFade;
    TBlinkValue mFlash;
    float mTarget = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinAlpha = 1.0f;
    float mPause = 0.0f;
    IncValue mPauseTimer;
    std::vector<std::string> mStepSounds;

private:
    void FollowAnimation();
    void PlayStepSounds();
    // A finished fade or flash: a repeating one starts again (after its pause,
    // if any); any other ends and runs the reactions 0.
    void EndCycle(bool repeats);
    bool IsFlashType() const {
        return mAnimType == kHiddenFlash || mAnimType == kHiddenFlashRepeat;
    }
};
