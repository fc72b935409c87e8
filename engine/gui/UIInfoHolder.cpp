/*
 * Holds one parsed layout: named styles and an ordered list of named records, read from the
 * "style" and "object" children of an XML element. A "type" word picks the class through the kind
 * tables below. The new object then reads its own attributes, and a record merges in the style
 * named by its "style" attribute, found in this holder first and then in the program-wide
 * InterfaceLayout. All styles of an element are read before any of its records, so a record may
 * name a style written after it. Load appends to what is held and never clears it.
 */
#include "engine/gui/UIInfoHolder.h"

#include "engine/core/KindTable.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/UIButtonRecords.h"
#include "engine/gui/UIImageRecords.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/UIWindowRecords.h"

// The program-wide layout; other holders fall back to its styles.
TUIInfoHolder InterfaceLayout;

namespace {

// A style colour counts as given only when some component is non-zero, so an all-zero colour never
// replaces the record's.
bool AnyNonZero(const TColorF& c) {
    return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f;
}

// The record and style kinds by the "type" word of their "object" and
// "style" elements; "" and "rect" are the plain box.
struct TLayoutKinds {
    TKindTable<TUIBaseBox> records{"ui record type"};
    TKindTable<TUIStyle> styles{"ui style type"};

    TLayoutKinds() {
        records.Add<TUIMyImage>("image");
        records.Add<TUIHintBox>("hintbox");
        records.Add<TUIBackBox>("backbox");
        records.Add<TUITaskBox>("taskbox");
        records.Add<TUIListBox>("listbox");
        records.Add<TUIToolHolder>("toolholder");
        records.Add<TUIText>("text");
        records.Add<TUIImageText>("imagetext");
        records.Add<TUIBaseSlider>("slider");
        records.Add<TUIEdit>("edit");
        records.Add<TUIMyButton>("button");
        records.Add<TUILockInterfButton>("lockinterfbtn");
        records.Add<TUIRegenerateButton2Info>("regenerbutton2");
        records.Add<TRegenerateVideoButton2Info>("regenervideobutton2");
        records.Add<TUIClassicWindow>("window");
        records.Add<TUIFlyWindow>("flywindow");
        records.Add<TUITutorial>("tutorial");
        records.Add<TUITutorialWindow>("tutorialwindow");
        // "rect" and the empty word both make a plain TUIBaseBox, whose BuildControl returns null.
        // An element with no "type" attribute reads as the empty word.
        records.Add<TUIBaseBox>("rect");
        records.Add<TUIBaseBox>("");
        styles.Add<TUIStyle>("");
        styles.Add<TUITextStyle>("text");
        styles.Add<TUISliderStyle>("slider");
        styles.Add<TUIButtonStyle>("button");
    }
};

// Built once, on the first call from Load or from the create helpers.
const TLayoutKinds& LayoutKinds() {
    static const TLayoutKinds kinds;
    return kinds;
}

} // namespace

void TUIStyle::ReadAttributes(const TiXmlElement* element) {
    mWidth = GetIntAttribute(element, "w", 0);
    mHeight = GetIntAttribute(element, "h", 0);
    // An absent "color" keeps the style's current colour. Alignment defaults to kStyleUnset, which
    // TUIBaseBox::ApplyStyle skips, so the record keeps its own alignment.
    mColor = GetColorAttribute(element, "color", mColor);
    mFinger = GetBoolAttribute(element, "dofinger", false);
    mFont = GetStringAttribute(element, "font", "");
    mFlags = GetIntAttribute(element, "flags", 0);
    mSoundMouseEnter = GetStringAttribute(element, "soundmouseenter", "");
    mSoundMouseLeave = GetStringAttribute(element, "soundmouseleave", "");
    mSoundMouseDown = GetStringAttribute(element, "soundmousedown", "");
    mVAlign = GetIntAttribute(element, "valign", kStyleUnset);
    mHAlign = GetIntAttribute(element, "halign", kStyleUnset);
}

void TUIBaseBox::ReadAttributes(const TiXmlElement* element) {
    int32_t rect[4] = {0, 0, 0, 0};
    if (GetFourIntsAttribute(element, "rect", rect, ".")) {
        mX = rect[0];
        mY = rect[1];
        mWidth = rect[2];
        mHeight = rect[3];
    } else {
        mX = GetIntAttribute(element, "x", 0);
        mY = GetIntAttribute(element, "y", 0);
        mWidth = GetIntAttribute(element, "w", 0);
        mHeight = GetIntAttribute(element, "h", 0);
    }
    mColor = GetColorAttribute(element, "color", mColor);
    mStyleName = GetStringAttribute(element, "style", "");
    mId = GetIntAttribute(element, "id", 0);
    mParam = GetStringAttribute(element, "param", "");
    mFloatParam = GetFloatAttribute(element, "float_param", 0.0f);
    // Unlike a style, a record gets default enter and press sounds, so a style whose sounds are
    // empty leaves these defaults in place.
    mSoundMouseEnter = GetStringAttribute(element, "soundmouseenter", "btnmouseenter");
    mSoundMouseLeave = GetStringAttribute(element, "soundmouseleave", "");
    mSoundMouseDown = GetStringAttribute(element, "soundmousedown", "btnmousedown");
    mCreate = GetBoolAttribute(element, "create", true);
    mAllowMouseReaction = GetBoolAttribute(element, "allowmousereaction", true);
    // Alignment defaults to the value already held, so an absent attribute keeps it.
    mVAlign = GetIntAttribute(element, "valign", mVAlign);
    mHAlign = GetIntAttribute(element, "halign", mHAlign);
    mKind = UI_BOX;
}

void TUIBaseBox::ApplyStyle(const TUIStyle* style) {
    if (!style) {
        return;
    }
    // The size fills in only where the record read 0, so a record's own width or height beats the
    // style. Alignment that is set, a non-zero colour and non-empty sounds from the style replace
    // the record's.
    if (style->mWidth != kStyleUnset && mWidth == 0) {
        mWidth = style->mWidth;
    }
    if (style->mHeight != kStyleUnset && mHeight == 0) {
        mHeight = style->mHeight;
    }
    if (style->mVAlign != kStyleUnset) {
        mVAlign = style->mVAlign;
    }
    if (style->mHAlign != kStyleUnset) {
        mHAlign = style->mHAlign;
    }
    if (AnyNonZero(style->mColor)) {
        mColor = style->mColor;
    }
    if (!style->mSoundMouseEnter.empty()) {
        mSoundMouseEnter = style->mSoundMouseEnter;
    }
    if (!style->mSoundMouseLeave.empty()) {
        mSoundMouseLeave = style->mSoundMouseLeave;
    }
    if (!style->mSoundMouseDown.empty()) {
        mSoundMouseDown = style->mSoundMouseDown;
    }
}

TMyWindow* TUIBaseBox::BuildControl(TClassicWindow& window) {
    (void)window;
    return nullptr;
}

TUIInfoHolder::~TUIInfoHolder() {
    Clear();
}

// Frees every record and style; pointers handed out by FindObject or FindStyle are no longer valid
// afterwards.
void TUIInfoHolder::Clear() {
    mObjects.clear();
    mStyles.clear();
}

void TUIInfoHolder::Load(const TiXmlElement* element) {
    if (!element) {
        return;
    }
    for (const TiXmlElement* e = element->FirstChildElement("style"); e;
         e = e->NextSiblingElement("style")) {
        const std::string name = GetStringAttribute(e, "name", "");
        const std::string type = GetStringAttribute(e, "type", "");
        std::unique_ptr<TUIStyle> style = CreateStyle(type);
        if (!style) {
            LayoutKinds().styles.ReportUnknown(type, XmlPlace(e));
            continue;
        }
        style->ReadAttributes(e);
        // The first style of a name is kept; a later one of the same name is read and then
        // dropped.
        if (mStyles.find(name) == mStyles.end()) {
            mStyles.emplace(name, std::move(style));
        }
    }
    for (const TiXmlElement* e = element->FirstChildElement("object"); e;
         e = e->NextSiblingElement("object")) {
        const std::string name = GetStringAttribute(e, "name", "");
        const std::string type = GetStringAttribute(e, "type", "");
        std::unique_ptr<TUIBaseBox> box = CreateObject(type);
        if (!box) {
            // An unknown type is reported with the element's place and skipped; the other elements
            // still load.
            LayoutKinds().records.ReportUnknown(type, XmlPlace(e));
            continue;
        }
        box->ReadAttributes(e);
        if (!box->mStyleName.empty()) {
            const TUIStyle* style = FindStyle(box->mStyleName);
            // A style missing from this holder is looked up in InterfaceLayout, unless this holder
            // is InterfaceLayout. A name found in neither is ignored without a message.
            if (!style && this != &InterfaceLayout) {
                style = InterfaceLayout.FindStyle(box->mStyleName);
            }
            if (style) {
                box->ApplyStyle(style);
            }
        }
        // The name is set after ReadAttributes and ApplyStyle, so neither of them sees it.
        box->mName = name;
        // Records keep file order, and names need not be unique; FindObject returns the first
        // match.
        mObjects.push_back(std::move(box));
    }
}

bool TUIInfoHolder::LoadFile(const std::string& path) {
    TXmlFile file(path);
    if (!file.Root()) {
        // The reader has logged it; the holder stays as it was.
        return false;
    }
    Load(file.Root());
    return true;
}

// A linear search in load order; null when no record has the name.
TUIBaseBox* TUIInfoHolder::FindObject(const std::string& name) const {
    for (const auto& box : mObjects) {
        if (box->mName == name) {
            return box.get();
        }
    }
    return nullptr;
}

TUIStyle* TUIInfoHolder::FindStyle(const std::string& name) const {
    auto it = mStyles.find(name);
    return it != mStyles.end() ? it->second.get() : nullptr;
}

void TUIInfoHolder::LogWrongKind(const std::string& name, int32_t kind) {
    LogLine("ui record %s is of kind %d, not the kind asked for; skipped", name.c_str(), kind);
}

// Null for an unknown type; Load does the reporting.
std::unique_ptr<TUIBaseBox> TUIInfoHolder::CreateObject(const std::string& type) {
    return LayoutKinds().records.MakeQuietly(type);
}

std::unique_ptr<TUIStyle> TUIInfoHolder::CreateStyle(const std::string& type) {
    return LayoutKinds().styles.MakeQuietly(type);
}

void LoadInterfaceLayout(const std::string& path) {
    TXmlFile file(path);
    if (file.Root()) {
        InterfaceLayout.Load(file.Root());
    }
    // Logged even when the file could not be read, in which case the layout is left as it was.
    LogLine("load %s complete", path.c_str());
}
