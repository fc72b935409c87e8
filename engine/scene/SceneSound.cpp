#include "engine/scene/SceneSound.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneSpace.h"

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

void PlayThroughRootSpace(const TObject& object, const std::string& soundId) {
    if (soundId.empty()) {
        return;
    }
    TSceneSpace* root = object.GetRootSpace();
    if (root == nullptr) {
        return;
    }
    if (TGameSoundPlayer* player = root->GetSoundPlayer()) {
        player->PlaySound(soundId);
    }
}
