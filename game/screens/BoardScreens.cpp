#include "game/screens/BoardScreens.h"

#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardWindows.h"
#include "game/screens/GameMenuWindow.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/LevelCompleteWindow.h"
#include "game/screens/LevelNameWindow.h"

void RegisterBoardWindows(std::function<TMyWindow*()> mainMenu, std::function<TMyWindow*()> map) {
    TBoardWindowMakers& makers = BoardWindowMakers();
    makers.mLevelName = [](TFlyWindowListener* listener, int32_t stageNo, int32_t levelNo,
                           const std::string& captionKey, const TLevelInfoMosaic* level,
                           const TLevelStats& stats) -> TMyWindow* {
        auto* window = new TLevelNameWindow(listener);
        window->SetLevelInfo(stageNo, levelNo, 0, captionKey, level, stats);
        return window;
    };
    makers.mLevelComplete = [](const LevelCompleteRecord& record, const TLevelInfoMosaic* level,
                               const TLevelStats& stats, TFlyWindowListener* listener,
                               bool nextLevelEnabled, bool newRewards) -> TMyWindow* {
        auto* window = new TLevelCompleteWindow(record, level, stats, listener);
        if (window->mNextButton && !nextLevelEnabled) {
            window->mNextButton->mDisabled = true;
        }
        window->SetNewRewards(newRewards);
        return window;
    };
    auto show = [](const std::function<TMyWindow*()>& make) {
        return [make]() {
            if (TMyWindow* screen = make()) {
                TMyWindowManager::Get()->ShowScreen(screen, true, 1);
            }
        };
    };
    if (mainMenu) {
        makers.mShowMainMenu = show(mainMenu);
    }
    if (map) {
        makers.mShowMap = show(map);
    }
}

void RegisterBoardDialogs() {
    TBoardWindowMakers& makers = BoardWindowMakers();
    makers.mGameMenu = [](TFlyWindowListener* listener) -> TMyWindow* {
        return new TGameMenuWindow("ui/gamemenu.xml", listener);
    };
    makers.mHelp = [](TFlyWindowListener* listener, int32_t page) -> TMyWindow* {
        auto* help = new THelpWindow(listener);
        help->SetSinglePage(page);
        return help;
    };
}

void UnregisterBoardWindows() {
    BoardWindowMakers() = TBoardWindowMakers{};
}
