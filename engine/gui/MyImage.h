#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/gui/Window.h"

#include <string>

class TUIMyImage;

// A picture widget: a first image, a checked image and a second image drawn
// over it at their own offsets, at natural size or fitted into the widget.
class TMyImage : public TMyWindow {
public:
    explicit TMyImage(TMyWindow* parent = nullptr);
    ~TMyImage() override = default;

    // Null for a null record; else a new widget under the parent, filled from it.
    static TMyImage* CreateFromDescription(const TUIMyImage* record, TMyWindow* parent);
    void ApplyDescription(const TUIMyImage* record);
    // The first image loads another picture; the size stays.
    void SetImage(const std::string& name);

    TMyWindowType GetType() override { return WINDOW_TYPE_IMAGE; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h) override {
        TMyWindow::SetBounds(x, y, w, h);
    }

    StaticImage mFirstImage;
    StaticImage mCheckedImage;
    StaticImage mSecondImage;
    int32_t mDrawMode = 0; // 1 fits the pictures into the widget, centred
    int32_t mFitOffsetX = 0;
    int32_t mFitOffsetY = 0;
    std::string mCursorName;
    bool mNeedCache = false;
    bool mChecked = false;
    bool mDrawSecond = false;
    int32_t mCheckedOffsetX = 0;
    int32_t mCheckedOffsetY = 0;
    int32_t mFirstOffsetX = 0;
    int32_t mFirstOffsetY = 0;
    int32_t mSecondOffsetX = 0;
    int32_t mSecondOffsetY = 0;
    int32_t mExtraRect[4] = {0, 0, 0, 0};
};
