/*
 * Reads, styles and builds the text-kind records of a layout. Each ReadAttributes runs its base
 * reader first and sets mKind last, so the most derived kind is the one kept. ApplyStyle layers a
 * style onto a record already read; only a style of the matching type, found by dynamic_cast, adds
 * its extra colours. The select-user holder answers "textselectuser" with these record and style
 * types and hands every other word to the base holder.
 */
#include "engine/gui/UITextRecords.h"

#include "engine/core/XmlReader.h"
#include "engine/gui/ClassicWindow.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/SimpleTextImage.h"

namespace {

const TColorF kZero{0.0f, 0.0f, 0.0f, 0.0f};

bool AnyNonZero(const TColorF& c) {
    return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f;
}

// Only alpha decides here: a style colour of (1, 0, 0, 0) is ignored, while AnyNonZero would take
// it.
void TakeWhenOpaque(TColorF& target, const TColorF& source) {
    if (source.a != 0.0f) {
        target = source;
    }
}

} // namespace

void TUIText::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mFont = GetStringAttribute(element, "font", "");
    mFlags = GetIntAttribute(element, "flags", 0);
    mText = GetStringAttribute(element, "text", "");
    mFinger = GetBoolAttribute(element, "dofinger", false);
    mKind = UI_TEXT;
}

void TUIText::ApplyStyle(const TUIStyle* style) {
    // A null style leaves the record untouched; the base rules are not run either.
    if (!style) {
        return;
    }
    TUIBaseBox::ApplyStyle(style);
    if (!style->mFont.empty()) {
        mFont = style->mFont;
    }
    // A style's flags fill in only a record that gave none: style 4 over record 0 gives 4, over
    // record 2 stays 2.
    if (style->mFlags != 0 && mFlags == 0) {
        mFlags = style->mFlags;
    }
    if (style->mFinger) {
        mFinger = true;
    }
}

void TUIImageText::ReadAttributes(const TiXmlElement* element) {
    TUIText::ReadAttributes(element);
    mWrapped = GetBoolAttribute(element, "wrapped", false);
    mOverColor = GetColorAttribute(element, "overcolor", mColor);
    mSelectedColor = GetColorAttribute(element, "selectedcolor", mColor);
    mKind = UI_IMAGE_TEXT;
}

void TUIImageText::ApplyStyle(const TUIStyle* style) {
    TUIText::ApplyStyle(style);
    // Only a text style adds these fields; a plain or select-user style stops after the text
    // rules.
    const auto* text = dynamic_cast<const TUITextStyle*>(style);
    if (!text) {
        return;
    }
    // Always copied from a text style, so a style without "wrapped" turns off a record's own
    // wrapping.
    mWrapped = text->mWrapped;
    if (AnyNonZero(text->mOverColor)) {
        mOverColor = text->mOverColor;
    }
    if (AnyNonZero(text->mSelectedColor)) {
        mSelectedColor = text->mSelectedColor;
    }
}

void TUIEdit::ReadAttributes(const TiXmlElement* element) {
    TUIText::ReadAttributes(element);
    mBackColor = GetColorAttribute(element, "backcolor", kZero);
    mOutlineColor = GetColorAttribute(element, "outlinecolor", kZero);
    // The record's colour as just read by the base readers, before any style is applied.
    mTextColor = mColor;
    mHiliteColor = GetColorAttribute(element, "hilitecolor", kZero);
    mHiliteTextColor = GetColorAttribute(element, "hilitetextcolor", kZero);
    mDrawOutline = GetBoolAttribute(element, "drawoutline", true);
    mKind = UI_EDIT;
}

void TUITextSelected::ReadAttributes(const TiXmlElement* element) {
    TUIImageText::ReadAttributes(element);
    // These share attribute names with the image-text colours read just above but default to zero
    // instead of the record's colour, so an absent attribute stays unset for the style rules.
    mUserOverColor = GetColorAttribute(element, "overcolor", kZero);
    mUserBackColor = GetColorAttribute(element, "backcolor", kZero);
    mUserSelectedColor = GetColorAttribute(element, "selectedcolor", kZero);
    mFrameColor = GetColorAttribute(element, "framecolor", kZero);
    // Set after the image-text reader, so UI_TEXT_SELECT_USER replaces UI_IMAGE_TEXT.
    mKind = UI_TEXT_SELECT_USER;
    mNormalColor = mColor;
}

void TUITextSelected::ApplyStyle(const TUIStyle* style) {
    // The image-text fields are not touched by a style: only the text rules.
    TUIText::ApplyStyle(style);
    const auto* selected = dynamic_cast<const TUISelectedTextStyle*>(style);
    if (!selected) {
        return;
    }
    TakeWhenOpaque(mUserOverColor, selected->mOverColor);
    TakeWhenOpaque(mUserBackColor, selected->mBackColor);
    TakeWhenOpaque(mFrameColor, selected->mFrameColor);
    TakeWhenOpaque(mUserSelectedColor, selected->mSelectedColor);
    TakeWhenOpaque(mNormalColor, selected->mNormalColor);
}

void TUITextStyle::ReadAttributes(const TiXmlElement* element) {
    TUIStyle::ReadAttributes(element);
    mWrapped = GetBoolAttribute(element, "wrapped", false);
    mOverColor = GetColorAttribute(element, "overcolor", mColor);
    mSelectedColor = GetColorAttribute(element, "selectedcolor", mColor);
}

void TUISelectedTextStyle::ReadAttributes(const TiXmlElement* element) {
    TUIStyle::ReadAttributes(element);
    mOverColor = GetColorAttribute(element, "overcolor", kZero);
    mBackColor = GetColorAttribute(element, "backcolor", kZero);
    mSelectedColor = GetColorAttribute(element, "selectedcolor", kZero);
    mFrameColor = GetColorAttribute(element, "framecolor", kZero);
    // The style's own colour as read by the base reader; ApplyStyle takes it into a record only
    // when its alpha is non-zero.
    mNormalColor = mColor;
}

std::unique_ptr<TUIBaseBox> TUIInfoHolderSelectUser::CreateObject(const std::string& type) {
    if (type == "textselectuser") {
        return std::make_unique<TUITextSelected>();
    }
    return TUIInfoHolder::CreateObject(type);
}

std::unique_ptr<TUIStyle> TUIInfoHolderSelectUser::CreateStyle(const std::string& type) {
    if (type == "textselectuser") {
        return std::make_unique<TUISelectedTextStyle>();
    }
    return TUIInfoHolder::CreateStyle(type);
}

TMyWindow* TUIImageText::BuildControl(TClassicWindow& window) {
    return TSimpleTextImage::Create(this, &window);
}

TMyWindow* TUIEdit::BuildControl(TClassicWindow& window) {
    // A null result is passed back as it is; only a built box gets the window as its edit
    // listener.
    TMyEditWindow* edit = TMyEditWindow::CreateFromDescription(this, &window);
    if (edit) {
        edit->mEditListener = &window;
    }
    return edit;
}

TMyWindow* TUITextSelected::BuildControl(TClassicWindow& window) {
    (void)window;
    return nullptr;
}
