#pragma once

#include <SDL.h>

#include <cstdint>

// The display server's own word of a press on the game's window. SDL drops
// a press of a button its record counts held, and that record goes stale
// when a release goes to another window. On X11 every core event the server
// sends the window can come to the game as a window-system event, ahead of
// SDL's own handling of it and in order with the other events (XInput2
// events are not: SDL handles them before it reports them). Pointer
// buttons come as core events. The server sends a ButtonPress for a press
// on that window, at its place, so it is exactly the press SDL is about to
// drop, wherever SDL's record stands. The exception is SDL's pointer grab
// (it holds it while its record counts a button held and the game has the
// focus): while it lasts, a press anywhere on the screen is reported on the
// game's window, at its place from that window's corner. Such a press was
// made in another program: outside the window's bounds its place tells so;
// inside them (another program's window lying over the game's) only the
// server can, by the window on top where it was made.
//
// Asks SDL for those reports where the video driver gives them (X11); true
// when it does. Called once the window is made.
bool ListenForWindowPresses();
// Those reports come: the video driver gives them and the game asked.
bool WindowPressesReported();
// The event is the server's report of a press of the left or right button
// on `window` (within its bounds; any place when null): `button` 1 left,
// 2 right; x and y in window units.
bool ReadWindowPress(const SDL_Event& sdl, SDL_Window* window, uint32_t& button, int& x, int& y);
// For a press ReadWindowPress read: false when the game's window is not the
// top level under the place it was made, so it was made on another
// program's window lying over the game's. Asks the server, so only for a
// press SDL drops (under its grab SDL reports such a press as the game's
// when it does not count its button held). True where it cannot be asked.
bool PressMadeOnTheWindow(const SDL_Event& sdl);
