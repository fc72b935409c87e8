/*
 * Steps a ring of pictures on each press that TObject's own handling takes, fading the new picture
 * in over the previous one. The current index is saved and restored with the object's state, and
 * the pixels of the current picture extend its hit area.
 */
#include "engine/objects/ChangeOnClickObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/PictureHit.h"
#include "engine/objects/PictureList.h"

void TChangeOnClickObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    ReadPictureList(element, folder, mPictures);
    mCorrectIndex = GetIntAttribute(element, "correct_idx", mCorrectIndex);
    mMorphingTime = GetSecondsAttribute(element, "morphing_time", mMorphingTime);
    // Index 0 on an empty ring is the only out-of-range start that is not logged; with 4 pictures
    // a cur_idx of 4 is logged and becomes 0.
    int start = GetIntAttribute(element, "cur_idx", 0);
    if (start < 0 || start >= static_cast<int>(mPictures.size())) {
        if (start != 0 || !mPictures.empty()) {
            LogLine("change_on_click %s: cur_idx %d outside its %d pictures (%s)", mName.c_str(),
                    start, static_cast<int>(mPictures.size()), XmlPlace(element).c_str());
        }
        start = 0;
    }
    mCurrent = start;
    // Previous starts at the first picture, which DrawFullAlpha only draws during a fade.
    mPrevious = 0;
}

void TChangeOnClickObject::LoadGraphics() {
    TObject::LoadGraphics();
    LoadPictureList(mPictures);
}

void TChangeOnClickObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    ReleasePictureList(mPictures);
}

bool TChangeOnClickObject::OnMouseDown(TObjectMouseEvent* event) {
    // With no pictures, TObject::OnMouseDown is not called at all.
    if (mPictures.empty() || !TObject::OnMouseDown(event)) {
        return false;
    }
    // With 3 pictures at index 2, previous becomes 2 and current wraps to 0, which then fades in
    // from transparent.
    mPrevious = mCurrent;
    mCurrent = (mCurrent + 1) % static_cast<int>(mPictures.size());
    mPictures[mCurrent]->FadeTo(0.0f, 1.0f, mMorphingTime);
    return true;
}

bool TChangeOnClickObject::Update(float dt) {
    TObject::Update(dt);
    if (!mPictures.empty()) {
        // Only the incoming picture's fade advances; the previous picture is drawn as it stands.
        mPictures[mCurrent]->Update(dt);
    }
    return false;
}

bool TChangeOnClickObject::ContainsPoint(int x, int y) {
    if (!mPictures.empty() && PictureHitTest(*mPictures[mCurrent], x, y)) {
        return true;
    }
    return TObject::ContainsPoint(x, y);
}

void TChangeOnClickObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Only the index is saved; the previous index and any running fade are not.
    buffer.WriteInt(mCurrent);
}

void TChangeOnClickObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // The value is read before any early return, so the buffer stays in step with SaveState's one
    // integer even when there are no pictures.
    const int stored = buffer.ReadInt();
    if (mPictures.empty()) {
        return;
    }
    if (stored < 0 || stored >= static_cast<int>(mPictures.size())) {
        LogLine("change_on_click %s: stored index %d outside its %d pictures", mName.c_str(),
                stored, static_cast<int>(mPictures.size()));
        return;
    }
    mCurrent = stored;
}

void TChangeOnClickObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    // TObject::Draw runs even when hidden; the pictures are drawn only when visible.
    if (!mVisible || mPictures.empty()) {
        return;
    }
    AlphaStaticImage& current = *mPictures[mCurrent];
    // While the new picture fades in, the previous one is drawn beneath it, so the step shows as a
    // cross-fade.
    if (!current.IsFinished() && mPrevious >= 0 && mPrevious < static_cast<int>(mPictures.size())) {
        mPictures[mPrevious]->Draw(1.0f);
    }
    current.Draw(1.0f);
}
