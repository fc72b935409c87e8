#include "app/WindowPresses.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool X11Driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0;
}

} // namespace

bool ListenForWindowPresses() {
    if (!X11Driver()) {
        return false;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool WindowPressesReported() {
    return X11Driver() && SDL_GetEventState(SDL_SYSWMEVENT) == SDL_ENABLE;
}

bool ReadWindowPress(const SDL_Event& sdl, SDL_Window* window, uint32_t& button, int& x, int& y) {
    if (sdl.type != SDL_SYSWMEVENT || !sdl.syswm.msg || sdl.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& event = sdl.syswm.msg->msg.x11.event;
    if (event.type != ButtonPress ||
        (event.xbutton.button != Button1 && event.xbutton.button != Button3)) {
        return false;
    }
    if (window) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (event.xbutton.x < 0 || event.xbutton.y < 0 || event.xbutton.x >= width ||
            event.xbutton.y >= height) {
            // Reported on the window under SDL's grab, made elsewhere.
            return false;
        }
    }
    button = event.xbutton.button == Button1 ? 1u : 2u;
    x = event.xbutton.x;
    y = event.xbutton.y;
    return true;
}

#else

// SDL built without X11: no driver reports the server's presses.
bool ListenForWindowPresses() {
    return false;
}

bool WindowPressesReported() {
    return false;
}

bool ReadWindowPress(const SDL_Event& sdl, SDL_Window* window, uint32_t& button, int& x, int& y) {
    (void)sdl;
    (void)window;
    (void)button;
    (void)x;
    (void)y;
    return false;
}

#endif
