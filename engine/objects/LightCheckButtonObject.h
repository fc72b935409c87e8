#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

// "light_checkbutton": a push button with a normal and a pushed picture. A
// press on the current picture's pixels toggles it; pushed, it counts a click
// and may pop up by itself after "unpushtime", running its event reactions 0.
class TLightCheckButtonObject : public TObject {
public:
    static constexpr int kType = 27;

    TLightCheckButtonObject();

    bool Update(float dt) override;
    // Back to the normal picture.
    void Reset() override { mPushed = false; }
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // The current picture's rectangle: no pixel and no visibility test (the
    // press makes the pixel test itself).
    bool ContainsPoint(int x, int y) override;
    // Draws as TObject, then the current picture. Only callers that want it call it.
    virtual void DrawFullAlpha();

    StaticImage& CurrentPicture() { return mPushed ? mPushedImage : mNormalImage; }
    bool IsPushed() const { return mPushed; }

    StaticImage mNormalImage;
    StaticImage mPushedImage;
    float mUnpushTime = 0.0f;
    IncValue mPopup;
    bool mPushed = false;
};

// "light_checkbutton2": the same button, back to normal whenever unlocked.
class TLCBResetOnUnlockObject : public TLightCheckButtonObject {
public:
    static constexpr int kType = 28;

    int GetType() override { return kType; }
    void Unlock() override;
};
