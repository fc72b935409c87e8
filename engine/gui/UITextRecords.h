#pragma once

#include "engine/gui/UIInfoHolder.h"

// A text on screen: its key, font, drawing flags and whether it is a link.
class TUIText : public TUIBaseBox {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // The base rules, then font, flags (only into 0) and finger (only set).
    void ApplyStyle(const TUIStyle* style) override;

    std::string mFont;
    int32_t mFlags = 0;
    std::string mText;
    bool mFinger = false;
};

// Text that a layout-built window turns into a text widget.
class TUIImageText : public TUIText {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // A text widget.
    TMyWindow* BuildControl(TClassicWindow& window) override;
    void ApplyStyle(const TUIStyle* style) override;

    bool mWrapped = false;
    // Both default to the record's own colour as read, before any style.
    TColorF mOverColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mSelectedColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// The text-input box.
class TUIEdit final : public TUIText {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // A text-input box that answers to the window.
    TMyWindow* BuildControl(TClassicWindow& window) override;

    TColorF mBackColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mOutlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mHiliteColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mHiliteTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool mDrawOutline = true;
};

// One selectable line of the player list (select-user layouts only).
class TUITextSelected final : public TUIImageText {
public:
    void ReadAttributes(const TiXmlElement* element) override;
    // None: the select-user window builds its player lines itself.
    TMyWindow* BuildControl(TClassicWindow& window) override;
    void ApplyStyle(const TUIStyle* style) override;

    TColorF mUserOverColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mUserBackColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mUserSelectedColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mNormalColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mFrameColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class TUITextStyle final : public TUIStyle {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    bool mWrapped = false;
    TColorF mOverColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mSelectedColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class TUISelectedTextStyle final : public TUIStyle {
public:
    void ReadAttributes(const TiXmlElement* element) override;

    TColorF mOverColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mBackColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mSelectedColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mNormalColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColorF mFrameColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// The holder of the select-user window: knows "textselectuser" besides the
// ordinary words.
class TUIInfoHolderSelectUser final : public TUIInfoHolder {
public:
    std::unique_ptr<TUIBaseBox> CreateObject(const std::string& type) override;
    std::unique_ptr<TUIStyle> CreateStyle(const std::string& type) override;
};
