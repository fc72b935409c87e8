#pragma once

#include "engine/core/MyEvent.h"

#include <SDL.h>

#include <array>

// The records one SDL event becomes: none or one, except a text input, which
// gives one per code point of its UTF-8 text.
struct TMyEventBatch {
    std::array<TMyEvent, SDL_TEXTINPUTEVENT_TEXT_SIZE> events{};
    int count = 0;
};

// One frame: drain the events, update with the time since the last frame,
// clear, draw and present. Sets gQuit when the program is asked to end.
void RunFrame();

// Fills the batch from the SDL event (window pixels, no conversion); returns
// the number of records made.
int TranslateSdlEvent(const SDL_Event& sdl, TMyEventBatch& out);

// Converts the event to design units and hands it on; false when it asks the
// program to quit (an SDL_QUIT is then pushed onto the queue).
bool DispatchEvent(const TMyEvent& event);

// Takes the scale between design units, the renderer's real output and the
// window's own units from what SDL reports now: the window may not have the
// size it asked for (no window manager, a tiling one, a refused full screen).
void SyncScreenTransform();

// How long the loop rests after a frame that took spentMs. Without a vsync
// that really waits nothing else paces it: the rest of a 60 Hz frame, and at
// least a yield, so the game never spins a core. Without focus nobody watches
// closely: at most 10 frames a second, vsync or not. A minimised or hidden
// window is not drawn at all; the loop then only services events and sound,
// ten times a second.
uint32_t FramePauseMs(uint32_t spentMs, bool focused, bool vsyncWaits, bool shown = true);

// Spaces draws to at most 30 a second on the injected clock: due every
// 33 or 34 ms (100 ms for three), never in bursts to catch up.
class TDrawPacer final {
public:
    // True when a draw is due at now; counts it as made.
    bool Take(uint32_t now);
    void Reset() { mStarted = false; }

private:
    bool mStarted = false;
    uint32_t mDue = 0;
    int mPhase = 0;
};

// Whether the main window can be seen: not minimised or hidden (by its
// flags or the last window event).
bool MainWindowShown();
// Whether the last RunFrame drew and presented (a vsync can only wait then).
bool LastFrameDrawn();
// Forgets the window state and the draw pacing (a new window, tests).
void ResetFramePacing();

void UpdateFrame(float dt);
void DrawFrame();

// Lets the display blank again unless the game is full screen and active;
// acts only when that state changes.
void KeepDisplayAwake();
// Forgets the display state so the next KeepDisplayAwake acts (shutdown, tests).
void ResetDisplayAwake();

// The pause window that focus loss added, if still ours (tests).
bool HasFocusPauseWindow();
// Forgets it without touching it (the window manager is going away).
void ForgetFocusPauseWindow();
