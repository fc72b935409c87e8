#include "app/SoundLinks.h"

#include "engine/gui/GuiSound.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneSound.h"
#include "game/mosaic/StageSoundLists.h"
#include "game/screens/Settings.h"

namespace {

class TStageSoundSink final : public TStageSoundListSink {
public:
    void AddSoundList(const std::string& name, TiXmlElement* stageElement) override {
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
            manager->RemoveSoundPlayList(name);
        }
    }
};

class TManagerVolumeSink final : public TVolumeSink {
public:
    void SetMusicVolume(float volume) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->SetMusicVolume(volume);
        }
    }
    void SetSoundVolume(int kind, float volume) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->SetSoundVolume(kind, volume);
        }
    }
};

TStageSoundSink gStageSink;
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
}

void RemoveSoundLinks() {
    SetSceneSoundHooks(nullptr, nullptr);
    SetGuiSoundHook(nullptr);
    if (TSettings::GetVolumeSink() == &gVolumeSink) {
        TSettings::SetVolumeSink(nullptr);
    }
    SetStageSoundListSink(nullptr);
}
