/*
 * Implements three room objects: a text widget placed by layout records, a holder for a text key,
 * and a text-key holder with a preview picture and an image switcher. The text object builds its
 * widget in LoadFromXml, so SetText and SetPosition do nothing to a widget before that call. The
 * switch object loads its switcher and preview from XML, loads and releases all of its pictures
 * with the base graphics, and saves the base record followed by the switcher's state.
 */
#include "engine/objects/TextObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "engine/objects/PictureHit.h"

#include <tinyxml.h>

TTextObject::TTextObject() : mLayout(std::make_unique<TUIInfoHolder>()) {}

TTextObject::~TTextObject() = default;

void TTextObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mLayout->Load(element);
    // Each load replaces the widget, dropping any text set before.
    mWidget = std::make_unique<TSimpleTextImage>();
    // Without a record named "text" the widget keeps its own defaults.
    if (const TUIText* record = mLayout->FindObjectAs<TUIText>("text")) {
        mWidget->ApplyUIText(record);
    }
    // The layout places the object: its position is copied from the widget, not read from the
    // element.
    mX = static_cast<float>(mWidget->GetX());
    mY = static_cast<float>(mWidget->GetY());
}

void TTextObject::SetPosition(float x, float y, bool moveChildren) {
    TObject::SetPosition(x, y, moveChildren);
    if (mWidget) {
        // Only the integer parts reach the widget, so 10.7 becomes 10.
        mWidget->SetPosition(TruncateToInt(x), TruncateToInt(y));
    }
}

void TTextObject::SetText(const std::string& text) {
    if (mWidget) {
        mWidget->SetText(text);
    }
}

void TTextObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    // The base draws the object's own content first; the widget is added only while the object is
    // visible.
    if (mWidget && IsVisible()) {
        mWidget->DrawSelf();
    }
}

void TTextInfoObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mText = GetStringAttribute(element, "text", "");
}

void TTextInfoSwitchImageObject::LoadFromXml(const TiXmlElement* element,
                                             const std::string& folder) {
    TTextInfoObject::LoadFromXml(element, folder);
    mSwitcher.LoadFromXml(
        element != nullptr ? element->FirstChildElement("image_switcher") : nullptr, folder);
    const std::string preview = GetStringAttribute(element, "preview", "");
    // The name is the folder followed by "preview"; with an empty folder it is taken from
    // "textures/".
    mPreview.SetImageName((folder.empty() ? std::string("textures/") : folder) + preview);
    const int previewY = GetIntAttribute(element, "previewy", 0);
    const int previewX = GetIntAttribute(element, "previewx", 0);
    // False keeps any children where they are.
    mPreview.SetPosition(static_cast<float>(previewX), static_cast<float>(previewY), false);
}

void TTextInfoSwitchImageObject::LoadGraphics() {
    TObject::LoadGraphics();
    // Pictures are reloaded by the names the switcher already holds.
    mSwitcher.mPicture0.Load(mSwitcher.mPicture0.GetImageName());
    mSwitcher.mPicture1.Load(mSwitcher.mPicture1.GetImageName());
    mPreview.Load(mPreview.GetImageName());
}

void TTextInfoSwitchImageObject::ReleaseGraphics() {
    mPreview.Release();
    TObject::ReleaseGraphics();
    mSwitcher.mPicture0.Release();
    mSwitcher.mPicture1.Release();
}

bool TTextInfoSwitchImageObject::ContainsPoint(int x, int y) {
    // The object's own rectangle plays no part in the hit test.
    return PictureHitTest(mSwitcher.SelectedPicture(), x, y);
}

void TTextInfoSwitchImageObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (IsVisible() && mSwitcher.IsShown()) {
        mSwitcher.SelectedPicture().Draw(1.0f);
    }
}

void TTextInfoSwitchImageObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The order must match LoadState, which reads the base record first.
    mSwitcher.SaveState(buffer);
}

void TTextInfoSwitchImageObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mSwitcher.LoadState(buffer);
}
