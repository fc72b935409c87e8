/*
 * Makes an object that shows only where the tool's lens lies over it. While it is shown through
 * the tool and not caught, Update recomposes a private texture from the sprite's colour and its
 * alpha times the lens alpha. DrawComposed draws that texture only when some pixel came out
 * visible. Moving the pointer over it with the finding tool starts a flee toward a random point
 * near home, which the mover carries out in Update. A press with that tool on a catchable object
 * marks it caught; that flag is saved, stops composing, and skips the sprite on the next graphics
 * load.
 */
#include "engine/objects/InfraredObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/objects/HiddenObjectRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TInfraredObject::TInfraredObject() {
    // The sprite keeps its colour and alpha maps: SDL cannot read a texture back.
    mCacheRgb = true;
}

TInfraredObject::~TInfraredObject() = default;

void TInfraredObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // Set again after the base load, so the colour and alpha maps stay cached whatever the base
    // load did.
    mCacheRgb = true;
    mCanBeCatched = GetBoolAttribute(element, "canbecatched", true);
    TFlagGroups found;
    ParseFlagLists(found, "findinfrared");
    // The "findinfrared" flag groups are appended after the ones the base load gave.
    mToolFlags.insert(mToolFlags.end(), found.begin(), found.end());
    mSpeed = GetFloatAttribute(element, "speed", 0.0f);
    mHoldToolAfterUse = 1;
    mSoundTool.clear();
    // Home is the loaded position in whole units, the centre of every flee box.
    mHomeX = TruncateToInt(mX);
    mHomeY = TruncateToInt(mY);
}

bool TInfraredObject::Update(float dt) {
    if (mShownThroughTool && !mCaught) {
        Compose();
    }
    if (mMover.mRunning) {
        mMover.Update(dt);
        SetPosition(mMover.GetX(), mMover.GetY(), true);
    }
    return TObject::Update(dt);
}

bool TInfraredObject::OnMouseDown(TObjectMouseEvent* event) {
    // Only the finding tool counts; a press on an object that cannot be caught never reaches the
    // base handling.
    if (!event || !IsFindingTool(*event, mNeededTools) || !mCanBeCatched) {
        return false;
    }
    if (TObject::OnMouseDown(event)) {
        // Caught only when the base handling accepts the press.
        mCaught = true;
        return true;
    }
    return false;
}

bool TInfraredObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    if (!event || !IsFindingTool(*event, mNeededTools)) {
        return false;
    }
    const bool over = TObject::OnMouseMove(event, handled);
    // A flee starts only when none is running, so passing over the object again during a flight
    // keeps its target; a non-positive or non-finite speed never flees.
    if (over && !mMover.mRunning && mSpeed > 0.0f && std::isfinite(mSpeed)) {
        StartFlee(mMover, *this, mHomeX, mHomeY, mSpeed);
    }
    return over;
}

void TInfraredObject::LoadGraphics() {
    mCheckOnlyBounds = false;
    // A caught object loads no sprite and tests only its bounds.
    if (mCaught) {
        mCheckOnlyBounds = true;
        return;
    }
    TObject::LoadGraphics();
    if (!mSprite || mSprite->GetWidth() <= 0 || mSprite->GetHeight() <= 0) {
        return;
    }
    // Built at the sprite's size, so composed pixels line up one to one with the sprite's.
    mComposed = TTexture::CreateBlank(mSprite->GetWidth(), mSprite->GetHeight(), 1);
    if (!mComposed) {
        return;
    }
    ClearComposed();
    // Hit tests use bounds only once the composed texture exists; otherwise they stay per pixel.
    mCheckOnlyBounds = true;
}

void TInfraredObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mComposed.Reset();
}

void TInfraredObject::NotifyChildrenD(int value) {
    (void)value;
    // Nothing draws until the next Compose finds a visible pixel.
    ClearComposed();
    mMaskedVisible = false;
}

void TInfraredObject::ClearComposed() {
    void* pixels = nullptr;
    int pitch = 0;
    if (!mComposed || !mComposed->Lock(&pixels, &pitch, 2)) {
        return;
    }
    std::memset(pixels, 0, static_cast<size_t>(pitch) * mComposed->GetHeight() * sizeof(uint32_t));
    mComposed->Unlock();
}

void TInfraredObject::Compose() {
    mMaskedVisible = false;
    TTexture* image = mSprite ? mSprite->GetTexturePtr() : nullptr;
    void* locked = nullptr;
    int pitch = 0;
    if (!mComposed || !image || !mComposed->Lock(&locked, &pitch, 2)) {
        return;
    }
    auto* pixels = static_cast<uint32_t*>(locked);
    const int textureWidth = static_cast<int>(mComposed->GetWidth());
    const int textureHeight = static_cast<int>(mComposed->GetHeight());
    std::memset(pixels, 0, static_cast<size_t>(pitch) * textureHeight * sizeof(uint32_t));

    // The view in object-local pixels, kept inside the object and the texture
    // whatever rectangle the room hands over.
    const int x0 = TruncateToInt(mViewRect.x - static_cast<float>(TruncateToInt(GetX())));
    const int y0 = TruncateToInt(mViewRect.y - static_cast<float>(TruncateToInt(GetY())));
    const int columns = std::min(TruncateToInt(mWidth), TruncateToInt(mViewRect.w));
    const int rows = std::min(TruncateToInt(mHeight), TruncateToInt(mViewRect.h));
    const int firstX = std::max(0, x0);
    const int firstY = std::max(0, y0);
    const int endX = std::min(textureWidth, x0 + std::max(0, columns));
    const int endY = std::min(textureHeight, y0 + std::max(0, rows));
    const int lensWidth = mMark ? static_cast<int>(mMark->GetWidth()) : 0;
    const int lensHeight = mMark ? static_cast<int>(mMark->GetHeight()) : 0;
    for (int y = firstY; y < endY; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = firstX; x < endX; ++x) {
            uint8_t rgb[3] = {0, 0, 0};
            image->GetColorAt(x, y, rgb);
            const int alpha = image->GetAlphaAt(x, y);
            // Sprite pixel (x, y) samples the lens at the mark offset; pixels outside the lens
            // keep alpha 0.
            const int lx = x + mMarkOffsetX;
            const int ly = y + mMarkOffsetY;
            int shown = 0;
            if (mMark && lx >= 0 && ly >= 0 && lx < lensWidth && ly < lensHeight) {
                // Example: image alpha 200 under lens alpha 128 gives 200 * 128 / 255 = 100.39,
                // stored as 100.
                shown = static_cast<int>(alpha * mMark->GetAlphaAt(lx, ly) / 255.0);
                if (shown != 0) {
                    mMaskedVisible = true;
                }
            }
            // Colour is written even where alpha is 0; alpha goes in the high byte, then red,
            // green and blue.
            row[x] = static_cast<uint32_t>(shown) << 24 | static_cast<uint32_t>(rgb[0]) << 16 |
                     static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
        }
    }
    mComposed->Unlock();
}

void TInfraredObject::DrawComposed() {
    if (!mShownThroughTool || !mMaskedVisible || !mVisible || !mComposed) {
        return;
    }
    mComposed->Draw(DrawParams(GetX(), GetY(), mAlpha, 1.0f, 0));
}

void TInfraredObject::SetToolMark(int offsetX, int offsetY, const RefHandle<TTexture>& lens) {
    mMarkOffsetX = offsetX;
    mMarkOffsetY = offsetY;
    mMark = lens;
}

void TInfraredObject::ClearToolMark() {
    mMarkOffsetX = 0;
    mMarkOffsetY = 0;
    mMark.Reset();
}

void TInfraredObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // One caught byte follows the base state, in the same order LoadState reads it.
    buffer.WriteByte(mCaught ? 1 : 0);
}

void TInfraredObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mCaught = buffer.ReadByte() != 0;
}
