#include "app/PointerButtons.h"

#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "app/WindowPresses.h"
#include "engine/core/Logger.h"

namespace {

// The windows' bit of an SDL button; 0 for the buttons they do not count.
uint32_t WindowButton(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? 1u : button == SDL_BUTTON_RIGHT ? 2u : 0u;
}

} // namespace

void TPointerButtons::BeforeEvents(TShellHooks& hooks) {
    mReportedUp = 0;
    if (!mFocused) {
        mUnsure |= mSdlHeld;
    }
    const uint32_t asked = mUnsure & mSdlHeld & ~mStale;
    uint32_t held = 0;
    if (asked == 0 || !hooks.QueryHeldButtons(held)) {
        return;
    }
    mReportedUp = asked & ~held;
}

bool TPointerButtons::OnSdlEvent(const SDL_Event& sdl, TShellHooks& hooks, TMyEvent& press) {
    uint32_t pressed = 0;
    int x = 0;
    int y = 0;
    if (ReadWindowPress(sdl, gMainWindow, pressed, x, y)) {
        if ((mSdlHeld & pressed) == 0) {
            // SDL hands this press on itself.
            return false;
        }
        if (!PressMadeOnTheWindow(sdl)) {
            // Made on another program's window over the game's, under
            // SDL's grab: SDL drops it, and so does the game.
            return false;
        }
        // SDL drops it: the press before it ended where the game did not see.
        if ((mStale & pressed) == 0) {
            LetGo(pressed, hooks);
        }
        mStale &= ~pressed;
        mUnsure &= ~pressed;
        mReportedUp &= ~pressed;
        press = TMyEvent{};
        press.type = pressed == 1u ? EVENT_LBUTTON_DOWN : EVENT_RBUTTON;
        press.param = 1;
        press.x = x;
        press.y = y;
        press.time = sdl.common.timestamp;
        return true;
    }
    switch (sdl.type) {
    case SDL_MOUSEBUTTONDOWN: {
        const uint32_t button = WindowButton(sdl.button.button);
        if (sdl.button.which == SDL_TOUCH_MOUSEID) {
            mTouchHeld |= button;
            return false;
        }
        mSdlHeld |= button;
        if (!mFocused) {
            mUnsure |= button;
        }
        return false;
    }
    case SDL_MOUSEBUTTONUP: {
        // A release read after the server's answer was on its way before
        // it: the press ended here after all. One that follows a let-go
        // finds no press held in the windows, and ends nothing.
        const uint32_t button = WindowButton(sdl.button.button);
        if (sdl.button.which == SDL_TOUCH_MOUSEID) {
            mTouchHeld &= ~button;
            return false;
        }
        mSdlHeld &= ~button;
        mUnsure &= ~button;
        mStale &= ~button;
        mReportedUp &= ~button;
        return false;
    }
    case SDL_MOUSEMOTION: {
        if (sdl.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        // SDL's record as SDL itself reports it. Where a touch holds a
        // button the motion cannot tell the mouse's hold of it apart: that
        // bit stays as the mouse's own press and release set it.
        mSdlHeld = (WindowButtons(sdl.motion.state) & ~mTouchHeld) | (mSdlHeld & mTouchHeld);
        mUnsure &= mSdlHeld;
        mStale &= mSdlHeld;
        return false;
    }
    case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            mFocused = false;
            mUnsure |= mSdlHeld;
        } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            mFocused = true;
        }
        return false;
    default:
        return false;
    }
}

void TPointerButtons::AfterEvents(TShellHooks& hooks) {
    const uint32_t lost = mReportedUp & mSdlHeld & ~mStale;
    mReportedUp = 0;
    if (lost == 0) {
        return;
    }
    mStale |= lost;
    mUnsure &= ~lost;
    LetGo(lost, hooks);
}

void TPointerButtons::LetGo(uint32_t buttons, TShellHooks& hooks) {
    for (const uint32_t button : {1u, 2u}) {
        if ((buttons & button) != 0) {
            LogLine("%s button let go outside the game", button == 1u ? "Left" : "Right");
        }
    }
    hooks.LetGoOf(buttons);
}
