#pragma once

// The hosts through which the layers below the program reach it: the
// toolkit's, the scene's, the rooms' and the game's (sounds and music, the
// stages' own sound lists, the player's profile and volumes, the board as the
// screens see it, the makers of things only the program knows), and the
// board's (the screens it opens). Start-up installs them before the stages are
// read; shutdown removes them after the sound manager is gone. None of them ever makes the sound
// manager.
void InstallHosts();
void RemoveHosts();
// Forgets every space the rooms' host's registry holds (shutdown).
void ClearSpacesRegistry();
