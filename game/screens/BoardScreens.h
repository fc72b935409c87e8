#pragma once

#include "game/mosaic/BoardHost.h"

// The board's host as the game runs it: the real level title card, level
// complete window, game menu and one-page help, and the ways back to the main
// menu and the map.
class TScreensBoardHost : public TBoardHost {
public:
    TMyWindow* MakeLevelNameWindow(TFlyWindowListener* listener, int32_t stageNo, int32_t levelNo,
                                   const std::string& captionKey, const TLevelInfoMosaic* level,
                                   const TLevelStats& stats) override;
    TMyWindow* MakeLevelCompleteWindow(const LevelCompleteRecord& record,
                                       const TLevelInfoMosaic* level, const TLevelStats& stats,
                                       TFlyWindowListener* listener, bool nextLevelEnabled,
                                       bool newRewards) override;
    TMyWindow* MakeGameMenuWindow(TFlyWindowListener* listener) override;
    TMyWindow* MakeHelpWindow(TFlyWindowListener* listener, int32_t page) override;
    bool HasMainMenu() override { return true; }
    void ShowMainMenu() override;
    void ShowMap() override;
};
