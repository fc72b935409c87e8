#pragma once

#include "engine/gui/UIInfoHolder.h"

// A picture on screen, with an optional second and checked picture.
class TUIMyImage final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // An image control.
    TMyWindow* BuildControl(TClassicWindow& window) override;

    std::string mImage;
    std::string mImageChecked;
    std::string mImage2;
    int32_t mDrawMode = 0;
    bool mFinger = false;
    std::string mCursorOver = "handspot";
    float mAlpha = 1.0f;
    bool mNeedCache = false;
    int32_t mCheckedX = 0;
    int32_t mCheckedY = 0;
    bool mChecked = false;
    bool mDraw2 = false;
    int32_t mDraw2X = 0;
    int32_t mDraw2Y = 0;
    int32_t mDraw1X = 0;
    int32_t mDraw1Y = 0;
    int32_t mVr[4] = {0, 0, 0, 0};
};

// The fields a slider record and a slider style share.
struct TUISliderValues {
    std::string mImage;
    std::string mTumb;
    int32_t mYOffset = 0;
    int32_t mXOffset = 0;
    int32_t mYTumbOffset = 0;
    int32_t mTumbW = 0;
    int32_t mTumbH = 0;
    float mValue = 0.0f;

    void Read(const TiXmlElement* element);
};

class TUIBaseSlider final : public TUIBaseBox, public TUISliderValues {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // A slider that answers to the window.
    TMyWindow* BuildControl(TClassicWindow& window) override;
    // Only a slider style applies, and without the base rules.
    void ApplyStyle(const TUIStyle* style) override;
};

class TUISliderStyle final : public TUIStyle, public TUISliderValues {
public:
    void ReadAttributes(const TiXmlElement* element) override;
};

// Box kinds: named positions and sizes, with their own few fields.
class TUIBackBox final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    std::string mImage;
};

class TUITaskBox final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    std::string mFont;
};

class TUIHintBox final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    int32_t mTextX = 0;
    int32_t mTextY = 0;
    std::string mFont;
};

class TUIListBox final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    int32_t mRows = 0;
    int32_t mCols = 0;
    int32_t mTextX = 0;
    int32_t mTextY = 0;
    float mTime = 1.0f;
    std::string mFont;
};

class TUIToolHolder final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    int32_t mSlotCount = 0;
    int32_t mOffY = 0;
    int32_t mCellW = 0;
    int32_t mCellH = 0;
    int32_t mMaxY = 0;
    int32_t mActiveBox[4] = {0, 0, 0, 0};
    float mUpTime = 0.25f;
    float mHideTime = 1.5f;
    std::string mFont;
};
