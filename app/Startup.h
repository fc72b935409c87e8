#pragma once

// The program: start-up, the main loop, shutdown. Returns the exit code: 0
// after a normal end, 1 when SDL, the window or the renderer cannot be made.
int RunGame();

// Everything before the main loop: services, window, renderer, the data files
// and the first screen. False (all logged, everything made released) when SDL,
// the window or the renderer cannot be made.
bool StartUp();

// Reads every data file the game needs before its first screen, in a fixed
// order; a loader that fails keeps its defaults and the sequence goes on.
void InitApplication();

// Tears everything down: the singletons, then the renderer, the window, the
// image library and SDL.
void ShutdownApp();

// The singletons, in a fixed order: the settings are saved first, the log goes last.
void DestroySingletons();
