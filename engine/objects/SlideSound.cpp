#include "engine/objects/SlideSound.h"

#include "engine/media/SoundManager.h"

void PlaySlideSound(const std::string& soundId) {
    if (soundId.empty()) {
        return;
    }
    // Never makes the manager: in a test or at shutdown the slide stays silent.
    TSoundManager* manager = TSoundManager::Get();
    if (manager != nullptr && !manager->IsSoundPlaying(soundId)) {
        manager->PlaySound(soundId);
    }
}
