#pragma once

#include "engine/core/MyEvent.h"
#include "engine/gui/Window.h"

#include <cstdint>

class TMyWindow;

// What the frame loop drives in the subsystems above the engine core: the
// window manager, the cursor set, the sound manager and the settings. The
// game's own hooks forward to those singletons; tests install fakes. Every
// operation is called on the main thread from inside RunFrame.
class TShellHooks {
public:
    virtual ~TShellHooks() = default;

    // Window manager. OnEvent gets every dispatched event, in design units.
    virtual void OnEvent(const TMyEvent& event) { (void)event; }
    // The windows find the pointer at a design point they did not follow
    // it to: hover only, no drag (TMyWindowManager::FindPointer).
    virtual void FindPointer(int x, int y) {
        (void)x;
        (void)y;
    }
    // Called by the 16 ms application task with the task's own dt.
    virtual void UpdateWindows(float dt) { (void)dt; }
    virtual void DrawWindows() {}
    // True when the screens paint every pixel with opaque pictures.
    virtual bool ScreenCovered() { return false; }
    // The paused state is the window manager's own: these set and read it.
    virtual void SetAllPaused(bool paused) { (void)paused; }
    virtual bool IsAllPaused() { return false; }
    // While paused the pointer moved to a design point the windows do not
    // follow: a held press carried off its window is left
    // (TMyWindowManager::TracePointer).
    virtual void TracePointer(int x, int y) {
        (void)x;
        (void)y;
    }
    // True when any window with the pause window's id is open.
    virtual bool IsPauseWindowOpen() { return false; }
    // Opens a pause window as a pop-up and returns it (null when none can be made).
    virtual TMyWindow* OpenPauseWindow() { return nullptr; }
    // Removes and deletes that window if it is still the one OpenPauseWindow
    // made and the manager holds it; a window closed meanwhile is gone, and
    // another window at its address must not be touched.
    virtual void ClosePauseWindow(TMyWindow* window) { (void)window; }
    // True when that window, made by OpenPauseWindow, has closed itself (the
    // player's Space or Escape) or is gone.
    virtual bool IsPauseWindowClosing(TMyWindow* window) {
        (void)window;
        return false;
    }
    // Asks the system to give the game window the input focus and raise it.
    virtual void TakeInputFocus() {}
    // The display server reports these buttons (1 left, 2 right) up, though
    // no release of theirs reached the windows: the press they made is over.
    virtual void LetGoOf(uint32_t buttons) { (void)buttons; }

    // Cursor set.
    virtual void SetPointerInside(bool inside) { (void)inside; }
    virtual void SetPointerPosition(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual bool IsCustomCursor() { return true; }
    virtual void UpdateCursor(float dt) { (void)dt; }
    // Draws the current cursor when it is inside the window and shown.
    virtual void DrawCursor() {}

    // Sound manager.
    virtual void UpdateSound(float dt) { (void)dt; }
    virtual void PauseSound(bool paused) { (void)paused; }

    // Settings: whether the game runs full screen (keeps the display awake).
    virtual bool IsFullscreen();

    // The display server: where the pointer lies now, asked when the window
    // changed place or size under it and no motion told. Inside and Outside
    // fill x and y in window units; Unknown where the video driver cannot
    // ask (the dummy driver, Wayland).
    enum class PointerPlace { Unknown, Outside, Inside };
    virtual PointerPlace QueryPointer(int& x, int& y) {
        (void)x;
        (void)y;
        return PointerPlace::Unknown;
    }
    // The display server: which of the buttons (1 left, 2 right) are held,
    // wherever the pointer is, as of no later than the events the frame's
    // next read brings; false where the video driver cannot ask it so, or
    // does not report the server's presses on the window (WindowPresses.h).
    virtual bool QueryHeldButtons(uint32_t& held) {
        (void)held;
        return false;
    }
};

// SDL's mask of held buttons as the windows count them: 1 left, 2 right.
uint32_t WindowButtons(uint32_t sdlButtons);

// The game's own hooks, forwarding to the window manager, the cursor set,
// the sound manager, the settings and SDL. A base only for tests that stand
// in for one service (the display server) in the real game.
class TGameShellHooks : public TShellHooks {
public:
    void OnEvent(const TMyEvent& event) override;
    void FindPointer(int x, int y) override;
    void UpdateWindows(float dt) override;
    void DrawWindows() override;
    bool ScreenCovered() override;
    void SetAllPaused(bool paused) override;
    bool IsAllPaused() override;
    void TracePointer(int x, int y) override;
    bool IsPauseWindowOpen() override;
    TMyWindow* OpenPauseWindow() override;
    void ClosePauseWindow(TMyWindow* window) override;
    bool IsPauseWindowClosing(TMyWindow* window) override;
    void TakeInputFocus() override;
    void LetGoOf(uint32_t buttons) override;
    void SetPointerInside(bool inside) override;
    void SetPointerPosition(int x, int y) override;
    bool IsCustomCursor() override;
    void UpdateCursor(float dt) override;
    void DrawCursor() override;
    void UpdateSound(float dt) override;
    void PauseSound(bool paused) override;
    bool IsFullscreen() override;
    PointerPlace QueryPointer(int& x, int& y) override;
    bool QueryHeldButtons(uint32_t& held) override;

protected:
    // A point of the screen in the game window's units, and whether the
    // window covers it.
    static PointerPlace PlaceInWindow(int screenX, int screenY, int& x, int& y);

private:
    TWindowWatch mPauseWindow;
};

// The hooks in force: the installed ones, else the game's own.
TShellHooks& ShellHooks();
// Installs hooks (not owned); null restores the game's own.
void SetShellHooks(TShellHooks* hooks);
