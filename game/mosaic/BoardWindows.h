#pragma once

#include "game/mosaic/LevelStats.h"

#include <cstdint>
#include <string>

// What the board hands to the level-complete window.
struct LevelCompleteRecord {
    bool mWon = false;
    int32_t mScore = 0;
    int32_t mTime = 0;         // whole seconds
    int32_t mColoredCells = 0; // passed through
    int32_t mGameType = 0;
    int32_t mStars = 0;
    bool mNewBest = false;
    std::string mLayoutName;
    int32_t mPreviewType = 0; // picture size 0, 1 or 2
};
