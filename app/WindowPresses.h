#pragma once

#include <SDL.h>

#include <cstdint>

// The display server's own word of a press on the game's window. SDL drops
// a press of a button its record counts held, and that record goes stale
// when a release goes to another window. On X11 every event the server
// sends the window can come to the game as a window-system event, ahead of
// SDL's own handling of it and in order with the other events; the server
// sends a ButtonPress only for a press on that window, at its place, so it
// is exactly the press SDL is about to drop, wherever SDL's record stands.
//
// Asks SDL for those reports where the video driver gives them (X11); true
// when it does. Called once the window is made.
bool ListenForWindowPresses();
// Those reports come: the video driver gives them and the game asked.
bool WindowPressesReported();
// The event is the server's report of a press of the left or right button
// on the game's window: `button` 1 left, 2 right; x and y in window units.
bool ReadWindowPress(const SDL_Event& sdl, uint32_t& button, int& x, int& y);
