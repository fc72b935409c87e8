#pragma once

#include "engine/scene/Object.h"

#include <functional>

// "light_obj" (also built for "fading_video"): the picture flickers for ever,
// its alpha easing with a growing speed toward random dark or bright targets.
class TLightObject final : public TObject {
public:
    static constexpr int kType = 58;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Reads the band and ranges, then the first flicker starts.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    // A source like rand() for the targets and lengths; tests script it. An
    // empty function restores rand().
    static void SetRandomSource(std::function<int()> source);

    void StartFlicker();

    float mBand = 0.2f;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinTime = 0.5f;
    float mMaxTime = 1.0f;
    float mAcceleration = 0.0f;
    float mStartSpeed = 0.0f;
    float mStartAlpha = 0.0f;
    float mCurrentAlpha = 0.0f;
    float mTargetAlpha = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mFlickering = false;
};
