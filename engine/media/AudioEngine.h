#pragma once

#include <cstdint>
#include <string>

// The sound output under the playlists and entries: streams opened from files,
// played on sources, refilled by the audio thread. The OpenAL engine is the
// real one; tests drive the playlists through fakes. Every operation is safe
// with ids that are 0, unknown or already released.
class IAudioEngine {
public:
    virtual ~IAudioEngine() = default;

    // Opens a file (a file-system path) as a stream; 0 when it cannot be opened.
    virtual uint32_t OpenStream(const std::string& path) = 0;
    // Plays the stream from its beginning; the source that plays it, 0 on failure.
    virtual uint32_t Play(uint32_t streamId, bool loop, float gain) = 0;
    // One refill pass over every playing stream (the audio thread's work).
    virtual void UpdateStreams() = 0;
    virtual void Stop(uint32_t source) = 0;
    // Pauses a playing source or resumes a paused one; other sources stay as they are.
    virtual void Pause(uint32_t source, bool pause) = 0;
    virtual bool IsPlaying(uint32_t source) = 0;
    virtual bool IsPaused(uint32_t source) = 0;
    virtual void SetGain(uint32_t source, float gain) = 0;
    // Closes the stream and frees its source and buffers.
    virtual void Unload(uint32_t streamId) = 0;
};

// The engine in force: the installed one, else a silent engine on which every
// open fails and every query answers false.
IAudioEngine& AudioEngine();
// Installs an engine (not owned); null restores the silent one. Main thread
// only, while no audio thread runs.
void SetAudioEngine(IAudioEngine* engine);
// The installed engine, or null.
IAudioEngine* GetInstalledAudioEngine();
