#pragma once

#include "engine/gui/WindowManager.h"
#include "engine/gui/WindowTypes.h"
#include "game/screens/BoardScreens.h"
#include "tests/support/FakeHost.h"

#include <cstdint>
#include <vector>

namespace korvtest {

// The board's host while it lives (the one before it comes back after). The
// level title card and the level-complete window are the game's own; the
// main menu and the map are marker screens (ids 5 and 6) shown as the game
// shows them. The game menu and the help window are none until mDialogs asks
// for the game's own; with mHelpPages set each help page asked is recorded
// there and a marker with the help window's id comes back instead.
class FakeBoardHost : public TScreensBoardHost {
public:
    FakeBoardHost() = default;
    FakeBoardHost(const FakeBoardHost&) = delete;
    FakeBoardHost& operator=(const FakeBoardHost&) = delete;

    // A stand-in window with that id, owned by the window manager.
    static TMyWindow* Marker(int32_t id) {
        auto* window = new TMyWindow();
        window->mId = id;
        window->mOwned = true;
        window->SetSize(10, 10);
        return window;
    }

    TMyWindow* MakeGameMenuWindow(TFlyWindowListener* listener) override {
        return mDialogs ? TScreensBoardHost::MakeGameMenuWindow(listener) : nullptr;
    }
    TMyWindow* MakeHelpWindow(TFlyWindowListener* listener, int32_t page) override {
        if (mHelpPages) {
            mHelpPages->push_back(page);
            return Marker(WINDOW_ID_HELP);
        }
        return mDialogs ? TScreensBoardHost::MakeHelpWindow(listener, page) : nullptr;
    }
    void ShowMainMenu() override { TMyWindowManager::Get()->ShowScreen(Marker(5), true, 1); }
    void ShowMap() override { TMyWindowManager::Get()->ShowScreen(Marker(6), true, 1); }

    bool mDialogs = false;
    std::vector<int>* mHelpPages = nullptr;

private:
    HostInstall<TBoardHost> mInstall{this};
};

} // namespace korvtest
