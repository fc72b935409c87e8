/*
 * Horizontal slider holding a 0..1 position that presses and drags set from the pointer's x over
 * the track between the margins. A press on the track moves the thumb without a report, and drags
 * report each change. A release on the slider reports changed, then released; a release off it, or
 * a lost press, goes through TakeBackPress. PositionAt is the one pointer-to-position mapping.
 */
#include "engine/gui/Slider.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UIImageRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TBaseSlider::TBaseSlider(TMyWindow* parent) : TMyWindow(parent) {}

TBaseSlider* TBaseSlider::CreateFromDescription(const TUIBaseSlider* record, TMyWindow* parent) {
    if (!record) {
        return nullptr;
    }
    auto* slider = new TBaseSlider(parent);
    slider->ApplyDescription(record);
    return slider;
}

void TBaseSlider::ApplyDescription(const TUIBaseSlider* record) {
    if (!record) {
        return;
    }
    mId = record->mId;
    mName = record->mName;
    // The record's value is taken unclamped; mMin and mMax are not set here, so while they stay
    // equal GetValue returns the position.
    mPosition = record->mValue;
    mTrackOffsetY = record->mYOffset;
    mMargin = record->mXOffset;
    mThumbOffsetY = record->mYTumbOffset;
    mTrackImage.Load(record->mImage);
    mThumbImage.Load(record->mTumb);
    mX = record->mX;
    mY = record->mY;
    const TTexture* track = mTrackImage.GetTexturePtr();
    // With no track texture the size is zero, the track width is not positive and PositionAt
    // refuses all input.
    mWidth = track ? static_cast<int32_t>(track->GetWidth()) : 0;
    mHeight = track ? static_cast<int32_t>(track->GetHeight()) : 0;
    mThumbWidth = record->mTumbW;
    mThumbHeight = record->mTumbH;
    if (mThumbWidth > 0) {
        // A set thumb width clips the thumb image to its top-left mThumbWidth by mThumbHeight.
        mThumbImage.SetSourceRect(
            TRectF{0.0f, 0.0f, static_cast<float>(mThumbWidth), static_cast<float>(mThumbHeight)});
    }
}

float TBaseSlider::GetValue() const {
    if (mMin == mMax) {
        return mPosition;
    }
    // Min 10, max 20 and position 0.25 give 12.5.
    return mMin + (mMax - mMin) * mPosition;
}

int32_t TBaseSlider::GetThumbCenter() const {
    // Width 200 and margin 10 give a 180 track; position 0.5 puts the centre at 10 + 90 = 100.
    return mMargin +
           static_cast<int32_t>(std::trunc(static_cast<float>(GetTrackWidth()) * mPosition));
}

int32_t TBaseSlider::GetThumbImageWidth() {
    if (mThumbWidth > 0) {
        return mThumbWidth;
    }
    const TTexture* thumb = mThumbImage.GetTexturePtr();
    return thumb ? static_cast<int32_t>(thumb->GetWidth()) : 0;
}

bool TBaseSlider::IsOnThumb(int32_t x, int32_t y) {
    (void)y;
    // Only x is tested: a 20-wide thumb centred at 100 takes x from 90 to 110, at any height.
    return std::abs(x - GetThumbCenter()) <= GetThumbImageWidth() / 2;
}

void TBaseSlider::SetNormalizedValue(float value) {
    mPosition = std::clamp(value, 0.0f, 1.0f);
}

bool TBaseSlider::PositionAt(int32_t x, float& position) {
    const int32_t width = GetTrackWidth();
    if (width <= 0) {
        // No usable track: a division by it would give no number at all.
        if (!mLoggedNoTrack) {
            LogLine("slider %s: the track is not wider than its margins; input ignored",
                    mName.c_str());
            mLoggedNoTrack = true;
        }
        return false;
    }
    // x 55, margin 10 and a 180 track give 45/180 = 0.25; points beyond the margins clamp to 0 or
    // 1.
    position = std::clamp(static_cast<float>(x - mMargin) / static_cast<float>(width), 0.0f, 1.0f);
    return true;
}

void TBaseSlider::DrawSelf() {
    const int32_t ax = mX + mParentOffsetX;
    const int32_t ay = mY + mParentOffsetY;
    const float alpha = GetParentAlpha() * mAlpha;
    mTrackImage.SetPosition(static_cast<float>(ax), static_cast<float>(ay + mTrackOffsetY), false);
    mTrackImage.Draw(alpha);
    const auto t =
        static_cast<int32_t>(std::trunc(static_cast<float>(GetTrackWidth()) * mPosition));
    const int32_t left = t - GetThumbImageWidth() / 2 + mMargin + ax;
    mThumbImage.SetPosition(static_cast<float>(left), static_cast<float>(ay + mThumbOffsetY),
                            false);
    mThumbImage.Draw(alpha);
}

void TBaseSlider::OnMouseDown(TMyMouseEvent* event) {
    mPressed = true;
    // The press lands where the pointer is, moved there or not.
    mHover = true;
    mPositionBeforePress = mPosition;
    mDragMoved = false;
    if (IsOnThumb(event->x, event->y)) {
        mDragging = true;
        return;
    }
    float position = 0.0f;
    // Off the thumb, the thumb jumps to the pointer without a report; TakeBackPress can undo this
    // jump.
    if (PositionAt(event->x, position)) {
        SetNormalizedValue(position);
    }
}

void TBaseSlider::OnMouseDrag(TMyMouseEvent* event) {
    const float old = mPosition;
    float position = 0.0f;
    if (!PositionAt(event->x, position)) {
        return;
    }
    // Every drag moves the position, whether the press began on the thumb or on the track.
    mPosition = position;
    if (mPosition == old) {
        return;
    }
    mDragMoved = true;
    if (mSliderListener) {
        mSliderListener->OnSliderChanged(mId, GetValue(), this);
    }
}

void TBaseSlider::TakeBackPress() {
    if (mPressed && !mDragMoved) {
        mPosition = mPositionBeforePress;
    }
    mPressed = false;
    mDragging = false;
}

void TBaseSlider::OnPressLost() {
    TakeBackPress();
}

void TBaseSlider::OnMouseUp(TMyMouseEvent* event) {
    (void)event;
    TGameCursors::Get()->SetDefaultCursor();
    // Not pressed, or no longer hovered when let go: nothing is reported and the press is taken
    // back.
    if (!mPressed || !mHover) {
        TakeBackPress();
        return;
    }
    mPressed = false;
    mDragging = false;
    if (!mSliderListener) {
        return;
    }
    mSliderListener->OnSliderChanged(mId, GetValue(), this);
    // Read again because the changed handler may have cleared the listener.
    if (mSliderListener) {
        mSliderListener->OnSliderReleased(mId, GetValue(), this);
    }
}

void TBaseSlider::OnMouseMove(TMyMouseEvent* event) {
    if (IsOnThumb(event->x, event->y)) {
        TGameCursors::Get()->SelectCursor("drag");
    } else {
        TGameCursors::Get()->SetDefaultCursor();
    }
}

void TBaseSlider::OnMouseLeave() {
    // While dragging, the drag cursor stays after the pointer leaves.
    if (!mDragging) {
        TGameCursors::Get()->SetDefaultCursor();
    }
}
