#pragma once

#include "engine/core/MyEvent.h"

#include <cstdint>

class TMyWindow;
class TShellHooks;

// What a focus loss stops and what brings the player back: the pause window
// and the paused windows and sounds, and the click that ends the pause.
//
// That click is the player's way back into the game, not a click on
// whatever lies under the pause box, so its press and release go nowhere.
// It is the press that ends the pause from inside the window (no window
// manager gives the focus back), or the press a window manager passes on
// together with the focus it gives back. The latter is told by the events'
// stamps: a press read within kFocusClickMs of the gain is the focusing
// one; a press read later (a moment after a keyboard switch, say) is a real
// click. A move or a key after the gain says the player is already back.
//
// A stamp says when the frame loop's pump read the event, not when the
// player acted, and the events one pump reads share it. Without the focus
// the loop pumps only every 100 ms, so the gain may wait that long to be
// read, and a click the player makes in the meantime comes with it: after
// a keyboard return, a real click up to about 200 ms after the focus came
// back (about 100 ms after the game shows itself again), with no move or
// key between, is taken for the focusing one.
class TFocusPause final {
public:
    static constexpr uint32_t kFocusClickMs = 100;

    // A focus loss or gain read at `time` (ms, the event's stamp: the pump
    // that read it).
    void OnFocus(bool gained, uint32_t time, TShellHooks& hooks);
    // True when the event is the focusing click's press or release, which
    // the windows must not see; a press on the paused window ends the pause.
    bool TakeClick(const TMyEvent& event, TShellHooks& hooks);
    // While paused the windows do not follow the pointer: true for a move,
    // which they must not see, and a release comes at the place where they
    // last saw the pointer. So a stroke held through the loss works no cell
    // under the pause box, and one let go there covers what it covered when
    // the focus went. Under the box the pointer lies on none of them: before
    // a release they see it leave, so a control pressed before the loss
    // fires nothing, wherever it is let go. A control the pointer is carried
    // off under the box loses its press, as a move off it would take it
    // (TracePointer). At the return they learn where the pointer is (hover
    // only), so a control still held fires only if it was never carried off
    // and is let go over it, whichever way the player came back, and none
    // stays lit where the pointer no longer is.
    bool HoldPointer(TMyEvent& event, TShellHooks& hooks);
    // After the windows have seen the event: Space or Escape closing the
    // pause window ends the pause too.
    void AfterEvent(const TMyEvent& event, TShellHooks& hooks);

    // The pause window the loss opened is still ours.
    bool HasPauseWindow() const { return mHasPauseWindow; }
    // Forgets everything without touching a window (the window manager is
    // going away, tests).
    void Forget();

private:
    void End(TShellHooks& hooks);
    // The pointer is at the event's place, which the windows have not seen:
    // they find it there at the return.
    void NoteReturnPlace(const TMyEvent& event);
    void ResumeByThePlayer(TShellHooks& hooks);

    // The pause window the loss opened; only this one is closed on the gain.
    TMyWindow* mPauseWindow = nullptr;
    bool mHasPauseWindow = false;
    // Whether the windows are paused is the window manager's to say
    // (TShellHooks::IsAllPaused), not a copy kept here.

    // A gain ended the pause: a press that came with it is the focusing click.
    bool mClickAwaited = false;
    uint32_t mGainTime = 0;
    // The focusing press went nowhere; so does its release.
    bool mLeftReleaseKept = false;
    bool mRightReleaseKept = false;
    // The last place of the pointer the windows saw, in design units.
    bool mPointerSeen = false;
    int32_t mPointerX = 0;
    int32_t mPointerY = 0;
    // Where the windows find the pointer when the pause ends: its last
    // place while paused (a move, a release, the press that ends it), which
    // they have not followed. None once it left the window.
    bool mHasReturnPlace = false;
    int32_t mReturnX = 0;
    int32_t mReturnY = 0;
};

// The loop's one focus pause.
TFocusPause& FocusPause();
