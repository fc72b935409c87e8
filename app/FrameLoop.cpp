#include "app/FrameLoop.h"

#include "app/FocusPause.h"
#include "app/GameApp.h"
#include "app/PointerButtons.h"
#include "app/ShellHooks.h"
#include "engine/core/Logger.h"
#include "engine/core/MessageManager.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/PicturePrefetch.h"
#include "engine/graphics/Renderer.h"

namespace {

// Renderer pixels per window unit (above 1 on high-density displays).
float gPointerScaleX = 1.0f;
float gPointerScaleY = 1.0f;

// The pointer's last place in window units, from its last move: when the
// display changes under a still pointer, its design place is worked out again.
bool gPointerKnown = false;
int gPointerWindowX = 0;
int gPointerWindowY = 0;

// The window changed place or size: for a few frames the pointer is looked
// for where the display server says it is (see FindStillPointer).
int gPointerSearchFrames = 0;
constexpr int kPointerSearchFrames = 5;
// The place found is newer than SDL's own, which clicks carry until the
// pointer moves again.
bool gClicksAtFoundPointer = false;
// The search found the pointer outside the window and hid it.
bool gPointerFoundOutside = false;

// Window units to design units, as drawing maps them.
int DesignX(int x) {
    return static_cast<int>(static_cast<float>(x) * gPointerScaleX / mScaleX -
                            static_cast<float>(mOffsetX));
}
int DesignY(int y) {
    return static_cast<int>(static_cast<float>(y) * gPointerScaleY / mScaleY -
                            static_cast<float>(mOffsetY));
}

// -1 unknown, 0 the display may blank, 1 kept awake.
int gDisplayAwake = -1;

// The last window event said minimised or hidden.
bool gWindowHiddenByEvent = false;
bool gLastFrameDrawn = false;
// Draws through a CPU rasteriser: a puzzle needs no more than 30 a second.
TDrawPacer gDrawPacer;
TPointerButtons gPointerButtons;

// Behind the window manager's screens; visible only while nothing covers it.
constexpr Uint8 kClearRed = 22;
constexpr Uint8 kClearGreen = 26;
constexpr Uint8 kClearBlue = 38;

TMyEvent& Add(TMyEventBatch& out) {
    TMyEvent& event = out.events[static_cast<size_t>(out.count++)];
    event = TMyEvent{};
    return event;
}

void TranslateText(const char* text, TMyEventBatch& out) {
    // Whole code points, not bytes: player names may be Cyrillic.
    std::wstring decoded = Utf8ToWString(text);
    for (wchar_t codePoint : decoded) {
        if (out.count == static_cast<int>(out.events.size())) {
            break;
        }
        TMyEvent& event = Add(out);
        event.type = EVENT_TEXT_INPUT;
        event.param = static_cast<int32_t>(codePoint);
    }
}

void TranslateMouseButton(const SDL_MouseButtonEvent& button, bool pressed, TMyEventBatch& out) {
    if (button.button == SDL_BUTTON_LEFT) {
        TMyEvent& event = Add(out);
        event.type = pressed ? EVENT_LBUTTON_DOWN : EVENT_LBUTTON_UP;
        event.param = 1;
        event.x = button.x;
        event.y = button.y;
    } else if (button.button == SDL_BUTTON_RIGHT) {
        TMyEvent& event = Add(out);
        event.type = EVENT_RBUTTON;
        event.param = pressed ? 1 : 0;
        event.x = button.x;
        event.y = button.y;
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& window, TMyEventBatch& out) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Add(out).type = EVENT_QUIT;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        Add(out).type = EVENT_MOUSE_LEAVE;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        gWindowHiddenByEvent = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        gWindowHiddenByEvent = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        TMyEvent& event = Add(out);
        event.type = EVENT_FOCUS;
        event.param = window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

bool IsButton(const TMyEvent& event) {
    return event.type == EVENT_LBUTTON_DOWN || event.type == EVENT_LBUTTON_UP ||
           event.type == EVENT_RBUTTON;
}

// The window changed place or size under a pointer that did not move (the
// full-screen switch does both): no motion tells where the pointer now lies
// in it, and SDL keeps its old place in window units, which in the new
// window lies elsewhere. The display server's answer becomes the game's
// pointer, and the place of the clicks until a motion brings SDL's own up
// to date. A pointer outside the new window has left it: not drawn, resting
// on nothing, until it comes back.
void FindStillPointer() {
    TShellHooks& hooks = ShellHooks();
    int x = 0;
    int y = 0;
    switch (hooks.QueryPointer(x, y)) {
    case TShellHooks::PointerPlace::Unknown:
        return;
    case TShellHooks::PointerPlace::Outside:
        if (!gPointerFoundOutside) {
            TMyEvent leave{};
            leave.type = EVENT_MOUSE_LEAVE;
            DispatchEvent(leave);
            gPointerFoundOutside = true;
        }
        return;
    case TShellHooks::PointerPlace::Inside:
        break;
    }
    if (!gPointerFoundOutside && gPointerKnown && x == gPointerWindowX && y == gPointerWindowY) {
        return;
    }
    TMyEvent move{};
    move.type = EVENT_MOUSE_MOVE;
    move.x = x;
    move.y = y;
    DispatchEvent(move);
    gClicksAtFoundPointer = true;
}

SDL_Renderer* FrameRenderer() {
    return TRenderer::Get();
}

} // namespace

int TranslateSdlEvent(const SDL_Event& sdl, TMyEventBatch& out) {
    out.count = 0;
    switch (sdl.type) {
    case SDL_MOUSEBUTTONDOWN:
        TranslateMouseButton(sdl.button, true, out);
        break;
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(sdl.button, false, out);
        break;
    case SDL_MOUSEMOTION: {
        TMyEvent& event = Add(out);
        event.type = EVENT_MOUSE_MOVE;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        TMyEvent& event = Add(out);
        event.type = sdl.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
        event.param = sdl.key.keysym.sym;
        event.mod = static_cast<int32_t>(static_cast<uint16_t>(sdl.key.keysym.mod));
        if (sdl.type == SDL_KEYDOWN && sdl.key.keysym.sym == SDLK_F4 &&
            (sdl.key.keysym.mod & (KMOD_LALT | KMOD_RALT)) != 0) {
            event.type = EVENT_QUIT;
        }
        break;
    }
    case SDL_TEXTINPUT:
        TranslateText(sdl.text.text, out);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(sdl.window, out);
        break;
    default:
        break;
    }
    for (int i = 0; i < out.count; ++i) {
        out.events[static_cast<size_t>(i)].time = sdl.common.timestamp;
    }
    return out.count;
}

void SyncScreenTransform() {
    SDL_Renderer* renderer = FrameRenderer();
    if (!gMainWindow || !renderer) {
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
        outputHeight <= 0 || mDesignWidth <= 0 || mDesignHeight <= 0) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(gMainWindow, &windowWidth, &windowHeight);
    const float oldScaleX = mScaleX;
    const float oldScaleY = mScaleY;
    const float oldPointerScaleX = gPointerScaleX;
    const float oldPointerScaleY = gPointerScaleY;
    mScaleX = static_cast<float>(outputWidth) / static_cast<float>(mDesignWidth);
    mScaleY = static_cast<float>(outputHeight) / static_cast<float>(mDesignHeight);
    gPointerScaleX = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    gPointerScaleY = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
    if (gPointerKnown && gGameApp &&
        (oldScaleX != mScaleX || oldScaleY != mScaleY || oldPointerScaleX != gPointerScaleX ||
         oldPointerScaleY != gPointerScaleY)) {
        // The drawn pointer stays on the still pointer, not on its old design place.
        ShellHooks().SetPointerPosition(DesignX(gPointerWindowX), DesignY(gPointerWindowY));
    }
}

bool DispatchEvent(const TMyEvent& original) {
    TShellHooks& hooks = ShellHooks();
    TMyEvent event = original;
    if (gClicksAtFoundPointer && IsButton(original)) {
        // SDL gives a click the place of the last motion, not the one found.
        event.x = gPointerWindowX;
        event.y = gPointerWindowY;
    }
    if (gGameApp) {
        // Window units to renderer pixels to design units, as drawing maps them.
        event.x = DesignX(event.x);
        event.y = DesignY(event.y);
    }
    switch (event.type) {
    case EVENT_MOUSE_LEAVE:
        hooks.SetPointerInside(false);
        gClicksAtFoundPointer = false;
        break;
    case EVENT_QUIT: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return false;
    }
    case EVENT_MOUSE_MOVE:
        hooks.SetPointerInside(true);
        hooks.SetPointerPosition(event.x, event.y);
        gPointerKnown = true;
        gPointerWindowX = original.x;
        gPointerWindowY = original.y;
        gClicksAtFoundPointer = false;
        gPointerFoundOutside = false;
        break;
    case EVENT_FOCUS:
        FocusPause().OnFocus(event.param != 0, event.time, hooks);
        break;
    default:
        break;
    }
    if ((event.type == EVENT_LBUTTON_DOWN || event.type == EVENT_LBUTTON_UP) &&
        !hooks.IsCustomCursor()) {
        // The system pointer is in use: keep the position it points at.
        hooks.SetPointerPosition(event.x, event.y);
    }
    if (FocusPause().TakeClick(event, hooks)) {
        // The windows see neither half of the focusing click.
        return true;
    }
    if (FocusPause().HoldPointer(event, hooks)) {
        return true;
    }
    hooks.OnEvent(event);
    FocusPause().AfterEvent(event, hooks);
    return true;
}

uint32_t FramePauseMs(uint32_t spentMs, bool focused, bool vsyncWaits, bool shown) {
    if (shown && focused && vsyncWaits) {
        return 0;
    }
    const uint32_t frameMs = shown && focused ? 16 : 100;
    return spentMs < frameMs ? frameMs - spentMs : 1;
}

bool TDrawPacer::Take(uint32_t now) {
    if (mStarted && static_cast<int32_t>(now - mDue) < 0) {
        return false;
    }
    if (!mStarted || static_cast<int32_t>(now - mDue) > 34) {
        // First draw, or a long gap: the next one is a whole interval away.
        mStarted = true;
        mDue = now;
        mPhase = 0;
    }
    mDue += mPhase == 2 ? 34u : 33u;
    mPhase = (mPhase + 1) % 3;
    return true;
}

bool MainWindowShown() {
    if (gWindowHiddenByEvent) {
        return false;
    }
    return !gMainWindow ||
           (SDL_GetWindowFlags(gMainWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool LastFrameDrawn() {
    return gLastFrameDrawn;
}

void ResetFramePacing() {
    gPointerSearchFrames = 0;
    gClicksAtFoundPointer = false;
    gPointerFoundOutside = false;
    gWindowHiddenByEvent = false;
    gLastFrameDrawn = false;
    gDrawPacer.Reset();
    gPointerButtons.Reset();
}

void UpdateFrame(float dt) {
    TShellHooks& hooks = ShellHooks();
    hooks.UpdateSound(dt);
    hooks.UpdateCursor(dt);
    if (TMessageManager* messages = TMessageManager::Get()) {
        messages->Update(dt);
    }
    if (gGameApp) {
        gGameApp->RunTasks(0);
    }
    KeepDisplayAwake();
}

void DrawFrame() {
    SDL_Renderer* renderer = FrameRenderer();
    if (!renderer) {
        return;
    }
    // A screen that paints every pixel with an opaque picture needs no clear under it.
    const bool canvas =
        TRenderer::BeginCanvas(kClearRed, kClearGreen, kClearBlue, !ShellHooks().ScreenCovered());
    SDL_RenderSetScale(renderer, TRenderer::DrawScaleX(), TRenderer::DrawScaleY());
    ShellHooks().DrawWindows();
    ShellHooks().DrawCursor();
    if (canvas) {
        TRenderer::EndCanvas();
    }
}

void RunFrame() {
    SDL_Event sdl;
    TMyEventBatch batch;
    gLastFrameDrawn = false;
    SyncScreenTransform();
    TShellHooks& hooks = ShellHooks();
    // Asked before the read below, so that the read brings every event the
    // display server had sent when it answered.
    gPointerButtons.BeforeEvents(hooks);
    TMyEvent dropped;
    // The first poll pumps: SDL reads what waits in the display server's
    // queue and stamps it all with its clock then. The loop ends at the
    // marker SDL queues behind that read, so a frame reads once, and an
    // event's stamp is the time of the frame that handles it.
    while (SDL_PollEvent(&sdl)) {
        if (sdl.type == SDL_QUIT) {
            gQuit = 1;
        }
        if (sdl.type == SDL_RENDER_TARGETS_RESET || sdl.type == SDL_RENDER_DEVICE_RESET) {
            // Whatever target textures held is gone; caches built into them rebuild.
            TRenderer::NoteTargetsReset();
        }
        if (sdl.type == SDL_WINDOWEVENT) {
            // A resize may come before pointer events of the same frame.
            SyncScreenTransform();
            if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                sdl.window.event == SDL_WINDOWEVENT_MOVED) {
                gPointerSearchFrames = kPointerSearchFrames;
            }
        }
        if (gPointerButtons.OnSdlEvent(sdl, hooks, dropped)) {
            // The press SDL drops, in its place among the events.
            DispatchEvent(dropped);
        }
        TranslateSdlEvent(sdl, batch);
        for (int i = 0; i < batch.count; ++i) {
            if (!DispatchEvent(batch.events[static_cast<size_t>(i)])) {
                // Events behind the close request stay queued; this frame
                // neither updates nor draws.
                gQuit = 1;
                return;
            }
        }
    }
    if (gQuit) {
        return;
    }
    gPointerButtons.AfterEvents(hooks);
    if (gPointerSearchFrames > 0) {
        // After the frame's events: a motion SDL queued for its old place
        // has been seen by now, and a window manager's late move starts the
        // search again.
        --gPointerSearchFrames;
        FindStillPointer();
    }
    uint32_t now = GetTicks();
    if (now != gLastFrameTick) {
        UpdateFrame(static_cast<float>(now - gLastFrameTick) / 1000.0f);
        gLastFrameTick = now;
    }
    SDL_Renderer* renderer = FrameRenderer();
    if (!renderer || !MainWindowShown()) {
        // Nobody sees a minimised window: events and sound only.
        return;
    }
    // A CPU rasteriser pays for every pixel of every frame: at most 30 draws
    // a second there, while events and updates keep their pace. A renderer
    // that shows no window (drawing into a surface) has nothing to pace.
    if (TRenderer::IsSoftwareRasteriser() && SDL_RenderGetWindow(renderer) &&
        !gDrawPacer.Take(now)) {
        return;
    }
    DrawFrame();
    TRenderer::Present();
    gLastFrameDrawn = true;
    if (TPicturePrefetch::Running()) {
        // The first frame is shown: start-up is over.
        TPicturePrefetch::Finish();
    }
}

void KeepDisplayAwake() {
    int awake = ShellHooks().IsFullscreen() && mAppActive ? 1 : 0;
    if (awake == gDisplayAwake) {
        return;
    }
    gDisplayAwake = awake;
    // SDL keeps the display awake by default for the whole run, so the other
    // state has to be asked for explicitly.
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void ResetDisplayAwake() {
    gDisplayAwake = -1;
}

bool HasFocusPauseWindow() {
    return FocusPause().HasPauseWindow();
}

void ForgetFocusPauseWindow() {
    FocusPause().Forget();
}
