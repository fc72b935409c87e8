#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

// "focuser": activations fade the picture in and out by turns; while any of
// it shows it catches every press that reaches it.
class TFocuserObject final : public TObject {
public:
    static constexpr int kType = 60;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // A running fade saved comes back as a fresh fade from the saved value.
    void LoadState(TBaseBuffer& buffer) override;
    // The alpha read becomes the full alpha; the object starts hidden.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    // Any point while the alpha is above 0.
    bool ContainsPoint(int x, int y) override;

    IncValue mFade;
    float mFullAlpha = 0.0f;
    float mFadeTime = 1.0f;
    bool mShowNext = true;
};
