/*
 * Holds the current-profile pointer, the empty listener defaults, and TBaseUserInfo's pairs,
 * volumes, score and file format. SaveToFile writes a version int, then SaveState (music, voice
 * and sound volume, score, flag byte, reserved bool, a 16-bit pair count and the pairs), then
 * SaveExtraState; LoadFromFile reads the same sequence and rejects leftover bytes. SetValue and
 * AddPair tell the listener only after something actually changed.
 */
#include "game/screens/BaseUserInfo.h"

#include "engine/core/BufferBin.h"
#include "engine/core/Logger.h"
#include "game/screens/StreamFields.h"

using namespace streamfields;

namespace {

// Nothing here deletes the profile this points at; it stays null until SetCurrentUserInfo is
// called.
TBaseUserInfo* gCurrentUserInfo = nullptr;

} // namespace

TBaseUserInfo* GetCurrentUserInfo() {
    return gCurrentUserInfo;
}
void SetCurrentUserInfo(TBaseUserInfo* profile) {
    gCurrentUserInfo = profile;
}

// Empty defaults, so a listener overrides only the notifications it needs.
void TBaseUserInfoListener::OnPairAdded(const std::string&, const std::string&) {}
void TBaseUserInfoListener::OnValueChanged(const std::string&, const std::string&) {}
void TBaseUserInfoListener::OnSettingsChanged() {}

TBaseUserInfo::TBaseUserInfo() {
    // Calls the non-virtual ResetBase, because during construction a subclass's Reset override
    // would not run anyway.
    ResetBase();
}

TBaseUserInfo::~TBaseUserInfo() = default;

bool TBaseUserInfo::LoadFromFile(const std::string& path) {
    TBufferBin buffer;
    // An empty payload is no profile at all: loading it would mute every
    // volume and pick a difficulty.
    if (!LoadPayload(buffer, path, "profile"))
        return false;
    buffer.ReadInt(); // version, not checked
    LoadState(buffer);
    LoadExtraState(buffer);
    // The base and extra parts must consume the payload exactly. When bytes are left over, the
    // fields have already been overwritten and the result is still false.
    if (BytesLeft(buffer) > 0) {
        LogLine("profile %s: %d unread bytes", path.c_str(), static_cast<int>(BytesLeft(buffer)));
        return false;
    }
    return true;
}

bool TBaseUserInfo::SaveToFile(const std::string& path) {
    TBufferBin buffer;
    // The version goes first, matching the int that LoadFromFile skips.
    buffer.WriteInt(kFileVersion);
    SaveState(buffer);
    SaveExtraState(buffer);
    if (!buffer.Save(path, true, 0)) {
        LogLine("profile %s not saved", path.c_str());
        return false;
    }
    return true;
}

bool TBaseUserInfo::HasKey(const std::string& key) const {
    for (const Pair& pair : mPairs)
        if (pair.first == key)
            return true;
    return false;
}

bool TBaseUserInfo::HasPair(const std::string& key, const std::string& value) const {
    for (const Pair& pair : mPairs)
        if (pair.first == key && pair.second == value)
            return true;
    return false;
}

void TBaseUserInfo::SetValue(const std::string& key, const std::string& value) {
    // Only the first pair with the key is looked at, and later pairs with the same key keep their
    // values. An equal value returns without notifying.
    for (Pair& pair : mPairs) {
        if (pair.first != key)
            continue;
        if (pair.second == value)
            return;
        pair.second = value;
        if (mListener)
            mListener->OnValueChanged(key, value);
        return;
    }
    // No pair has the key here, so AddPair cannot find a duplicate; it appends the pair and fires
    // OnPairAdded.
    AddPair(key, value);
}

void TBaseUserInfo::AddPair(const std::string& key, const std::string& value) {
    // An exact repeat of a pair is neither stored again nor reported to the listener.
    if (HasPair(key, value))
        return;
    mPairs.emplace_back(key, value);
    if (mListener)
        mListener->OnPairAdded(key, value);
}

void TBaseUserInfo::Clear() {
    // Goes through the virtual Reset, so a subclass that overrides Reset is cleared by Clear too.
    Reset();
}

void TBaseUserInfo::Reset() {
    ResetBase();
}

void TBaseUserInfo::ResetBase() {
    // mListener is not touched, so a listener stays attached across resets.
    mFlag = 0;
    mPairs.clear();
    mMusicVolume = 0.4f;
    mSoundVolume = 0.5f;
    mVoiceVolume = 0.5f;
    mExtraVolume = 0.5f;
    mReserved = false;
    mScore = 0;
}

void TBaseUserInfo::AddScore(int delta) {
    // Summed in 64 bits, then clamped: a score of 10 with delta -25 gives -15, stored as 0;
    // INT32_MAX with delta 5 stays INT32_MAX.
    const long long sum = static_cast<long long>(mScore) + delta;
    mScore = sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
}

void TBaseUserInfo::SetFlagged() {
    mFlag = 1;
}

// The volumes travel as music, voice, sound.
void TBaseUserInfo::SaveState(TBaseBuffer& buffer) const {
    // The field order must match LoadState exactly. mExtraVolume is not written, so a load leaves
    // its current value.
    buffer.WriteFloat(mMusicVolume);
    buffer.WriteFloat(mVoiceVolume);
    buffer.WriteFloat(mSoundVolume);
    buffer.WriteInt(mScore);
    buffer.WriteByte(mFlag);
    buffer.WriteBool(mReserved);
    // Written as 16 bits; LoadState reads the count back unsigned.
    buffer.WriteInt16(static_cast<int>(mPairs.size()));
    for (const Pair& pair : mPairs) {
        buffer.BeginWriteBlock(pair.first + "." + pair.second);
        buffer.WriteString(pair.first);
        buffer.WriteString(pair.second);
    }
}

void TBaseUserInfo::LoadState(TBaseBuffer& buffer) {
    mMusicVolume = buffer.ReadFloat();
    mVoiceVolume = buffer.ReadFloat();
    mSoundVolume = buffer.ReadFloat();
    mScore = buffer.ReadInt();
    mFlag = buffer.ReadByte();
    mReserved = buffer.ReadBool();
    // Taken unsigned so a count past 32767 is not lost; the pairs stop where
    // the data does, so a crafted count reads no phantom pairs.
    const int count = ReadUInt16(buffer);
    // Loaded pairs replace the old ones rather than merging with them, and the listener is not
    // told.
    mPairs.clear();
    for (int i = 0; i < count && BytesLeft(buffer) > 0; ++i) {
        buffer.BeginReadBlock(".");
        std::string key = buffer.ReadString();
        std::string value = buffer.ReadString();
        mPairs.emplace_back(std::move(key), std::move(value));
    }
}

// Empty hooks in the base class; a subclass adds its own fields here.
void TBaseUserInfo::LoadExtraState(TBaseBuffer&) {}
void TBaseUserInfo::SaveExtraState(TBaseBuffer&) const {}
