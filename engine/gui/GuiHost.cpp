/*
 * Forwards non-empty sound ids to the installed host's PlaySound.
 */
#include "engine/gui/GuiHost.h"

void GuiPlaySound(const std::string& soundId) {
    if (!soundId.empty()) {
        TGuiHost::Get().PlaySound(soundId);
    }
}
