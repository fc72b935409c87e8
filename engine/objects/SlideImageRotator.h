#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

// Told by a wheel each time its slide ends.
class TSlideRotatorListener {
public:
    virtual ~TSlideRotatorListener() = default;
    // Called from the wheel's update (or its press, when a slide has no
    // length); may lock, unlock or read the wheels.
    virtual void OnSlideRotatorStopped() {}
};

// "slide_rotator": one wheel of a combination lock, a vertical strip of
// "num_of_images" pictures seen through the window "vis_rect". Each counted
// press slides the strip to the next picture (from the last back to the
// first, a third as long per picture) and tells the listener when it stops.
class TSlideImageRotator final : public TObject {
public:
    static constexpr int kType = 43;

    TSlideImageRotator();

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Draws as TObject, then the window of the strip. Only callers that want it call it.
    virtual void DrawFullAlpha();

    // Shows picture index (0 .. count - 1) at once; false, nothing changed, otherwise.
    bool SetImageIndex(int index);
    int GetImageIndex() const { return mCurrentImage; }
    bool IsSliding() const { return mSliding; }
    void SetListener(TSlideRotatorListener* listener) { mListener = listener; }

    StaticImage mWheel;
    float mSlideTime = 0.15f;
    IncValue mSlide;
    TRect mWindow;
    int mCurrentImage = 0;
    int mImageCount = 0;
    bool mSliding = false;
    TSlideRotatorListener* mListener = nullptr;

private:
    void NextSlide();
    void ShowWindow();
};
