#pragma once

#include <string>

class TObject;

// Plays / stops a sound by id through the scene's host (TSceneHost); an
// empty id does nothing.
void ScenePlaySound(const std::string& soundId);
void SceneStopSound(const std::string& soundId);

// The sound player every space carries: objects play their click, enter,
// leave, need-tool and activation sounds through their root space's player.
class TGameSoundPlayer {
public:
    TGameSoundPlayer() = default;
    virtual ~TGameSoundPlayer() = default;

    // An empty id plays nothing.
    virtual void PlaySound(const std::string& soundId);
};

// Plays a sound through the object's root space's player; an empty id, no
// root space or no player plays nothing.
void PlayThroughRootSpace(const TObject& object, const std::string& soundId);
