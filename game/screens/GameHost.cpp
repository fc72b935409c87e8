/*
 * Thin wrappers over the game host's sound calls that ignore an empty sound id; for an empty id,
 * IsSoundPlaying answers false.
 */
#include "game/screens/GameHost.h"

void GamePlaySound(const std::string& soundId) {
    if (!soundId.empty()) {
        TGameHost::Get().PlaySound(soundId);
    }
}

bool GameIsSoundPlaying(const std::string& soundId) {
    return !soundId.empty() && TGameHost::Get().IsSoundPlaying(soundId);
}
