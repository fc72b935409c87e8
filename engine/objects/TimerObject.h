#pragma once

#include "engine/scene/CadrObject.h"
#include "engine/scene/Object.h"

// "timer": activated, it waits "time" seconds, then performs one click on
// itself (within "maxclicks") and hands out its first given tool. It starts
// at most "maxactive" + 1 times; a later activation plays its sounds but
// leaves it stopped.
class TTimerObject final : public TObject {
public:
    bool Update(float dt) override;
    // A timer has no picture.
    void LoadGraphics() override {}
    void ReleaseGraphics() override {}
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts a run unless one is going or the starts are used up.
    void ActivateAt(int number, int x, int y) override;
    // The built state; the XML time and maximum are not restored.
    void Reset() override;

    float mTime = 0.0f;
    float mElapsed = 0.0f;
    int mActivations = 0;
    int mMaxActivations = 1;
};

// "doublescorecounter": a frame animation that counts "time" down with a
// ticking sound while time is left, and stands still at 0.
class TDoubleHOCadrObject final : public TCadrObject {
public:
    static constexpr int kType = 69;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    void DeactivateAt(int number, int x, int y) override;
    // While time is left.
    bool IsActive() override { return mTimeLeft > 0.0f; }
    // Draws the object at full parent alpha while time is left; nothing calls it.
    virtual void DrawFullAlpha();

    float mTimeLeft = 0.0f;
    float mTime = 0.0f;
};
