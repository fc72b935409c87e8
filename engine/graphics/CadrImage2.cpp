/*
 * Plays a sequence of separately loaded images, one at a time, for a shared item time. Each item
 * holds its own sprite and offset. SetPosition stores the shared position on every item, Update
 * advances the current index, and Draw shows only the current item at its offset plus the shared
 * position. Items come from "item" children, and the settings are applied after the items are
 * appended so that they reach every item.
 */
#include "engine/graphics/CadrImage2.h"

#include "engine/core/MathUtils.h"
#include "engine/core/XmlReader.h"

#include <climits>
#include <cmath>

namespace {

// A position read as an int comes back as a float that may round just past
// the int range; the conversion saturates instead.
int SaturateToInt(float value) {
    // NaN gives 0. 2147483648.0f is exactly 2^31, and INT_MAX read as a float rounds up to it, so
    // that case returns INT_MAX.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

// Releases every item's image.
TCadrImage2::~TCadrImage2() {
    ReleaseImages();
}

void TCadrImage2::LoadItem(Item& item, const TiXmlElement* element) {
    item.name = GetStringAttribute(element, "name", "");
    item.sprite.mImageName = item.name;
    item.x = GetIntAttribute(element, "x", 0);
    // The item's own offset is added to the shared position at draw time.
    item.y = GetIntAttribute(element, "y", 0);
}

void TCadrImage2::LoadFromXml(const TiXmlElement* element, bool loadImages) {
    mItemTime = GetFloatAttribute(element, "time", 0.2f);
    const int x = GetIntAttribute(element, "x", 0);
    const int y = GetIntAttribute(element, "y", 0);
    const float sx = GetFloatAttribute(element, "scalex", 1.0f);
    const float sy = GetFloatAttribute(element, "scaley", 1.0f);
    mObjScaleX = sx;
    mObjScaleY = sy;
    mSeqAlpha = GetFloatAttribute(element, "a", 1.0f);
    mSeqAngle = GetFloatAttribute(element, "angle", 0.0f) * kDegToRad;

    // Items are appended, so loading twice keeps the first set as well and the count covers both.
    std::vector<TiXmlElement*> children;
    GetChildElements(element, "item", children);
    for (const TiXmlElement* child : children) {
        auto item = std::make_unique<Item>();
        LoadItem(*item, child);
        mItems.push_back(std::move(item));
    }
    mItemCount = static_cast<int>(mItems.size());
    if (loadImages) {
        LoadImages();
    }
    // Position, scale and blend reach only the items already held, so they come after the items
    // are appended.
    SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    SetScaleXY(sx, sy);
    SetAdditive(GetBoolAttribute(element, "additive", false));
}

bool TCadrImage2::LoadFromFile(bool loadImages, const std::string& path) {
    TXmlFile file(path);
    // A file with no root returns false and changes nothing.
    if (file.Root()) {
        LoadFromXml(file.Root(), loadImages);
    }
    return file.Root() != nullptr;
}

void TCadrImage2::LoadImages() {
    for (auto& item : mItems) {
        item->sprite.Load(item->name);
    }
}

void TCadrImage2::ReleaseImages() {
    for (auto& item : mItems) {
        item->sprite.Release();
    }
}

void TCadrImage2::SetAdditive(bool additive) {
    for (auto& item : mItems) {
        item->sprite.SetBlendMode(additive ? BlendMode::Additive : BlendMode::AlphaBlend);
    }
}

int TCadrImage2::GetFirstItemWidth() {
    return mItems.empty() ? 0 : mItems.front()->sprite.GetWidth();
}

int TCadrImage2::GetFirstItemHeight() {
    return mItems.empty() ? 0 : mItems.front()->sprite.GetHeight();
}

const TCadrImage2::Item* TCadrImage2::GetItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mItems.size()) {
        return nullptr;
    }
    return mItems[static_cast<size_t>(index)].get();
}

// Draw shows nothing until this sets the sequence playing.
void TCadrImage2::Start() {
    mItemElapsed = 0.0f;
    mCurrentItem = 0;
    mPlaying = true;
}

void TCadrImage2::SetPosition(float x, float y, bool centered) {
    mPosX = x;
    mPosY = y;
    for (auto& item : mItems) {
        // Stored per item, so items appended later keep a zero offset until the next call.
        item->offsetX = SaturateToInt(x);
        item->offsetY = SaturateToInt(y);
        item->centered = centered;
    }
}

void TCadrImage2::SetScaleXY(float sx, float sy) {
    DrawObject::SetScaleXY(sx, sy);
    for (auto& item : mItems) {
        item->sprite.SetScaleXY(sx, sy);
    }
}

// Returns true only while stopped; a running sequence never reports that it has finished.
bool TCadrImage2::Update(float dt) {
    if (!mPlaying) {
        return true;
    }
    if (mItems.empty()) {
        return false;
    }
    const int count = static_cast<int>(mItems.size());
    mItemElapsed += dt;
    if (mItemElapsed >= mItemTime) {
        // Leftover time is not carried, so at most one item advances per update.
        mItemElapsed = 0.0f;
        // With 3 items and the current item at 2, mStayOnLast holds it at 2; otherwise it wraps to
        // 0.
        if (!(mStayOnLast && mCurrentItem >= count - 1)) {
            ++mCurrentItem;
            if (mCurrentItem >= count) {
                mCurrentItem = 0;
            }
        }
    }
    if (mCurrentItem >= count) {
        mCurrentItem = count - 1;
    }
    // Only the current item's angle is refreshed, and Draw passes it on to the sprite.
    mItems[static_cast<size_t>(mCurrentItem)]->angle = mSeqAngle;
    return false;
}

void TCadrImage2::Draw(float parentAlpha) {
    if (!mPlaying || mCurrentItem < 0 || static_cast<size_t>(mCurrentItem) >= mItems.size()) {
        return;
    }
    Item& item = *mItems[static_cast<size_t>(mCurrentItem)];
    item.sprite.SetAngle(item.angle);
    // Added as floats: a position from data may sit at the int limit.
    item.sprite.SetPosition(static_cast<float>(item.x) + static_cast<float>(item.offsetX),
                            static_cast<float>(item.y) + static_cast<float>(item.offsetY),
                            item.centered);
    // The sequence alpha multiplies the parent's alpha.
    item.sprite.Draw(mSeqAlpha * parentAlpha);
}
