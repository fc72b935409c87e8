/*
 * Cycles a picture list on activation. ActivateAt fades the current picture out. Update advances
 * only that picture's fade, and once it is fully transparent it moves to the next index (wrapping)
 * and fades that one in. IsFading links the steps, so activations during either fade are ignored.
 */
#include "engine/objects/ChangeOnActivateObject.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/PictureList.h"

void TChangeOnActivateObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mAlphaTime = GetSecondsAttribute(element, "alpha_time", mAlphaTime);
    ReadPictureList(element, folder, mPictures);
    // The -1 default stands for an absent attribute and maps to the first picture.
    int start = GetIntAttribute(element, "cur_idx", -1);
    if (start == -1) {
        start = 0;
    }
    // Index 0 is accepted without a log even with no pictures; for 3 pictures a cur_idx of 3 is
    // logged and becomes 0.
    if (start < 0 || (start > 0 && start >= static_cast<int>(mPictures.size()))) {
        LogLine("change_on_activate %s: cur_idx %d outside its %d pictures (%s)", mName.c_str(),
                start, static_cast<int>(mPictures.size()), XmlPlace(element).c_str());
        start = 0;
    }
    mCurrent = start;
}

void TChangeOnActivateObject::LoadGraphics() {
    TObject::LoadGraphics();
    LoadPictureList(mPictures);
}

void TChangeOnActivateObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    ReleasePictureList(mPictures);
}

void TChangeOnActivateObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    if (mPictures.empty() || IsFading()) {
        return;
    }
    // The non-empty check above keeps this index valid.
    AlphaStaticImage& current = *mPictures[mCurrent];
    // Fades from the picture's present alpha, not from 1, down to fully transparent.
    current.FadeTo(current.mAlpha, 0.0f, mAlphaTime);
}

bool TChangeOnActivateObject::Update(float dt) {
    TObject::Update(dt);
    if (!IsFading()) {
        return false;
    }
    AlphaStaticImage& current = *mPictures[mCurrent];
    current.Update(dt);
    // The alpha test tells the end of a fade-out from the end of a fade-in (alpha 1), so only a
    // fade-out steps on; with 3 pictures, index 2 steps to 0.
    if (current.IsFinished() && current.mAlpha <= 0.0f) {
        mCurrent = (mCurrent + 1) % static_cast<int>(mPictures.size());
        mPictures[mCurrent]->FadeTo(0.0f, 1.0f, mAlphaTime);
    }
    return false;
}

void TChangeOnActivateObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (!mPictures.empty()) {
        // Only the current picture is drawn, so the outgoing one vanishes as soon as the index
        // moves.
        mPictures[mCurrent]->Draw(1.0f);
    }
}
