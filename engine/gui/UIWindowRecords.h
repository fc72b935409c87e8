#pragma once

#include "engine/gui/UIInfoHolder.h"

#include <vector>

// The "window" object of a layout: background and fade time.
class TUIClassicWindow : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    std::string mImage;
    bool mFade = false;
    float mAlphaTime = 0.0f;
};

// The "window" object of a dialog: the points and timings of its flights.
class TUIFlyWindow final : public TUIClassicWindow {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    int32_t mX1 = 0;
    int32_t mY1 = 0;
    int32_t mX2 = 0;
    int32_t mY2 = 0;
    // The resting point; -1 is the design centre on that axis.
    int32_t mRestX = -1;
    int32_t mRestY = -1;
    float mTime = 0.0f;
    float mStay = 0.0f;
    std::string mFlyInSound = "flywindow";
    std::string mFlyOutSound = "flywindow";
};

// One pointing arrow of a tutorial step.
struct TUITutorialArrow {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mCx = -1;
    int32_t mCy = -1;
    int32_t mAngle = 0;
    float mScale = 1.0f;
    float mScaleMin = -1.0f;
    float mScaleMax = -1.0f;
    float mScaleTime = 0.2f;
    float mAlphaMin = -1.0f;
    float mAlphaMax = -1.0f;
    float mAlphaTime = 0.2f;
    std::string mImage;

    // Every attribute defaults to the value held, except "cx" and "cy" (0).
    void ReadAttributes(const TiXmlElement* element);
};

// One tutorial step of the program-wide layout, named by its key.
class TUITutorial final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    std::string mStateStr;
    std::string mText1;
    std::string mText2;
    bool mClickToContinue = true;
    bool mShowSkipButton = true;
    bool mFinalize = false;
    bool mHideFast = false;
    bool mScale = false;
    std::vector<TUITutorialArrow> mArrows;
};

// Part of the format only; nothing reads it. Its reader skips the common
// attributes, and the first box takes its size from "w2"/"h2".
class TUITutorialWindow final : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    int32_t mX1 = 0;
    int32_t mY1 = 0;
    int32_t mW1 = 0;
    int32_t mH1 = 0;
    int32_t mX2 = 0;
    int32_t mY2 = 0;
    int32_t mW2 = 0;
    int32_t mH2 = 0;
    int32_t mFs1 = 0;
    int32_t mFs2 = 0;
    std::string mFont;
};
