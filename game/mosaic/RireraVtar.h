#pragma once

#include "game/mosaic/LevelStats.h"

#include <string>
#include <utility>

// One star condition of the completion rating, found by its key.
class TRireraVtar {
public:
    explicit TRireraVtar(std::string key) : mKey(std::move(key)) {}
    virtual ~TRireraVtar() = default;
    TRireraVtar(const TRireraVtar&) = delete;
    TRireraVtar& operator=(const TRireraVtar&) = delete;

    // Whether the finished level earns the star.
    virtual bool IsEarned(const TLevelStats& stats) const;
    // The text that describes the star to the player.
    virtual std::wstring GetText(const TLevelStats& stats) const;

    std::string mKey;
};

// Builds the registry once, in its fixed order (a second call rebuilds it).
void RireraVtarsInit();
// The first registered star of exactly that key; null when none has it.
TRireraVtar* FindRireraVtar(const std::string& key);
// The localized text of a text key; a key without text gives the key itself.
std::wstring GetStarText(const std::string& textKey);
// "m : ss" of a time limit in seconds (minutes taken modulo 60).
std::string FormatStarTime(float limit);
