#pragma once

#include <cstdint>

// The engine's own input record, made by the shell from each SDL event.
// Codes 6, 10 and 11 are never made; the values are part of what windows see.
enum TMyEventType : int32_t {
    EVENT_NONE = -1,
    EVENT_QUIT = 0,
    EVENT_LBUTTON_DOWN = 1,
    EVENT_RBUTTON = 2, // param 1 pressed, 0 released
    EVENT_LBUTTON_UP = 3,
    EVENT_MOUSE_MOVE = 4,
    EVENT_MOUSE_LEAVE = 5,
    EVENT_KEY_DOWN = 7,
    EVENT_KEY_UP = 8,
    EVENT_TEXT_INPUT = 9, // param: one Unicode code point
    EVENT_FOCUS = 12,     // param 1 gained, 0 lost
};

// x and y are window pixels when translated and design units once dispatched;
// mod is the SDL key-modifier state of key events, else 0; time is when the
// event happened, SDL's milliseconds, not when a frame got round to it.
struct TMyEvent {
    int32_t type = EVENT_NONE;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mod = 0;
    uint32_t time = 0;
};
