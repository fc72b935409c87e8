#include "game/mosaic/EffectSound.h"

#include <utility>

namespace {

TEffectSoundPlay& PlayHook() {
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
    }
}

bool EffectIsSoundPlaying(const std::string& soundId) {
    if (soundId.empty()) {
        return false;
    }
    if (QueryHook()) {
        return QueryHook()(soundId);
    }
    return false;
}
