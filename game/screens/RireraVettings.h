#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class TBaseBuffer;

// One set of difficulty settings: the player's own copy lives in the profile,
// the presets come from the game data.
struct TBaseRireraVettings {
    using TimeEntry = std::pair<float, int32_t>; // seconds per active cell, game type

    bool mShowBonusTime = true;
    bool mUseTimer = false;
    int32_t mHintRecharge = 30;
    int32_t mSetNumbersNow = 1;
    std::vector<TimeEntry> mTimes;
    int32_t mMaxErrorsCount = 3;

    // The stream form carries no entry count: Load refills exactly as many
    // entries as mTimes holds when it is called (the profile sizes it first).
    void Save(TBaseBuffer& buffer) const;
    void Load(TBaseBuffer& buffer);

    // The time of the first entry of that game type; 5 seconds when none has it.
    float GetTime(int32_t type) const;

    // Bytes of the stream form before the time entries, and per entry.
    static constexpr int kFixedBytes = 14;
    static constexpr int kTimeEntryBytes = 8;
};
