#pragma once

#include "engine/core/KorvellinCommon/SharedPtr.h"
#include "engine/core/Timer.h"

#include <cstdint>
#include <string>

class TiXmlElement;

// Told when a sound entry has played out all its repeats (the playlist).
class TSoundInfoListener {
public:
    virtual ~TSoundInfoListener() = default;
    // Called from TAlSoundInfo::Update on the main thread; may play another entry.
    virtual void OnSoundFinished() {}
};

// "assets/" before the name; the loader appends ".ogg".
std::string MakeSoundPath(const std::string& name);
// Where a sound path opens on disk: "assets/..." lies under the assets root.
std::string ResolveSoundPath(const std::string& soundPath);

// One sound file as a playlist knows it: id, repeats, base volume and start
// delay, played through the audio engine's stream. Shared through SharedPtr;
// the last reference gives the stream back.
class TAlSoundInfo final : public TTimerListener {
public:
    TAlSoundInfo();
    ~TAlSoundInfo() override;
    TAlSoundInfo(const TAlSoundInfo&) = delete;
    TAlSoundInfo& operator=(const TAlSoundInfo&) = delete;

    // A new entry read from an entry element ("id", "name", "loop", "volume",
    // "delay", "streamed"); with openNow its stream is opened at once.
    static SharedPtr<TAlSoundInfo> Create(const TiXmlElement* element, bool openNow);
    void LoadFromXml(const TiXmlElement* element, bool openNow);

    // Opens the stream when none is open; a file that fails leaves it 0.
    void OpenStream();
    // Starts a run of play-count plays, after the delay when there is one.
    void Play();
    // Starts one play now at the current volume.
    void Start();
    void Stop();
    void Unload();
    // Level 0..1 (clamped) times the base volume; applied at once when playing.
    void SetVolume(float level);
    // Restarts or finishes a play that ended and advances the delay.
    void Update(float dt);
    bool IsPlaying() const;
    bool IsPaused() const;

    // The delay has run out: start.
    void OnTimerComplete() override;

    uint32_t mStreamId = 0;
    uint32_t mSourceId = 0;
    std::string mId;
    std::string mFilePath;
    int mPlayCount = 1; // -1: endless
    int mPlaysLeft = 1;
    float mCurrentVolume = 1.0f;
    float mBaseVolume = 1.0f;
    float mDelay = 0.0f;
    TTimer mDelayTimer;
    TSoundInfoListener* mFinishedListener = nullptr; // not owned
    bool mStreamed = true;
};
