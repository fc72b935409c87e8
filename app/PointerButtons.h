#pragma once

#include "engine/core/MyEvent.h"

#include <SDL.h>

#include <cstdint>

class TShellHooks;

// The one place where what the system reports of the pointer's buttons is set
// against what the windows were told (buttons as the windows count them: 1
// left, 2 right).
//
// SDL keeps its own record of held buttons and drops a press of a button it
// counts held as no change. A release the game never receives (let go over
// another window once the focus had gone, SDL having given up its pointer
// capture with it) leaves that record stale: every later motion reports the
// button held, and its next press is swallowed, only the release arriving.
// The display server knows better. While a button SDL counts held may have
// been let go elsewhere (it was held while the game had no focus), the
// server is asked once a frame, before the frame's events are read: its
// answer is at least as old as what that read brings, so a button it
// reports up whose release is not among those events was let go elsewhere.
// The windows then hear that the press is over. The press SDL swallows next
// is given to them when the server reports the button down again, or at the
// latest just before its release, at the release's place.
//
// Where the video driver cannot ask the server, nothing is reconciled.
class TPointerButtons final {
public:
    // Before the frame reads its events.
    void BeforeEvents(TShellHooks& hooks);
    // Each SDL event as it is read, before it is dispatched. True when the
    // event is the lone release of a press SDL swallowed: `press` is then
    // that press, at the release's place and time, to dispatch first.
    bool OnSdlEvent(const SDL_Event& sdl, TMyEvent& press);
    // After the frame's events: lets the windows know of a press that ended
    // unseen. True when a swallowed press is under way: `press` is then that
    // press, at (x, y) in window units, to dispatch now.
    bool AfterEvents(TShellHooks& hooks, int x, int y, uint32_t time, TMyEvent& press);
    // Forgets everything (a new window, tests).
    void Reset() { *this = TPointerButtons(); }

private:
    static void MakePress(uint32_t button, int x, int y, uint32_t time, TMyEvent& press);

    // SDL's record, as its events tell it.
    uint32_t mSdlHeld = 0;
    // Held (by SDL's record) while the game had no focus: their release may
    // have gone to another window.
    uint32_t mUnsure = 0;
    // SDL counts these held, but the display server reported them up: the
    // windows were told their press is over, and SDL will drop its next press.
    uint32_t mStale = 0;
    bool mFocused = true;
    // This frame's answer from the server: unsure buttons it reports up, and
    // stale buttons it reports down (a press SDL swallowed).
    uint32_t mReportedUp = 0;
    uint32_t mReportedDown = 0;
};
