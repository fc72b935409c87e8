#include "app/ShellHooks.h"

#include "app/WindowPresses.h"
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

// The pointer query asks SDL_GetGlobalMouseState, which came with SDL 2.0.4.
static_assert(SDL_VERSION_ATLEAST(2, 0, 4), "the pointer query needs SDL 2.0.4 or later");

namespace {

bool Holds(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Only these drivers can ask the display server where the pointer is.
bool DisplayServerAnswers() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "windows") == 0 ||
                      SDL_strcmp(driver, "cocoa") == 0);
}

} // namespace

void TGameShellHooks::OnEvent(const TMyEvent& event) {
    TMyWindowManager::Get()->OnEvent(&event);
}
void TGameShellHooks::FindPointer(int x, int y) {
    TMyWindowManager::Get()->FindPointer(x, y);
}
void TGameShellHooks::UpdateWindows(float dt) {
    TMyWindowManager::Get()->Update(dt);
}
void TGameShellHooks::DrawWindows() {
    TMyWindowManager::Get()->Draw();
}
bool TGameShellHooks::ScreenCovered() {
    return TMyWindowManager::Get()->ScreenCovered();
}
void TGameShellHooks::SetAllPaused(bool paused) {
    TMyWindowManager::Get()->SetAllPaused(paused);
}
bool TGameShellHooks::IsAllPaused() {
    return TMyWindowManager::Get()->IsPaused();
}
void TGameShellHooks::TracePointer(int x, int y) {
    TMyWindowManager::Get()->TracePointer(x, y);
}
bool TGameShellHooks::IsPauseWindowOpen() {
    return TMyWindowManager::Get()->FindWindowById(WINDOW_ID_PAUSE) != nullptr;
}
TMyWindow* TGameShellHooks::OpenPauseWindow() {
    auto* window = new TPauseWindow();
    TMyWindowManager::Get()->AddPopup(window);
    mPauseWindow = TWindowWatch(window);
    return window;
}
void TGameShellHooks::ClosePauseWindow(TMyWindow* window) {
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
bool TGameShellHooks::IsPauseWindowClosing(TMyWindow* window) {
    TMyWindow* opened = mPauseWindow.Get();
    return !opened || opened != window || opened->mClosed;
}
void TGameShellHooks::TakeInputFocus() {
    TAppInfo* info = TAppInfo::Get();
    if (SDL_Window* window = info ? info->GetWindow() : nullptr) {
        // Raising asks a window manager to activate the window; without
        // one only setting the input focus moves the keyboard to it.
        SDL_RaiseWindow(window);
        // SDL keeps its last error until another replaces it, and refuses
        // the focus to an unmapped X11 window without giving one.
        SDL_ClearError();
        if (SDL_SetWindowInputFocus(window) != 0) {
            const char* why = SDL_GetError();
            LogLine("Input focus not taken: %s", why[0] != '\0' ? why : "no reason given");
        }
    }
}

void TGameShellHooks::LetGoOf(uint32_t buttons) {
    if (TMyWindowManager* manager = TMyWindowManager::Peek()) {
        manager->LetGo(buttons);
    }
}

void TGameShellHooks::SetPointerInside(bool inside) {
    TGameCursors::Get()->mInside = inside;
}
void TGameShellHooks::SetPointerPosition(int x, int y) {
    TGameCursors* cursors = TGameCursors::Get();
    cursors->mX = x;
    cursors->mY = y;
}
bool TGameShellHooks::IsCustomCursor() {
    return TGameCursors::Get()->mCustom;
}
void TGameShellHooks::UpdateCursor(float dt) {
    TGameCursors::Get()->Update(dt);
}
void TGameShellHooks::DrawCursor() {
    TGameCursors::Get()->Draw();
}

void TGameShellHooks::UpdateSound(float dt) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->Update(dt);
    }
}
void TGameShellHooks::PauseSound(bool paused) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->Pause(paused);
    }
}

bool TGameShellHooks::IsFullscreen() {
    TSettings* settings = TSettings::Instance();
    return settings ? settings->IsFullscreen() : TShellHooks::IsFullscreen();
}

TShellHooks::PointerPlace TGameShellHooks::QueryPointer(int& x, int& y) {
    if (!DisplayServerAnswers()) {
        return PointerPlace::Unknown;
    }
    int screenX = 0;
    int screenY = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    return PlaceInWindow(screenX, screenY, x, y);
}

bool TGameShellHooks::QueryHeldButtons(uint32_t& held) {
    // Only where the server's word of each press on the window comes too
    // (X11): after a let-go, SDL drops the button's next press, which only
    // that word brings back. There SDL answers from the server's reply to a
    // query, made now or, when SDL has read no raw input since the last one,
    // then; either way the reply came after every event the server had sent.
    if (!WindowPressesReported()) {
        return false;
    }
    held = WindowButtons(SDL_GetGlobalMouseState(nullptr, nullptr));
    return true;
}

uint32_t WindowButtons(uint32_t sdlButtons) {
    return ((sdlButtons & SDL_BUTTON_LMASK) != 0 ? 1u : 0u) |
           ((sdlButtons & SDL_BUTTON_RMASK) != 0 ? 2u : 0u);
}

TShellHooks::PointerPlace TGameShellHooks::PlaceInWindow(int screenX, int screenY, int& x, int& y) {
    TAppInfo* info = TAppInfo::Get();
    SDL_Window* window = info ? info->GetWindow() : nullptr;
    if (!window) {
        return PointerPlace::Unknown;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    x = screenX - left;
    y = screenY - top;
    return x >= 0 && y >= 0 && x < width && y < height ? PointerPlace::Inside
                                                       : PointerPlace::Outside;
}

namespace {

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
