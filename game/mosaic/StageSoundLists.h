#pragma once

#include <string>

class TiXmlElement;

// Where the stages put their own sound playlists: the sound manager's side of
// it. Until a sink is installed the stages make no playlists, and releasing one
// at shutdown can never bring a sound manager back to life.
class TStageSoundListSink {
public:
    virtual ~TStageSoundListSink() = default;
    // Makes (or replaces) the playlist of that name from the stage element's
    // "sound" children, not loaded now, not a voice list.
    virtual void AddSoundList(const std::string& name, TiXmlElement* stageElement) = 0;
    // Stops, unloads and removes the playlist when it exists. Runs when stages
    // are deleted, possibly after the sound manager is gone: it must test for
    // the manager without making one.
    virtual void ReleaseSoundList(const std::string& name) = 0;
};

// Non-owning; null removes it. The owner removes it before it goes away.
void SetStageSoundListSink(TStageSoundListSink* sink);

// Both do nothing for an empty name or without a sink.
void AddStageSoundList(const std::string& name, TiXmlElement* stageElement);
void ReleaseStageSoundList(const std::string& name);
