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
// capture with it, or while the window was minimized or unmapped) leaves
// that record stale: every later motion reports the button held, and its
// next press is dropped, only its release arriving.
//
// Two reports of the display server mend that where the video driver gives
// them (X11):
// - Its word of a press on the game's window (ReadWindowPress). For a button
//   SDL's record holds, that is the press SDL drops: it goes to the windows
//   in its place among the events, at the place where it was made, after
//   the windows hear that a press they still counted held is over. A press
//   made anywhere else never reaches the game: under SDL's pointer grab one
//   made on another program's window lying over the game's is reported on
//   the game's window too, so the server is asked which window is on top
//   where that press was made (PressMadeOnTheWindow).
// - Its answer to which buttons are held, asked before the frame reads its
//   events while a button SDL counts held may have been let go elsewhere
//   (it was held while the game had no focus). The server sends every event
//   before its reply to a query, and SDL answers from a query made now or,
//   when it has read no raw input since, from its last one: the answer is
//   never newer than what the frame's read brings. A button it reports up
//   whose release is not among the events read by then was let go
//   elsewhere, and the windows hear that its press is over.
//
// Where the video driver gives neither, nothing is reconciled.
class TPointerButtons final {
public:
    // Before the frame reads its events.
    void BeforeEvents(TShellHooks& hooks);
    // Each SDL event as it is read, before it is dispatched. True when the
    // event is the server's word of a press SDL drops: `press` is then that
    // press, at its place and the event's time, to dispatch now.
    bool OnSdlEvent(const SDL_Event& sdl, TShellHooks& hooks, TMyEvent& press);
    // After the frame's events: lets the windows know of a press that ended
    // unseen.
    void AfterEvents(TShellHooks& hooks);
    // Forgets everything (a new window, tests).
    void Reset() { *this = TPointerButtons(); }

private:
    // The windows hear that the presses of these buttons are over.
    static void LetGo(uint32_t buttons, TShellHooks& hooks);

    // SDL's record of the mouse's own buttons, as its events tell it. SDL
    // keeps the buttons that touches hold apart: a touch holding the left
    // button does not make it drop the mouse's press of it, so neither may
    // this record.
    uint32_t mSdlHeld = 0;
    // What touches hold, as SDL's mouse events made from them tell it.
    uint32_t mTouchHeld = 0;
    // Held (by SDL's record) while the game had no focus: their release may
    // have gone to another window.
    uint32_t mUnsure = 0;
    // SDL counts these held, but the display server reported them up: the
    // windows were told their press is over, and SDL drops their next press.
    uint32_t mStale = 0;
    bool mFocused = true;
    // This frame's answer from the server: unsure buttons it reports up.
    uint32_t mReportedUp = 0;
};
