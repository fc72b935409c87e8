/*
 * Runs the process-wide sound manager through a single global pointer: Instance or CreateWith
 * makes it, Get reads it and Destroy deletes it. The constructor installs the engine and may start
 * a thread that calls UpdateStreams about every 100 ms until told to stop, and the destructor
 * stops that thread before it releases any list. Playlists live in two maps keyed by name, so
 * every search runs in name order and stops at the first list that accepts. Stored volumes are
 * applied to each list as it is added, and the free functions at the end forward to an existing
 * manager or do nothing.
 */
#include "engine/media/SoundManager.h"

#include "engine/core/XmlReader.h"
#include "engine/media/AlSoundManager.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/PlayList.h"

#include <pthread.h>

#include <chrono>

namespace {

TSoundManager* gManager = nullptr;

} // namespace

TSoundManager::TSoundManager(IAudioEngine* engine, bool startThread) : mEngine(engine) {
    // Installed before the thread starts; the lists reach the engine through AudioEngine(), the
    // thread through mEngine.
    SetAudioEngine(engine);
    if (startThread) {
        // The lambda captures this, so the thread must be joined before the manager goes, which
        // the destructor does first.
        mThread = std::thread([this] { AudioThreadMain(); });
    }
}

TSoundManager::~TSoundManager() {
    // Joined before the lists are released, so no UpdateStreams pass runs while their streams are
    // given back.
    StopAudioThread();
    // Music first, then sounds; entries give their streams back as they go.
    mMusicLists.clear();
    mSoundLists.clear();
    // Uninstalls only while the installed engine is still this manager's, leaving any other
    // installed engine in place.
    if (GetInstalledAudioEngine() == mEngine) {
        SetAudioEngine(nullptr);
    }
}

TSoundManager* TSoundManager::Instance() {
    if (!gManager) {
        // A manager made earlier by CreateWith is returned as it is.
        gManager = new TSoundManager(TAlSoundManager::Instance(), true);
    }
    return gManager;
}

TSoundManager* TSoundManager::Get() {
    return gManager;
}

TSoundManager* TSoundManager::CreateWith(IAudioEngine* engine, bool startThread) {
    if (!gManager) {
        gManager = new TSoundManager(engine, startThread);
    }
    return gManager;
}

void TSoundManager::Destroy() {
    // Deleting a null manager does nothing, so a second Destroy only repeats the OpenAL shutdown,
    // which runs whichever engine the manager used.
    delete gManager;
    gManager = nullptr;
    TAlSoundManager::Destroy();
}

void TSoundManager::AudioThreadMain() {
    pthread_setname_np(pthread_self(), "audio");
    while (!mAudioStop.load()) {
        mEngine->UpdateStreams();
        std::unique_lock<std::mutex> lock(mWakeMutex);
        // The wait lasts up to 100 ms, and the predicate ends it as soon as a stop is requested.
        mWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return mAudioStop.load(); });
    }
}

void TSoundManager::StopAudioThread() {
    {
        // Setting the flag under the wait's mutex means the thread cannot check it, miss the store
        // and then sleep through the notify.
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mAudioStop.store(true);
    }
    mWake.notify_all();
    // Not joinable when no thread was started or it was already joined, so a second call only sets
    // the flag again.
    if (mThread.joinable()) {
        mThread.join();
    }
}

void TSoundManager::LoadConfig(const std::string& path) {
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    // Without a root element no list is added and existing lists stay.
    if (!root) {
        return;
    }
    AddMusicPlayList("music", root, "music");
    AddMusicPlayList("music1", root, "music1");
    AddSoundPlayList("sound", root, "sound", true, 0);
    AddSoundPlayList("voice", root, "voice", true, 1);
}

void TSoundManager::AddSoundPlayList(const std::string& name, const TiXmlElement* element,
                                     const std::string& entryName, bool openNow, int kind) {
    if (name.empty()) {
        return;
    }
    SharedPtr<TSoundPlayList> list(new TSoundPlayList(element, entryName, openNow, kind));
    // A non-zero kind of any value takes the voice level.
    list->ApplyLevel(kind == 0 ? mSoundVolume : mVoiceVolume);
    // Assignment drops a list of the same name without stopping it; its entries go with its last
    // reference.
    mSoundLists[name] = list;
}

void TSoundManager::AddMusicPlayList(const std::string& name, const TiXmlElement* element,
                                     const std::string& entryName, bool unused) {
    (void)unused;
    if (name.empty()) {
        return;
    }
    SharedPtr<TMusicPlayList> list(new TMusicPlayList(element, entryName));
    list->ApplyLevel(mMusicVolume);
    mMusicLists[name] = list;
}

SharedPtr<TSoundPlayList> TSoundManager::FindSoundPlayList(const std::string& name) const {
    auto it = mSoundLists.find(name);
    return it == mSoundLists.end() ? SharedPtr<TSoundPlayList>() : it->second;
}

SharedPtr<TMusicPlayList> TSoundManager::FindMusicPlayList(const std::string& name) const {
    auto it = mMusicLists.find(name);
    return it == mMusicLists.end() ? SharedPtr<TMusicPlayList>() : it->second;
}

void TSoundManager::RemoveSoundPlayList(const std::string& name) {
    auto it = mSoundLists.find(name);
    if (it == mSoundLists.end()) {
        return;
    }
    // The local reference keeps the list alive through Stop after the map has let go of it.
    SharedPtr<TSoundPlayList> list = it->second;
    mSoundLists.erase(it);
    list->Stop();
}

void TSoundManager::PlaySound(const std::string& id) {
    if (id.empty()) {
        return;
    }
    for (auto& [name, list] : mSoundLists) {
        // Unloaded lists are skipped; with the config names "sound" sorts before "voice", so an id
        // in both plays as an effect.
        if (list->IsLoaded() && list->Play(id)) {
            return;
        }
    }
}

void TSoundManager::PlayMusic(const std::string& id) {
    for (auto& [name, list] : mMusicLists) {
        // Only the first list holding the id switches; other music lists keep their current
        // tracks.
        if (list->IsLoaded() && list->Play(id)) {
            return;
        }
    }
}

void TSoundManager::PlayMusicList(const std::string& name, bool random) {
    SharedPtr<TMusicPlayList> list = FindMusicPlayList(name);
    if (list && list->IsLoaded()) {
        list->PlayFirst(random);
    }
}

void TSoundManager::StopSound(const std::string& id) {
    for (auto& [name, list] : mSoundLists) {
        if (SharedPtr<TAlSoundInfo> entry = list->FindSound(id)) {
            entry->Stop();
            return;
        }
    }
}

void TSoundManager::StopMusic() {
    for (auto& [name, list] : mMusicLists) {
        list->Stop();
    }
}

void TSoundManager::SetSoundVolume(int kind, float level) {
    // Lists of any kind passed in get the level, including kinds other than 0 and 1.
    for (auto& [name, list] : mSoundLists) {
        if (list->GetKind() == kind) {
            list->ApplyLevel(level);
        }
    }
    // Only effects and voices have a level of their own: another kind (the
    // options window passes 2) must not overwrite the voice level.
    if (kind == 0) {
        mSoundVolume = level;
    } else if (kind == 1) {
        mVoiceVolume = level;
    }
}

void TSoundManager::SetMusicVolume(float level) {
    for (auto& [name, list] : mMusicLists) {
        list->ApplyLevel(level);
    }
    // Stored unclamped; ApplyLevel clamps again when a later list takes it.
    mMusicVolume = level;
}

bool TSoundManager::IsSoundPlaying(const std::string& id) const {
    for (const auto& [name, list] : mSoundLists) {
        if (list->IsPlaying(id)) {
            return true;
        }
    }
    return false;
}

bool TSoundManager::IsMusicPlaying(const std::string& id) const {
    for (const auto& [name, list] : mMusicLists) {
        if (list->IsPlaying(id)) {
            return true;
        }
    }
    return false;
}

bool TSoundManager::IsAnyMusicPlaying() const {
    for (const auto& [name, list] : mMusicLists) {
        const SharedPtr<TAlSoundInfo>& current = list->GetCurrent();
        // Only current tracks count, not a queued next track.
        if (current && current->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void TSoundManager::Update(float dt) {
    for (auto& [name, list] : mSoundLists) {
        list->Update(dt);
    }
    for (auto& [name, list] : mMusicLists) {
        list->Update(dt);
    }
}

void TSoundManager::Pause(bool pause) {
    for (auto& [name, list] : mSoundLists) {
        list->Pause(pause);
    }
    for (auto& [name, list] : mMusicLists) {
        list->Pause(pause);
    }
}

void PlaySound(const char* id) {
    // A null pointer is ignored rather than turned into a string.
    if (id) {
        PlaySound(std::string(id));
    }
}

void PlaySound(const std::string& id) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->PlaySound(id);
    }
}

void PlayMusic(const std::string& id) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->PlayMusic(id);
    }
}

void StopMusic() {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->StopMusic();
    }
}

void SetMusicVolume(float volume) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->SetMusicVolume(volume);
    }
}

void SetSoundVolume(int kind, float volume) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        manager->SetSoundVolume(kind, volume);
    }
}
