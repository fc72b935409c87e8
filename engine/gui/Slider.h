#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/gui/Window.h"

#include <cstdint>

class TBaseSlider;
class TUIBaseSlider;

// Told while a slider is dragged and when it is let go. Main thread; a
// handler may close windows.
class TBaseSliderListener {
public:
    virtual ~TBaseSliderListener() = default;

    // The position changed by dragging, and once more at every release.
    virtual void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) {
        (void)id;
        (void)value;
        (void)slider;
    }
    // The press ended.
    virtual void OnSliderReleased(int32_t id, float value, TBaseSlider* slider) {
        (void)id;
        (void)value;
        (void)slider;
    }
};

// A horizontal slider: a track image and a thumb the player presses and
// drags. Its position runs 0..1 over the track between the margins; the value
// reported is mapped into [min, max] (the position itself when they are equal).
class TBaseSlider : public TMyWindow {
public:
    explicit TBaseSlider(TMyWindow* parent = nullptr);
    ~TBaseSlider() override = default;
    TBaseSlider(const TBaseSlider&) = delete;
    TBaseSlider& operator=(const TBaseSlider&) = delete;

    static TBaseSlider* CreateFromDescription(const TUIBaseSlider* record, TMyWindow* parent);
    void ApplyDescription(const TUIBaseSlider* record);
    float GetPosition() const { return mPosition; }
    float GetValue() const;
    // The usable track width: the width less both margins.
    int32_t GetTrackWidth() const { return mWidth - 2 * mMargin; }
    // The thumb's centre in the slider's frame.
    int32_t GetThumbCenter() const;
    int32_t GetThumbImageWidth();
    bool IsOnThumb(int32_t x, int32_t y);
    bool IsDragging() const { return mDragging; }

    // Position := the argument clamped to 0..1; nobody is told.
    virtual void SetNormalizedValue(float value);

    void DrawSelf() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    // Let go with the pointer on the slider: the value is reported, changed
    // and then released. Let go off it, or under the focus pause's box (whose
    // leave comes first), nothing is reported and the press is taken back.
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnMouseDrag(TMyMouseEvent* event) override;
    // The press is taken back, as by a release off the slider.
    void OnPressLost() override;
    void OnMouseLeave() override;

    TBaseSliderListener* mSliderListener = nullptr;
    int32_t mTrackOffsetY = 0;
    int32_t mMargin = 0;
    int32_t mThumbOffsetY = 0;
    StaticImage mTrackImage;
    StaticImage mThumbImage;
    float mMin = 0.0f;
    float mMax = 0.0f;
    int32_t mThumbWidth = 0;
    int32_t mThumbHeight = 0;

private:
    // The position under a pointer x, or false when the track has no usable width.
    bool PositionAt(int32_t x, float& position);
    // The press ends unreported: a jump of the thumb that no drag reported
    // is undone, and a drag's reported place stays.
    void TakeBackPress();

    float mPosition = 0.0f;
    bool mDragging = false;
    bool mPressed = false;
    // Where the thumb stood before the press, and whether a drag has moved
    // it since (each such move is reported).
    float mPositionBeforePress = 0.0f;
    bool mDragMoved = false;
    bool mLoggedNoTrack = false;
};
