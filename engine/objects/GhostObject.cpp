/*
 * Holds the program-wide fleeing speed and builds the ghost on a video object. Its finding tools
 * come from the "findghost" flag lists, it keeps its tool after use, and it has no tool sound. A
 * move with that tool over it starts a flee when the speed is positive, and Update follows the
 * flee. A press with the tool that the video accepts marks it caught, and later graphics loads are
 * then skipped. It draws only while the reader reports the lens-masked picture visible.
 */
#include "engine/objects/GhostObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/MathUtils.h"
#include "engine/graphics/Texture.h"
#include "engine/objects/HiddenObjectRules.h"

#include <cmath>

namespace {

float gGhostSpeed = 0.0f;

} // namespace

TGhostObject::~TGhostObject() = default;

void TGhostObject::SetGhostSpeed(float speed) {
    // A non-finite speed becomes 0, which turns fleeing off.
    gGhostSpeed = std::isfinite(speed) ? speed : 0.0f;
}

float TGhostObject::GetGhostSpeed() {
    return gGhostSpeed;
}

void TGhostObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TVideoObject::LoadFromXml(element, folder);
    TFlagGroups found;
    ParseFlagLists(found, "findghost");
    // The found groups are appended, so tool flags from the base load stay in place.
    mToolFlags.insert(mToolFlags.end(), found.begin(), found.end());
    mHoldToolAfterUse = 1;
    mSoundTool.clear();
    // The home point is the loaded position, truncated, and every flee is given it.
    mHomeX = TruncateToInt(mX);
    mHomeY = TruncateToInt(mY);
}

bool TGhostObject::Update(float dt) {
    // The position follows the mover before the video's own update runs.
    if (mMover.mRunning) {
        mMover.Update(dt);
        SetPosition(mMover.GetX(), mMover.GetY(), true);
    }
    return TVideoObject::Update(dt);
}

bool TGhostObject::OnMouseDown(TObjectMouseEvent* event) {
    // A null event, or one without a finding tool, is refused and left to other objects.
    if (!event || !IsFindingTool(*event, mNeededTools)) {
        return false;
    }
    if (TVideoObject::OnMouseDown(event)) {
        mCaught = true;
        return true;
    }
    return false;
}

bool TGhostObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    if (!event || !IsFindingTool(*event, mNeededTools)) {
        return false;
    }
    const bool over = TVideoObject::OnMouseMove(event, handled);
    // A move during a flee does not restart it, so there is only one flee at a time.
    if (over && !mMover.mRunning && gGhostSpeed > 0.0f) {
        StartFlee(mMover, *this, mHomeX, mHomeY, gGhostSpeed);
    }
    return over;
}

void TGhostObject::LoadGraphics() {
    if (!mCaught) {
        TVideoObject::LoadGraphics();
    }
}

void TGhostObject::DrawFrame() {
    // Drawing needs both the object's flag and the reader's masked-visible result.
    if (mShownThroughTool && mReader && mReader->mMaskedVisible) {
        TVideoObject::DrawFrame();
    }
}

void TGhostObject::SetToolMark(int offsetX, int offsetY, const RefHandle<TTexture>& lens) {
    if (mReader) {
        mReader->mMaskOffsetX = offsetX;
        mReader->mMaskOffsetY = offsetY;
        mReader->mMask = lens;
    }
}

void TGhostObject::ClearToolMark() {
    if (mReader) {
        mReader->mMaskOffsetX = 0;
        mReader->mMaskOffsetY = 0;
        // The visible flag is cleared too, so DrawFrame draws nothing until the reader marks the
        // picture visible again.
        mReader->mMask.Reset();
        mReader->mMaskedVisible = false;
    }
}

void TGhostObject::SaveState(TBaseBuffer& buffer) {
    TVideoObject::SaveState(buffer);
    // The caught byte follows the video's record, and LoadState reads it from the same place.
    buffer.WriteByte(mCaught ? 1 : 0);
}

void TGhostObject::LoadState(TBaseBuffer& buffer) {
    TVideoObject::LoadState(buffer);
    mCaught = buffer.ReadByte() != 0;
}
