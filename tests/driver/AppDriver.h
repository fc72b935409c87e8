// Runs the whole program in this process and drives it like a player: the
// real start-up and frame loop, a clock that moves only when the driver steps,
// and synthetic SDL input at design-space positions. The app tests and the
// benchmarks share it; it knows nothing of a test framework, so a fault it
// meets goes to Fail, which a test fixture turns into a test failure.
#pragma once

#include "engine/gui/FlyWindow.h"
#include "engine/gui/WindowManager.h"

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace korvtest {

class TAppDriver {
public:
    TAppDriver() = default;
    virtual ~TAppDriver() = default;
    TAppDriver(const TAppDriver&) = delete;
    TAppDriver& operator=(const TAppDriver&) = delete;

    // Makes this driver's clock the program's tick source.
    void UseOwnClock();

    void Step();
    // Steps until the condition holds; false after the frame limit.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200);
    void Steps(int frames);

    // Queues the event, stamped with the driver's clock. A press or release
    // that SDL's record of held buttons says changes nothing is dropped, as
    // SDL drops it. With the display server's presses reported, a press
    // comes after the server's word of it, as on X11.
    void Push(SDL_Event& event);
    // Queues the display server's word of a press on the game's window, as
    // X11 reports it (app/WindowPresses.h), at a point in window units.
    static bool QueueWindowPress(Uint8 button, int windowX, int windowY, Uint32 stamp);
    // The display server reports each press on the game's window, as X11
    // does; off by default, as under the dummy video driver.
    void ReportWindowPresses(bool reported) { mReportsWindowPresses = reported; }
    // Queue a pointer motion, or a press or release (the left button unless
    // told), at a design-space point without stepping: events meant to
    // arrive in one frame.
    void PushMotion(int x, int y);
    void PushButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT);
    // The button let go where the game does not see it (over another window
    // once the game lost the focus): no release is queued, and SDL's record
    // keeps it held, as SDL's own does: the motions after report it held,
    // and its next press is dropped, only its release arriving.
    void LetGoUnseen(Uint8 button = SDL_BUTTON_LEFT);
    // The button pressed where the game does not see it (in another
    // program, on the desktop while the game's window is hidden): the hand
    // holds it, and nothing reaches the game. LetGoUnseen lets it go.
    void PressUnseen(Uint8 button = SDL_BUTTON_LEFT);
    // The buttons the player's hand holds (SDL's mask), as a display server
    // reports them whatever SDL's record says.
    Uint32 HandHolds() const { return mHandHolds; }
    void MoveTo(int x, int y);
    void Click(int x, int y);
    // The same click with its press and release read by one frame.
    void ClickInOneFrame(int x, int y);
    void Click(TMyWindow* window);
    void Key(SDL_Keycode key);
    void Type(const char* text);

    // The middle of a window, in design units.
    static void CentreOf(const TMyWindow* window, int& x, int& y);
    // Design units to the window's own units, the inverse of the frame loop's mapping.
    static int WindowX(int x);
    static int WindowY(int y);

    static TMyWindowManager* Manager();
    static TMyWindow* TopScreen();
    // The screen of that id is on top and no screen change is running.
    static bool ScreenShown(int32_t id);
    static TFlyWindow* ShownDialog(int32_t id);
    static TMyWindow* ChildWithId(TMyWindow* window, int32_t id);

    // The splashes, each skipped with a click, until `shown` holds on the main
    // menu (by default: the menu alone); false when it does not within the
    // frame limit.
    bool SkipSplashesToMainMenu(const std::function<bool()>& shown = {});
    // From the first start's name window: the offered name, the normal
    // difficulty and the notice, up to the map; false when it is not shown.
    bool NewPlayerToMap();
    // From the map: the first level's marker clicked (again every few frames,
    // as a tip over the map may take the first click) until its board room is
    // on top; false when there is no marker or the room is not shown.
    bool OpenFirstLevel(int maxFrames = 1200);
    // The level's help page and first tip come a moment after a board starts.
    void WaitForLevelTips();
    // A tip waiting for a click is answered with a click, and the help page
    // the board opens on a first level is closed, as a player would.
    void DismissTip();

    uint32_t mNow = 100000;

private:
    // SDL's record of the buttons held (SDL's mask), from the presses and
    // releases it delivered, which every motion queued reports as SDL's own
    // motions do.
    Uint32 mSdlHolds = 0;
    Uint32 mHandHolds = 0;
    bool mReportsWindowPresses = false;

protected:
    // A step the driver could not take (an event not queued, no window to click).
    virtual void Fail(const char* what);
};

} // namespace korvtest
