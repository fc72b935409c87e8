/*
 * Reads image, slider and plain box records from layout XML and builds the controls that have one.
 * Each reader calls TUIBaseBox::ReadAttributes first, which sets mKind to UI_BOX, and then sets
 * its own kind where it has one. Slider records and slider styles share TUISliderValues::Read, so
 * both take the same attribute names. TUIBaseSlider::ApplyStyle copies those fields from a style
 * after the record's read.
 */
#include "engine/gui/UIImageRecords.h"

#include "engine/core/XmlReader.h"
#include "engine/gui/ClassicWindow.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/Slider.h"

TMyWindow* TUIMyImage::BuildControl(TClassicWindow& window) {
    return TMyImage::CreateFromDescription(this, &window);
}

TMyWindow* TUIBaseSlider::BuildControl(TClassicWindow& window) {
    TBaseSlider* slider = TBaseSlider::CreateFromDescription(this, &window);
    if (slider) {
        // Slider changes are reported to the window. When creation returns null, no listener is
        // set.
        slider->mSliderListener = &window;
    }
    return slider;
}

void TUIMyImage::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mImage = GetStringAttribute(element, "image", "");
    mImage2 = GetStringAttribute(element, "image2", "");
    mFinger = GetBoolAttribute(element, "dofinger", false);
    mCursorOver = GetStringAttribute(element, "cursorover", "handspot");
    mDrawMode = GetIntAttribute(element, "drawmode", 0);
    mAlpha = GetFloatAttribute(element, "a", 1.0f);
    mKind = UI_IMAGE;
    mNeedCache = GetBoolAttribute(element, "needcache", false);
    mImageChecked = GetStringAttribute(element, "imagechecked", "");
    mCheckedX = GetIntAttribute(element, "checkedx", 0);
    mCheckedY = GetIntAttribute(element, "checkedy", 0);
    mDraw2X = GetIntAttribute(element, "draw2x", 0);
    mDraw2Y = GetIntAttribute(element, "draw2y", 0);
    mDraw1X = GetIntAttribute(element, "draw1x", 0);
    mDraw1Y = GetIntAttribute(element, "draw1y", 0);
    mChecked = GetBoolAttribute(element, "checked", false);
    mDraw2 = GetBoolAttribute(element, "draw2", false);
    for (int32_t& v : mVr) {
        v = 0;
    }
    GetFourIntsAttribute(element, "vr", mVr, ".");
}

void TUISliderValues::Read(const TiXmlElement* element) {
    mImage = GetStringAttribute(element, "image", "");
    mTumb = GetStringAttribute(element, "tumb", "");
    mYOffset = GetIntAttribute(element, "yoffset", 0);
    mXOffset = GetIntAttribute(element, "xoffset", 0);
    mValue = GetFloatAttribute(element, "value", 0.0f);
    mYTumbOffset = GetIntAttribute(element, "ytumboffset", 0);
    mTumbW = GetIntAttribute(element, "tumbw", 0);
    mTumbH = GetIntAttribute(element, "tumbh", 0);
}

void TUIBaseSlider::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    Read(element);
    mKind = UI_SLIDER;
}

void TUIBaseSlider::ApplyStyle(const TUIStyle* style) {
    const auto* slider = dynamic_cast<const TUISliderStyle*>(style);
    // A style of any other kind is ignored. TUIBaseBox::ApplyStyle is never called here, so the
    // size, alignment, colour and sounds stay as the record read them.
    if (!slider) {
        return;
    }
    if (!slider->mImage.empty()) {
        mImage = slider->mImage;
    }
    if (!slider->mTumb.empty()) {
        mTumb = slider->mTumb;
    }
    // Only the two image names keep the record's value when the style's is empty. The offsets, the
    // thumb size and the value always take the style's, even its zeros when the style element left
    // them out.
    mYOffset = slider->mYOffset;
    mXOffset = slider->mXOffset;
    mYTumbOffset = slider->mYTumbOffset;
    mTumbW = slider->mTumbW;
    mTumbH = slider->mTumbH;
    mValue = slider->mValue;
}

void TUISliderStyle::ReadAttributes(const TiXmlElement* element) {
    TUIStyle::ReadAttributes(element);
    Read(element);
}

void TUIBackBox::ReadAttributes(const TiXmlElement* element) {
    // No kind is set here, so mKind stays UI_BOX from the base read. The same holds for the task
    // box and the hint box.
    TUIBaseBox::ReadAttributes(element);
    mImage = GetStringAttribute(element, "image", "");
}

void TUITaskBox::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mFont = GetStringAttribute(element, "font", "");
}

void TUIHintBox::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mTextX = GetIntAttribute(element, "tx", 0);
    mTextY = GetIntAttribute(element, "ty", 0);
    mFont = GetStringAttribute(element, "font", "");
}

void TUIListBox::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mRows = GetIntAttribute(element, "rows", 0);
    mCols = GetIntAttribute(element, "cols", 0);
    mTextX = GetIntAttribute(element, "tx", 0);
    mTextY = GetIntAttribute(element, "ty", 0);
    mTime = GetFloatAttribute(element, "time", 1.0f);
    mFont = GetStringAttribute(element, "font", "");
    // Unlike the three box kinds above, a list box gets a kind of its own.
    mKind = UI_LISTBOX;
}

void TUIToolHolder::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mSlotCount = GetIntAttribute(element, "slotcount", 0);
    mOffY = GetIntAttribute(element, "offy", 0);
    mCellW = GetIntAttribute(element, "cellw", 0);
    mCellH = GetIntAttribute(element, "cellh", 0);
    mMaxY = GetIntAttribute(element, "maxy", 0);
    int32_t box[4] = {0, 0, 0, 0};
    // The attribute is parsed into a local array and copied only when it is read, so otherwise
    // mActiveBox keeps its current values (zeros on a new record).
    if (GetFourIntsAttribute(element, "activebox", box, ".")) {
        for (int i = 0; i < 4; ++i) {
            mActiveBox[i] = box[i];
        }
    }
    mUpTime = GetFloatAttribute(element, "uptime", 0.25f);
    mHideTime = GetFloatAttribute(element, "hidetime", 1.5f);
    mFont = GetStringAttribute(element, "font", "");
    mKind = UI_TOOLHOLDER;
}
