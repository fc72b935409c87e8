#pragma once

#include "engine/core/KorvellinCommon/SharedPtr.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class IAudioEngine;
class TiXmlElement;
class TMusicPlayList;
class TSoundPlayList;

// The one access point for sound: named sound playlists (kind 0 effects, kind
// 1 voices) and music playlists, played by entry id; the three volume levels;
// and the "audio" thread that keeps the engine's streams fed. Every operation
// runs on the main thread.
class TSoundManager final {
public:
    ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Get-or-create: the first call makes the OpenAL engine on the default
    // device (silent when there is none), then the manager and its thread.
    static TSoundManager* Instance();
    // The manager if it exists, else null; never makes one.
    static TSoundManager* Get();
    // Makes the manager, when none exists, over an engine the caller keeps
    // (installed as the audio engine until Destroy); the audio thread starts
    // only when asked. Tests and tools use it; the game uses Instance.
    static TSoundManager* CreateWith(IAudioEngine* engine, bool startThread);
    // Stops and joins the audio thread, releases the music lists, then the
    // sound lists, deletes the manager, then shuts the OpenAL engine down.
    static void Destroy();

    // Reads "sounds.xml": the lists "music", "music1" (music), "sound" (kind 0)
    // and "voice" (kind 1), all opened now. A missing file leaves no lists.
    void LoadConfig(const std::string& path);
    // An empty name does nothing; a list of the same name is replaced.
    void AddSoundPlayList(const std::string& name, const TiXmlElement* element,
                          const std::string& entryName, bool openNow, int kind);
    void AddMusicPlayList(const std::string& name, const TiXmlElement* element,
                          const std::string& entryName, bool unused = true);
    SharedPtr<TSoundPlayList> FindSoundPlayList(const std::string& name) const;
    SharedPtr<TMusicPlayList> FindMusicPlayList(const std::string& name) const;
    // Stops the list's sounds and drops it; its streams go with its last reference.
    void RemoveSoundPlayList(const std::string& name);

    // The first loaded sound list (in name order) that holds the id plays it.
    void PlaySound(const std::string& id);
    // Cross-fades to the track of that id in the first music list that holds it.
    void PlayMusic(const std::string& id);
    // Starts the music list of exactly that name when it is loaded.
    void PlayMusicList(const std::string& name, bool random);
    // Stops the first entry of that id in any sound list, loaded or not.
    void StopSound(const std::string& id);
    // Fades out every music list.
    void StopMusic();
    // kind 0: effects, 1: voices. Lists get the level clamped to 0..1; the
    // value is stored as given, for lists added later.
    void SetSoundVolume(int kind, float level);
    void SetMusicVolume(float level);
    float GetSoundVolume() const { return mSoundVolume; }
    float GetVoiceVolume() const { return mVoiceVolume; }
    float GetMusicVolume() const { return mMusicVolume; }

    bool IsSoundPlaying(const std::string& id) const;
    bool IsMusicPlaying(const std::string& id) const;
    bool IsAnyMusicPlaying() const;

    // Once per frame: advances every sound list, then every music list.
    void Update(float dt);
    // Focus loss (true) and gain (false): every list pauses or resumes.
    void Pause(bool pause);

    bool IsAudioThreadRunning() const { return mThread.joinable(); }

private:
    TSoundManager(IAudioEngine* engine, bool startThread);
    void AudioThreadMain();
    void StopAudioThread();

    std::map<std::string, SharedPtr<TSoundPlayList>> mSoundLists;
    std::map<std::string, SharedPtr<TMusicPlayList>> mMusicLists;
    float mSoundVolume = 1.0f;
    float mMusicVolume = 1.0f;
    float mVoiceVolume = 1.0f;
    IAudioEngine* mEngine = nullptr; // not owned
    std::thread mThread;
    std::atomic<bool> mAudioStop{false};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
};

// TSoundManager::PlaySound of the manager when it exists. They never make
// one, so a sound asked for in a test or during shutdown stays silent.
void PlaySound(const char* id);
void PlaySound(const std::string& id);
// Likewise the manager's music and volume calls.
void PlayMusic(const std::string& id);
void StopMusic();
void SetMusicVolume(float volume);
void SetSoundVolume(int kind, float volume);
