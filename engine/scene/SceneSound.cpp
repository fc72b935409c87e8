#include "engine/scene/SceneSound.h"

#include <utility>

namespace {

TSceneSoundHook& PlayHook() {
    static TSceneSoundHook hook;
    return hook;
}

TSceneSoundHook& StopHook() {
    static TSceneSoundHook hook;
    return hook;
}

} // namespace

void SetSceneSoundHooks(TSceneSoundHook play, TSceneSoundHook stop) {
    PlayHook() = std::move(play);
    StopHook() = std::move(stop);
}

void ScenePlaySound(const std::string& soundId) {
    if (!soundId.empty() && PlayHook()) {
        PlayHook()(soundId);
    }
}

void SceneStopSound(const std::string& soundId) {
    if (!soundId.empty() && StopHook()) {
        StopHook()(soundId);
    }
}

void TGameSoundPlayer::PlaySound(const std::string& soundId) {
    ScenePlaySound(soundId);
}
