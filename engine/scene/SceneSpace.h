#pragma once

#include <string>

class TGameSoundPlayer;

// What a scene object needs of the space that owns it. The game spaces, rooms
// and pockets of the rooms layer implement it; objects hold it as their owner
// and never delete it.
class TSceneSpace {
public:
    virtual ~TSceneSpace() = default;

    // The space's name, used in objects' full names ("outer.inner.id").
    virtual const std::string& GetSpaceName() const = 0;
    // The space that encloses this one, null for an outermost space.
    virtual TSceneSpace* GetEnclosingSpace() const = 0;
    // The space's drawing translation, added to its objects' drawn boxes.
    virtual float GetSpaceTranslateX() const = 0;
    virtual float GetSpaceTranslateY() const = 0;
    // The player through which object sounds are played; may be null.
    virtual TGameSoundPlayer* GetSoundPlayer() = 0;

    // Rooms answer true; they own pockets and can tell whether hint targets remain.
    virtual bool IsRoomSpace() const { return false; }
    // A room's pocket of that name, or null.
    virtual TSceneSpace* FindPocketSpace(const std::string& name) {
        (void)name;
        return nullptr;
    }
    // Whether any object of the space is a hint target.
    virtual bool HasHintObjects() { return false; }
};
