/*
 * Hands out the program's audio engine. AudioEngine() returns the engine given to SetAudioEngine,
 * or a built-in silent one whose opens and plays return 0 and whose queries return false, so
 * callers always get an engine. Passing null goes back to the silent engine. The installed pointer
 * is only stored here, never deleted.
 */
#include "engine/media/AudioEngine.h"

namespace {

class TSilentAudioEngine final : public IAudioEngine {
public:
    uint32_t OpenStream(const std::string& path) override {
        (void)path;
        return 0;
    }
    uint32_t Play(uint32_t streamId, bool loop, float gain) override {
        (void)streamId;
        (void)loop;
        (void)gain;
        return 0;
    }
    void UpdateStreams() override {}
    void Stop(uint32_t source) override { (void)source; }
    void Pause(uint32_t source, bool pause) override {
        (void)source;
        (void)pause;
    }
    bool IsPlaying(uint32_t source) override {
        (void)source;
        return false;
    }
    bool IsPaused(uint32_t source) override {
        (void)source;
        return false;
    }
    void SetGain(uint32_t source, float gain) override {
        (void)source;
        (void)gain;
    }
    void Unload(uint32_t streamId) override { (void)streamId; }
};

TSilentAudioEngine gSilent;
IAudioEngine* gInstalled = nullptr;

} // namespace

IAudioEngine& AudioEngine() {
    return gInstalled ? *gInstalled : gSilent;
}

void SetAudioEngine(IAudioEngine* engine) {
    gInstalled = engine;
}

// Null while only the silent engine is in use.
IAudioEngine* GetInstalledAudioEngine() {
    return gInstalled;
}
