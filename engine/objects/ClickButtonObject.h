#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

// "click_button": a normal and a pressed picture; pressed only while a taken
// press lasts. Presses land on the object or on the picture shown.
class TClickButtonObject final : public TObject {
public:
    static constexpr int kType = 75;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // Any release lets the button up.
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // The first two "img" children: the normal and the pressed picture.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    bool ContainsPoint(int x, int y) override;
    // Draws as TObject, then the picture shown. Only callers that want it call it.
    virtual void DrawFullAlpha();

    bool IsPressed() const { return mPressed; }

    StaticImage mNormalPicture;
    StaticImage mPressedPicture;
    bool mPressed = false;
};
