#include "app/ShellHooks.h"

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowManager.h"
#include "engine/gui/WindowTypes.h"
#include "engine/media/SoundManager.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/Settings.h"

#include <SDL.h>

#include <algorithm>

namespace {

bool Holds(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// The game's own forwarding to the higher subsystems. The window manager and
// the cursor set are made on first use, as every caller of theirs does.
class TGameShellHooks final : public TShellHooks {
public:
    void OnEvent(const TMyEvent& event) override { TMyWindowManager::Get()->OnEvent(&event); }
    void UpdateWindows(float dt) override { TMyWindowManager::Get()->Update(dt); }
    void DrawWindows() override { TMyWindowManager::Get()->Draw(); }
    bool ScreenCovered() override { return TMyWindowManager::Get()->ScreenCovered(); }
    void SetAllPaused(bool paused) override { TMyWindowManager::Get()->SetAllPaused(paused); }
    bool IsPauseWindowOpen() override {
        return TMyWindowManager::Get()->FindWindowById(WINDOW_ID_PAUSE) != nullptr;
    }
    TMyWindow* OpenPauseWindow() override {
        auto* window = new TPauseWindow();
        TMyWindowManager::Get()->AddPopup(window);
        mPauseWindow = TWindowWatch(window);
        return window;
    }
    void ClosePauseWindow(TMyWindow* window) override {
        // The window opened here, by its watch: once the player or a screen
        // change has deleted it, a new window may sit at the same address.
        TMyWindow* opened = mPauseWindow.Get();
        mPauseWindow = TWindowWatch();
        TMyWindowManager* manager = TMyWindowManager::Get();
        if (opened && opened == window &&
            (Holds(manager->GetScreens(), opened) || Holds(manager->GetPopups(), opened) ||
             Holds(manager->GetDelayedPopups(), opened))) {
            manager->DeleteLater(manager->RemoveWindow(opened));
        }
    }

    bool IsPauseWindowClosing(TMyWindow* window) override {
        TMyWindow* opened = mPauseWindow.Get();
        return !opened || opened != window || opened->mClosed;
    }
    void TakeInputFocus() override {
        TAppInfo* info = TAppInfo::Get();
        if (SDL_Window* window = info ? info->GetWindow() : nullptr) {
            // Raising asks a window manager to activate the window; without
            // one only setting the input focus moves the keyboard to it.
            SDL_RaiseWindow(window);
            if (SDL_SetWindowInputFocus(window) != 0) {
                LogLine("Input focus not taken: %s", SDL_GetError());
            }
        }
    }

    void SetPointerInside(bool inside) override { TGameCursors::Get()->mInside = inside; }
    void SetPointerPosition(int x, int y) override {
        TGameCursors* cursors = TGameCursors::Get();
        cursors->mX = x;
        cursors->mY = y;
    }
    bool IsCustomCursor() override { return TGameCursors::Get()->mCustom; }
    void UpdateCursor(float dt) override { TGameCursors::Get()->Update(dt); }
    void DrawCursor() override { TGameCursors::Get()->Draw(); }

    void UpdateSound(float dt) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->Update(dt);
        }
    }
    void PauseSound(bool paused) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->Pause(paused);
        }
    }

    bool IsFullscreen() override {
        TSettings* settings = TSettings::Instance();
        return settings ? settings->IsFullscreen() : TShellHooks::IsFullscreen();
    }

private:
    TWindowWatch mPauseWindow;
};

TGameShellHooks gGameHooks;
TShellHooks* gInstalled = nullptr;

} // namespace

bool TShellHooks::IsFullscreen() {
    TAppInfo* info = TAppInfo::Get();
    SDL_Window* window = info ? info->GetWindow() : nullptr;
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

TShellHooks& ShellHooks() {
    return gInstalled ? *gInstalled : gGameHooks;
}

void SetShellHooks(TShellHooks* hooks) {
    gInstalled = hooks;
}
