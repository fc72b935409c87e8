#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/scene/Object.h"

// "blending_obj": activated (or, with "onshow", whenever its space is shown)
// it fades 0 -> 0.5 -> 1 -> 0.5 -> 0, one "time" per step, then runs its
// event reactions 0. It rests transparent.
class TBlendingObject final : public TObject {
public:
    static constexpr int kType = 63;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void OnHide() override;
    // Starts the fade again from 0.
    void ActivateAt(int number, int x, int y) override;

    bool mFadeOnShow = false;
    float mStepTime = 2.0f;
    TBlinkValue mFade;
};
