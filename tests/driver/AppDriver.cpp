/*
 * Drives the real program frame by frame from tests. Each Step adds 16 ms to the driver's own
 * clock mNow and runs one frame. The input helpers build SDL events at design-space points, map
 * them to window units and queue them through Push before the next step. Push keeps two button
 * masks, what the player's hand holds and what SDL's record holds, so a press or release SDL would
 * drop is dropped here too. The scripted routines poll window state through the static
 * window-manager queries inside StepUntil, clicking again on multiples of the clock until the
 * wanted screen or dialog is shown.
 */
#include "tests/driver/AppDriver.h"

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/gui/TutorialWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"

#include <SDL_syswm.h>

#include <cstdio>

namespace korvtest {

void TAppDriver::Fail(const char* what) {
    // Reports and returns, so the driver goes on with its next step; a derived fixture's override
    // decides what a failure means.
    std::fprintf(stderr, "app driver: %s\n", what);
}

void TAppDriver::UseOwnClock() {
    // The lambda reads mNow through this, so the program's time stands still between steps and the
    // driver must outlive the program's use of the tick source.
    SetTickSource([this]() { return mNow; });
}

void TAppDriver::Step() {
    mNow += 16;
    RunFrame();
}

bool TAppDriver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    // The condition is tested before each step and once more after the last, so maxFrames 0 only
    // tests it, and a condition met by the final frame still counts; a quit request ends the loop
    // early and the last test decides.
    for (int i = 0; i < maxFrames && !gQuit; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    return condition();
}

void TAppDriver::Steps(int frames) {
    for (int i = 0; i < frames && !gQuit; ++i) {
        Step();
    }
}

void TAppDriver::Push(SDL_Event& event) {
    // Stamped on the driver's clock, as SDL stamps a real event when it
    // reads it: SDL_PushEvent would stamp it with the machine's own time,
    // which a busy machine stretches between two steps.
    event.common.timestamp = mNow;
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        const Uint32 button = SDL_BUTTON(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The server's press is queued ahead of SDL's, the order a real X11 press arrives in;
        // without X11 QueueWindowPress always returns false, so reporting presses there always
        // fails.
        if (down && mReportsWindowPresses &&
            !QueueWindowPress(event.button.button, event.button.x, event.button.y, mNow)) {
            Fail("the display server's word of a press was not queued");
        }
        mHandHolds = down ? mHandHolds | button : mHandHolds & ~button;
        // A press of a button SDL already holds, or a release of one it does not, stops here:
        // after LetGoUnseen(left), SDL's record still holds left, so the next left press returns
        // here and only its release is queued, clearing the bit.
        if (((mSdlHolds & button) != 0) == down) {
            return;
        }
        mSdlHolds = down ? mSdlHolds | button : mSdlHolds & ~button;
    }
    if (SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
        Fail("SDL_PeepEvents did not queue the event");
    }
}

int TAppDriver::WindowX(int x) {
    // Adds the offset, scales, then adds 0.5 before truncating: with offset 0 and scale 1.5, x 100
    // gives 150.5 and so 150, while x 101 gives 152.
    return static_cast<int>((x + mOffsetX) * mScaleX + 0.5f);
}

int TAppDriver::WindowY(int y) {
    return static_cast<int>((y + mOffsetY) * mScaleY + 0.5f);
}

void TAppDriver::PushMotion(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = WindowX(x);
    move.motion.y = WindowY(y);
    // Reports SDL's record rather than the hand's, as SDL's own motion events carry the buttons
    // SDL believes held.
    move.motion.state = mSdlHolds;
    Push(move);
}

void TAppDriver::LetGoUnseen(Uint8 button) {
    mHandHolds &= ~SDL_BUTTON(button);
}

void TAppDriver::PressUnseen(Uint8 button) {
    mHandHolds |= SDL_BUTTON(button);
}

bool TAppDriver::QueueWindowPress(Uint8 button, int windowX, int windowY, Uint32 stamp) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The event X11 sends the window for a press on it; SDL copies the
    // message as it queues it.
    SDL_SysWMmsg message{};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XButtonEvent& press = message.msg.x11.event.xbutton;
    press.type = ButtonPress;
    // Left becomes Button1 and right Button3; every other button becomes Button2.
    press.button = button == SDL_BUTTON_LEFT    ? Button1
                   : button == SDL_BUTTON_RIGHT ? Button3
                                                : Button2;
    press.x = windowX;
    press.y = windowY;
    press.same_screen = True;
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    event.common.timestamp = stamp;
    event.syswm.msg = &message;
    return SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
#else
    (void)button;
    (void)windowX;
    (void)windowY;
    (void)stamp;
    return false;
#endif
}

void TAppDriver::PushButton(int x, int y, bool down, Uint8 button) {
    SDL_Event press{};
    press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    press.button.button = button;
    press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    press.button.x = WindowX(x);
    press.button.y = WindowY(y);
    Push(press);
}

void TAppDriver::MoveTo(int x, int y) {
    PushMotion(x, y);
    Step();
}

void TAppDriver::Click(int x, int y) {
    MoveTo(x, y);
    // Press and release each get a frame of their own after the move's frame, so a click takes
    // three steps, 48 ms on the driver's clock.
    for (const bool down : {true, false}) {
        PushButton(x, y, down);
        Step();
    }
}

void TAppDriver::ClickInOneFrame(int x, int y) {
    MoveTo(x, y);
    PushButton(x, y, true);
    PushButton(x, y, false);
    Step();
}

void TAppDriver::Click(TMyWindow* window) {
    if (!window) {
        Fail("no window to click");
        return;
    }
    int x = 0;
    int y = 0;
    CentreOf(window, x, y);
    Click(x, y);
}

void TAppDriver::CentreOf(const TMyWindow* window, int& x, int& y) {
    int32_t left = 0;
    int32_t top = 0;
    window->GetAbsolutePosition(left, top);
    x = left + window->mWidth / 2;
    y = top + window->mHeight / 2;
}

void TAppDriver::Key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        Push(event);
    }
    Step();
}

void TAppDriver::Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    Push(event);
    Step();
}

TMyWindowManager* TAppDriver::Manager() {
    return TMyWindowManager::Get();
}

TMyWindow* TAppDriver::TopScreen() {
    const auto& screens = Manager()->GetScreens();
    return screens.empty() ? nullptr : screens.back();
}

bool TAppDriver::ScreenShown(int32_t id) {
    TMyWindow* top = TopScreen();
    // A fader or a pending screen means a screen change is under way, so a matching top screen
    // does not count until both are gone.
    return top && top->mId == id && !Manager()->GetCurrentFader() && !Manager()->GetPendingScreen();
}

TFlyWindow* TAppDriver::ShownDialog(int32_t id) {
    // dynamic_cast gives null for a window of that id that is not a fly window, and a fly window
    // not yet in the shown state or hidden is not returned either.
    auto* dialog = dynamic_cast<TFlyWindow*>(Manager()->FindWindowById(id));
    return dialog && dialog->GetState() == FLY_STATE_SHOWN && dialog->mVisible ? dialog : nullptr;
}

TMyWindow* TAppDriver::ChildWithId(TMyWindow* window, int32_t id) {
    return window ? window->FindChildById(id) : nullptr;
}

bool TAppDriver::SkipSplashesToMainMenu(const std::function<bool()>& shown) {
    return StepUntil(
        [this, &shown]() {
            if (!ScreenShown(WINDOW_ID_MAIN_MENU)) {
                // Clicks only when the clock is a multiple of 480 ms, every 30 steps, so a splash
                // is not clicked each frame; the click's own three steps run inside this
                // condition.
                if (mNow % 480 == 0) {
                    Click(683, 384);
                }
                return false;
            }
            return !shown || shown();
        },
        3000);
}

bool TAppDriver::NewPlayerToMap() {
    Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
    if (!StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; })) {
        return false;
    }
    Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), 2));
    Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1));
    if (!StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; })) {
        return false;
    }
    Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));
    return StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); });
}

bool TAppDriver::OpenFirstLevel(int maxFrames) {
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    if (!map || map->GetMarkers().empty()) {
        return false;
    }
    // The rectangle is copied before the loop and its centre clicked: a marker at x 40 and 30 wide
    // is clicked at x 55.
    const TMapRect first = map->GetMarkers()[0]->mRect;
    return StepUntil(
        [&]() {
            if (ScreenShown(WINDOW_ID_ROOM)) {
                return true;
            }
            if (mNow % 320 == 0) {
                Click(first.x + first.w / 2, first.y + first.h / 2);
            }
            return false;
        },
        maxFrames);
}

void TAppDriver::WaitForLevelTips() {
    StepUntil(
        []() {
            TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
            return ShownDialog(WINDOW_ID_HELP) ||
                   (tip && tip->mVisible && tip->GetState() == FLY_STATE_SHOWN);
        },
        240);
}

void TAppDriver::DismissTip() {
    if (TFlyWindow* help = ShownDialog(WINDOW_ID_HELP)) {
        Click(ChildWithId(help, 2));
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_HELP) == nullptr; }, 300);
    }
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    // A tip faded to alpha 0 or not in the shown state is left alone, so no click lands on one
    // that is leaving.
    if (tip && tip->mVisible && tip->mAlpha > 0.0f && tip->GetState() == FLY_STATE_SHOWN) {
        Click(tip);
        StepUntil([tip]() { return !tip->mVisible || tip->mAlpha == 0.0f; }, 200);
    }
}

} // namespace korvtest
