#pragma once

#include "engine/graphics/Color.h"

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TClassicWindow;
class TMyWindow;
class TiXmlElement;

// The kind code of a layout record. 1, 2 and 3 are not used; several box
// kinds share 17.
enum TUIObjectType : int32_t {
    UI_BUTTON = 0,
    UI_LISTBOX = 4,
    UI_TOOLHOLDER = 5,
    UI_REGENERATE_BUTTON = 6,
    UI_TEXT_SELECT_USER = 7,
    UI_TEXT = 8,
    UI_IMAGE_TEXT = 9,
    UI_TUTORIAL_WINDOW = 10,
    UI_TUTORIAL = 11,
    UI_WINDOW = 12,
    UI_FLY_WINDOW = 13,
    UI_SLIDER = 14,
    UI_EDIT = 15,
    UI_IMAGE = 16,
    UI_BOX = 17,
    UI_LOCK_INTERFACE_BUTTON = 18,
};

// "valign"/"halign" of a style that did not give them.
constexpr int32_t kStyleUnset = INT_MAX;

// Settings many records share; its name is its key in the holder's table.
class TUIStyle {
public:
    TUIStyle() = default;
    virtual ~TUIStyle() = default;
    TUIStyle(const TUIStyle&) = delete;
    TUIStyle& operator=(const TUIStyle&) = delete;

    virtual void ReadAttributes(const TiXmlElement* element);

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mVAlign = kStyleUnset;
    int32_t mHAlign = kStyleUnset;
    TColorF mColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string mFont;
    int32_t mFlags = 0;
    bool mFinger = false;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::string mSoundMouseDown;
};

// A named record of a layout: position, size, colour, sounds and the
// settings of one control or one spot on screen.
class TUIBaseBox {
public:
    TUIBaseBox() = default;
    virtual ~TUIBaseBox() = default;
    TUIBaseBox(const TUIBaseBox&) = delete;
    TUIBaseBox& operator=(const TUIBaseBox&) = delete;

    // Each kind runs its base's reader first, then its own attributes.
    virtual void ReadAttributes(const TiXmlElement* element);
    // The style's values override the record's; a non-zero record size wins.
    virtual void ApplyStyle(const TUIStyle* style);
    // Called once by a layout-built window for each record it read: builds
    // the record's control as a child of the window and answers it, or null
    // for a record that only marks a spot (the base) or that a screen places.
    virtual TMyWindow* BuildControl(TClassicWindow& window);

    int32_t mKind = UI_BOX;
    std::string mName;
    std::string mParam;
    float mFloatParam = 0.0f;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mId = 0;
    TColorF mColor{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t mVAlign = -1;
    int32_t mHAlign = -1;
    std::string mStyleName;
    std::string mSoundMouseEnter = "btnmouseenter";
    std::string mSoundMouseLeave;
    std::string mSoundMouseDown = "btnmousedown";
    bool mCreate = true;
    bool mAllowMouseReaction = true;
};

// A parsed layout: records in document order and styles by name (the first
// of a name wins). Styles the holder lacks are taken from InterfaceLayout.
class TUIInfoHolder {
public:
    TUIInfoHolder() = default;
    virtual ~TUIInfoHolder();
    TUIInfoHolder(const TUIInfoHolder&) = delete;
    TUIInfoHolder& operator=(const TUIInfoHolder&) = delete;

    // Reads every "style" child, then every "object" child; appends. Null does nothing.
    void Load(const TiXmlElement* element);
    // Opens the file, loads its root and releases the document; false when
    // the file cannot be read (logged).
    bool LoadFile(const std::string& path);
    // The first record of exactly that name, or null.
    TUIBaseBox* FindObject(const std::string& name) const;
    // The record of that name when it is of the kind T; a record of another
    // kind counts as missing and is logged.
    template <typename T> T* FindObjectAs(const std::string& name) const {
        TUIBaseBox* box = FindObject(name);
        T* typed = dynamic_cast<T*>(box);
        if (box && !typed) {
            LogWrongKind(name, box->mKind);
        }
        return typed;
    }
    TUIStyle* FindStyle(const std::string& name) const;
    // Deletes every record and style.
    void Clear();
    const std::vector<std::unique_ptr<TUIBaseBox>>& GetObjects() const { return mObjects; }
    size_t GetStyleCount() const { return mStyles.size(); }

    // A new record for the type word, or null for a word this holder does
    // not know (Load then logs it with its place and skips the element).
    virtual std::unique_ptr<TUIBaseBox> CreateObject(const std::string& type);
    // A new style for the type word, or null (logged and skipped the same way).
    virtual std::unique_ptr<TUIStyle> CreateStyle(const std::string& type);

    static void LogWrongKind(const std::string& name, int32_t kind);

private:
    std::vector<std::unique_ptr<TUIBaseBox>> mObjects;
    std::map<std::string, std::unique_ptr<TUIStyle>> mStyles;
};

// The program-wide layout from "ui/interface.xml", filled at start-up before
// any window exists and emptied at exit.
extern TUIInfoHolder InterfaceLayout;

// Start-up step: "ui/interface.xml" into InterfaceLayout, then logs
// "load ui/interface.xml complete".
void LoadInterfaceLayout(const std::string& path = "ui/interface.xml");
