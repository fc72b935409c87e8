#pragma once

#include "engine/core/HostSlot.h"

#include <memory>
#include <string>

class DrawObject;
struct TRect;

// What the scene objects and the object kinds need from the game above them:
// their sounds, the hint sparkle and the player's score. The scene layer
// never opens the audio device or reads a profile itself.
class TSceneHost : public THostSlot<TSceneHost> {
public:
    virtual ~TSceneHost() = default;

    // Plays / stops a sound by id; never called with an empty id.
    virtual void PlaySound(const std::string& soundId) { (void)soundId; }
    virtual void StopSound(const std::string& soundId) { (void)soundId; }
    // The hint mark for an object's rectangle (left, top, right, bottom);
    // null shows no mark.
    virtual std::unique_ptr<DrawObject> MakeHintEffect(const TRect& box);
    // Adds points a collection earned to the player's score.
    virtual void AddCollectionScore(int points) { (void)points; }
};
