// The whole game on a real X display: a private Xvfb, with or without a
// window manager (openbox), another program's window to give the focus to,
// and the real pointer (xdotool) to work the game's window. The frames run
// on the driver's clock while the X server's events come in real time.
#pragma once

#include "engine/core/ScreenMetrics.h"
#include "engine/gui/GameCursors.h"
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace korvtest {

// The full path of a program on the PATH, or "" when there is none.
inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    for (;;) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        const std::string full = (folder.empty() ? std::string(".") : folder) + "/" + program;
        struct stat info {};
        if (stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(full.c_str(), X_OK) == 0) {
            return full;
        }
        if (colon == std::string_view::npos) {
            return "";
        }
        rest.remove_prefix(colon + 1);
    }
}

// Starts a helper program that ends with this test program, however that
// ends (a crash, a kill): the kernel sends it SIGTERM when the thread that
// forked it ends, so only the main thread forks (a helper thread ending
// would take the program down early). `keep`: a descriptor the program
// keeps open (-1 for none); every other one of ours is closed on exec.
inline pid_t Spawn(const std::vector<std::string>& args, int keep = -1) {
    if (syscall(SYS_gettid) != getpid()) {
        ADD_FAILURE() << "helper programs are started from the main thread only";
        return -1;
    }
    const std::string program = FindOnPath(args.front());
    if (program.empty()) {
        ADD_FAILURE() << args.front() << " is not on the PATH";
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child of a threaded program: async-signal-safe calls only.
        // The parent may have ended before the death signal was set.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) {
            _exit(127);
        }
        if (keep >= 0 && fcntl(keep, F_SETFD, 0) != 0) {
            _exit(127);
        }
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    return pid;
}

// Ends a helper program: asked first, killed when it does not go within 10 s.
inline void Stop(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 1000; ++tries) {
        const pid_t ended = waitpid(pid, nullptr, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// The first line written to the descriptor, without its end, waiting at most
// `seconds` in all; "" when the writer closed it (or died) before a whole line.
inline std::string ReadLine(int fd, double seconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000.0));
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return "";
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return "";
        }
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return "";
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

// Waits in real time (the X server answers on its own clock) until the
// condition holds, at most `seconds`.
inline bool WaitReal(const std::function<bool()>& condition, double seconds) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
    while (!condition()) {
        if (SDL_GetTicks64() > end) {
            return false;
        }
        SDL_Delay(10);
    }
    return true;
}

class XDisplayFixture : public FocusPauseFixture {
protected:
    // Openbox manages the windows, or no window manager runs at all.
    virtual bool WithWindowManager() const = 0;

    void SetUp() override {
        FocusPauseFixture::SetUp();
        // The row without a window manager needs no openbox: it runs where
        // only openbox is missing.
        std::vector<const char*> programs{"Xvfb", "xdotool"};
        if (WithWindowManager()) {
            programs.push_back("openbox");
        }
        for (const char* program : programs) {
            if (FindOnPath(program).empty()) {
                GTEST_SKIP() << program << " is not installed (scripts/packages.txt)";
            }
        }
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* value = std::getenv(name);
            mSavedEnv.emplace_back(name, value ? value : "");
        }
        ASSERT_TRUE(StartServer());
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (WithWindowManager()) {
            mWindowManager = Spawn({"openbox", "--sm-disable"});
            ASSERT_GT(mWindowManager, 0);
            ASSERT_TRUE(WaitReal([this]() { return WindowManagerRuns(); }, 20.0))
                << "openbox did not start";
            StartPoking(std::getenv("DISPLAY"));
        }
        // Another program's window to give the focus to.
        const Window root = DefaultRootWindow(mX);
        mOther = XCreateSimpleWindow(mX, root, 0, 0, 200, 200, 0, 0, 0xFFFFFF);
        XStoreName(mX, mOther, "other");
        // In the corner, away from the cells: a window manager would place
        // it over the middle, and the click meant for the game would hit it.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.width = 200;
        hints.height = 200;
        XSetWMNormalHints(mX, mOther, &hints);
        XMapWindow(mX, mOther);
        XSync(mX, False);
    }

    void TearDown() override {
        FocusPauseFixture::TearDown();
        StopPoking();
        if (mX) {
            XCloseDisplay(mX);
            mX = nullptr;
        }
        Stop(mWindowManager);
        Stop(mServer);
        for (const auto& [name, value] : mSavedEnv) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    // A private X server on a display number it picks itself (-displayfd:
    // it tells the number once it listens), so that runs side by side never
    // share one. A server that dies or stays silent fails the set-up.
    bool StartServer() {
        int reported[2];
        if (pipe2(reported, O_CLOEXEC) != 0) {
            return false;
        }
        mServer = Spawn({"Xvfb", "-displayfd", std::to_string(reported[1]), "-screen", "0",
                         "1366x768x24", "-nolisten", "tcp"},
                        reported[1]);
        close(reported[1]);
        const std::string number = ReadLine(reported[0], 20.0);
        close(reported[0]);
        if (mServer <= 0 || number.empty() ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            ADD_FAILURE() << "Xvfb did not tell its display number";
            return false;
        }
        const std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        mX = XOpenDisplay(display.c_str());
        return mX != nullptr;
    }

    // Openbox can read a map request into its queue while it starts and then
    // sleep on its connection with the request unanswered: the game's window
    // is never mapped and SDL waits for it for ever. A property changed on the
    // root window now and then, from a connection of its own, wakes it up.
    void StartPoking(const char* display) {
        mPoking = true;
        mPoker = std::thread([this, name = std::string(display)]() {
            Display* x = XOpenDisplay(name.c_str());
            if (!x) {
                return;
            }
            const Atom poke = XInternAtom(x, "_KORV_TEST_POKE", False);
            long count = 0;
            while (mPoking) {
                ++count;
                XChangeProperty(x, DefaultRootWindow(x), poke, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&count), 1);
                XFlush(x);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            XCloseDisplay(x);
        });
    }
    void StopPoking() {
        mPoking = false;
        if (mPoker.joinable()) {
            mPoker.join();
        }
    }

    bool WindowManagerRuns() {
        const Atom check = XInternAtom(mX, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(mX, DefaultRootWindow(mX), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            count == 1;
        if (data) {
            XFree(data);
        }
        return found;
    }

    static Window GameWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!gMainWindow || !SDL_GetWindowWMInfo(gMainWindow, &info) ||
            info.subsystem != SDL_SYSWM_X11) {
            return None;
        }
        return info.info.x11.window;
    }

    bool Viewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(mX, window, &attributes) && attributes.map_state == IsViewable;
    }

    // The X server's focus moves to that window (viewable first: a window
    // manager maps windows in its own time).
    bool FocusTo(Window window) {
        if (!WaitReal([this, window]() { return Viewable(window); }, 10.0)) {
            return false;
        }
        XSetInputFocus(mX, window, RevertToParent, CurrentTime);
        XSync(mX, False);
        return true;
    }

    // Frames run on the driver's clock while the X server's events come in.
    bool StepUntilReal(const std::function<bool()>& condition, double seconds = 10.0) {
        return WaitReal(
            [this, &condition]() {
                Step();
                return condition();
            },
            seconds);
    }

    // The level playing, the game's window holding the focus.
    void PlayWithTheFocus() {
        PlayTheLighthouse();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(GameWindow(), None);
        ASSERT_TRUE(FocusTo(GameWindow()));
        ASSERT_TRUE(StepUntilReal([]() { return SDL_GetKeyboardFocus() == gMainWindow; }));
    }

    static bool PauseShown() { return Manager()->FindWindowById(WINDOW_ID_PAUSE) != nullptr; }

    // The system gives the game the focus back: openbox activates the window
    // as its Alt+Tab does (a minimized one is restored with it); without a
    // window manager the window comes back on the screen if it was off it,
    // and the focus is set on it.
    void ComeBackByTheSystem() {
        if (WithWindowManager()) {
            ASSERT_TRUE(Xdotool("windowactivate " + std::to_string(GameWindow())));
        } else {
            if (!Viewable(GameWindow())) {
                XMapWindow(mX, GameWindow());
            }
            ASSERT_TRUE(FocusTo(GameWindow()));
        }
        EXPECT_TRUE(StepUntilReal([]() {
            return SDL_GetKeyboardFocus() == gMainWindow && !PauseShown();
        })) << "the game did not take the focus back";
    }

    // Runs xdotool with those arguments; a failure when it fails.
    static bool Xdotool(const std::string& arguments) {
        const std::string command = "xdotool " + arguments;
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command;
        return status == 0;
    }

    // xdotool's arguments that put the real pointer on the game window at a
    // design-space place.
    static std::string MoveOnTheGame(int x, int y) {
        return "mousemove --window " + std::to_string(GameWindow()) + " " +
               std::to_string(WindowX(x)) + " " + std::to_string(WindowY(y));
    }

    // The real pointer moves over the game window to a design-space place,
    // and the frames run until the game shows its pointer there.
    void PointerMove(int x, int y) {
        ASSERT_TRUE(Xdotool(MoveOnTheGame(x, y)));
        ASSERT_TRUE(StepUntilReal([x, y]() {
            const TGameCursors* cursor = TGameCursors::Get();
            return cursor->mInside && std::abs(cursor->mX - x) <= 1 &&
                   std::abs(cursor->mY - y) <= 1;
        })) << "the game did not see the pointer come to "
            << x << "," << y;
    }

    // The real pointer clicks the game window at a design-space place.
    void PointerClick(int x, int y) { ASSERT_TRUE(Xdotool(MoveOnTheGame(x, y) + " click 1")); }
    // The left button pressed at the design point with the real pointer
    // (`taken` says the game holds that press), the focus given to the other
    // window, and the button carried beside the board and let go there under
    // the pause box; the game has seen the release.
    void PressThenLetGoBesideUnderThePause(int x, int y, const std::function<bool()>& taken,
                                           const char* notTaken) {
        PointerMove(x, y);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Xdotool("mousedown 1"));
        ASSERT_TRUE(StepUntilReal(taken)) << notTaken;
        ASSERT_TRUE(FocusTo(mOther));
        ASSERT_TRUE(StepUntilReal(PauseShown)) << "no focus loss seen";
        Steps(30);
        ASSERT_TRUE(Xdotool(MoveOnTheGame(kBesideTheBoardX, kBesideTheBoardY) + " mouseup 1"));
        ASSERT_TRUE(WaitReal([this]() { return QueryRealPointer().buttons == 0; }, 10.0))
            << "the X server still holds the button";
        ASSERT_TRUE(StepUntilReal(
            []() {
                return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0 &&
                       Manager()->GetPressed() == nullptr;
            },
            5.0))
            << "the release did not reach the game";
        Steps(30);
    }

    // The real pointer clicks the middle of a cell; the frames run until the
    // cell's record changes, or 5 s when the click works nothing.
    void PointerClickCell(const MosaicItem_t* cell) {
        const int before = cell->mRecorded.mColor;
        PointerClick(CentreX(cell), CentreY(cell));
        StepUntilReal([cell, before]() { return cell->mRecorded.mColor != before; }, 5.0);
        Steps(10);
    }

    // The real pointer clicks the middle of a control.
    void PointerClickOn(TMyWindow* control) {
        ASSERT_NE(control, nullptr);
        int x = 0;
        int y = 0;
        CentreOf(control, x, y);
        PointerClick(x, y);
    }

    // The game window has that size for the X server and for SDL, and both
    // put it at the same place: a window manager's moves have arrived.
    bool WindowSettled(int width, int height) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(mX, GameWindow(), &attributes)) {
            return false;
        }
        int left = 0;
        int top = 0;
        Window child = None;
        XTranslateCoordinates(mX, GameWindow(), DefaultRootWindow(mX), 0, 0, &left, &top, &child);
        int sdlLeft = 0;
        int sdlTop = 0;
        int sdlWidth = 0;
        int sdlHeight = 0;
        SDL_GetWindowPosition(gMainWindow, &sdlLeft, &sdlTop);
        SDL_GetWindowSize(gMainWindow, &sdlWidth, &sdlHeight);
        return attributes.width == width && attributes.height == height && sdlWidth == width &&
               sdlHeight == height && sdlLeft == left && sdlTop == top;
    }

    // What the X server tells of its pointer: the child of the root under
    // it (a window manager's frame around a client, None over the bare
    // root), the buttons it holds as its mask of them, and its place in
    // design units of the game window. All three are of one moment, the
    // pointer query's reply: a second request only carries the place that
    // reply gave on the root into the game window.
    struct RealPointerState {
        Window under = None;
        unsigned int buttons = 0;
        int x = 0;
        int y = 0;
    };
    RealPointerState QueryRealPointer() {
        const Window root = DefaultRootWindow(mX);
        RealPointerState state;
        Window pointerRoot = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        XQueryPointer(mX, root, &pointerRoot, &state.under, &rootX, &rootY, &x, &y, &mask);
        state.buttons = mask & (Button1Mask | Button2Mask | Button3Mask);
        int windowX = 0;
        int windowY = 0;
        Window child = None;
        if (const Window game = GameWindow();
            game != None &&
            XTranslateCoordinates(mX, root, game, rootX, rootY, &windowX, &windowY, &child)) {
            state.x = static_cast<int>(static_cast<float>(windowX) / mScaleX -
                                       static_cast<float>(mOffsetX));
            state.y = static_cast<int>(static_cast<float>(windowY) / mScaleY -
                                       static_cast<float>(mOffsetY));
        }
        return state;
    }

    // The child of the root that holds the window: its frame under openbox.
    Window TopLevelOf(Window window) {
        for (;;) {
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(mX, window, &root, &parent, &children, &count)) {
                return None;
            }
            if (children) {
                XFree(children);
            }
            if (parent == root) {
                return window;
            }
            window = parent;
        }
    }

    Display* mX = nullptr;
    Window mOther = None;
    pid_t mServer = -1;
    pid_t mWindowManager = -1;
    std::thread mPoker;
    std::atomic<bool> mPoking{false};
    std::vector<std::pair<std::string, std::string>> mSavedEnv;
};

} // namespace korvtest
