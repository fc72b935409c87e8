/*
 * Builds the game's concrete board windows. Each Make method constructs a window, configures it
 * from its arguments and returns it to the caller as a TMyWindow. ShowMainMenu and ShowMap pass a
 * new main menu or map screen to the window manager.
 */
#include "game/screens/BoardScreens.h"

#include "engine/gui/WindowManager.h"
#include "game/screens/GameMenuWindow.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/LevelCompleteWindow.h"
#include "game/screens/LevelNameWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"

TMyWindow* TScreensBoardHost::MakeLevelNameWindow(TFlyWindowListener* listener, int32_t stageNo,
                                                  int32_t levelNo, const std::string& captionKey,
                                                  const TLevelInfoMosaic* level,
                                                  const TLevelStats& stats) {
    auto* window = new TLevelNameWindow(listener);
    window->SetLevelInfo(stageNo, levelNo, 0, captionKey, level, stats);
    return window;
}

TMyWindow* TScreensBoardHost::MakeLevelCompleteWindow(const LevelCompleteRecord& record,
                                                      const TLevelInfoMosaic* level,
                                                      const TLevelStats& stats,
                                                      TFlyWindowListener* listener,
                                                      bool nextLevelEnabled, bool newRewards) {
    auto* window = new TLevelCompleteWindow(record, level, stats, listener);
    // The button is checked first because the window may have none. When the next level is
    // allowed, the button is left as the window built it.
    if (window->mNextButton && !nextLevelEnabled) {
        window->mNextButton->mDisabled = true;
    }
    window->SetNewRewards(newRewards);
    return window;
}

TMyWindow* TScreensBoardHost::MakeGameMenuWindow(TFlyWindowListener* listener) {
    // The game menu's layout is read from this XML path.
    return new TGameMenuWindow("ui/gamemenu.xml", listener);
}

TMyWindow* TScreensBoardHost::MakeHelpWindow(TFlyWindowListener* listener, int32_t page) {
    auto* help = new THelpWindow(listener);
    // Restricts the help window to the one page the board asks for.
    help->SetSinglePage(page);
    return help;
}

void TScreensBoardHost::ShowMainMenu() {
    // Every call creates a fresh main menu screen for the window manager.
    TMyWindowManager::Get()->ShowScreen(new TMainMenu(), true, 1);
}

void TScreensBoardHost::ShowMap() {
    TMyWindowManager::Get()->ShowScreen(new TMapWindow(), true, 1);
}
