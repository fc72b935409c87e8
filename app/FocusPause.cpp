#include "app/FocusPause.h"

#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "engine/core/Logger.h"

#include <cstdlib>

namespace {

bool IsPress(const TMyEvent& event) {
    return event.type == EVENT_LBUTTON_DOWN || (event.type == EVENT_RBUTTON && event.param != 0);
}

bool IsRelease(const TMyEvent& event) {
    return event.type == EVENT_LBUTTON_UP || (event.type == EVENT_RBUTTON && event.param == 0);
}

} // namespace

void TFocusPause::OnFocus(bool gained, uint32_t time, TShellHooks& hooks) {
    mHasFocus = gained ? 1 : 0;
    mAppActive = gained ? 1 : 0;
    LogLine("%s", gained ? "Got Focus" : "Lost Focus");
    hooks.PauseSound(!gained);
    if (!gained) {
        mClickAwaited = false;
        mHasReturnPlace = false;
        hooks.SetAllPaused(true);
        // Never stack a second pause window over one already open.
        if (!mHasPauseWindow && !hooks.IsPauseWindowOpen()) {
            mPauseWindow = hooks.OpenPauseWindow();
            mHasPauseWindow = mPauseWindow != nullptr;
        }
        return;
    }
    // A gain that finds the pause already ended by the player's own press
    // or key awaits no focusing click.
    if (hooks.IsAllPaused()) {
        mClickAwaited = true;
        mGainTime = time;
    }
    End(hooks);
}

bool TFocusPause::TakeClick(const TMyEvent& event, TShellHooks& hooks) {
    const bool left = event.type == EVENT_LBUTTON_DOWN || event.type == EVENT_LBUTTON_UP;
    bool& releaseKept = left ? mLeftReleaseKept : mRightReleaseKept;
    if (IsPress(event)) {
        bool focusing = false;
        if (hooks.IsAllPaused()) {
            // No window manager gave the focus back: the press on the window
            // does, where the windows find the pointer.
            NoteReturnPlace(event);
            ResumeByThePlayer(hooks);
            focusing = true;
        } else if (mClickAwaited) {
            // A press read by the gain's own pump carries the gain's stamp
            // (or the next millisecond, if the read straddled a tick); one
            // read by a later pump, that pump's time.
            const int32_t apart = static_cast<int32_t>(event.time - mGainTime);
            focusing = std::abs(apart) <= static_cast<int32_t>(kFocusClickMs);
        }
        mClickAwaited = false;
        // A new press also forgets a release that never came.
        releaseKept = focusing;
        return focusing;
    }
    if (IsRelease(event)) {
        const bool kept = releaseKept;
        releaseKept = false;
        return kept;
    }
    if (event.type == EVENT_MOUSE_MOVE || event.type == EVENT_KEY_DOWN ||
        event.type == EVENT_KEY_UP || event.type == EVENT_TEXT_INPUT) {
        mClickAwaited = false;
    }
    return false;
}

bool TFocusPause::HoldPointer(TMyEvent& event, TShellHooks& hooks) {
    if (!hooks.IsAllPaused()) {
        return false;
    }
    if (event.type == EVENT_MOUSE_MOVE) {
        NoteReturnPlace(event);
        hooks.TracePointer(event.x, event.y);
        return true;
    }
    if (event.type == EVENT_MOUSE_LEAVE) {
        // The windows see it go; nothing is left to find at the return.
        mHasReturnPlace = false;
    }
    if (IsRelease(event)) {
        // The press ends, in the window that took it, but no control fires:
        // a button fires only on a release with the pointer over it. The
        // windows find the pointer at the return.
        TMyEvent leave{};
        leave.type = EVENT_MOUSE_LEAVE;
        leave.time = event.time;
        hooks.OnEvent(leave);
        NoteReturnPlace(event);
        if (mPointerSeen) {
            event.x = mPointerX;
            event.y = mPointerY;
        }
    }
    return false;
}

void TFocusPause::NoteReturnPlace(const TMyEvent& event) {
    mHasReturnPlace = true;
    mReturnX = event.x;
    mReturnY = event.y;
}

void TFocusPause::AfterEvent(const TMyEvent& event, TShellHooks& hooks) {
    if (event.type == EVENT_MOUSE_MOVE || IsPress(event) || IsRelease(event)) {
        mPointerSeen = true;
        mPointerX = event.x;
        mPointerY = event.y;
    }
    if (mHasPauseWindow && hooks.IsAllPaused() &&
        (event.type == EVENT_KEY_DOWN || event.type == EVENT_TEXT_INPUT) &&
        hooks.IsPauseWindowClosing(mPauseWindow)) {
        // Space or Escape closed the pause window; it goes away by itself.
        mHasPauseWindow = false;
        mPauseWindow = nullptr;
        ResumeByThePlayer(hooks);
    }
}

void TFocusPause::Forget() {
    *this = TFocusPause();
}

// Removes the pause window and resumes the windows, once per loss.
void TFocusPause::End(TShellHooks& hooks) {
    if (mHasPauseWindow) {
        hooks.ClosePauseWindow(mPauseWindow);
        mPauseWindow = nullptr;
        mHasPauseWindow = false;
    }
    if (hooks.IsAllPaused()) {
        hooks.SetAllPaused(false);
    }
    if (mHasReturnPlace) {
        mHasReturnPlace = false;
        hooks.FindPointer(mReturnX, mReturnY);
    }
}

// The player ends the pause from inside the window: a press on it, or Space
// or Escape closing the pause window. Nothing gives the focus back without a
// window manager (and the keyboard may be pointed at the window without it),
// so the game resumes at once and asks for the focus itself; the gain that
// follows finds nothing left to resume.
void TFocusPause::ResumeByThePlayer(TShellHooks& hooks) {
    LogLine("%s", "Pause ended by the player");
    mHasFocus = 1;
    mAppActive = 1;
    hooks.PauseSound(false);
    End(hooks);
    hooks.TakeInputFocus();
}

TFocusPause& FocusPause() {
    static TFocusPause pause;
    return pause;
}
