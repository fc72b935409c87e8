#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <string>

// "slider": a thumb moved along a straight track, its position a value from
// 0 to 1. A left press on the thumb picks it up, the thumb then follows the
// pointer (with or without a button held) and the next left press that
// reaches the object drops it. The track and thumb are hit-tested but, like
// every kind's own pictures, drawn only by DrawFullAlpha.
class TSliderObject : public TObject {
public:
    static constexpr int kType = 35;

    // Back to the default value, unless the thumb is held.
    void Reset() override;
    int GetType() override { return kType; }
    // The object's press handling, then the pick-up or drop (left button only).
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The object's own test, or the track's or thumb's pixels while visible;
    // a locked slider is still hit there (only the pick-up looks at the lock).
    bool HitTest(int x, int y, bool respectLocked) override;
    bool IsMovable() override { return true; }
    // Draws as TObject, then the track and the thumb. Only callers that want it call it.
    virtual void DrawFullAlpha();

    // Takes a value of 0..1 and places the thumb; anything else (NaN
    // included) is ignored.
    void SetValue(float value);
    float GetValue() const { return mValue; }
    bool IsDragging() const { return mDragging; }

    std::string mSlideSound;
    StaticImage mTrack;
    StaticImage mThumb;
    int mGrabOffset = 0;
    int mLength = 0;
    float mValue = 0.0f;
    float mDefaultValue = 0.0f;
    bool mDragging = false;
    bool mHorizontal = true;

protected:
    // The thumb follows the pointer while dragging; the object's move result.
    bool FollowPointer(TObjectMouseEvent* event, bool* handled);
    bool OnThumb(int x, int y);
};

// "dragslider": the thumb follows the pointer only while the button is held
// and is dropped on the release (which also counts as a click).
class TDragSliderObject : public TSliderObject {
public:
    static constexpr int kType = 36;

    int GetType() override { return kType; }
    // Hover only: the thumb does not follow a pointer without a button held.
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
};

// "springedobj": a drag slider whose thumb glides back to its default value
// over "time" seconds whenever the button is released.
class TSpringedObject : public TDragSliderObject {
public:
    static constexpr int kType = 37;

    TSpringedObject();

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;

    IncValue mSpring;
    float mSpringTime = 0.1f;
};
