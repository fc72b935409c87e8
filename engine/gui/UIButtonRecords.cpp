/*
 * Reads button records and button styles from layout XML and merges a style into a record.
 * ReadStateRects serves both readers, so a record and a style take their state rectangles and
 * state count by the same rules. TUIMyButton::ApplyStyle runs after the record's own read, so the
 * cases in which the style wins decide which attributes an element can still set for itself. The
 * derived records read the whole button first, then their own fields.
 */
#include "engine/gui/UIButtonRecords.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/Button.h"
#include "engine/gui/ClassicWindow.h"

#include <algorithm>

namespace {

// With "normalrect" the three other rectangles are read and the states count
// follows the disabled rectangle's width; without it "states" is read.
void ReadStateRects(const TiXmlElement* element, int32_t normal[4], int32_t over[4],
                    int32_t down[4], int32_t disabled[4], int32_t& states) {
    // Only this branch reads the other three rectangles; without "normalrect" they keep their
    // prior values. The count follows the disabled rectangle as it stands after the read: a width
    // of 0 or more gives 4 frames, and a negative width such as -1 gives 3.
    if (GetFourIntsAttribute(element, "normalrect", normal, ".")) {
        GetFourIntsAttribute(element, "overrect", over, ".");
        GetFourIntsAttribute(element, "downrect", down, ".");
        GetFourIntsAttribute(element, "disabledrect", disabled, ".");
        states = disabled[2] >= 0 ? 4 : 3;
    } else {
        // Without "normalrect" the count comes straight from "states", and is 3 when that is
        // absent.
        states = GetIntAttribute(element, "states", 3);
    }
}

void CopyRect(const int32_t from[4], int32_t to[4]) {
    std::copy(from, from + 4, to);
}

} // namespace

// mKind is set last, after the base read has set UI_BOX, so the button kind stands. The derived
// readers call this first and then set their own kind.
void TUIMyButton::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mImage = GetStringAttribute(element, "image", "");
    mDisabled = GetBoolAttribute(element, "disabled", false);
    mVisible = GetBoolAttribute(element, "visible", true);
    ReadStateRects(element, mNormalRect, mOverRect, mDownRect, mDisabledRect, mStates);
    mText = GetStringAttribute(element, "text", "");
    mFont = GetStringAttribute(element, "font", "");
    mDownTextOffset = GetIntAttribute(element, "downtextoff", 2);
    mCheckbox = GetBoolAttribute(element, "checkbox", false);
    GetFourIntsAttribute(element, "textrect", mTextRect, ".");
    mTextAsHint = GetBoolAttribute(element, "textashint", false);
    mHintX = GetIntAttribute(element, "hintx", 0);
    mHintY = GetIntAttribute(element, "hinty", 0);
    mCaptionOffsetX = GetIntAttribute(element, "captionoffx", 0);
    mCaptionOffsetY = GetIntAttribute(element, "captionoffy", 0);
    mMinAlpha = GetFloatAttribute(element, "minalpha", 0.0f);
    mVh = GetIntAttribute(element, "vh", 0);
    mVw = GetIntAttribute(element, "vw", 0);
    mFlags = GetIntAttribute(element, "flags", 0);
    mWrapped = GetBoolAttribute(element, "wrapped", false);
    mScale = GetFloatAttribute(element, "scale", 1.0f);
    mKind = UI_BUTTON;
}

void TUIMyButton::ApplyStyle(const TUIStyle* style) {
    // A style of any other kind is logged and ignored whole, including the base rules of
    // TUIBaseBox::ApplyStyle.
    const auto* button = dynamic_cast<const TUIButtonStyle*>(style);
    if (!button) {
        LogLine("TUIMyButton  wrong style conversion");
        return;
    }
    TUIBaseBox::ApplyStyle(style);
    if (!button->mFont.empty()) {
        mFont = button->mFont;
    }
    // Taken from the style in every case, so a record's own "downtextoff" gives way to the style's
    // value, which is 2 when the style left it out.
    mDownTextOffset = button->mDownTextOffset;
    if (!button->mImage.empty()) {
        mImage = button->mImage;
    }
    // The four rectangles go as a set, and only when the style's normal rectangle has a non-zero
    // width. The states count below is copied in every case.
    if (button->mNormalRect[2] != 0) {
        CopyRect(button->mNormalRect, mNormalRect);
        CopyRect(button->mOverRect, mOverRect);
        CopyRect(button->mDownRect, mDownRect);
        CopyRect(button->mDisabledRect, mDisabledRect);
    }
    mStates = button->mStates;
    if (button->mCaptionOffsetX != 0) {
        mCaptionOffsetX = button->mCaptionOffsetX;
    }
    if (button->mCaptionOffsetY != 0) {
        mCaptionOffsetY = button->mCaptionOffsetY;
    }
    mMinAlpha = button->mMinAlpha;
    // Here the record wins: the style's size fills mVh and mVw only where the record read 0.
    if (mVh == 0) {
        mVh = button->mVh;
    }
    if (mVw == 0) {
        mVw = button->mVw;
    }
    // These four replace the record's values even when the style element gave none, so a record's
    // "checkbox", "flags", "wrapped" or "scale" has no effect once a button style applies.
    mCheckbox = button->mCheckbox;
    mFlags = button->mFlags;
    mWrapped = button->mWrapped;
    mScale = button->mScale;
}

void TUIButtonStyle::ReadAttributes(const TiXmlElement* element) {
    TUIStyle::ReadAttributes(element);
    mImage = GetStringAttribute(element, "image", "");
    ReadStateRects(element, mNormalRect, mOverRect, mDownRect, mDisabledRect, mStates);
    mCaptionOffsetX = GetIntAttribute(element, "captionoffx", 0);
    mCaptionOffsetY = GetIntAttribute(element, "captionoffy", 0);
    mMinAlpha = GetFloatAttribute(element, "minalpha", 0.0f);
    mVh = GetIntAttribute(element, "vh", 0);
    mVw = GetIntAttribute(element, "vw", 0);
    mDownTextOffset = GetIntAttribute(element, "downtextoff", 2);
    mCheckbox = GetBoolAttribute(element, "checkbox", false);
    mWrapped = GetBoolAttribute(element, "wrapped", false);
    mScale = GetFloatAttribute(element, "scale", 1.0f);
}

TMyWindow* TUIMyButton::BuildControl(TClassicWindow& window) {
    TMyButton* button = TMyButton::CreateFromDescription(this, &window);
    if (button) {
        // Clicks on the new button go to the window. When creation returns null, no listener is
        // set and null is passed on.
        button->mButtonListener = &window;
    }
    return button;
}

TMyWindow* TUILockInterfButton::BuildControl(TClassicWindow& window) {
    (void)window;
    return nullptr;
}

TMyWindow* TUIRegenerateButton2Info::BuildControl(TClassicWindow& window) {
    (void)window;
    return nullptr;
}

void TUILockInterfButton::ReadAttributes(const TiXmlElement* element) {
    TUIMyButton::ReadAttributes(element);
    mKind = UI_LOCK_INTERFACE_BUTTON;
}

void TUIRegenerateButton2Info::ReadAttributes(const TiXmlElement* element) {
    TUIMyButton::ReadAttributes(element);
    mOffX = GetIntAttribute(element, "offx", 0);
    mOffY = GetIntAttribute(element, "offy", 0);
    mTime1 = GetFloatAttribute(element, "time1", 5.0f);
    mTime2 = GetFloatAttribute(element, "time1", 30.0f);
    mKind = UI_REGENERATE_BUTTON;
}

// No kind of its own is set, so mKind stays UI_BUTTON from the button read.
void TRegenerateVideoButton2Info::ReadAttributes(const TiXmlElement* element) {
    TUIMyButton::ReadAttributes(element);
    mFill = GetStringAttribute(element, "fill", "");
    mTop = GetStringAttribute(element, "top", "");
    mBack = GetStringAttribute(element, "back", "");
    mOver2 = GetStringAttribute(element, "over2", "");
    mOver = GetStringAttribute(element, "over", "");
    mBlocked = GetStringAttribute(element, "blocked", "");
    mOver2X = GetIntAttribute(element, "over2x", 0);
    mOver2Y = GetIntAttribute(element, "over2y", 0);
    mOverX = GetIntAttribute(element, "overx", 0);
    mOverY = GetIntAttribute(element, "overy", 0);
    mTopX = GetIntAttribute(element, "topx", 0);
    mTopY = GetIntAttribute(element, "topy", 0);
    mBlockedX = GetIntAttribute(element, "blockedx", 0);
    mBlockedY = GetIntAttribute(element, "blockedy", 0);
    mBackX = GetIntAttribute(element, "backx", 0);
    mBackY = GetIntAttribute(element, "backy", 0);
    mFillAlpha = GetFloatAttribute(element, "fillalpha", 1.0f);
}
