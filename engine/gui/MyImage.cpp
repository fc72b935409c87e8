/*
 * A picture widget filled from a layout record: three pictures, their offsets, size, alpha, draw
 * mode and cursor-over name. DrawSelf draws the first picture, then the checked one and the second
 * one over it when each has a picture and its flag is set. Every picture is shifted by the parent
 * offset and, in fit mode, by a centring offset. Hovering a widget with the finger flag selects a
 * named cursor from the cursor set, and leaving selects "default".
 */
#include "engine/gui/MyImage.h"

#include "engine/graphics/Texture.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UIImageRecords.h"

#include <algorithm>
#include <cmath>

namespace {

bool HasPicture(StaticImage& image) {
    TTexture* texture = image.GetTexturePtr();
    // A picture counts only if its texture exists and has nonzero width.
    return texture && texture->GetWidth() != 0;
}

void PlaceAndDraw(StaticImage& image, int32_t x, int32_t y, float alpha) {
    image.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    image.Draw(alpha);
}

} // namespace

TMyImage::TMyImage(TMyWindow* parent) : TMyWindow(parent) {}

TMyImage* TMyImage::CreateFromDescription(const TUIMyImage* record, TMyWindow* parent) {
    if (!record) {
        return nullptr;
    }
    auto* image = new TMyImage(parent);
    image->ApplyDescription(record);
    return image;
}

void TMyImage::ApplyDescription(const TUIMyImage* record) {
    if (!record) {
        return;
    }
    mId = record->mId;
    mName = record->mName;
    mVAlign = record->mVAlign;
    mHAlign = record->mHAlign;
    mFirstImage.Load(record->mImage);
    mCheckedImage.Load(record->mImageChecked);
    mSecondImage.Load(record->mImage2);
    mChecked = record->mChecked;
    mDrawSecond = record->mDraw2;
    int32_t w = record->mWidth;
    int32_t h = record->mHeight;
    TTexture* texture = mFirstImage.GetTexturePtr();
    // A zero width or height in the record takes the first picture's size, or 0 without a texture.
    if (w == 0) {
        w = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    }
    if (h == 0) {
        h = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    }
    std::copy(record->mVr, record->mVr + 4, mExtraRect);
    // The extra rectangle's last two values enlarge the widget. Example: a 64x32 picture with
    // {0,0,10,6} gives 74x38 bounds.
    SetBounds(record->mX, record->mY, w + mExtraRect[2], h + mExtraRect[3]);
    mHandCursor = record->mFinger;
    mCursorName = record->mCursorOver;
    mDrawMode = record->mDrawMode;
    mAlpha = record->mAlpha;
    mNeedCache = record->mNeedCache;
    mFirstImage.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
    mCheckedOffsetX = record->mCheckedX;
    mCheckedOffsetY = record->mCheckedY;
    mSecondOffsetX = record->mDraw2X;
    mSecondOffsetY = record->mDraw2Y;
    mFirstOffsetX = record->mDraw1X;
    mFirstOffsetY = record->mDraw1Y;
    mAcceptsInput = record->mAllowMouseReaction;
}

void TMyImage::SetImage(const std::string& name) {
    // The flag follows the record's cache setting only for this load and is true again afterwards.
    mBuildAlphaMap = mNeedCache;
    mFirstImage.Load(name);
    mBuildAlphaMap = true;
}

void TMyImage::DrawSelf() {
    if (!mVisible) {
        return;
    }
    float scale = 1.0f;
    mFitOffsetX = 0;
    mFitOffsetY = 0;
    if (mDrawMode == 1) {
        const int32_t iw = mFirstImage.GetWidth();
        const int32_t ih = mFirstImage.GetHeight();
        // A picture without size has no scale to fit: nothing to draw.
        if (iw <= 0 || ih <= 0) {
            return;
        }
        const float sx = static_cast<float>(mWidth) / static_cast<float>(iw);
        const float sy = static_cast<float>(mHeight) / static_cast<float>(ih);
        // The smaller scale keeps the whole picture inside. Example: a 200x100 widget and a
        // 100x100 picture give scale 1 and offsets (50, 0).
        scale = std::min(sx, sy);
        mFitOffsetX =
            (mWidth - static_cast<int32_t>(std::trunc(static_cast<float>(iw) * scale))) / 2;
        mFitOffsetY =
            (mHeight - static_cast<int32_t>(std::trunc(static_cast<float>(ih) * scale))) / 2;
    }
    mFirstImage.SetScale(scale);
    const bool checked = HasPicture(mCheckedImage);
    const bool second = HasPicture(mSecondImage);
    if (checked) {
        mCheckedImage.SetScale(scale);
    }
    if (second) {
        mSecondImage.SetScale(scale);
    }
    // The widget's own alpha multiplies the parent's.
    const float alpha = GetParentAlpha() * mAlpha;
    const int32_t left = mX + mParentOffsetX + mFitOffsetX;
    const int32_t top = mY + mParentOffsetY + mFitOffsetY;
    PlaceAndDraw(mFirstImage, left + mFirstOffsetX, top + mFirstOffsetY, alpha);
    if (checked && mChecked) {
        PlaceAndDraw(mCheckedImage, left + mCheckedOffsetX, top + mCheckedOffsetY, alpha);
    }
    if (second && mDrawSecond) {
        PlaceAndDraw(mSecondImage, left + mSecondOffsetX, top + mSecondOffsetY, alpha);
    }
}

void TMyImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    // Leaving returns to "default", not to whatever cursor was current before entering.
    if (mHandCursor) {
        TGameCursors::Get()->SelectCursor(mCursorName);
    }
}

void TMyImage::OnMouseLeave() {
    if (mHandCursor) {
        TGameCursors::Get()->SetDefaultCursor();
    }
    TMyWindow::OnMouseLeave();
}
