/*
 * Connects the stages' sound lists, the volume settings, the toolkit and scene sounds and the room
 * hooks to the sound manager, through three file-scope sink objects and capture-free lambdas.
 * InstallStageSoundSink and InstallSoundHooks set them up, and RemoveSoundLinks clears them again.
 * Where this code reaches the manager itself, it goes through Get() and skips the work when that
 * returns null. The stage sink's AddSoundList alone uses Instance().
 */
#include "app/SoundLinks.h"

#include "engine/gui/GuiSound.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomSound.h"
#include "engine/scene/SceneSound.h"
#include "game/mosaic/StageSoundLists.h"
#include "game/screens/Settings.h"

namespace {

// The manager's sound playlist of that name; null without a manager or a list.
SharedPtr<TSoundPlayList> FindSoundList(const std::string& name) {
    TSoundManager* manager = TSoundManager::Get();
    return manager ? manager->FindSoundPlayList(name) : SharedPtr<TSoundPlayList>();
}

class TStageSoundSink final : public TStageSoundListSink {
public:
    void AddSoundList(const std::string& name, TiXmlElement* stageElement) override {
        // Through Instance(), unlike the other paths here: the stages add their lists while
        // stages.xml loads, before InitApplication's own call that makes the manager.
        TSoundManager::Instance()->AddSoundPlayList(name, stageElement, "sound", false, 0);
    }
    // Runs when the stages are cleared, possibly after the manager is gone:
    // never makes one.
    void ReleaseSoundList(const std::string& name) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            if (SharedPtr<TSoundPlayList> list = manager->FindSoundPlayList(name)) {
                list->Stop();
                list->UnloadStreams();
            }
            // The name is removed even when no list was found to stop.
            manager->RemoveSoundPlayList(name);
        }
    }
};

class TManagerVolumeSink final : public TVolumeSink {
public:
    void SetMusicVolume(float volume) override { ::SetMusicVolume(volume); }
    void SetSoundVolume(int kind, float volume) override { ::SetSoundVolume(kind, volume); }
};

// Rooms' music and their own sound playlists. Never makes the manager: a room
// can outlive it at shutdown.
class TRoomSoundLinks final : public TRoomSoundHooks {
public:
    void PlayMusic(const std::string& musicId) override { ::PlayMusic(musicId); }
    void StopMusic() override { ::StopMusic(); }
    void AddSoundPlayList(const std::string& name, const TiXmlElement* element) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->AddSoundPlayList(name, element, "sound", false, 0);
        }
    }
    void LoadStreams(const std::string& name) override {
        if (SharedPtr<TSoundPlayList> list = FindSoundList(name)) {
            list->LoadStreams();
        }
    }
    void UnloadStreams(const std::string& name) override {
        if (SharedPtr<TSoundPlayList> list = FindSoundList(name)) {
            list->UnloadStreams();
        }
    }
};

// These are file-scope objects, so the addresses handed to the hooks stay valid until
// RemoveSoundLinks, which compares against them.
TStageSoundSink gStageSink;
TRoomSoundLinks gRoomSoundLinks;
TManagerVolumeSink gVolumeSink;

void StopSound(const std::string& id) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->StopSound(id);
    }
}

} // namespace

void InstallStageSoundSink() {
    SetStageSoundListSink(&gStageSink);
}

void InstallSoundHooks() {
    TSettings::SetVolumeSink(&gVolumeSink);
    SetGuiSoundHook([](const std::string& id) { PlaySound(id); });
    SetSceneSoundHooks([](const std::string& id) { PlaySound(id); },
                       [](const std::string& id) { StopSound(id); });
    SetRoomSoundHooks(&gRoomSoundLinks);
}

void RemoveSoundLinks() {
    // Cleared only while the hooks are still ours, so hooks that other code installed later stay
    // in place.
    if (GetRoomSoundHooks() == &gRoomSoundLinks) {
        SetRoomSoundHooks(nullptr);
    }
    // Cleared whoever set them, with no such check.
    SetSceneSoundHooks(nullptr, nullptr);
    SetGuiSoundHook(nullptr);
    if (TSettings::GetVolumeSink() == &gVolumeSink) {
        TSettings::SetVolumeSink(nullptr);
    }
    SetStageSoundListSink(nullptr);
}
