#pragma once

#include "engine/gui/Window.h"

// A plain window (a label, a line of a list) clicked as a button is, followed
// by its listener: it is clicked only when the press began on it and is let
// go on it while it still has the pointer. Carried off it, the press is taken
// back and stays so when the pointer comes back on; so it is when the pointer
// leaves the game window, which the focus pause says before a release under
// its box. The listener calls Down, Leave and Up from its OnWindowMouseDown,
// OnWindowMouseLeave and OnWindowMouseUp.
class TWindowPress final {
public:
    void Down(TMyWindow* window) {
        mWindow = window;
        // The press lands where the pointer is, moved there or not.
        if (window) {
            window->mHover = true;
        }
    }
    void Leave(const TMyWindow* window) {
        if (window == mWindow) {
            mWindow = nullptr;
        }
    }
    // The release reached the window: true when it is a click on it.
    bool Up(const TMyWindow* window) {
        const bool clicked = window && window == mWindow && window->mHover;
        mWindow = nullptr;
        return clicked;
    }

private:
    const TMyWindow* mWindow = nullptr; // compared only, never followed
};
