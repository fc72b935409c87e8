#pragma once

#include <functional>
#include <memory>
#include <string>

class TMyWindow;

// What the screens need of the sound manager. The game installs an adaptor to
// the real manager; until then, and in tests, this silent default answers.
class TScreenSound {
public:
    virtual ~TScreenSound() = default;
    virtual void PlaySound(const std::string& id) { (void)id; }
    virtual bool IsMusicPlaying(const std::string& id) {
        (void)id;
        return false;
    }
    virtual bool IsAnyMusicPlaying() { return false; }
    virtual void PlayMusic(const std::string& id) { (void)id; }
    virtual void StopMusic() {}
    virtual void SetMusicVolume(float volume) { (void)volume; }
    // kind 0 effects, 1 voices; the options pass 2 for the extra volume.
    virtual void SetSoundVolume(int kind, float volume) {
        (void)kind;
        (void)volume;
    }
};

TScreenSound& ScreenSound();
// Installs the sound adaptor (not owned); null restores the silent default.
void SetScreenSound(TScreenSound* sound);

// What the screens need of the board singleton: its host window, its backdrop,
// its settings notice and the running game type. The board installs its own;
// the default makes no host window.
class TScreenBoard {
public:
    virtual ~TScreenBoard() = default;
    // A new board host window (id 4), not yet shown, or null when no board exists.
    virtual TMyWindow* MakeHostWindow() { return nullptr; }
    // Creates the board if needed and resets its backdrop fader.
    virtual void ResetBackdrop() {}
    // The player's difficulty settings changed (custom mode applied).
    virtual void OnSettingsChanged() {}
    // The game type of the running level.
    virtual int GetGameType() { return 0; }
    // The game's current tileset changed (the game menu's browser): the
    // running level shows its cells with it at once.
    virtual void OnTilesetChanged() {}
};

TScreenBoard& ScreenBoard();
void SetScreenBoard(TScreenBoard* board);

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

using TMenuBackdropMaker = std::function<std::unique_ptr<TMenuBackdrop>()>;
// The maker the main menu calls; without one the menu has no backdrop.
void SetMenuBackdropMaker(TMenuBackdropMaker maker);
std::unique_ptr<TMenuBackdrop> MakeMenuBackdrop();

// Opens a web address; the default is the foundation's OpenUrl (http and
// https only). Tests install a recorder.
using TUrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(TUrlOpener opener);
bool OpenScreenUrl(const std::string& url);
