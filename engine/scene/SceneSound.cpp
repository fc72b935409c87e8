/*
 * Routes scene sound requests to the host. The free functions drop empty ids before calling
 * TSceneHost::Get(), and the space player forwards to them. PlayThroughRootSpace walks from an
 * object to its root space's player and stops quietly at any missing link.
 */
#include "engine/scene/SceneSound.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneSpace.h"

void ScenePlaySound(const std::string& soundId) {
    if (!soundId.empty()) {
        TSceneHost::Get().PlaySound(soundId);
    }
}

void SceneStopSound(const std::string& soundId) {
    if (!soundId.empty()) {
        TSceneHost::Get().StopSound(soundId);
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
