#pragma once

#include "game/mosaic/LevelStats.h"

#include <cstdint>
#include <functional>
#include <string>

class TFlyWindowListener;
class TLevelInfoMosaic;
class TMyWindow;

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

// The screens the board opens. They live in the screens layer, above the
// board, which installs the makers at start-up (RegisterBoardWindows); a maker
// left empty is skipped: without a level-name maker the opening starts at
// once, without a menu maker the menu button does nothing.
struct TBoardWindowMakers {
    // The level title card (window id 311), shown as a screen without replacing.
    std::function<TMyWindow*(TFlyWindowListener* listener, int32_t stageNo, int32_t levelNo,
                             const std::string& captionKey, const TLevelInfoMosaic* level,
                             const TLevelStats& stats)>
        mLevelName;
    // The level-complete dialog (window id 314), added as a pop-up.
    std::function<TMyWindow*(const LevelCompleteRecord& record, const TLevelInfoMosaic* level,
                             const TLevelStats& stats, TFlyWindowListener* listener,
                             bool nextLevelEnabled, bool newRewards)>
        mLevelComplete;
    // The in-game menu (window id 10), added as a pop-up.
    std::function<TMyWindow*(TFlyWindowListener* listener)> mGameMenu;
    // The help window (id 333) turned to a page, single-page form, added as a pop-up.
    std::function<TMyWindow*(TFlyWindowListener* listener, int32_t page)> mHelp;
    // Replace the top screen with the main menu or the city map (fader 1).
    std::function<void()> mShowMainMenu;
    std::function<void()> mShowMap;
};

TBoardWindowMakers& BoardWindowMakers();
