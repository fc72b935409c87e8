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
// mod is the SDL key-modifier state of key events, else 0. time is SDL's
// stamp, in its milliseconds: when SDL read the event from the display
// server's queue (the pump of the frame that reads it), not when the player
// acted, so the events one pump reads share it, give or take the one
// millisecond the read may straddle.
struct TMyEvent {
    int32_t type = EVENT_NONE;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mod = 0;
    uint32_t time = 0;
};
