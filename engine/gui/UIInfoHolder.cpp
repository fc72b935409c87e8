#include "engine/gui/UIInfoHolder.h"

#include "engine/core/KindTable.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/UIButtonRecords.h"
#include "engine/gui/UIImageRecords.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/UIWindowRecords.h"

TUIInfoHolder InterfaceLayout;

namespace {

bool AnyNonZero(const TColorF& c) {
    return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f;
}

template <class TBase, class TKind> std::unique_ptr<TBase> MakeKind() {
    return std::make_unique<TKind>();
}

// The record kinds by the "type" word of an "object" element; "" and "rect"
// are the plain box.
struct TRecordKinds {
    TKindTable<TUIBaseBox> table{"ui record type"};

    TRecordKinds() {
        table.Register("image", MakeKind<TUIBaseBox, TUIMyImage>);
        table.Register("hintbox", MakeKind<TUIBaseBox, TUIHintBox>);
        table.Register("backbox", MakeKind<TUIBaseBox, TUIBackBox>);
        table.Register("taskbox", MakeKind<TUIBaseBox, TUITaskBox>);
        table.Register("listbox", MakeKind<TUIBaseBox, TUIListBox>);
        table.Register("toolholder", MakeKind<TUIBaseBox, TUIToolHolder>);
        table.Register("text", MakeKind<TUIBaseBox, TUIText>);
        table.Register("imagetext", MakeKind<TUIBaseBox, TUIImageText>);
        table.Register("slider", MakeKind<TUIBaseBox, TUIBaseSlider>);
        table.Register("edit", MakeKind<TUIBaseBox, TUIEdit>);
        table.Register("button", MakeKind<TUIBaseBox, TUIMyButton>);
        table.Register("lockinterfbtn", MakeKind<TUIBaseBox, TUILockInterfButton>);
        table.Register("regenerbutton2", MakeKind<TUIBaseBox, TUIRegenerateButton2Info>);
        table.Register("regenervideobutton2", MakeKind<TUIBaseBox, TRegenerateVideoButton2Info>);
        table.Register("window", MakeKind<TUIBaseBox, TUIClassicWindow>);
        table.Register("flywindow", MakeKind<TUIBaseBox, TUIFlyWindow>);
        table.Register("tutorial", MakeKind<TUIBaseBox, TUITutorial>);
        table.Register("tutorialwindow", MakeKind<TUIBaseBox, TUITutorialWindow>);
        table.Register("rect", MakeKind<TUIBaseBox, TUIBaseBox>);
        table.Register("", MakeKind<TUIBaseBox, TUIBaseBox>);
    }
};

// The style kinds by the "type" word of a "style" element.
struct TStyleKinds {
    TKindTable<TUIStyle> table{"ui style type"};

    TStyleKinds() {
        table.Register("", MakeKind<TUIStyle, TUIStyle>);
        table.Register("text", MakeKind<TUIStyle, TUITextStyle>);
        table.Register("slider", MakeKind<TUIStyle, TUISliderStyle>);
        table.Register("button", MakeKind<TUIStyle, TUIButtonStyle>);
    }
};

const TKindTable<TUIBaseBox>& RecordKinds() {
    static const TRecordKinds kinds;
    return kinds.table;
}

const TKindTable<TUIStyle>& StyleKinds() {
    static const TStyleKinds kinds;
    return kinds.table;
}

} // namespace

void TUIStyle::ReadAttributes(const TiXmlElement* element) {
    mWidth = GetIntAttribute(element, "w", 0);
    mHeight = GetIntAttribute(element, "h", 0);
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
    mSoundMouseEnter = GetStringAttribute(element, "soundmouseenter", "btnmouseenter");
    mSoundMouseLeave = GetStringAttribute(element, "soundmouseleave", "");
    mSoundMouseDown = GetStringAttribute(element, "soundmousedown", "btnmousedown");
    mCreate = GetBoolAttribute(element, "create", true);
    mAllowMouseReaction = GetBoolAttribute(element, "allowmousereaction", true);
    mVAlign = GetIntAttribute(element, "valign", mVAlign);
    mHAlign = GetIntAttribute(element, "halign", mHAlign);
    mKind = UI_BOX;
}

void TUIBaseBox::ApplyStyle(const TUIStyle* style) {
    if (!style) {
        return;
    }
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
            StyleKinds().ReportUnknown(type, XmlPlace(e));
            continue;
        }
        style->ReadAttributes(e);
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
            RecordKinds().ReportUnknown(type, XmlPlace(e));
            continue;
        }
        box->ReadAttributes(e);
        if (!box->mStyleName.empty()) {
            const TUIStyle* style = FindStyle(box->mStyleName);
            if (!style && this != &InterfaceLayout) {
                style = InterfaceLayout.FindStyle(box->mStyleName);
            }
            if (style) {
                box->ApplyStyle(style);
            }
        }
        box->mName = name;
        mObjects.push_back(std::move(box));
    }
}

bool TUIInfoHolder::LoadFile(const std::string& path) {
    TiXmlElement* root = OpenXmlRoot(path);
    if (!root) {
        // The reader has logged it; the holder stays as it was.
        return false;
    }
    Load(root);
    CloseXmlRoot();
    return true;
}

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

std::unique_ptr<TUIBaseBox> TUIInfoHolder::CreateObject(const std::string& type) {
    return RecordKinds().MakeQuietly(type);
}

std::unique_ptr<TUIStyle> TUIInfoHolder::CreateStyle(const std::string& type) {
    return StyleKinds().MakeQuietly(type);
}

void LoadInterfaceLayout(const std::string& path) {
    TiXmlElement* root = OpenXmlRoot(path);
    if (root) {
        InterfaceLayout.Load(root);
    }
    CloseXmlRoot();
    LogLine("load %s complete", path.c_str());
}
