#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

class TAlSoundManager;

namespace korvtest {

// Writes an Ogg Vorbis file of a sine (every channel the same) with libvorbisenc.
// False when the encoder refuses the parameters.
bool WriteOggSine(const std::string& path, int channels, int rate, float seconds, float freq,
                  float amplitude);

// An OpenAL engine on a loopback device: nothing plays in real time; the test
// renders stereo float frames on demand, so buffers are processed exactly when
// it says so. Null engine when the extension is missing.
class LoopbackEngine final {
public:
    static constexpr int kRate = 22050;

    LoopbackEngine();
    ~LoopbackEngine();
    LoopbackEngine(const LoopbackEngine&) = delete;
    LoopbackEngine& operator=(const LoopbackEngine&) = delete;

    TAlSoundManager* Engine() const { return mEngine.get(); }
    // Renders that many stereo frames; returns the root mean square of all samples.
    float Render(int frames);
    // Renders in steps of one refill pass each (UpdateStreams between them).
    float RenderWithUpdates(int frames, int step = 2048);

private:
    std::unique_ptr<TAlSoundManager> mEngine;
    std::vector<float> mScratch;
};

} // namespace korvtest
