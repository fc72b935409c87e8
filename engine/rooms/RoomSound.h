#pragma once

#include <string>

class TiXmlElement;

// What spaces need of the sound manager beyond the scene sound hooks (play
// and stop by id): music and the spaces' own sound playlists. Start-up
// installs an implementation over the sound manager; tests install spies.
// Without one, music calls and playlists do nothing.
class TRoomSoundHooks {
public:
    virtual ~TRoomSoundHooks() = default;

    // Playing the current track again does not restart it.
    virtual void PlayMusic(const std::string& musicId) { (void)musicId; }
    virtual void StopMusic() {}
    // The element's "sound" children become a sound playlist under that name,
    // replacing one of the same name; its streams stay closed.
    virtual void AddSoundPlayList(const std::string& name, const TiXmlElement* element) {
        (void)name, (void)element;
    }
    // Open / release the streams of the named playlist when it exists.
    virtual void LoadStreams(const std::string& name) { (void)name; }
    virtual void UnloadStreams(const std::string& name) { (void)name; }
};

// Not owned; null removes them.
void SetRoomSoundHooks(TRoomSoundHooks* hooks);
TRoomSoundHooks* GetRoomSoundHooks();

// The program's own playlists ("music", "music1", "sound", "voice"); a space
// may not store its playlist under one of these names.
bool IsStandardPlaylistName(const std::string& name);
