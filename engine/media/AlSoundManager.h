#pragma once

#include "engine/media/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TAlStream;

// The OpenAL engine: each Ogg Vorbis file is a stream with two buffers that the
// audio thread keeps refilling. Opening a stream checks its first page only;
// a decoding thread reads the rest of the headers meanwhile (a play that
// comes first reads them itself). One lock guards the stream table, the decode
// block and every OpenAL call; every public operation takes it. Without an
// audio device the engine stays silent: every open fails, every query is false.
class TAlSoundManager final : public IAudioEngine {
public:
    // Opens the default device, or adopts the given one (a loopback device in
    // tests; owned from here on) and makes a context on it with the attributes.
    TAlSoundManager();
    TAlSoundManager(ALCdevice* device, const ALCint* contextAttributes);
    ~TAlSoundManager() override;
    TAlSoundManager(const TAlSoundManager&) = delete;
    TAlSoundManager& operator=(const TAlSoundManager&) = delete;

    // The program-wide engine on the default device: made on first use.
    static TAlSoundManager* Instance();
    // Null before Instance and after Destroy.
    static TAlSoundManager* Get();
    // Shuts the program-wide engine down and deletes it (a device still being
    // prepared is waited for and closed).
    static void Destroy();
    // Opens the default device and makes its context on another thread while
    // start-up goes on (opening the audio device is slow); the first Instance
    // takes them over. Nothing happens once the engine exists or while a
    // preparation is pending.
    static void PrepareDefaultDevice();

    bool HasDevice() const { return mContext != nullptr; }
    ALCdevice* GetDevice() const { return mDevice; }

    uint32_t OpenStream(const std::string& path) override;
    uint32_t Play(uint32_t streamId, bool loop, float gain) override;
    void UpdateStreams() override;
    void Stop(uint32_t source) override;
    void Pause(uint32_t source, bool pause) override;
    bool IsPlaying(uint32_t source) override;
    bool IsPaused(uint32_t source) override;
    void SetGain(uint32_t source, float gain) override;
    void Unload(uint32_t streamId) override;
    // Closes every stream and releases the context and the device.
    void Shutdown();

    // 0 opened, 1 playing, 2 stopped, 3 paused; -1 for an unknown stream.
    int GetStreamState(uint32_t streamId);
    size_t GetStreamCount();

    // The bytes decoded into one buffer at most.
    static constexpr size_t kBlockSize = 49152;

private:
    struct TOpened {
        ALCdevice* device = nullptr;
        ALCcontext* context = nullptr;
    };
    // Adopts a device and a context made on the preparing thread.
    explicit TAlSoundManager(const TOpened& opened);
    static TOpened TakePrepared();
    void SetUp(const ALCint* contextAttributes);
    void UseContext(ALCcontext* context);
    TAlStream* FindStreamBySource(ALuint source);
    void CloseStream(TAlStream& stream);
    void CloseDecoder(TAlStream& stream);
    // Reads the stream's Vorbis headers once; false when it cannot play
    // (logged the first time). Called with the lock held.
    bool DecodeHeaders(TAlStream& stream);
    // With the lock held: starts the decoding thread unless it runs.
    void StartDecoding();
    // The decoding thread: one waiting stream per hold of the lock until none waits.
    void DecodePending();
    // Without the lock held: ends the decoding thread and waits for it.
    void StopDecoding();
    bool FillBuffer(TAlStream& stream, ALuint buffer);

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    std::mutex mMutex;
    std::map<uint32_t, std::unique_ptr<TAlStream>> mStreams;
    std::vector<char> mBlock;
    std::thread mDecoder;
    bool mDecoding = false;     // the decoding thread runs (under the lock)
    bool mStopDecoding = false; // asks it to end (under the lock)
};

// Reads alGetError; any error is logged as "OpenAL error: <text>". True when there was one.
bool CheckAlError();
const char* GetAlErrorText(ALenum error);
