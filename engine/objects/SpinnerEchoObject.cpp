/*
 * Draws the picture whose index is the position of a spinner found elsewhere in the room tree.
 * OnShow splits the dotted path and walks pockets from the root room for every part but the last.
 * It then looks the last part up as an object there. EchoedPicture reads the spinner's position on
 * each draw.
 */
#include "engine/objects/SpinnerEchoObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/PictureList.h"
#include "engine/objects/SpinnerObject.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/Room.h"

#include <tinyxml.h>

namespace {

std::vector<std::string> SplitAtPoints(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('.', start);
        // A path without points gives one part; a.b.c gives a, b and c.
        parts.push_back(path.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

} // namespace

void TSpinnerEchoObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mSpinnerPath = GetStringAttribute(element, "objname", "");
    ReadPictureList(element, folder, mPictures);
}

void TSpinnerEchoObject::LoadGraphics() {
    TObject::LoadGraphics();
    LoadPictureList(mPictures);
}

void TSpinnerEchoObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    ReleasePictureList(mPictures);
}

void TSpinnerEchoObject::OnShow() {
    TObject::OnShow();
    if (mSpinner != nullptr || mSpinnerPath.empty()) {
        return;
    }
    TRoom* space = dynamic_cast<TRoom*>(GetRootSpace());
    const std::vector<std::string> parts = SplitAtPoints(mSpinnerPath);
    for (std::size_t i = 0; space != nullptr && i + 1 < parts.size(); ++i) {
        space = space->FindPocket(parts[i]);
    }
    if (space != nullptr) {
        // If the name is missing or is not a spinner, the pointer stays null and the next show
        // looks again.
        mSpinner = dynamic_cast<TSpinnerObject*>(space->TGameSpace::FindObject(parts.back()));
    }
}

StaticImage* TSpinnerEchoObject::EchoedPicture() {
    if (mSpinner == nullptr) {
        return nullptr;
    }
    const int index = mSpinner->GetPosition();
    // A position of -1 or one past the picture list draws nothing.
    if (index < 0 || index >= static_cast<int>(mPictures.size())) {
        return nullptr;
    }
    return mPictures[static_cast<std::size_t>(index)].get();
}

void TSpinnerEchoObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (StaticImage* picture = EchoedPicture()) {
        picture->Draw(1.0f);
    }
}
