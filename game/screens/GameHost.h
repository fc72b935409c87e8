#pragma once

#include "engine/core/HostSlot.h"

#include <memory>
#include <string>

class TMyWindow;
class TiXmlElement;

// The main menu's animated backdrop (a room). Never given input or saved.
class TMenuBackdrop {
public:
    virtual ~TMenuBackdrop() = default;
    // Loads the room description and its pictures; false when it cannot.
    virtual bool Load(const std::string& path) = 0;
    virtual void Show() = 0;
    virtual void Update(float dt) = 0;
    virtual void DrawBackLayer() = 0;
    // True while the back layer's first picture hides the whole screen.
    virtual bool CoversScreen() const { return false; }
};

// What the game's screens, board and effects need from the program around
// them: the sound manager, the stages' own sound playlists, the board as the
// other screens see it and the main menu's backdrop.
class TGameHost : public THostSlot<TGameHost> {
public:
    virtual ~TGameHost() = default;

    // Plays a sound by id; never called with an empty id.
    virtual void PlaySound(const std::string& soundId) { (void)soundId; }
    virtual bool IsSoundPlaying(const std::string& soundId) {
        (void)soundId;
        return false;
    }
    virtual bool IsMusicPlaying(const std::string& musicId) {
        (void)musicId;
        return false;
    }
    virtual bool IsAnyMusicPlaying() { return false; }
    virtual void PlayMusic(const std::string& musicId) { (void)musicId; }
    virtual void StopMusic() {}
    // The player's volumes (settings applied, a player selected, the options).
    virtual void SetMusicVolume(float volume) { (void)volume; }
    // kind 0 effects, 1 voices; the options pass 2 for the extra volume.
    virtual void SetSoundVolume(int kind, float volume) { (void)kind, (void)volume; }

    // Makes (or replaces) a stage's own sound playlist from the stage
    // element's "sound" children, not loaded now, not a voice list.
    virtual void AddStageSoundList(const std::string& name, TiXmlElement* stageElement) {
        (void)name, (void)stageElement;
    }
    // Stops, unloads and removes the stage's playlist when it exists. Runs when
    // stages are deleted, possibly after the sound manager is gone: it must
    // never make one.
    virtual void ReleaseStageSoundList(const std::string& name) { (void)name; }

    // The board, as the other screens see it. A new board host window (id 4),
    // not yet shown, or null when no board exists.
    virtual TMyWindow* MakeBoardHostWindow() { return nullptr; }
    // Creates the board if needed and resets its backdrop fader.
    virtual void ResetBoardBackdrop() {}
    // The player's difficulty settings changed (custom mode applied).
    virtual void OnBoardSettingsChanged() {}
    // The game type of the running level.
    virtual int GetBoardGameType() { return 0; }
    // The game's current tileset changed (the game menu's browser): the
    // running level shows its cells with it at once.
    virtual void OnBoardTilesetChanged() {}

    // The main menu's backdrop; null: the menu has none.
    virtual std::unique_ptr<TMenuBackdrop> MakeMenuBackdrop() { return nullptr; }

    // Opens a web address the screens already checked (http and https only)
    // in the player's browser; false when it could not.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
};

// The game's one way to play a sound and ask after it, through its host; an
// empty id plays nothing and is never playing.
void GamePlaySound(const std::string& soundId);
bool GameIsSoundPlaying(const std::string& soundId);
