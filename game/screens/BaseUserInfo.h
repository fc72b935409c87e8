#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TBaseBuffer;

// Told about changes of the profile; every operation has an empty default.
class TBaseUserInfoListener {
public:
    virtual ~TBaseUserInfoListener() = default;
    // After a new pair was appended.
    virtual void OnPairAdded(const std::string& key, const std::string& value);
    // After the value of a key's first pair was replaced by a different one.
    virtual void OnValueChanged(const std::string& key, const std::string& value);
    // After the player's difficulty settings were replaced.
    virtual void OnSettingsChanged();
};

// The generic part of a player's profile: the record of one-off events as
// (key, value) pairs, the volumes and a score, with its checksummed file.
class TBaseUserInfo {
public:
    using Pair = std::pair<std::string, std::string>;

    TBaseUserInfo();
    virtual ~TBaseUserInfo();
    TBaseUserInfo(const TBaseUserInfo&) = delete;
    TBaseUserInfo& operator=(const TBaseUserInfo&) = delete;

    // Loads the profile file. A missing or damaged file leaves the profile
    // untouched and gives false. Otherwise the fields are overwritten in place
    // and the result is true when the whole payload was read; a payload that
    // ends early loads zeros and still counts, leftover bytes give false.
    virtual bool LoadFromFile(const std::string& path);
    // Saves the profile file; false (and the old file kept) when the write failed.
    virtual bool SaveToFile(const std::string& path);

    virtual bool HasKey(const std::string& key) const;
    virtual bool HasPair(const std::string& key, const std::string& value) const;
    // Changes the first pair of the key only; adds the pair when none has the key.
    virtual void SetValue(const std::string& key, const std::string& value);
    // Records the pair once; a key may repeat with other values.
    virtual void AddPair(const std::string& key, const std::string& value);
    virtual void Clear();
    // Back to the defaults; the listener stays.
    virtual void Reset();
    // Never lets the score fall below 0.
    virtual void AddScore(int delta);
    virtual void SetFlagged();

    virtual void LoadState(TBaseBuffer& buffer);
    virtual void SaveState(TBaseBuffer& buffer) const;
    // A subclass reads and writes its own fields after the base part.
    virtual void LoadExtraState(TBaseBuffer& buffer);
    virtual void SaveExtraState(TBaseBuffer& buffer) const;

    void SetListener(TBaseUserInfoListener* listener) { mListener = listener; }
    TBaseUserInfoListener* GetListener() const { return mListener; }
    const std::vector<Pair>& GetPairs() const { return mPairs; }
    int GetScore() const { return mScore; }
    uint8_t GetFlag() const { return mFlag; }
    bool GetReserved() const { return mReserved; }

    float mMusicVolume = 0.4f;
    float mSoundVolume = 0.5f;
    float mVoiceVolume = 0.5f;
    float mExtraVolume = 0.5f; // handed to the sound manager as kind 2; not saved

private:
    void ResetBase();

    uint8_t mFlag = 0;
    TBaseUserInfoListener* mListener = nullptr;
    std::vector<Pair> mPairs;
    bool mReserved = false;
    int mScore = 0;
};

// The current player's profile for code that knows only the generic profile
// (rooms, object kinds); null until the game's profile exists.
TBaseUserInfo* GetCurrentUserInfo();
void SetCurrentUserInfo(TBaseUserInfo* profile);
