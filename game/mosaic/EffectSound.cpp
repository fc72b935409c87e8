/*
 * Routes effect sounds to the installed hooks when they are set and to the sound manager
 * otherwise; an empty id does nothing either way.
 */
#include "game/mosaic/EffectSound.h"

#include "engine/media/SoundManager.h"

#include <utility>

namespace {

TEffectSoundPlay& PlayHook() {
    // A function-local static is built on first use, so the hooks exist whenever they are first
    // set or read.
    static TEffectSoundPlay hook;
    return hook;
}

TEffectSoundQuery& QueryHook() {
    static TEffectSoundQuery hook;
    return hook;
}

} // namespace

void SetEffectSoundHooks(TEffectSoundPlay play, TEffectSoundQuery isPlaying) {
    PlayHook() = std::move(play);
    QueryHook() = std::move(isPlaying);
}

void EffectPlaySound(const std::string& soundId) {
    if (soundId.empty()) {
        return;
    }
    if (PlayHook()) {
        PlayHook()(soundId);
        return;
    }
    // Never makes the manager: at shutdown or in a test it stays silent.
    PlaySound(soundId);
}

bool EffectIsSoundPlaying(const std::string& soundId) {
    if (soundId.empty()) {
        return false;
    }
    if (QueryHook()) {
        return QueryHook()(soundId);
    }
    const TSoundManager* manager = TSoundManager::Get();
    // No manager counts as not playing.
    return manager && manager->IsSoundPlaying(soundId);
}
