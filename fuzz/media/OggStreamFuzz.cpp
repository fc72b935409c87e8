#include "engine/media/AlSoundManager.h"
#include "fuzz/support/FuzzSupport.h"

#include <AL/alext.h>

#include <vector>

namespace {

// One OpenAL engine on a loopback device for the whole run: buffers are
// processed only when samples are rendered here, so every input is decoded
// through the same refill path as in the game, without an audio device.
struct Loopback {
    Loopback() {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     22050,
                                     0};
        engine = new TAlSoundManager(open ? open(nullptr) : nullptr, attributes);
    }
    TAlSoundManager* engine = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<float> scratch = std::vector<float>(2 * 8192);
};

Loopback& Device() {
    // Kept for the process: the run ends with exit.
    static Loopback* loopback = new Loopback();
    return *loopback;
}

} // namespace

// An Ogg Vorbis file opened, played (once plain, once looping) and refilled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("fuzz.ogg", data, size);
    Loopback& device = Device();
    TAlSoundManager& engine = *device.engine;
    uint32_t stream = engine.OpenStream(korvfuzz::AssetsRoot() + "fuzz.ogg");
    for (bool loop : {false, true}) {
        uint32_t source = engine.Play(stream, loop, 1.0f);
        for (int pass = 0; pass < 6 && engine.IsPlaying(source); ++pass) {
            if (device.render && engine.HasDevice()) {
                device.render(engine.GetDevice(), device.scratch.data(), 8192);
            }
            engine.UpdateStreams();
        }
    }
    engine.Unload(stream);
    return 0;
}
