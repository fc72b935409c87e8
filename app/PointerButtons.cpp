#include "app/PointerButtons.h"

#include "app/ShellHooks.h"
#include "engine/core/Logger.h"

namespace {

// The windows' bit of an SDL button; 0 for the buttons they do not count.
uint32_t WindowButton(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? 1u : button == SDL_BUTTON_RIGHT ? 2u : 0u;
}

} // namespace

void TPointerButtons::BeforeEvents(TShellHooks& hooks) {
    mReportedUp = 0;
    mReportedDown = 0;
    if (!mFocused) {
        mUnsure |= mSdlHeld;
    }
    const uint32_t asked = (mUnsure | mStale) & mSdlHeld;
    uint32_t held = 0;
    if (asked == 0 || !hooks.QueryHeldButtons(held)) {
        return;
    }
    mReportedUp = asked & ~mStale & ~held;
    mReportedDown = asked & mStale & held;
}

bool TPointerButtons::OnSdlEvent(const SDL_Event& sdl, TMyEvent& press) {
    switch (sdl.type) {
    case SDL_MOUSEBUTTONDOWN: {
        const uint32_t button = WindowButton(sdl.button.button);
        mSdlHeld |= button;
        if (!mFocused) {
            mUnsure |= button;
        }
        return false;
    }
    case SDL_MOUSEBUTTONUP: {
        const uint32_t button = WindowButton(sdl.button.button);
        const bool swallowed = (mStale & button) != 0;
        // A release read after the server's answer was on its way before
        // it: the press ended here after all.
        mSdlHeld &= ~button;
        mUnsure &= ~button;
        mStale &= ~button;
        mReportedUp &= ~button;
        mReportedDown &= ~button;
        if (swallowed) {
            MakePress(button, sdl.button.x, sdl.button.y, sdl.common.timestamp, press);
        }
        return swallowed;
    }
    case SDL_MOUSEMOTION: {
        // SDL's record as SDL itself reports it.
        mSdlHeld = WindowButtons(sdl.motion.state);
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

bool TPointerButtons::AfterEvents(TShellHooks& hooks, int x, int y, uint32_t time,
                                  TMyEvent& press) {
    const uint32_t lost = mReportedUp & mSdlHeld & ~mStale;
    mReportedUp = 0;
    if (lost != 0) {
        LogLine("Button %u let go outside the game", static_cast<unsigned>(lost));
        mStale |= lost;
        mUnsure &= ~lost;
        hooks.LetGoOf(lost);
    }
    const uint32_t pressed = mReportedDown & mStale & mSdlHeld;
    mReportedDown = 0;
    if (pressed == 0) {
        return false;
    }
    // One button a frame; another one pressed as well comes next frame.
    const uint32_t button = (pressed & 1u) != 0 ? 1u : 2u;
    mStale &= ~button;
    MakePress(button, x, y, time, press);
    return true;
}

void TPointerButtons::MakePress(uint32_t button, int x, int y, uint32_t time, TMyEvent& press) {
    press = TMyEvent{};
    press.type = button == 1u ? EVENT_LBUTTON_DOWN : EVENT_RBUTTON;
    press.param = 1;
    press.x = x;
    press.y = y;
    press.time = time;
}
