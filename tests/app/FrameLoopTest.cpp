#include "app/FrameLoop.h"

#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "tests/driver/AppDriver.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands in for the window manager, cursor set and sound manager, recording
// what the loop asks of them. Pause windows are plain tokens.
class FakeHooks final : public TShellHooks {
public:
    void OnEvent(const TMyEvent& event) override { events.push_back(event); }
    void UpdateWindows(float dt) override { windowUpdates.push_back(dt); }
    void DrawWindows() override { ++draws; }
    void SetAllPaused(bool paused) override {
        allPaused = paused;
        resumes += paused ? 0 : 1;
    }
    bool IsAllPaused() override { return allPaused; }
    void TracePointer(int x, int y) override {
        traced.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    bool IsPauseWindowOpen() override { return !pauseWindows.empty(); }
    TMyWindow* OpenPauseWindow() override {
        TMyWindow* window = reinterpret_cast<TMyWindow*>(&tokens[nextToken++]);
        pauseWindows.push_back(window);
        return window;
    }
    void ClosePauseWindow(TMyWindow* window) override {
        closeRequests.push_back(window);
        std::erase(pauseWindows, window);
    }
    void SetPointerInside(bool value) override { inside = value; }
    void SetPointerPosition(int x, int y) override {
        pointerX = x;
        pointerY = y;
    }
    bool IsCustomCursor() override { return customCursor; }
    void UpdateCursor(float dt) override { cursorUpdates.push_back(dt); }
    void DrawCursor() override { ++cursorDraws; }
    void UpdateSound(float dt) override { soundUpdates.push_back(dt); }
    void PauseSound(bool paused) override { soundPaused = paused; }
    bool IsFullscreen() override { return fullscreen; }
    bool IsPauseWindowClosing(TMyWindow* window) override {
        return std::find(pauseWindows.begin(), pauseWindows.end(), window) == pauseWindows.end();
    }
    void TakeInputFocus() override { ++focusRequests; }
    void LetGoOf(uint32_t buttons) override { letGo.push_back(buttons); }
    void FindPointer(int x, int y) override {
        found.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    bool QueryHeldButtons(uint32_t& held) override {
        ++queries;
        held = serverHolds;
        return serverAnswers;
    }

    // A pause window the player opened (or closed) through the game's own menu.
    TMyWindow* PlayerPauseWindow() { return OpenPauseWindow(); }

    std::vector<TMyEvent> events;
    std::vector<float> windowUpdates;
    std::vector<float> cursorUpdates;
    std::vector<float> soundUpdates;
    std::vector<TMyWindow*> pauseWindows;
    std::vector<TMyWindow*> closeRequests;
    int draws = 0;
    int cursorDraws = 0;
    int resumes = 0;
    int focusRequests = 0;
    std::vector<uint32_t> letGo;
    // Where the windows were told they find the pointer: "x,y".
    std::vector<std::string> found;
    // Where the pointer was traced while paused: "x,y".
    std::vector<std::string> traced;
    int queries = 0;
    // The display server's answer: the buttons held (1 left, 2 right), or
    // none where the video driver cannot ask.
    uint32_t serverHolds = 0;
    bool serverAnswers = false;
    bool allPaused = false;
    bool soundPaused = false;
    bool inside = true;
    bool customCursor = true;
    bool fullscreen = false;
    int pointerX = -1;
    int pointerY = -1;

private:
    int tokens[16] = {};
    int nextToken = 0;
};

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// A motion reporting SDL's own record of the buttons held.
SDL_Event MotionHolding(int x, int y, Uint32 state) {
    SDL_Event e = Motion(x, y);
    e.motion.state = state;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

std::vector<TMyEvent> Translate(const SDL_Event& e) {
    TMyEventBatch batch;
    int count = TranslateSdlEvent(e, batch);
    EXPECT_EQ(count, batch.count);
    return std::vector<TMyEvent>(batch.events.begin(), batch.events.begin() + batch.count);
}

bool Same(const TMyEvent& a, const TMyEvent& b) {
    return a.type == b.type && a.param == b.param && a.x == b.x && a.y == b.y && a.mod == b.mod;
}

std::string Show(const std::vector<TMyEvent>& events) {
    std::string text;
    for (const TMyEvent& e : events) {
        text += FormatString("{%d,%d,%d,%d,%d}", e.type, e.param, e.x, e.y, e.mod);
    }
    return text;
}

struct TranslateCase {
    const char* name;
    SDL_Event sdl;
    std::vector<TMyEvent> expected;
};

TEST(TranslateSdlEventTest, MakesTheEnginesRecords) {
    const int lalt = KMOD_LALT;
    const std::vector<TranslateCase> cases = {
        {"left press",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
         {{EVENT_LBUTTON_DOWN, 1, 10, 20, 0}}},
        {"left release",
         MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21),
         {{EVENT_LBUTTON_UP, 1, 11, 21, 0}}},
        {"right press",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
         {{EVENT_RBUTTON, 1, 5, 6, 0}}},
        {"right release",
         MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8),
         {{EVENT_RBUTTON, 0, 7, 8, 0}}},
        {"middle press", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), {}},
        {"middle release", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 1), {}},
        {"extra button", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), {}},
        {"move (held buttons not passed)", Motion(300, 200), {{EVENT_MOUSE_MOVE, 0, 300, 200, 0}}},
        {"key down",
         Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT),
         {{EVENT_KEY_DOWN, SDLK_a, 0, 0, KMOD_LSHIFT}}},
        {"key up", Key(SDL_KEYUP, SDLK_RETURN, KMOD_NONE), {{EVENT_KEY_UP, SDLK_RETURN, 0, 0, 0}}},
        {"modifier state is zero-extended",
         Key(SDL_KEYDOWN, SDLK_b, KMOD_MODE | KMOD_SCROLL),
         {{EVENT_KEY_DOWN, SDLK_b, 0, 0, KMOD_MODE | KMOD_SCROLL}}},
        {"left Alt+F4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), {{EVENT_QUIT, SDLK_F4, 0, 0, lalt}}},
        {"right Alt+F4",
         Key(SDL_KEYDOWN, SDLK_F4, KMOD_RALT),
         {{EVENT_QUIT, SDLK_F4, 0, 0, KMOD_RALT}}},
        {"F4 alone", Key(SDL_KEYDOWN, SDLK_F4, KMOD_NONE), {{EVENT_KEY_DOWN, SDLK_F4, 0, 0, 0}}},
        {"Ctrl+F4",
         Key(SDL_KEYDOWN, SDLK_F4, KMOD_LCTRL),
         {{EVENT_KEY_DOWN, SDLK_F4, 0, 0, KMOD_LCTRL}}},
        {"Alt+F4 released",
         Key(SDL_KEYUP, SDLK_F4, KMOD_LALT),
         {{EVENT_KEY_UP, SDLK_F4, 0, 0, lalt}}},
        {"window close", Window(SDL_WINDOWEVENT_CLOSE), {{EVENT_QUIT, 0, 0, 0, 0}}},
        {"pointer left the window",
         Window(SDL_WINDOWEVENT_LEAVE),
         {{EVENT_MOUSE_LEAVE, 0, 0, 0, 0}}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), {{EVENT_FOCUS, 1, 0, 0, 0}}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), {{EVENT_FOCUS, 0, 0, 0, 0}}},
        {"other window event", Window(SDL_WINDOWEVENT_RESIZED), {}},
        {"pointer entered", Window(SDL_WINDOWEVENT_ENTER), {}},
        {"system quit", Plain(SDL_QUIT), {}},
        {"wheel", Plain(SDL_MOUSEWHEEL), {}},
        {"ASCII text", Text("a"), {{EVENT_TEXT_INPUT, 'a', 0, 0, 0}}},
        {"e acute is one code point", Text("\xC3\xA9"), {{EVENT_TEXT_INPUT, 0xE9, 0, 0, 0}}},
        {"one record per code point",
         Text("b\xD0\x96\xF0\x9F\x98\x80"),
         {{EVENT_TEXT_INPUT, 'b', 0, 0, 0},
          {EVENT_TEXT_INPUT, 0x416, 0, 0, 0},
          {EVENT_TEXT_INPUT, 0x1F600, 0, 0, 0}}},
        {"invalid byte", Text("\xFF"), {{EVENT_TEXT_INPUT, 0xFFFD, 0, 0, 0}}},
        {"empty text", Text(""), {}},
    };
    for (const TranslateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TMyEvent> got = Translate(c.sdl);
        EXPECT_TRUE(got.size() == c.expected.size() &&
                    std::equal(got.begin(), got.end(), c.expected.begin(), Same))
            << "got " << Show(got) << " expected " << Show(c.expected);
    }
}

TEST(TranslateSdlEventTest, LongestTextFitsTheBatch) {
    std::string text(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, 'x');
    std::vector<TMyEvent> got = Translate(Text(text.c_str()));
    EXPECT_EQ(got.size(), text.size());
}

// Runs with the application object present (the sign that positions are
// converted), fake hooks installed and SDL's event queue up.
class DispatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetShellHooks(&mHooks);
        mSavedScale = {mScaleX, mScaleY};
        mSavedOffset = {mOffsetX, mOffsetY};
        mApp = std::make_unique<TGameApp>();
        gGameApp = mApp.get();
        mScaleX = 2.0f;
        mScaleY = 4.0f;
        mOffsetX = 3;
        mOffsetY = 5;
        mHasFocus = 1;
        mAppActive = 1;
    }
    void TearDown() override {
        gGameApp = nullptr;
        mApp.reset();
        ForgetFocusPauseWindow();
        SetShellHooks(nullptr);
        mScaleX = mSavedScale[0];
        mScaleY = mSavedScale[1];
        mOffsetX = mSavedOffset[0];
        mOffsetY = mSavedOffset[1];
        mAppActive = 1;
        mHasFocus = 1;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    FakeHooks mHooks;

private:
    std::unique_ptr<TGameApp> mApp;
    std::vector<float> mSavedScale;
    std::vector<int> mSavedOffset;
};

TEST_F(DispatchTest, ConvertsEveryTypeToDesignUnits) {
    struct Case {
        TMyEvent in;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        {{EVENT_LBUTTON_DOWN, 1, 101, 42, 0}, 47, 5}, // 50.5 - 3, 10.5 - 5, truncated
        {{EVENT_MOUSE_MOVE, 0, 1, 2, 0}, -2, -4},     // -2.5 and -4.5 truncate toward zero
        {{EVENT_KEY_DOWN, SDLK_a, 0, 0, 0}, -3, -5},  // also records without a position
        {{EVENT_RBUTTON, 0, 2732, 3072, 0}, 1363, 763},
    };
    for (const Case& c : cases) {
        mHooks.events.clear();
        EXPECT_TRUE(DispatchEvent(c.in));
        ASSERT_EQ(mHooks.events.size(), 1u);
        EXPECT_EQ(mHooks.events[0].x, c.x);
        EXPECT_EQ(mHooks.events[0].y, c.y);
        EXPECT_EQ(mHooks.events[0].type, c.in.type);
        EXPECT_EQ(mHooks.events[0].param, c.in.param);
    }
}

TEST_F(DispatchTest, NoConversionBeforeTheApplicationObjectExists) {
    gGameApp = nullptr;
    EXPECT_TRUE(DispatchEvent({EVENT_MOUSE_MOVE, 0, 101, 42, 0}));
    ASSERT_EQ(mHooks.events.size(), 1u);
    EXPECT_EQ(mHooks.events[0].x, 101);
    EXPECT_EQ(mHooks.events[0].y, 42);
}

TEST_F(DispatchTest, PointerFollowsMovesAndLeavesTheWindow) {
    DispatchEvent({EVENT_MOUSE_LEAVE, 0, 0, 0, 0});
    EXPECT_FALSE(mHooks.inside);
    DispatchEvent({EVENT_MOUSE_MOVE, 0, 20, 40, 0});
    EXPECT_TRUE(mHooks.inside);
    EXPECT_EQ(mHooks.pointerX, 7);
    EXPECT_EQ(mHooks.pointerY, 5);
    // Types the window manager ignores are handed on all the same.
    EXPECT_EQ(mHooks.events.size(), 2u);
}

TEST_F(DispatchTest, LeftClicksMoveOnlyTheSystemPointer) {
    mHooks.customCursor = true;
    DispatchEvent({EVENT_LBUTTON_DOWN, 1, 20, 40, 0});
    EXPECT_EQ(mHooks.pointerX, -1);

    mHooks.customCursor = false;
    DispatchEvent({EVENT_LBUTTON_DOWN, 1, 20, 40, 0});
    EXPECT_EQ(mHooks.pointerX, 7);
    DispatchEvent({EVENT_LBUTTON_UP, 1, 40, 80, 0});
    EXPECT_EQ(mHooks.pointerX, 17);
    EXPECT_EQ(mHooks.pointerY, 15);
    DispatchEvent({EVENT_RBUTTON, 1, 100, 100, 0});
    EXPECT_EQ(mHooks.pointerX, 17);
}

TEST_F(DispatchTest, QuitPushesSdlQuitAndIsNotHandedOn) {
    korvtest::LogCapture log;
    EXPECT_FALSE(DispatchEvent({EVENT_QUIT, 0, 0, 0, 0}));
    EXPECT_TRUE(mHooks.events.empty());
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, static_cast<Uint32>(SDL_QUIT));
}

TEST_F(DispatchTest, FocusLossPausesAndGainResumes) {
    korvtest::LogCapture log;
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    EXPECT_EQ(mHasFocus, 0);
    EXPECT_EQ(mAppActive, 0);
    EXPECT_TRUE(mHooks.soundPaused);
    EXPECT_TRUE(mHooks.allPaused);
    EXPECT_EQ(mHooks.pauseWindows.size(), 1u);
    EXPECT_TRUE(log.Contains("Lost Focus"));

    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    EXPECT_EQ(mHasFocus, 1);
    EXPECT_EQ(mAppActive, 1);
    EXPECT_FALSE(mHooks.soundPaused);
    EXPECT_FALSE(mHooks.allPaused);
    EXPECT_TRUE(mHooks.pauseWindows.empty());
    EXPECT_TRUE(log.Contains("Got Focus"));
}

TEST_F(DispatchTest, RepeatedFocusLossNeverStacksPauseWindows) {
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    EXPECT_EQ(mHooks.pauseWindows.size(), 1u);
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    EXPECT_TRUE(mHooks.pauseWindows.empty());
    // A second gain has nothing of its own to close.
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    EXPECT_EQ(mHooks.closeRequests.size(), 1u);
}

TEST_F(DispatchTest, FocusGainLeavesThePlayersOwnPauseWindow) {
    TMyWindow* players = mHooks.PlayerPauseWindow();
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    EXPECT_EQ(mHooks.pauseWindows.size(), 1u);
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    ASSERT_EQ(mHooks.pauseWindows.size(), 1u);
    EXPECT_EQ(mHooks.pauseWindows[0], players);
    EXPECT_TRUE(mHooks.closeRequests.empty());
}

TEST_F(DispatchTest, FocusPauseWindowClosedByThePlayerIsOnlyLookedFor) {
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    ASSERT_EQ(mHooks.pauseWindows.size(), 1u);
    TMyWindow* ours = mHooks.pauseWindows[0];
    mHooks.pauseWindows.clear(); // the player closed it
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    ASSERT_EQ(mHooks.closeRequests.size(), 1u);
    EXPECT_EQ(mHooks.closeRequests[0], ours);
    EXPECT_FALSE(HasFocusPauseWindow());
}

// The click that brings the player back from the focus pause acts on nothing:
// the press that ends the pause (no window manager), or the one a window
// manager passes on together with the focus it gives back, is kept from the
// windows with its release; the windows resume once and the next click goes
// through. A gain the player was already back before (a move, a key, a press
// that came later) takes no click.
TEST_F(DispatchTest, TheClickThatEndsTheFocusPauseActsOnNothing) {
    constexpr uint32_t kGainAt = 5000;
    const TMyEvent loss{EVENT_FOCUS, 0, 0, 0, 0, kGainAt - 3000};
    const TMyEvent gain{EVENT_FOCUS, 1, 0, 0, 0, kGainAt};
    const TMyEvent move{EVENT_MOUSE_MOVE, 0, 30, 50, 0, kGainAt};
    const TMyEvent altUp{EVENT_KEY_UP, SDLK_LALT, 0, 0, 0, kGainAt};
    const TMyEvent space{EVENT_KEY_DOWN, SDLK_SPACE, 0, 0, 0, kGainAt - 1000};
    const struct {
        const char* what;
        std::vector<TMyEvent> before; // after the loss, before the click
        uint32_t pressAfterMs;        // from the gain's time
        bool kept;                    // the click acts on nothing
        int focusRequests;
    } cases[] = {
        {"a press alone, no window manager", {}, 0, true, 1},
        {"the focus given back, the press with it", {gain}, 0, true, 0},
        {"given back, a move, then the press", {gain, move}, 0, false, 0},
        {"given back by a keyboard switch", {gain, altUp}, 0, false, 0},
        {"given back long before the press", {gain}, 600, false, 0},
        {"ended by Space, the focus given back later", {space, gain}, 0, false, 1},
        {"a move while paused, then the press", {move}, 0, true, 1},
    };
    for (const bool left : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (left ? ", left" : ", right"));
            const uint32_t at = kGainAt + c.pressAfterMs;
            const TMyEvent press = left ? TMyEvent{EVENT_LBUTTON_DOWN, 1, 20, 40, 0, at}
                                        : TMyEvent{EVENT_RBUTTON, 1, 20, 40, 0, at};
            const TMyEvent release = left ? TMyEvent{EVENT_LBUTTON_UP, 1, 20, 40, 0, at + 90}
                                          : TMyEvent{EVENT_RBUTTON, 0, 20, 40, 0, at + 90};
            mHooks.resumes = 0;
            mHooks.focusRequests = 0;
            DispatchEvent(loss);
            EXPECT_TRUE(mHooks.allPaused);
            ASSERT_EQ(mHooks.pauseWindows.size(), 1u);
            for (const TMyEvent& event : c.before) {
                if (event.type == EVENT_KEY_DOWN) {
                    mHooks.pauseWindows.clear(); // Space closes the pause window
                }
                DispatchEvent(event);
            }
            mHooks.events.clear();
            DispatchEvent(press);
            DispatchEvent({EVENT_MOUSE_MOVE, 0, 22, 44, 0, at + 40});
            DispatchEvent(release);
            // Late, or a second one: it takes no click.
            DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0, at + 95});
            const auto clicks = std::count_if(
                mHooks.events.begin(), mHooks.events.end(), [&press, &release](const TMyEvent& e) {
                    return e.type == press.type || e.type == release.type;
                });
            EXPECT_EQ(clicks, c.kept ? 0 : 2) << "press and release handed on";
            EXPECT_FALSE(mHooks.allPaused);
            EXPECT_FALSE(mHooks.soundPaused);
            EXPECT_TRUE(mHooks.pauseWindows.empty());
            EXPECT_EQ(mHooks.resumes, 1) << "the windows resume once per loss";
            EXPECT_EQ(mHooks.focusRequests, c.focusRequests);
            EXPECT_EQ(mHasFocus, 1);

            // The next click goes through whole, as soon after as it comes.
            mHooks.events.clear();
            DispatchEvent({press.type, press.param, press.x, press.y, 0, at + 100});
            DispatchEvent(release);
            ASSERT_EQ(mHooks.events.size(), 2u);
            EXPECT_TRUE(Same(mHooks.events[0], {press.type, press.param, 7, 5, 0}))
                << Show(mHooks.events);
            EXPECT_EQ(mHooks.events[1].type, release.type);
        }
    }
}

// While the focus pause lasts the windows do not follow the pointer: its
// moves are kept from them, and a release, left or right, comes at the last
// place they saw, so a stroke held through the loss covers what it covered
// when the focus went. Under the pause box the pointer lies on none of
// them: they see it leave before the release, so no control they were
// pressed on fires. When the pause ends they find the pointer where it is
// (hover only), unless it left the window. Once the pause is over they
// follow it again.
TEST_F(DispatchTest, WhilePausedTheWindowsDoNotFollowThePointer) {
    const TMyEvent away{EVENT_MOUSE_LEAVE, 0, 0, 0, 0};
    const TMyEvent back{EVENT_MOUSE_MOVE, 0, 50, 60, 0};
    for (const bool left : {true, false}) {
        const int32_t down = left ? EVENT_LBUTTON_DOWN : EVENT_RBUTTON;
        const int32_t up = left ? EVENT_LBUTTON_UP : EVENT_RBUTTON;
        const TMyEvent release{up, 0, 70, 80, 0};
        const struct {
            const char* what;
            std::vector<TMyEvent> paused; // after the moves to 50,60 and 70,80
            std::vector<std::string> pointer;
            std::vector<std::string> found;
        } cases[] = {
            {"let go during the pause",
             {release},
             {"down 7,5", "move 12,5", "leave", "up 12,5"},
             {"32,15"}},
            {"still held at the return", {}, {"down 7,5", "move 12,5"}, {"32,15"}},
            {"carried out of the window", {away}, {"down 7,5", "move 12,5", "leave"}, {}},
            {"out and back in", {away, back}, {"down 7,5", "move 12,5", "leave"}, {"22,10"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (left ? ", left" : ", right"));
            mHooks.events.clear();
            mHooks.found.clear();
            DispatchEvent({down, 1, 20, 40, 0});
            DispatchEvent({EVENT_MOUSE_MOVE, 0, 30, 40, 0});
            DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
            DispatchEvent({EVENT_MOUSE_MOVE, 0, 50, 60, 0});
            DispatchEvent({EVENT_MOUSE_MOVE, 0, 70, 80, 0});
            EXPECT_EQ(mHooks.pointerX, 32) << "the drawn pointer stopped";
            for (const TMyEvent& event : c.paused) {
                DispatchEvent(event);
            }
            EXPECT_TRUE(mHooks.found.empty()) << "the windows found the pointer during the pause";
            DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
            std::vector<std::string> pointer;
            for (const TMyEvent& e : mHooks.events) {
                if (e.type == EVENT_MOUSE_LEAVE) {
                    pointer.push_back("leave");
                } else if (e.type != EVENT_FOCUS) {
                    const bool pressed = e.type == down && (left || e.param == 1);
                    pointer.push_back(std::string(e.type == EVENT_MOUSE_MOVE ? "move "
                                                  : pressed                  ? "down "
                                                                             : "up ") +
                                      std::to_string(e.x) + "," + std::to_string(e.y));
                }
            }
            EXPECT_EQ(pointer, c.pointer) << "the release came elsewhere, or a move went through";
            EXPECT_EQ(mHooks.found, c.found);

            mHooks.events.clear();
            DispatchEvent({EVENT_MOUSE_MOVE, 0, 90, 100, 0});
            ASSERT_EQ(mHooks.events.size(), 1u);
            EXPECT_TRUE(Same(mHooks.events[0], {EVENT_MOUSE_MOVE, 0, 42, 20, 0}));
            if (c.paused.empty()) {
                DispatchEvent(release);
            }
        }
    }
}

// A release that never came (the focus left with the button down) is
// forgotten by the next press: that click goes through whole.
TEST_F(DispatchTest, AFocusClickWhoseReleaseNeverCameLosesNothingLater) {
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    DispatchEvent({EVENT_LBUTTON_DOWN, 1, 20, 40, 0});
    EXPECT_FALSE(mHooks.allPaused);
    mHooks.events.clear();
    DispatchEvent({EVENT_LBUTTON_DOWN, 1, 20, 40, 0});
    DispatchEvent({EVENT_LBUTTON_UP, 1, 20, 40, 0});
    ASSERT_EQ(mHooks.events.size(), 2u);
    EXPECT_EQ(mHooks.events[1].type, EVENT_LBUTTON_UP);
}

// Space or Escape closing the focus pause window ends the pause too; other
// keys leave it.
TEST_F(DispatchTest, ThePauseWindowClosedByAKeyEndsTheFocusPause) {
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    DispatchEvent({EVENT_KEY_DOWN, SDLK_a, 0, 0, 0});
    EXPECT_TRUE(mHooks.allPaused);
    mHooks.pauseWindows.clear(); // the window closed itself on the next key
    DispatchEvent({EVENT_KEY_DOWN, SDLK_SPACE, 0, 0, 0});
    EXPECT_FALSE(mHooks.allPaused);
    EXPECT_EQ(mHooks.focusRequests, 1);
    EXPECT_FALSE(HasFocusPauseWindow());
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    EXPECT_EQ(mHooks.resumes, 1);
    EXPECT_TRUE(mHooks.closeRequests.empty()) << "the closed window is not asked for again";
}

// Steps RunFrame on an injected clock with a software renderer on a surface.
class RunFrameTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(mSurface, nullptr);
        TRenderer::Adopt(SDL_CreateSoftwareRenderer(mSurface));
        ASSERT_NE(TRenderer::Get(), nullptr);
        SetTickSource([this] { return mNow; });
        gQuit = 0;
        gLastFrameTick = 1000;
        mNow = 1000;
        ResetFramePacing();
    }
    void TearDown() override {
        TRenderer::Destroy();
        SDL_FreeSurface(mSurface);
        SetTickSource(nullptr);
        gQuit = 0;
        DispatchTest::TearDown();
    }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // Queues the event with the stamp SDL gives it: the time of the pump
    // that reads it (SDL_PushEvent would stamp it with the machine's clock).
    static void PushAt(SDL_Event e, Uint32 stamp) {
        e.common.timestamp = stamp;
        ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    }
    // Reads the queue as it stands, without pumping; SDL's poll marker is skipped.
    static std::vector<Uint32> QueuedTypes() {
        std::vector<Uint32> types;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (e.type != SDL_POLLSENTINEL) {
                types.push_back(e.type);
            }
        }
        return types;
    }

    uint32_t mNow = 0;

private:
    SDL_Surface* mSurface = nullptr;
};

TEST_F(RunFrameTest, UpdatesWithTheTimeSinceTheLastFrameThenDraws) {
    Push(Motion(20, 40));
    mNow = 1250;
    RunFrame();
    ASSERT_EQ(mHooks.events.size(), 1u);
    ASSERT_EQ(mHooks.soundUpdates.size(), 1u);
    EXPECT_FLOAT_EQ(mHooks.soundUpdates[0], 0.25f);
    EXPECT_EQ(mHooks.cursorUpdates, mHooks.soundUpdates);
    EXPECT_EQ(gLastFrameTick, 1250u);
    EXPECT_EQ(mHooks.draws, 1);
    EXPECT_EQ(mHooks.cursorDraws, 1);
    EXPECT_FALSE(gQuit);
}

TEST_F(RunFrameTest, ApplicationTaskRunsEvery16MsWithItsOwnDt) {
    // The first frame makes the task; its clock starts then, not at tick 0.
    mNow = 100000;
    RunFrame();
    EXPECT_TRUE(mHooks.windowUpdates.empty());
    mNow = 100010;
    RunFrame();
    EXPECT_TRUE(mHooks.windowUpdates.empty());
    mNow = 100020;
    RunFrame();
    ASSERT_EQ(mHooks.windowUpdates.size(), 1u);
    EXPECT_FLOAT_EQ(mHooks.windowUpdates[0], 0.02f);
    // Far behind: one run, no catch-up, with the whole gap as dt.
    mNow = 100520;
    RunFrame();
    ASSERT_EQ(mHooks.windowUpdates.size(), 2u);
    EXPECT_FLOAT_EQ(mHooks.windowUpdates[1], 0.5f);
}

TEST_F(RunFrameTest, SameMillisecondDrawsWithoutUpdating) {
    mNow = 1016;
    RunFrame();
    RunFrame();
    EXPECT_EQ(mHooks.soundUpdates.size(), 1u);
    EXPECT_EQ(mHooks.draws, 2);
}

TEST_F(RunFrameTest, TickCounterWrapGivesTheShortDifference) {
    gLastFrameTick = 0xFFFFFF00u;
    mNow = 0x100;
    RunFrame();
    ASSERT_EQ(mHooks.soundUpdates.size(), 1u);
    EXPECT_FLOAT_EQ(mHooks.soundUpdates[0], 0.512f);
}

TEST_F(RunFrameTest, CloseInABurstLeavesTheRestQueuedAndSkipsTheFrame) {
    Push(Motion(2, 4));
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    Push(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE));
    mNow = 2000;
    RunFrame();

    EXPECT_TRUE(gQuit);
    ASSERT_EQ(mHooks.events.size(), 1u);
    EXPECT_EQ(mHooks.events[0].type, EVENT_MOUSE_MOVE);
    EXPECT_TRUE(mHooks.soundUpdates.empty());
    EXPECT_EQ(mHooks.draws, 0);
    // The key is still waiting, followed by the quit the close request posted.
    const std::vector<Uint32> expected = {SDL_KEYDOWN, SDL_QUIT};
    EXPECT_EQ(QueuedTypes(), expected);
}

TEST_F(RunFrameTest, AltF4Quits) {
    Push(Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT));
    RunFrame();
    EXPECT_TRUE(gQuit);
    EXPECT_TRUE(mHooks.events.empty());
}

TEST_F(RunFrameTest, SystemQuitDrainsTheQueueThenSkipsTheFrame) {
    Push(Plain(SDL_QUIT));
    Push(Motion(2, 4));
    mNow = 2000;
    RunFrame();
    EXPECT_TRUE(gQuit);
    EXPECT_EQ(mHooks.events.size(), 1u);
    EXPECT_TRUE(mHooks.soundUpdates.empty());
    EXPECT_EQ(mHooks.draws, 0);
}

// A window manager that gives the focus back passes the focusing press on
// at once, with the gain; a press a moment after a keyboard return (the
// window manager kept the keys, the game saw none) is the player's own. The
// loop knows only when its pumps read them: SDL stamps what a pump reads
// with the time of that read. A press one pump reads with the gain is the
// focusing one however long after the gain the player made it; a press
// read more than 100 ms after the gain acts however soon it was made.
TEST_F(RunFrameTest, TheFocusingPressIsToldByWhenTheLoopReadIt) {
    const struct {
        const char* what;
        uint32_t pressAfterMs; // when the player pressed, after the focus came back
        uint32_t gainReadMs;   // from the focus coming back to the frame that reads it
        uint32_t frameMs;      // the frames' spacing from then on
        bool kept;             // the press acts on nothing
    } cases[] = {
        {"with the gain", 0, 16, 16, true},
        {"20 ms after, the next frame", 20, 0, 20, true},
        {"100 ms after, the next frame", 100, 0, 100, true},
        {"200 ms after, through 16 ms frames", 200, 0, 16, false},
        {"300 ms after, the next frame", 300, 0, 300, false},
        {"450 ms after, through 16 ms frames", 450, 0, 16, false},
        {"with the gain, both read late by one slow frame", 0, 700, 16, true},
        {"300 ms after, both read late by one slow frame", 300, 700, 16, true},
        {"190 ms after, the paused loop read the gain 100 ms late", 190, 100, 16, true},
        {"210 ms after, the paused loop read the gain 100 ms late", 210, 100, 16, false},
        {"20 ms after, read by the next frame, 600 ms late", 20, 0, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mNow += 16;
        PushAt(Window(SDL_WINDOWEVENT_FOCUS_LOST), mNow);
        RunFrame();
        ASSERT_TRUE(mHooks.allPaused);
        mHooks.events.clear();

        const uint32_t gainAt = mNow + 1000;
        const uint32_t pressAt = gainAt + c.pressAfterMs;
        const struct {
            SDL_Event event;
            uint32_t at;
        } made[] = {
            {Window(SDL_WINDOWEVENT_FOCUS_GAINED), gainAt},
            {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40), pressAt},
            {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 40), pressAt + 80},
        };
        // Each frame's pump reads what was made by then, stamped with its time.
        size_t read = 0;
        for (mNow = gainAt + c.gainReadMs; read < std::size(made); mNow += c.frameMs) {
            for (; read < std::size(made) && made[read].at <= mNow; ++read) {
                PushAt(made[read].event, mNow);
            }
            RunFrame();
        }
        EXPECT_FALSE(mHooks.allPaused);
        const auto clicks =
            std::count_if(mHooks.events.begin(), mHooks.events.end(), [](const TMyEvent& e) {
                return e.type == EVENT_LBUTTON_DOWN || e.type == EVENT_LBUTTON_UP;
            });
        EXPECT_EQ(clicks, c.kept ? 0 : 2)
            << (c.kept ? "the focusing click acted" : "the player's click was lost");
    }
}

// The game's own window, 64 by 64, on SDL's dummy video driver.
void OpenGameWindow() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    gMainWindow = SDL_CreateWindow("game", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    ASSERT_NE(gMainWindow, nullptr) << SDL_GetError();
}

void CloseGameWindow() {
    SDL_DestroyWindow(gMainWindow);
    gMainWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The pointer's buttons as SDL reports them, set against the display server.
class PointerButtonsTest : public RunFrameTest {
protected:
    // The left button pressed in the game at (20, 40), SDL's record holding
    // it from then on, and the focus lost while it is held.
    void HoldTheLeftButtonAndLoseTheFocus() {
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40),
               MotionHolding(24, 40, SDL_BUTTON_LMASK)});
        Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
        mHooks.events.clear();
    }
    // What one frame reads: an SDL event, or the display server's word of
    // a press of the left button on the game's window at (x, y).
    struct Read {
        // An SDL event read as it is.
        Read(const SDL_Event& sdl) : event(sdl) {} // NOLINT(google-explicit-constructor)
        Read(int pressX, int pressY) : windowPress(true), x(pressX), y(pressY) {}
        SDL_Event event{};
        bool windowPress = false;
        int x = 0;
        int y = 0;
    };
    static Read WindowPress(int x, int y) { return Read(x, y); }
    // One frame reading these, in this order.
    void Frame(std::initializer_list<Read> reads) {
        mNow += 16;
        for (const Read& read : reads) {
            if (read.windowPress) {
                ASSERT_TRUE(
                    korvtest::TAppDriver::QueueWindowPress(SDL_BUTTON_LEFT, read.x, read.y, mNow));
            } else {
                PushAt(read.event, mNow);
            }
        }
        RunFrame();
    }
    // The presses, releases and moves the windows were given, with their
    // design point: "down 12,5", "move 13,5", "up 13,5".
    std::vector<std::string> Pointer() const {
        std::vector<std::string> seen;
        for (const TMyEvent& e : mHooks.events) {
            const char* what = e.type == EVENT_LBUTTON_DOWN ? "down "
                               : e.type == EVENT_LBUTTON_UP ? "up "
                               : e.type == EVENT_MOUSE_MOVE ? "move "
                                                            : nullptr;
            if (what) {
                seen.push_back(what + std::to_string(e.x) + "," + std::to_string(e.y));
            }
        }
        return seen;
    }
    std::vector<std::string> LeftButtons() const {
        std::vector<std::string> seen = Pointer();
        std::erase_if(seen, [](const std::string& e) { return e.starts_with("move"); });
        return seen;
    }
};

// The left button held when the focus goes and let go over another window.
// The server is asked each frame from then on; once it says the button is
// up with no release read, the windows hear once that the press is over. A
// click in another program (the server reports the button down again, and
// no press on the game's window) gives the windows nothing and asks for no
// focus. SDL's record still holds the button, so it drops the next press on
// the game's window: the server's word of that press gives it to the
// windows at its own place, before the motion read after it, and its
// release follows. Had the server not been asked (or not yet answered up),
// that word alone ends the press held before it. The click after that is
// an ordinary one, given once.
TEST_F(PointerButtonsTest, APressWhoseReleaseWentElsewhereIsOverAndOnlyThePressOnTheWindowIsGiven) {
    korvtest::LogCapture log;
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the server answered" : "the server not asked");
        mHooks.serverAnswers = answers;
        mHooks.serverHolds = 1;
        mHooks.letGo.clear();
        mHooks.focusRequests = 0;
        HoldTheLeftButtonAndLoseTheFocus();
        Frame({});
        EXPECT_TRUE(mHooks.letGo.empty()) << "a button still held was let go";
        mHooks.serverHolds = 0;
        Frame({});
        EXPECT_EQ(mHooks.letGo, answers ? std::vector<uint32_t>{1u} : std::vector<uint32_t>{});

        // Two clicks in another program, frames running while each is held.
        for (int click = 0; click < 2; ++click) {
            mHooks.serverHolds = 1;
            Frame({});
            Frame({});
            mHooks.serverHolds = 0;
            Frame({});
        }
        EXPECT_TRUE(mHooks.events.empty()) << "a click elsewhere reached the windows";
        EXPECT_TRUE(mHooks.allPaused) << "a click elsewhere ended the pause";
        EXPECT_EQ(mHooks.focusRequests, 0) << "a click elsewhere took the focus";
        Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED), MotionHolding(64, 88, SDL_BUTTON_LMASK)});
        mHooks.events.clear();

        // The player's next stroke on the window, read by one frame: its
        // press (which SDL drops), a motion, the release.
        Frame({WindowPress(64, 88), MotionHolding(70, 88, SDL_BUTTON_LMASK),
               MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 88)});
        EXPECT_EQ(Pointer(), (std::vector<std::string>{"down 29,17", "move 32,17", "up 32,17"}));
        EXPECT_EQ(mHooks.letGo, std::vector<uint32_t>{1u}) << "the press was let go once";
        const int asked = mHooks.queries;
        Frame({MotionHolding(60, 80, 0)});
        Frame({});
        EXPECT_EQ(mHooks.queries, asked) << "asked with no button held";

        // An ordinary click: the server's word and SDL's own press are one press.
        mHooks.events.clear();
        Frame({WindowPress(60, 80), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 80),
               MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 80)});
        EXPECT_EQ(LeftButtons(), (std::vector<std::string>{"down 27,15", "up 27,15"}));
        EXPECT_EQ(mHooks.letGo, std::vector<uint32_t>{1u});
    }
    EXPECT_TRUE(log.Contains("Left button let go outside the game"));
}

// A release read by the frame whose answer said the button was up had been
// sent before that answer: the press ended in the game, and the release
// ends it there as usual, with no press given first. Where the server
// cannot be asked, or while the game holds the focus (its pointer capture
// brings every release), nothing is reconciled: SDL's events go on as they
// come, and the server is not asked during an ordinary drag.
TEST_F(PointerButtonsTest, ReleasesThatReachTheGameAreLeftAsTheyCome) {
    const struct {
        const char* what;
        bool answers;
        bool focusLost;
    } cases[] = {
        {"released in the game during the pause", true, true},
        {"no server to ask", false, true},
        {"an ordinary drag with the focus", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mHooks.serverAnswers = c.answers;
        mHooks.serverHolds = 0;
        mHooks.letGo.clear();
        mHooks.queries = 0;
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40),
               MotionHolding(24, 40, SDL_BUTTON_LMASK)});
        if (c.focusLost) {
            Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
        }
        mHooks.events.clear();
        Frame({MotionHolding(30, 40, SDL_BUTTON_LMASK),
               MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40)});
        Frame({});
        EXPECT_TRUE(mHooks.letGo.empty()) << "a press that ended in the game was let go";
        // During the pause it comes where the windows last saw the pointer.
        EXPECT_EQ(LeftButtons(), std::vector<std::string>{c.focusLost ? "up 9,5" : "up 12,5"});
        EXPECT_EQ(mHooks.queries, c.focusLost ? 1 : 0);
        if (c.focusLost) {
            // Back, and already moving: the next press is no focusing click.
            Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED), MotionHolding(30, 40, 0)});
        }
    }
}

// SDL keeps the buttons a touch holds apart from the mouse's own: its
// mouse events made from a touch hold the left button without making SDL
// drop the mouse's press of it, even where a mouse motion reports it held.
// That press comes whole from SDL, and the server's word of it adds none.
TEST_F(PointerButtonsTest, ATouchHoldingTheButtonLeavesTheMousesPressWhole) {
    SDL_Event touchDown = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40);
    touchDown.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event touchMove = MotionHolding(22, 40, SDL_BUTTON_LMASK);
    touchMove.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event touchUp = MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 22, 40);
    touchUp.button.which = SDL_TOUCH_MOUSEID;
    Frame({touchDown, touchMove, MotionHolding(58, 80, SDL_BUTTON_LMASK)});
    mHooks.events.clear();
    Frame({WindowPress(60, 80), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 80),
           MotionHolding(62, 80, SDL_BUTTON_LMASK),
           MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 62, 80)});
    EXPECT_EQ(LeftButtons(), (std::vector<std::string>{"down 27,15", "up 28,15"}));
    EXPECT_TRUE(mHooks.letGo.empty()) << "the touch's press was taken for one let go elsewhere";
    Frame({touchUp});
}

// A touch holds the left button as the mouse presses it too: SDL's motions
// report it held by both, and the mouse's own press is still one SDL drops
// the next of. The mouse's release lost during the pause, whether the touch
// let go before the loss or during the pause, the windows hear that the
// press is over before the return, so that no move after it drags a stroke
// with the button up; the next press on the window is given whole.
TEST_F(PointerButtonsTest, AMousePressHeldWithATouchIsOverWhenItsReleaseIsLost) {
    SDL_Event touchDown = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40);
    touchDown.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event touchUp = MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 40);
    touchUp.button.which = SDL_TOUCH_MOUSEID;
    for (const bool touchUpBeforeTheLoss : {true, false}) {
        SCOPED_TRACE(touchUpBeforeTheLoss ? "the touch let go before the loss"
                                          : "the touch let go during the pause");
        mHooks.serverAnswers = true;
        mHooks.serverHolds = 1;
        mHooks.letGo.clear();
        Frame({touchDown, MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40),
               MotionHolding(24, 40, SDL_BUTTON_LMASK)});
        if (touchUpBeforeTheLoss) {
            Frame({touchUp});
        }
        Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
        // The mouse's button let go over another window.
        mHooks.serverHolds = 0;
        Frame({});
        if (!touchUpBeforeTheLoss) {
            Frame({touchUp});
        }
        Frame({});
        EXPECT_EQ(mHooks.letGo, std::vector<uint32_t>{1u})
            << "the windows still hold the press whose release was lost";

        Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED), MotionHolding(64, 88, SDL_BUTTON_LMASK)});
        mHooks.events.clear();
        Frame({WindowPress(64, 88), MotionHolding(70, 88, SDL_BUTTON_LMASK),
               MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 88)});
        EXPECT_EQ(Pointer(), (std::vector<std::string>{"down 29,17", "move 32,17", "up 32,17"}));
        EXPECT_EQ(mHooks.letGo, std::vector<uint32_t>{1u}) << "the press was let go twice";
        Frame({MotionHolding(60, 80, 0)});
    }
}

// The same on the game's own window (64 by 64): under SDL's pointer grab the
// server reports a press anywhere on the screen on that window, at a place
// outside it. Such a press was made in another program: it neither reaches
// the windows nor ends the pause; a press inside the window does.
class PointerButtonsOnAWindowTest : public PointerButtonsTest {
protected:
    void SetUp() override {
        PointerButtonsTest::SetUp();
        OpenGameWindow();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        CloseGameWindow();
        PointerButtonsTest::TearDown();
    }
};

TEST_F(PointerButtonsOnAWindowTest, APressReportedOutsideTheWindowWasMadeElsewhere) {
    HoldTheLeftButtonAndLoseTheFocus();
    for (const auto& [x, y] : {std::pair{100, 30}, std::pair{30, -2}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        Frame({WindowPress(x, y)});
        EXPECT_TRUE(mHooks.events.empty()) << "a press made elsewhere reached the windows";
        EXPECT_TRUE(mHooks.allPaused) << "a press made elsewhere ended the pause";
        EXPECT_EQ(mHooks.focusRequests, 0);
    }
    Frame({WindowPress(30, 30)});
    EXPECT_FALSE(mHooks.allPaused) << "the press on the window did not end the pause";
    EXPECT_EQ(mHooks.focusRequests, 1);
}

// The game's own window on SDL's software renderer, as on a machine without
// a GPU: the loop paces what it draws there.
class WindowFrameTest : public RunFrameTest {
protected:
    void SetUp() override {
        RunFrameTest::SetUp();
        OpenGameWindow();
        ASSERT_FALSE(HasFatalFailure());
        TRenderer::Adopt(SDL_CreateRenderer(gMainWindow, -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(TRenderer::IsSoftwareRasteriser());
        ResetFramePacing();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        TRenderer::Destroy();
        CloseGameWindow();
        ResetFramePacing();
        RunFrameTest::TearDown();
    }
    // Loops of stepMs for the span, one key press handled in each.
    void Loop(uint32_t stepMs, uint32_t spanMs) {
        for (uint32_t spent = 0; spent < spanMs; spent += stepMs) {
            mNow += stepMs;
            Push(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE));
            RunFrame();
        }
    }
    size_t KeysHandled() const {
        return static_cast<size_t>(
            std::count_if(mHooks.events.begin(), mHooks.events.end(),
                          [](const TMyEvent& e) { return e.type == EVENT_KEY_DOWN; }));
    }
};

TEST_F(WindowFrameTest, SoftwareRasteriserDrawsThirtyASecondWhileInputIsHandledEveryLoop) {
    struct Case {
        uint32_t stepMs;
        int minDraws;
    };
    // Loops at 60 Hz, at 144 Hz and faster than a millisecond apart.
    for (const Case c : {Case{16, 29}, Case{7, 29}, Case{1, 29}}) {
        mHooks.events.clear();
        mHooks.draws = 0;
        mHooks.soundUpdates.clear();
        Loop(c.stepMs, 1000);
        const size_t loops = (1000 + c.stepMs - 1) / c.stepMs;
        EXPECT_EQ(KeysHandled(), loops) << c.stepMs;
        EXPECT_EQ(mHooks.soundUpdates.size(), loops) << c.stepMs;
        EXPECT_LE(mHooks.draws, 30) << c.stepMs;
        EXPECT_GE(mHooks.draws, c.minDraws) << c.stepMs;
    }
}

TEST_F(WindowFrameTest, MinimisedOrHiddenDrawsNothingAndSleeps) {
    mNow += 16;
    RunFrame();
    EXPECT_EQ(mHooks.draws, 1);
    EXPECT_TRUE(LastFrameDrawn());

    // Minimised, as a window manager reports it.
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Loop(16, 2000);
    EXPECT_EQ(mHooks.draws, 1);
    EXPECT_FALSE(LastFrameDrawn());
    EXPECT_FALSE(MainWindowShown());
    // Events and sound are still serviced; the loop rests a tenth of a second
    // even where a vsync would wait, and without focus too.
    EXPECT_GE(KeysHandled(), 125u);
    EXPECT_GE(mHooks.soundUpdates.size(), 125u);
    EXPECT_EQ(FramePauseMs(1, true, true, MainWindowShown()), 99u);
    EXPECT_EQ(FramePauseMs(1, false, false, MainWindowShown()), 99u);

    Push(Window(SDL_WINDOWEVENT_RESTORED));
    mNow += 16;
    RunFrame();
    EXPECT_EQ(mHooks.draws, 2);

    // Hidden by the program itself: the window's own flags say so.
    SDL_HideWindow(gMainWindow);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Loop(16, 500);
    EXPECT_EQ(mHooks.draws, 2);
    SDL_ShowWindow(gMainWindow);
    mNow += 40;
    RunFrame();
    EXPECT_EQ(mHooks.draws, 3);
}

TEST(DrawPacerTest, AtMostThirtyInEverySecondAndNoBurstAfterAGap) {
    TDrawPacer pacer;
    std::vector<uint32_t> draws;
    // Loops 16 ms apart from near the tick counter's wrap, then a 2 s stall.
    uint32_t now = 0xFFFFF000u;
    for (int i = 0; i < 400; ++i) {
        now += i == 200 ? 2000u : 16u;
        if (pacer.Take(now)) {
            draws.push_back(now);
        }
    }
    // Draws fall on loops: a second may hold the one that ended the last
    // second's interval, never more; over the run, 30 a second.
    for (size_t i = 0; i + 31 < draws.size(); ++i) {
        EXPECT_GT(draws[i + 31] - draws[i], 1000u) << i;
    }
    for (size_t i = 1; i < draws.size(); ++i) {
        EXPECT_GE(draws[i] - draws[i - 1], 32u) << i;
    }
    const uint32_t before = 200 * 16;
    const auto first = std::count_if(draws.begin(), draws.end(),
                                     [&](uint32_t t) { return t - 0xFFFFF000u <= before; });
    EXPECT_LE(first, 97);
    EXPECT_GE(first, 96);
    EXPECT_LE(draws.size() - static_cast<size_t>(first), 97u);
}

TEST(KeepDisplayAwakeTest, BlanksOnlyWhenWindowedOrInactive) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    FakeHooks hooks;
    SetShellHooks(&hooks);
    ResetDisplayAwake();

    struct Case {
        bool fullscreen;
        uint8_t active;
        bool saverEnabled;
    };
    const std::vector<Case> cases = {
        {true, 1, false}, {true, 0, true}, {false, 1, true}, {true, 1, false}};
    for (const Case& c : cases) {
        hooks.fullscreen = c.fullscreen;
        mAppActive = c.active;
        KeepDisplayAwake();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.saverEnabled);
    }
    // Only a change of state acts: something else re-enabling it is left alone.
    SDL_EnableScreenSaver();
    KeepDisplayAwake();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);

    mAppActive = 1;
    ResetDisplayAwake();
    SetShellHooks(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

namespace {

// The loop rests for the rest of a 60 Hz frame without a waiting vsync, at
// most 10 frames a second without focus, and at least yields.
TEST(FramePauseTest, RestsByFocusAndVsync) {
    struct Case {
        uint32_t spent;
        bool focused;
        bool vsync;
        uint32_t pause;
    };
    const Case cases[] = {
        {4, true, true, 0},    {4, true, false, 12},   {20, true, false, 1}, {4, false, true, 96},
        {4, false, false, 96}, {150, false, false, 1}, {16, true, false, 1}, {0, false, true, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePauseMs(c.spent, c.focused, c.vsync), c.pause)
            << c.spent << " " << c.focused << " " << c.vsync;
        // Minimised or hidden, nothing is drawn: a tenth of a second whatever
        // the focus and vsync.
        EXPECT_EQ(FramePauseMs(c.spent, c.focused, c.vsync, false),
                  c.spent < 100 ? 100 - c.spent : 1u)
            << c.spent << " " << c.focused << " " << c.vsync;
    }
}

} // namespace
