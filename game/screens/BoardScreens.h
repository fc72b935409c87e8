#pragma once

#include <functional>

class TMyWindow;

// Installs the board's window makers (level name, level complete) and the
// ways back (main menu, map). mainMenu and map make the screen to show; an
// empty one keeps the maker installed before.
void RegisterBoardWindows(std::function<TMyWindow*()> mainMenu = {},
                          std::function<TMyWindow*()> map = {});
// Installs the game menu and the one-page help the board opens over a level.
void RegisterBoardDialogs();
// Removes every maker (shutdown and tests).
void UnregisterBoardWindows();
