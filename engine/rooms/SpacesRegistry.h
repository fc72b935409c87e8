#pragma once

#include <string>
#include <vector>

class TGameSpace;

// Finds game spaces by name for rooms and object kinds (room links, the map
// hint). The registry does not own its spaces: a space registers itself with
// whoever owns it and must be unregistered before it goes.
class TSpacesRegistry {
public:
    TSpacesRegistry() = default;
    TSpacesRegistry(const TSpacesRegistry&) = delete;
    TSpacesRegistry& operator=(const TSpacesRegistry&) = delete;
    virtual ~TSpacesRegistry() = default;

    // An empty name gives the current space; otherwise the first space whose
    // name is exactly equal (bytes and length), else null.
    virtual TGameSpace* FindSpace(const std::string& name) const;
    void Register(TGameSpace* space);
    // Also clears the current space when it is that one.
    void Unregister(TGameSpace* space);
    void SetCurrentSpace(TGameSpace* space) { mCurrent = space; }
    TGameSpace* GetCurrentSpace() const { return mCurrent; }
    void Clear();

    std::vector<TGameSpace*> mSpaces;
    TGameSpace* mCurrent = nullptr;
};

// The registry the rooms' host (TRoomsHost) keeps, or null.
TSpacesRegistry* GetSpacesRegistry();
// The registry's answer, or null when the host keeps no registry.
TGameSpace* FindGameSpace(const std::string& name);

// The adventure player profile: play-time counters and the tips option. The
// game's profile type does not derive from it, so the adventure-only features
// (tips, hint sparkles, first-hide play-time lines) stay off unless the rooms'
// host (TRoomsHost) answers one.
class THopaBaseUserInfo {
public:
    virtual ~THopaBaseUserInfo() = default;

    // "H hours, M minutes, S secundes" with the localized words; Japanese
    // texts are joined by single spaces.
    std::wstring FormatPlayTime() const;

    // Bit 0 selects the second play-time counter.
    unsigned char mTimeFlags = 0;
    float mPlayTime[2] = {0.0f, 0.0f};
    bool mTipsOn = true;
};

// The current profile as an adventure profile, as the rooms' host answers it.
THopaBaseUserInfo* GetHopaUserInfo();
