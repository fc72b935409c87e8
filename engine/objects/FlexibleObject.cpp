/*
 * Animates how far a picture is stretched. OnShow takes the picture's rectangle as the full one at
 * amount 1, SetScaleXY starts an IncValue towards a target, and Update passes each step to the
 * subclass's SetStretch. The up-down variant scales only the height and shifts the object down so
 * its bottom edge stays on the full rectangle's bottom.
 */
#include "engine/objects/FlexibleObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <algorithm>
#include <cstdint>

TFlexibleObject::TFlexibleObject() {
    mStretch.mFinishAtOnce = true;
    mStretch.SetValue(0.0f);
}

void TFlexibleObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mTime = GetSecondsAttribute(element, "time", 0.1f);
}

void TFlexibleObject::OnShow() {
    TObject::OnShow();
    // Shown again after a stretch: back to the full picture first, so the
    // rectangle taken is the whole one and the amount of 1 is true.
    if (mFullRectTaken && mAmount != 1.0f) {
        SetStretch(1.0f);
    }
    mStretch.SetValue(1.0f);
    // Without a sprite the full rectangle has width and height 0.
    const int width = mSprite ? mSprite->GetWidth() : 0;
    const int height = mSprite ? mSprite->GetHeight() : 0;
    mFullRect = TRect{GetIntX(), GetIntY(), width, height};
    mCurrentRect = mFullRect;
    mAmount = 1.0f;
    mFullRectTaken = true;
}

void TFlexibleObject::SetScaleXY(float target, float time) {
    // The fade starts from the current amount, so a stretch that SetStretch set directly continues
    // from where it is.
    mStretch.Start(true, mAmount, target, time < 0.0f ? mTime : time);
}

bool TFlexibleObject::Update(float dt) {
    // An idle stretch leaves the picture alone, so an amount set from outside is not overwritten.
    if (mStretch.mRunning) {
        mStretch.Update(dt);
        SetStretch(mStretch.GetValue());
    }
    return false;
}

void TUDFlexibleObject::SetStretch(float amount) {
    if (!mSprite) {
        return;
    }
    mAmount = amount;
    const int h = GetStretchedSize();
    mObjScaleX = 1.0f;
    mObjScaleY = amount;
    mSprite->SetScaleXY(1.0f, amount);
    // Worked example: a full rectangle with y 100, h 80 at amount 0.5 gives h 40 and y 140,
    // keeping the bottom at 180. The 64-bit sum and clamp keep extreme rectangles inside the int
    // range.
    const int y = static_cast<int>(
        std::clamp<int64_t>(int64_t{mFullRect.y} + mFullRect.h - h, INT32_MIN, INT32_MAX));
    SetPosition(static_cast<float>(mFullRect.x), static_cast<float>(y), true);
    mCurrentRect = TRect{mFullRect.x, y, mSprite->GetWidth(), h};
}

float TUDFlexibleObject::GetStretchForSize(int size) {
    if (size == 0) {
        return 0.0f;
    }
    // Returns the full height divided by size, so 80 over 40 gives 2.
    return static_cast<float>(mFullRect.h) / static_cast<float>(size);
}

int TUDFlexibleObject::GetStretchedSize() {
    // The result is truncated, so height 75 at amount 0.5 gives 37.
    return TruncateToInt(static_cast<float>(mFullRect.h) * mAmount);
}
