#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

// An object whose picture is stretched by an amount from 0 to 1 that can be
// animated. SetScaleXY does not scale here: it means "stretch to a target
// amount over a time", and every caller of it (an effector's scale channels
// among them) reaches that meaning.
class TFlexibleObject : public TObject {
public:
    static constexpr int kType = 24;

    TFlexibleObject();
    ~TFlexibleObject() override = default;

    // Runs only the stretch: no click delay, frame animation, effector or
    // children update of the plain object.
    bool Update(float dt) override;
    // Stretches to target over time seconds; a negative time means "time".
    void SetScaleXY(float target, float time) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void OnLoaded() override { TObject::OnLoaded(); }
    // Takes the picture's rectangle as the full one; the amount becomes 1.
    void OnShow() override;
    bool IsMovable() override { return true; }

    // Shows the picture at an amount of its full size.
    virtual void SetStretch(float amount) = 0;
    // The amount at which the stretched size would be size.
    virtual float GetStretchForSize(int size) = 0;
    virtual int GetStretchedSize() = 0;

    float GetAmount() const { return mAmount; }
    const TRect& GetFullRect() const { return mFullRect; }
    const TRect& GetCurrentRect() const { return mCurrentRect; }
    bool IsStretching() const { return mStretch.mRunning; }

    float mTime = 0.1f;

protected:
    TRect mFullRect;
    TRect mCurrentRect;
    float mAmount = 0.0f;
    bool mFullRectTaken = false;
    IncValue mStretch;
};

// "udflex": squeezes its picture vertically while its bottom edge stays put
// (the ball shooter's spring).
class TUDFlexibleObject final : public TFlexibleObject {
public:
    static constexpr int kType = 25;

    int GetType() override { return kType; }
    // Without a picture nothing changes.
    void SetStretch(float amount) override;
    // The full height over size; 0 for a size of 0.
    float GetStretchForSize(int size) override;
    int GetStretchedSize() override;
};
