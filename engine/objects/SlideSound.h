#pragma once

#include <string>

// The sound that sliders and clock hands play while they move: started again
// through the sound manager whenever it is not playing. Without a sound
// manager, or with an empty id, nothing plays.
void PlaySlideSound(const std::string& soundId);
