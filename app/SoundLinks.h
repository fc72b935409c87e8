#pragma once

// The seams through which the layers below the game reach the sound manager:
// the stages' own sound lists, the player's volumes, the toolkit's mouse
// sounds and the scene objects' sounds. Start-up installs them; shutdown
// removes them after the sound manager is gone.

// The stage sink alone: it must be in place before "stages.xml" is read.
void InstallStageSoundSink();
// The volume sink and the toolkit and scene hooks.
void InstallSoundHooks();
// Removes every link installed above.
void RemoveSoundLinks();
