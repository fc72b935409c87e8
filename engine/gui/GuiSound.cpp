/*
 * Keeps one hook in a function-local static and forwards non-empty sound ids to it only while a
 * hook is set.
 */
#include "engine/gui/GuiSound.h"

#include <utility>

namespace {

TGuiSoundHook& Hook() {
    static TGuiSoundHook hook;
    return hook;
}

} // namespace

void SetGuiSoundHook(TGuiSoundHook hook) {
    Hook() = std::move(hook);
}

void GuiPlaySound(const std::string& soundId) {
    if (soundId.empty() || !Hook()) {
        return;
    }
    Hook()(soundId);
}
