#pragma once

#include <functional>
#include <string>

// The toolkit plays its mouse sounds only through this hook, so the widgets
// never open the audio device themselves. Start-up installs a hook that
// reaches the sound manager; tests install recorders. Without a hook nothing plays.
using TGuiSoundHook = std::function<void(const std::string& soundId)>;

void SetGuiSoundHook(TGuiSoundHook hook);
// Plays a sound by id; an empty id does nothing.
void GuiPlaySound(const std::string& soundId);
