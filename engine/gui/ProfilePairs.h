#pragma once

#include <string>

// The current player's record of one-off events as (key, value) pairs, as
// the toolkit sees it. The game installs its profile behind it at start-up;
// without one nothing is ever recorded as seen.
class TProfilePairStore {
public:
    virtual ~TProfilePairStore() = default;

    virtual bool HasPair(const std::string& key, const std::string& value) = 0;
    // Records the pair once; the profile is not saved by this call.
    virtual void AddPair(const std::string& key, const std::string& value) = 0;
};

// Not owned; null removes it.
void SetProfilePairStore(TProfilePairStore* store);
TProfilePairStore* GetProfilePairStore();
