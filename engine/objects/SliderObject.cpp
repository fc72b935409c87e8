/*
 * Keeps a slider's value in 0..1 and places the thumb sprite along the track, starting at the
 * object's integer position and moving value times length pixels, horizontally or vertically. A
 * left press on the thumb records how far into the thumb it landed and starts dragging.
 * FollowPointer then maps each pointer position back to a value, clamped at both ends, until a
 * later left press drops it. The drag slider follows only button drags and drops on release; the
 * springed slider then runs an IncValue from the released value back to the default, applying it
 * through SetValue each Update. State is the value in thousandths, plus the spring for the
 * springed kind.
 */
#include "engine/objects/SliderObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/PictureHit.h"
#include "engine/objects/SlideSound.h"

#include <cmath>
#include <cstdint>

namespace {

// An empty attribute stays empty, so a missing picture does not become the bare folder.
std::string PrefixedName(const TiXmlElement* element, const char* name, const std::string& folder) {
    const std::string image = GetStringAttribute(element, name, "");
    return image.empty() ? image : folder + image;
}

// Values are stored as thousandths, truncated toward zero.
int32_t Thousandths(float value) {
    // For example 0.4567 is written as 456 and reads back as 0.456.
    return TruncateToInt(value * 1000.0f);
}

} // namespace

void TSliderObject::SetValue(float value) {
    if (std::isnan(value) || value > 1.0f || value < 0.0f) {
        return;
    }
    mValue = value;
    const float ax = static_cast<float>(GetIntX());
    const float ay = static_cast<float>(GetIntY());
    // Whole pixels: a length of 200 at value 0.333 puts the thumb 66 pixels past the anchor.
    const float along = static_cast<float>(TruncateToInt(static_cast<float>(mLength) * value));
    if (mHorizontal) {
        mThumb.SetPosition(ax + along, ay, true);
    } else {
        mThumb.SetPosition(ax, ay + along, true);
    }
}

void TSliderObject::Reset() {
    if (!mDragging) {
        SetValue(mDefaultValue);
    }
}

void TSliderObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mLength = GetIntAttribute(element, "length", 0);
    mSlideSound = GetStringAttribute(element, "slide_sound", "");
    mTrack.mImageName = PrefixedName(element, "slider", folder);
    mThumb.mImageName = PrefixedName(element, "thumb", folder);
    const float ax = static_cast<float>(GetIntX());
    const float ay = static_cast<float>(GetIntY());
    mTrack.SetPosition(ax, ay, true);
    mThumb.SetPosition(ax, ay, true);
    mDefaultValue = GetFloatAttribute(element, "def_val", 0.0f);
    if (std::isnan(mDefaultValue)) {
        mDefaultValue = 0.0f;
    }
    mHorizontal = GetBoolAttribute(element, "horiz", true);
    mDragging = false;
    // The drag flag is cleared first, and a val outside 0..1 leaves the thumb at the anchor placed
    // above.
    SetValue(GetFloatAttribute(element, "val", 0.0f));
}

void TSliderObject::LoadGraphics() {
    TObject::LoadGraphics();
    mTrack.Load(mTrack.mImageName);
    mThumb.Load(mThumb.mImageName);
}

void TSliderObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mTrack.Release();
    mThumb.Release();
}

void TSliderObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(Thousandths(mValue));
}

void TSliderObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    SetValue(static_cast<float>(buffer.ReadInt()) / 1000.0f);
}

bool TSliderObject::OnThumb(int x, int y) {
    // A hidden slider catches nothing: its pictures are not there to press.
    return mVisible && PictureHitTest(mThumb, x, y);
}

bool TSliderObject::HitTest(int x, int y, bool respectLocked) {
    if (TObject::HitTest(x, y, respectLocked)) {
        return true;
    }
    return (mVisible && PictureHitTest(mTrack, x, y)) || OnThumb(x, y);
}

bool TSliderObject::OnMouseDown(TObjectMouseEvent* event) {
    const bool result = TObject::OnMouseDown(event);
    // Only the left button picks up or drops; other buttons leave the drag as it was.
    if (event->buttons != 1) {
        return result;
    }
    if (OnThumb(event->x, event->y) && !mDragging && !mLocked) {
        mDragging = true;
        // The offset keeps the grab point under the pointer: a press at x 130 on a thumb at x 120
        // stores 10.
        mGrabOffset = mHorizontal ? event->x - TruncateToInt(mThumb.GetX())
                                  : event->y - TruncateToInt(mThumb.GetY());
    } else {
        mDragging = false;
    }
    return result;
}

bool TSliderObject::FollowPointer(TObjectMouseEvent* event, bool* handled) {
    const bool result = TObject::OnMouseMove(event, handled);
    if (!mDragging) {
        return result;
    }
    PlaySlideSound(mSlideSound);
    if (mLength <= 0) {
        // No travel: the thumb stays at the start (0/0 would make the value NaN).
        SetValue(0.0f);
        return result;
    }
    // 64-bit arithmetic keeps pointer minus offset and anchor plus length from overflowing int.
    const int64_t pointer = mHorizontal ? event->x : event->y;
    const int64_t anchor = mHorizontal ? GetIntX() : GetIntY();
    const int64_t p = pointer - mGrabOffset;
    // For example anchor 100, length 200, pointer 260 and offset 10 give p 250 and a value of
    // 0.75; past 300 the value is 1, below 100 it is 0.
    if (p > anchor + mLength) {
        SetValue(1.0f);
    } else if (p < anchor) {
        SetValue(0.0f);
    } else {
        // Inside the track the value and thumb are set directly, the thumb at the untruncated
        // pointer coordinate with its other axis kept.
        mValue = static_cast<float>(p - anchor) / static_cast<float>(mLength);
        const float other = static_cast<float>(mHorizontal ? TruncateToInt(mThumb.GetY())
                                                           : TruncateToInt(mThumb.GetX()));
        if (mHorizontal) {
            mThumb.SetPosition(static_cast<float>(p), other, true);
        } else {
            mThumb.SetPosition(other, static_cast<float>(p), true);
        }
    }
    return result;
}

bool TSliderObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    return FollowPointer(event, handled);
}

void TSliderObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (mVisible) {
        mTrack.Draw(1.0f);
        mThumb.Draw(1.0f);
    }
}

bool TDragSliderObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    return TObject::OnMouseMove(event, handled);
}

bool TDragSliderObject::OnMouseDrag(TObjectMouseEvent* event) {
    if (!mDragging) {
        return false;
    }
    bool handled = false;
    return FollowPointer(event, &handled);
}

bool TDragSliderObject::OnMouseUp(TObjectMouseEvent* event) {
    if (!mDragging) {
        return false;
    }
    // The whole press routine: a release over the object counts as a click,
    // and since the thumb is held it is dropped.
    return TSliderObject::OnMouseDown(event);
}

TSpringedObject::TSpringedObject() {
    mSpring.mFinishAtOnce = true;
}

void TSpringedObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TDragSliderObject::LoadFromXml(element, folder);
    mSpringTime = GetSecondsAttribute(element, "time", 0.1f);
}

bool TSpringedObject::OnMouseUp(TObjectMouseEvent* event) {
    // Without a drag the press routine is skipped, but the spring still starts from the current
    // value.
    const bool result = mDragging && TSliderObject::OnMouseDown(event);
    mSpring.Start(true, mValue, mDefaultValue, std::fabs(mSpringTime));
    return result;
}

bool TSpringedObject::Update(float dt) {
    TObject::Update(dt);
    if (mSpring.mRunning) {
        mSpring.Update(dt);
        SetValue(mSpring.mCurrent);
    }
    return false;
}

void TSpringedObject::SaveState(TBaseBuffer& buffer) {
    TSliderObject::SaveState(buffer);
    mSpring.SaveState(buffer);
}

void TSpringedObject::LoadState(TBaseBuffer& buffer) {
    TSliderObject::LoadState(buffer);
    mSpring.LoadState(buffer);
}
