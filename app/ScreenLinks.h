#pragma once

// Connects the screens to the rest of the game: their sound through the sound
// manager, the board (its host window, backdrop, settings notice and game
// type), the board's window makers (main menu, map, game menu, help) and the
// player-name dialog maker. Start-up installs them; shutdown removes them.
void InstallScreenLinks();
void RemoveScreenLinks();
