#pragma once

#include "engine/gui/UIInfoHolder.h"

// A push, check or state-image button: its picture, how the picture is cut
// into state frames, its caption and its hit area.
class TUIMyButton : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // A button that answers to the window.
    TMyWindow* BuildControl(TClassicWindow& window) override;
    // Only a button style applies; it wins for most fields (see the source).
    void ApplyStyle(const TUIStyle* style) override;

    std::string mImage;
    bool mDisabled = false;
    bool mVisible = true;
    int32_t mNormalRect[4] = {0, 0, 0, 0};
    int32_t mOverRect[4] = {0, 0, 0, 0};
    int32_t mDownRect[4] = {0, 0, 0, 0};
    int32_t mDisabledRect[4] = {0, 0, 0, 0};
    int32_t mStates = 3;
    std::string mText;
    std::string mFont;
    int32_t mDownTextOffset = 2;
    bool mTextAsHint = false;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
    int32_t mCaptionOffsetX = 0;
    int32_t mCaptionOffsetY = 0;
    int32_t mTextRect[4] = {0, 0, 0, 0};
    float mMinAlpha = 0.0f;
    bool mCheckbox = false;
    int32_t mVh = 0;
    int32_t mVw = 0;
    int32_t mFlags = 0;
    bool mWrapped = false;
    float mScale = 1.0f;
};

class TUIButtonStyle final : public TUIStyle {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    std::string mImage;
    int32_t mNormalRect[4] = {0, 0, 0, 0};
    int32_t mOverRect[4] = {0, 0, 0, 0};
    int32_t mDownRect[4] = {0, 0, 0, 0};
    int32_t mDisabledRect[4] = {0, 0, 0, 0};
    int32_t mDownTextOffset = 2;
    int32_t mCaptionOffsetX = 0;
    int32_t mCaptionOffsetY = 0;
    float mMinAlpha = 0.0f;
    int32_t mStates = 3;
    int32_t mVw = 0;
    int32_t mVh = 0;
    bool mCheckbox = false;
    bool mWrapped = false;
    float mScale = 1.0f;
};

class TUILockInterfButton final : public TUIMyButton {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // None: the window leaves this kind of button to the screen that reads it.
    TMyWindow* BuildControl(TClassicWindow& window) override;
};

class TUIRegenerateButton2Info final : public TUIMyButton {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // None: the window leaves this kind of button to the screen that reads it.
    TMyWindow* BuildControl(TClassicWindow& window) override;

    int32_t mOffX = 0;
    int32_t mOffY = 0;
    float mTime1 = 5.0f;
    // No attribute of its own: filled from "time1" when that is given.
    float mTime2 = 30.0f;
};

// Built as a plain button (its kind stays 0); the extra pictures are format only.
class TRegenerateVideoButton2Info final : public TUIMyButton {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    std::string mFill;
    std::string mTop;
    std::string mBack;
    std::string mOver2;
    std::string mOver;
    std::string mBlocked;
    int32_t mOver2X = 0;
    int32_t mOver2Y = 0;
    int32_t mOverX = 0;
    int32_t mOverY = 0;
    int32_t mTopX = 0;
    int32_t mTopY = 0;
    int32_t mBlockedX = 0;
    int32_t mBlockedY = 0;
    int32_t mBackX = 0;
    int32_t mBackY = 0;
    float mFillAlpha = 1.0f;
};
