#pragma once

#include "engine/core/HostSlot.h"

#include <string>

class TFlyWindowListener;
class TMyWindow;

// What the toolkit needs from the game above it: its mouse sounds, the
// player-name dialog and the current player's record of one-off events. The
// widgets never open the audio device or read a profile themselves.
class TGuiHost : public THostSlot<TGuiHost> {
public:
    virtual ~TGuiHost() = default;

    // Plays a sound by id; never called with an empty id.
    virtual void PlaySound(const std::string& soundId) { (void)soundId; }
    // A new player-name dialog reporting to the listener, not yet shown; null
    // when the game has none.
    virtual TMyWindow* MakeUserNameWindow(TFlyWindowListener* listener) {
        (void)listener;
        return nullptr;
    }
    // The current player's (key, value) pairs: tutorial tips seen, rooms'
    // one-off events. Without a player nothing is ever recorded as seen.
    virtual bool HasProfilePair(const std::string& key, const std::string& value) {
        (void)key, (void)value;
        return false;
    }
    // Records the pair once; the profile is not saved by this call.
    virtual void AddProfilePair(const std::string& key, const std::string& value) {
        (void)key, (void)value;
    }
};

// Plays a sound by id through the toolkit's host; an empty id does nothing.
void GuiPlaySound(const std::string& soundId);
