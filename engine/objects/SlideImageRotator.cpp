/*
 * Shows one picture of a vertical strip through a window rect by setting the strip sprite's source
 * rect, the window's y being the picture index times the window height. A counted press starts an
 * IncValue slide of that y to the next picture, or back to 0 from the last one. Update copies the
 * sliding value into the window each frame and tells the listener once when the slide ends. The
 * target index is stored when the slide starts, so GetImageIndex reports the destination during a
 * slide. SaveState and LoadState write and read the same fields in the same order.
 */
#include "engine/objects/SlideImageRotator.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <tinyxml.h>

#include <cmath>

TSlideImageRotator::TSlideImageRotator() {
    mSlide.mFinishAtOnce = true;
}

void TSlideImageRotator::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mSlideTime = GetSecondsAttribute(element, "rtime", mSlideTime);
    mCurrentImage = GetIntAttribute(element, "cur_image", mCurrentImage);
    mImageCount = GetIntAttribute(element, "num_of_images", mImageCount);
    // Negative indexes and indexes at or past the count are logged and reset, except 0, which
    // passes even with no pictures counted; for example 5 of 5 pictures becomes 0.
    if (mCurrentImage < 0 || (mCurrentImage > 0 && mCurrentImage >= mImageCount)) {
        LogLine("slide_rotator %s: cur_image %d outside its %d pictures (%s)", mName.c_str(),
                mCurrentImage, mImageCount, XmlPlace(element).c_str());
        mCurrentImage = 0;
    }
    if (element != nullptr) {
        LoadSpriteFromXml(element->FirstChildElement("img"), &mWheel, folder);
    }
    // The window keeps its previous rect unless all four point-separated numbers are read.
    int window[4] = {0, 0, 0, 0};
    if (GetFourIntsAttribute(element, "vis_rect", window, ".")) {
        mWindow = TRect{window[0], window[1], window[2], window[3]};
    }
    // With no pictures counted this refuses, and the source rect waits for a later index that is
    // accepted.
    SetImageIndex(mCurrentImage);
}

bool TSlideImageRotator::SetImageIndex(int index) {
    // Negative indexes come only from damaged states; refuse them too.
    if (index < 0 || index >= mImageCount) {
        return false;
    }
    mCurrentImage = index;
    // For example a 40-pixel window at picture 3 looks at y 120 of the strip.
    mWindow.y = TruncateToInt(static_cast<float>(mWindow.h) * static_cast<float>(index));
    ShowWindow();
    return true;
}

void TSlideImageRotator::ShowWindow() {
    mWheel.SetSourceRect(TRectF{static_cast<float>(mWindow.x), static_cast<float>(mWindow.y),
                                static_cast<float>(mWindow.w), static_cast<float>(mWindow.h)});
}

void TSlideImageRotator::LoadGraphics() {
    TObject::LoadGraphics();
    mWheel.Load(mWheel.mImageName);
    SetImageIndex(mCurrentImage);
}

void TSlideImageRotator::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mWheel.Release();
}

bool TSlideImageRotator::OnMouseDown(TObjectMouseEvent* event) {
    if (!TObject::OnMouseDown(event)) {
        return false;
    }
    NextSlide();
    return true;
}

void TSlideImageRotator::NextSlide() {
    if (mSliding) {
        return;
    }
    const float from = static_cast<float>(mWindow.y);
    const int next = mCurrentImage + 1;
    if (next < mImageCount) {
        mCurrentImage = next;
        mSlide.Start(true, from, from + static_cast<float>(mWindow.h), std::fabs(mSlideTime));
    } else {
        mCurrentImage = 0;
        // The return trip lasts a third of the slide time per picture: six pictures at 0.15 s take
        // 0.3 s.
        float back = static_cast<float>(mImageCount) * mSlideTime / 3.0f;
        if (!std::isfinite(back)) {
            back = 0.0f; // an absurd picture count would never finish
        }
        mSlide.Start(true, from, 0.0f, std::fabs(back));
    }
    mSliding = true;
    if (mSlide.IsDone()) {
        // A slide of no length (one picture, a window of no height) ends
        // here: otherwise the wheel would stay sliding and never stop again.
        mSliding = false;
        if (mListener != nullptr) {
            mListener->OnSlideRotatorStopped();
        }
    }
}

bool TSlideImageRotator::Update(float dt) {
    TObject::Update(dt);
    if (mSlide.mRunning) {
        mSlide.Update(dt);
        mWindow.y = TruncateToInt(mSlide.mCurrent);
        ShowWindow();
    }
    if (mSliding && mSlide.IsDone()) {
        mSliding = false;
        if (mListener != nullptr) {
            mListener->OnSlideRotatorStopped();
        }
    }
    return false;
}

void TSlideImageRotator::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mSlide.SaveState(buffer);
    buffer.WriteInt16(mWindow.x);
    buffer.WriteInt16(mWindow.y);
    buffer.WriteInt16(mWindow.w);
    buffer.WriteInt16(mWindow.h);
    buffer.WriteInt16(mCurrentImage);
    buffer.WriteByte(mSliding ? 1 : 0);
}

void TSlideImageRotator::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mSlide.LoadState(buffer);
    mWindow.x = buffer.ReadInt16();
    mWindow.y = buffer.ReadInt16();
    mWindow.w = buffer.ReadInt16();
    mWindow.h = buffer.ReadInt16();
    // The window is taken as saved, not recomputed from the index, so a state saved mid-slide
    // resumes at the same y.
    const int current = buffer.ReadInt16();
    // A picture outside the strip keeps the current one.
    if (current >= 0 && current < mImageCount) {
        mCurrentImage = current;
    }
    mSliding = buffer.ReadByte() != 0;
    ShowWindow();
}

void TSlideImageRotator::DrawFullAlpha() {
    TObject::Draw(1.0f);
    mWheel.Draw(mAlpha);
}
