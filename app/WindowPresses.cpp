#include "app/WindowPresses.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xproto.h>

namespace {

bool X11Driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0;
}

// The two Xlib calls the check of a press needs, from the library SDL's
// X11 driver has loaded itself: the game links no X library. Found once the
// window is made; null where they cannot be had.
using TranslateCoordinates = Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*);
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
TranslateCoordinates gTranslateCoordinates = nullptr;
SetErrorHandler gSetErrorHandler = nullptr;

void FindXCalls() {
    if (gTranslateCoordinates && gSetErrorHandler) {
        return;
    }
    // Kept loaded for the program's life.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) {
        return;
    }
    gTranslateCoordinates =
        reinterpret_cast<TranslateCoordinates>(SDL_LoadFunction(library, "XTranslateCoordinates"));
    gSetErrorHandler =
        reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
}

// A window found under the place may be gone by the next request: its
// error is the query's failure, not the program's end.
XErrorHandler gEarlierHandler = nullptr;

int IgnoreTranslateErrors(Display* display, XErrorEvent* error) {
    if (error->request_code == X_TranslateCoords) {
        return 0;
    }
    return gEarlierHandler ? gEarlierHandler(display, error) : 0;
}

} // namespace

bool ListenForWindowPresses() {
    if (!X11Driver()) {
        return false;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    FindXCalls();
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

bool PressMadeOnTheWindow(const SDL_Event& sdl) {
    if (sdl.type != SDL_SYSWMEVENT || !sdl.syswm.msg || sdl.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return true;
    }
    const XButtonEvent& press = sdl.syswm.msg->msg.x11.event.xbutton;
    if (!press.display || press.root == None || press.window == None || !gTranslateCoordinates ||
        !gSetErrorHandler) {
        return true;
    }
    // Down from the root, the window under the place at each level: the
    // press's own window is found on the way, or another top level (or
    // none) holds the place. A window manager's frame adds a level or two.
    gEarlierHandler = gSetErrorHandler(IgnoreTranslateErrors);
    bool onTop = false;
    Window parent = press.root;
    for (int depth = 0; depth < 16; ++depth) {
        int x = 0;
        int y = 0;
        Window child = None;
        if (!gTranslateCoordinates(press.display, press.root, parent, press.x_root, press.y_root,
                                   &x, &y, &child) ||
            child == None) {
            break;
        }
        if (child == press.window) {
            onTop = true;
            break;
        }
        parent = child;
    }
    gSetErrorHandler(gEarlierHandler);
    gEarlierHandler = nullptr;
    return onTop;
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

bool PressMadeOnTheWindow(const SDL_Event& sdl) {
    (void)sdl;
    return true;
}

#endif
