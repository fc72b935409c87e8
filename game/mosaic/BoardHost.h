#pragma once

#include "engine/core/HostSlot.h"
#include "game/mosaic/BoardWindows.h"
#include "game/mosaic/LevelStats.h"

#include <cstdint>
#include <string>

class TFlyWindowListener;
class TLevelInfoMosaic;
class TMyWindow;

// The screens the board opens. They live in the screens layer, above the
// board, which installs its host at start-up. Without one every window is
// skipped: the opening starts at once, the menu button asks whether to leave,
// the help page stays unread and the ways back do nothing.
class TBoardHost : public THostSlot<TBoardHost> {
public:
    virtual ~TBoardHost() = default;

    // The level title card (window id 311), shown by the board as a screen
    // without replacing; null: the cells appear at once.
    virtual TMyWindow* MakeLevelNameWindow(TFlyWindowListener* listener, int32_t stageNo,
                                           int32_t levelNo, const std::string& captionKey,
                                           const TLevelInfoMosaic* level,
                                           const TLevelStats& stats) {
        (void)listener, (void)stageNo, (void)levelNo, (void)captionKey, (void)level, (void)stats;
        return nullptr;
    }
    // The level-complete dialog (window id 314), added by the board as a pop-up.
    virtual TMyWindow* MakeLevelCompleteWindow(const LevelCompleteRecord& record,
                                               const TLevelInfoMosaic* level,
                                               const TLevelStats& stats,
                                               TFlyWindowListener* listener, bool nextLevelEnabled,
                                               bool newRewards) {
        (void)record, (void)level, (void)stats, (void)listener, (void)nextLevelEnabled,
            (void)newRewards;
        return nullptr;
    }
    // The in-game menu (window id 10), added as a pop-up; null: the menu
    // button asks whether to leave instead.
    virtual TMyWindow* MakeGameMenuWindow(TFlyWindowListener* listener) {
        (void)listener;
        return nullptr;
    }
    // The help window (id 333) turned to a page, single-page form, added as a
    // pop-up; null: the page counts as not yet read.
    virtual TMyWindow* MakeHelpWindow(TFlyWindowListener* listener, int32_t page) {
        (void)listener, (void)page;
        return nullptr;
    }
    // Replace the top screen with the main menu or the city map (fader 1).
    // Without a main menu, answering yes to leaving keeps the level.
    virtual bool HasMainMenu() { return false; }
    virtual void ShowMainMenu() {}
    virtual void ShowMap() {}
};
