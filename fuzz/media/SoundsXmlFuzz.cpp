#include "engine/media/AudioEngine.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Every path opens as a fresh stream, so the playlists' play, fade and
// repeat logic runs for whatever the file describes, without a device.
class CountingEngine final : public IAudioEngine {
public:
    uint32_t OpenStream(const std::string& path) override { return path.empty() ? 0 : ++mNext; }
    uint32_t Play(uint32_t streamId, bool loop, float gain) override {
        (void)loop;
        (void)gain;
        return streamId;
    }
    void UpdateStreams() override {}
    void Stop(uint32_t source) override { (void)source; }
    void Pause(uint32_t source, bool pause) override {
        (void)source;
        (void)pause;
    }
    // Every other query sees the last play end, so repeats and hand-overs run.
    bool IsPlaying(uint32_t source) override { return source != 0 && (++mAsked % 3) != 0; }
    bool IsPaused(uint32_t source) override {
        (void)source;
        return false;
    }
    void SetGain(uint32_t source, float gain) override {
        (void)source;
        (void)gain;
    }
    void Unload(uint32_t streamId) override { (void)streamId; }

private:
    uint32_t mNext = 0;
    uint32_t mAsked = 0;
};

} // namespace

// "sounds.xml" through TSoundManager::LoadConfig, then every entry played once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("sounds.xml", data, size);
    CountingEngine engine;
    TSoundManager* manager = TSoundManager::CreateWith(&engine, false);
    manager->LoadConfig("sounds.xml");
    for (const char* name : {"sound", "voice"}) {
        if (SharedPtr<TSoundPlayList> list = manager->FindSoundPlayList(name)) {
            for (const SharedPtr<TAlSoundInfo>& entry : list->GetEntries()) {
                manager->PlaySound(entry->mId);
            }
        }
    }
    manager->PlayMusicList("music1", true);
    manager->PlayMusic("mainmenu");
    manager->SetSoundVolume(0, 0.5f);
    for (int i = 0; i < 8; ++i) {
        manager->Update(1.5f);
    }
    TSoundManager::Destroy();
    return 0;
}
