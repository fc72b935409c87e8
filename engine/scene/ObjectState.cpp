#include "engine/scene/Object.h"

#include "engine/core/BaseBuffer.h"
#include "engine/scene/Effector.h"

namespace {

// A counter at an unlimited limit is stored as this marker.
constexpr int kUnlimitedMarker = 9999;

void WriteCounter(TBaseBuffer& buffer, int counter, int limit) {
    const bool atUnlimited = counter == limit && limit == kUnlimitedClicks;
    buffer.WriteInt16(atUnlimited ? kUnlimitedMarker : counter);
}

int ReadCounter(TBaseBuffer& buffer) {
    const int value = buffer.ReadInt16();
    return value == kUnlimitedMarker ? kUnlimitedClicks : value;
}

} // namespace

void TObject::SaveState(TBaseBuffer& buffer) {
    if (mStateKey.empty()) {
        mStateKey = GetFullName();
    }
    buffer.BeginWriteBlock(mStateKey);
    if (IsMovable()) {
        buffer.WriteFloat(mX);
        buffer.WriteFloat(mY);
    }
    // An owner that its effector hides at the end of the run is saved hidden.
    const bool hiddenByEffector = mEffector != nullptr && mEffector->HidesOwnerAtEnd();
    buffer.WriteBool(mVisible && !hiddenByEffector);
    buffer.WriteFloat(mAlpha);
    buffer.WriteBool(mLocked);
    buffer.WriteBool(mSolved);
    buffer.WriteBool(mToolUsed);
    buffer.WriteInt(mDrawType);
    WriteCounter(buffer, mClicks, mMaxClicks);
    WriteCounter(buffer, mToolClicks, mMaxClicksTool);
    buffer.WriteBool(mActive);
    buffer.WriteInt16(mHintIndex);
    buffer.WriteInt16(mHintIndex2);
    for (const auto& gift : mToolGifts) {
        buffer.WriteBool(gift.taken);
    }
    for (const auto& gift : mToolGiftsAfterEvent) {
        buffer.WriteBool(gift.taken);
    }
    ForEachChild([&buffer](TObject& child) { child.SaveState(buffer); });
}

void TObject::LoadState(TBaseBuffer& buffer) {
    if (mStateKey.empty()) {
        mStateKey = GetFullName();
    }
    buffer.BeginReadBlock(mStateKey);
    // Fields are stored directly: no setter runs, so children stay where they
    // are and the sprite takes the values at its next synchronisation.
    if (IsMovable()) {
        mX = buffer.ReadFloat();
        mY = buffer.ReadFloat();
    }
    mVisible = buffer.ReadBool();
    mAlpha = buffer.ReadFloat();
    mLocked = buffer.ReadBool();
    mSolved = buffer.ReadBool();
    mToolUsed = buffer.ReadBool();
    mDrawType = buffer.ReadInt();
    mClicks = ReadCounter(buffer);
    mToolClicks = ReadCounter(buffer);
    mActive = buffer.ReadBool();
    mHintIndex = buffer.ReadInt16();
    mHintIndex2 = buffer.ReadInt16();
    for (auto& gift : mToolGifts) {
        gift.taken = buffer.ReadBool();
    }
    for (auto& gift : mToolGiftsAfterEvent) {
        gift.taken = buffer.ReadBool();
    }
    ForEachChild([&buffer](TObject& child) { child.LoadState(buffer); });
}
