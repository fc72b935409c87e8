#include "app/ShellHooks.h"

#include "engine/core/AppInfo.h"
#include "game/screens/Settings.h"

#include <SDL.h>

namespace {

// The game's own forwarding to the higher subsystems.
class TGameShellHooks final : public TShellHooks {
public:
    bool IsFullscreen() override {
        TSettings* settings = TSettings::Instance();
        return settings ? settings->IsFullscreen() : TShellHooks::IsFullscreen();
    }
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
