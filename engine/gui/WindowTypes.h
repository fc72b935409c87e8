#pragma once

#include <cstdint>

// The kind code every window answers from GetType. 3 and 5 are not used.
enum TMyWindowType : int32_t {
    WINDOW_TYPE_PLAIN = 0,
    WINDOW_TYPE_BUTTON = 1,
    WINDOW_TYPE_CLASSIC = 2,
    WINDOW_TYPE_TEXT = 4,
    WINDOW_TYPE_FLY = 6,
    WINDOW_TYPE_IMAGE = 7,
};

// The fixed ids by which the game finds and closes its top-level windows.
enum TMyWindowId : int32_t {
    WINDOW_ID_NONE = -1,
    WINDOW_ID_FLY_DEFAULT = 0,
    WINDOW_ID_ROOM = 4,
    WINDOW_ID_MAIN_MENU = 5,
    WINDOW_ID_MAP = 6,
    WINDOW_ID_GAME_MENU = 10,
    WINDOW_ID_DIFFICULTY = 11,
    WINDOW_ID_OPTIONS = 24,
    WINDOW_ID_TUTORIAL = 26,
    WINDOW_ID_QUIT_GAME = 44,
    WINDOW_ID_USER_NAME = 101,
    WINDOW_ID_PAUSE = 304,
    WINDOW_ID_SELECT_USER = 305,
    WINDOW_ID_LEVEL_NAME = 311,
    WINDOW_ID_BOARD_MESSAGE = 313,
    WINDOW_ID_LEVEL_COMPLETE = 314,
    WINDOW_ID_HELP = 333,
};

// The pointer record the window manager hands to windows and their listeners.
// x, y are local to the receiving window; absX, absY are design space.
struct TMyMouseEvent {
    int32_t x = 0;
    int32_t y = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t absX = 0;
    int32_t absY = 0;
    uint8_t flag = 0;
    int32_t buttons = 0; // 1 left, 2 right; during a drag the held mask
    int32_t reserved3 = 0;
};

// A key record: the SDL key code and the SDL modifier bits.
struct TMyKeyEvent {
    int32_t key = 0;
    uint32_t mod = 0;
};
