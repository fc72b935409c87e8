/*
 * Loads an image switcher's two pictures and selected flag from XML, toggles the selection, and
 * saves or restores only the selected and shown flags; the pictures themselves come from the XML
 * on every load.
 */
#include "engine/objects/ImageSwitcher.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/ObjectRecords.h"

#include <tinyxml.h>

namespace {

void LoadPicture(const TiXmlElement* element, StaticImage& picture, const std::string& folder) {
    if (element == nullptr) {
        return;
    }
    // The folder and file name are joined with no separator, so the folder needs its own trailing
    // one.
    picture.mImageName = folder + GetStringAttribute(element, "filename", "");
    picture.SetPosition(static_cast<float>(GetIntAttribute(element, "x", 0)),
                        static_cast<float>(GetIntAttribute(element, "y", 0)), false);
}

} // namespace

void TImageSwitcher::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    if (element == nullptr) {
        return;
    }
    mSelected = GetBoolAttribute(element, "flag", false);
    const TiXmlElement* first = element->FirstChildElement("image");
    LoadPicture(first, mPicture0, folder);
    // The second picture is the next "image" sibling of the first; with no first image both
    // pictures stay empty.
    LoadPicture(first != nullptr ? first->NextSiblingElement("image") : nullptr, mPicture1, folder);
}

bool TImageSwitcher::Toggle() {
    mSelected = !mSelected;
    return true;
}

TIntPair TImageSwitcher::GetCentre() {
    // Example: picture 0 at x 10 with width 31 gives a centre x of 10 + 15 = 25.
    return TIntPair(TruncateToInt(mPicture0.GetX()) + mPicture0.GetWidth() / 2,
                    TruncateToInt(mPicture0.GetY()) + mPicture0.GetHeight() / 2);
}

void TImageSwitcher::SaveState(TBaseBuffer& buffer) {
    // The byte order here must match LoadState.
    buffer.WriteByte(mSelected ? 1 : 0);
    buffer.WriteByte(mShown ? 1 : 0);
}

void TImageSwitcher::LoadState(TBaseBuffer& buffer) {
    mSelected = buffer.ReadByte() != 0;
    mShown = buffer.ReadByte() != 0;
}
