/*
 * A reel of clipped pictures with one current. Step moves the current index down by one, wrapping,
 * records the old one as previous, and starts an IncValue slide of the new picture's y from one
 * step above into the old place. Update moves both pictures with that value, the previous one a
 * step lower, and hides and forgets the previous when the slide is done. While a previous exists
 * the reel counts as sliding, and its reported position is the previous picture. The sequence
 * object collects spinner children and compares their positions with its correct list on each
 * unlocked Update.
 */
#include "engine/objects/SpinnerObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/IntList.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/PictureHit.h"
#include "engine/objects/PictureList.h"

#include <tinyxml.h>

#include <cmath>

void TSpinnerObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mStepHeight = GetIntAttribute(element, "dy", 0);
    mSlideTime = GetSecondsAttribute(element, "time", 0.2f);
    int rect[4] = {0, 0, 0, 0};
    if (GetFourIntsAttribute(element, "rect", rect, ",")) {
        mClip = TRect{rect[0], rect[1], rect[2], rect[3]};
    }
    mPictures.clear();
    std::vector<TiXmlElement*> images;
    GetChildElements(element, "img", images);
    for (const TiXmlElement* image : images) {
        auto picture = std::make_unique<TClippingImage>();
        // Each picture gets the clip rect read just above, so rect must be read before the
        // pictures.
        picture->mClipRect = mClip;
        LoadSpriteFromXml(image, picture.get(), folder);
        picture->SetVisible(false);
        mPictures.push_back(std::move(picture));
    }
    // Reset before choosing, so SetCurrentIndex hides nothing left from an earlier load.
    mCurrent = -1;
    mPrevious = -1;
    const int first = GetIntAttribute(element, "cur", 0);
    if (!SetCurrentIndex(first)) {
        // Outside the list: the reel starts at its first picture.
        LogLine("Spinner %s: picture %d of %d does not exist (%s)", mName.c_str(), first,
                static_cast<int>(mPictures.size()), XmlPlace(element).c_str());
        // With no pictures this fails too, and the reel stays empty at -1.
        SetCurrentIndex(0);
    }
}

bool TSpinnerObject::SetCurrentIndex(int index) {
    if (index < 0 || index >= static_cast<int>(mPictures.size())) {
        return false;
    }
    if (mCurrent >= 0) {
        mPictures[mCurrent]->SetVisible(false);
    }
    mCurrent = index;
    mPictures[mCurrent]->SetVisible(true);
    return true;
}

int TSpinnerObject::GetPosition() const {
    return mPrevious >= 0 ? mPrevious : mCurrent;
}

void TSpinnerObject::Step() {
    const int count = static_cast<int>(mPictures.size());
    mPrevious = mCurrent;
    // For example with four pictures, 0 steps to 3 and 3 to 2.
    mCurrent = mCurrent > 0 ? mCurrent - 1 : count - 1;
    StaticImage& previous = *mPictures[mPrevious];
    StaticImage& current = *mPictures[mCurrent];
    const float x = static_cast<float>(TruncateToInt(previous.GetX()));
    const float y = static_cast<float>(TruncateToInt(previous.GetY()));
    current.SetVisible(true);
    // The new picture starts one dy above the old one's whole-pixel position.
    current.SetPosition(x, y - static_cast<float>(mStepHeight), false);
    const float top = previous.GetY() - static_cast<float>(mStepHeight);
    mSlide.Start(true, top, previous.GetY(), std::fabs(mSlideTime));
}

bool TSpinnerObject::OnMouseDown(TObjectMouseEvent* event) {
    if (!TObject::OnMouseDown(event)) {
        return false;
    }
    // A press during a slide (until the previous picture is put away) is
    // taken and ignored; an empty reel has nothing to step.
    if (IsSliding() || mCurrent < 0) {
        return true;
    }
    Step();
    return true;
}

bool TSpinnerObject::Update(float dt) {
    TObject::Update(dt);
    if (mPrevious < 0) {
        return false;
    }
    // mCurrent is valid here because a previous only exists after Step, which needs a current
    // picture.
    StaticImage& current = *mPictures[mCurrent];
    StaticImage& previous = *mPictures[mPrevious];
    if (mSlide.mRunning) {
        mSlide.Update(dt);
        current.SetPosition(current.GetX(), mSlide.mCurrent, false);
        // The old picture stays one dy below the new one, so both move down together.
        previous.SetPosition(previous.GetX(), static_cast<float>(mStepHeight) + mSlide.mCurrent,
                             false);
    }
    if (mSlide.IsDone()) {
        previous.SetVisible(false);
        mPrevious = -1;
    }
    return false;
}

bool TSpinnerObject::ContainsPoint(int x, int y) {
    if (TObject::ContainsPoint(x, y)) {
        return true;
    }
    return mCurrent >= 0 && PictureHitTest(*mPictures[mCurrent], x, y);
}

void TSpinnerObject::LoadGraphics() {
    TObject::LoadGraphics();
    LoadPictureList(mPictures);
}

void TSpinnerObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    ReleasePictureList(mPictures);
}

void TSpinnerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Only the current index is saved; mid-slide that is the incoming picture.
    buffer.WriteInt(mCurrent);
}

void TSpinnerObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // An index from a damaged state that names no picture keeps the current one.
    SetCurrentIndex(buffer.ReadInt());
}

void TSpinnerObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (mCurrent >= 0) {
        mPictures[mCurrent]->DrawClipped();
    }
    if (mPrevious >= 0) {
        mPictures[mPrevious]->DrawClipped();
    }
}

void TSpinnerSequenceObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TTransparentObject::LoadFromXml(element, folder);
    mCorrect.clear();
    AppendIntList(element, "correct", mCorrect);
}

void TSpinnerSequenceObject::InitChildren() {
    mSpinners.clear();
    for (const auto& child : mChildren) {
        if (auto* spinner = dynamic_cast<TSpinnerObject*>(child.get())) {
            mSpinners.push_back(spinner);
        }
    }
}

bool TSpinnerSequenceObject::IsCombinationShown() const {
    for (std::size_t i = 0; i < mSpinners.size(); ++i) {
        // Spinners and correct entries pair up in child order; with no spinners the result is
        // true.
        if (i >= mCorrect.size() || mSpinners[i]->GetPosition() != mCorrect[i]) {
            return false;
        }
    }
    return true;
}

bool TSpinnerSequenceObject::Update(float dt) {
    TObject::Update(dt);
    // Runs only while this object is unlocked; reactions 0 come before the locks.
    if (!mLocked && IsCombinationShown()) {
        ApplyEventReactions(0);
        Lock();
        for (TSpinnerObject* spinner : mSpinners) {
            spinner->Lock();
        }
    }
    return false;
}
