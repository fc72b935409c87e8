#pragma once

#include "engine/media/AlSoundInfo.h"

#include <string>
#include <vector>

class TiXmlElement;

// A named group of sound entries read from one XML element. The manager owns
// playlists by name; the board and rooms open and close the streams of their
// own lists with LoadStreams / UnloadStreams.
class TPlayList : public TSoundInfoListener {
public:
    TPlayList() = default;
    ~TPlayList() override = default;
    TPlayList(const TPlayList&) = delete;
    TPlayList& operator=(const TPlayList&) = delete;

    // Appends one entry per child element of that name, in document order,
    // each reporting its end to this list; loaded := openNow.
    void LoadEntries(const TiXmlElement* element, const std::string& entryName, bool openNow);
    // Opens every entry's stream that is not open; the list is then loaded.
    void LoadStreams();
    // Gives every stream back at once (playing entries fall silent); not loaded.
    void UnloadStreams();
    // The first entry of exactly that id, or empty.
    SharedPtr<TAlSoundInfo> FindSound(const std::string& id) const;

    bool IsLoaded() const { return mLoaded; }
    float GetLevel() const { return mLevel; }
    // Stores the level clamped to 0..1 and applies it.
    void ApplyLevel(float level);
    const std::vector<SharedPtr<TAlSoundInfo>>& GetEntries() const { return mEntries; }

    // Starts the entry of that id; false when the list does not hold it.
    virtual bool Play(const std::string& id) = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying(const std::string& id) = 0;
    // Once per frame on the main thread.
    virtual void Update(float dt);
    virtual void SetVolume(float level) = 0;

protected:
    std::vector<SharedPtr<TAlSoundInfo>> mEntries;
    float mLevel = 1.0f;
    bool mLoaded = false;
};

// Effects or voices: every entry plays on its own, several at once.
class TSoundPlayList final : public TPlayList {
public:
    // kind 0: effects (sound volume), any other: voices (voice volume).
    TSoundPlayList(const TiXmlElement* element, const std::string& entryName, bool openNow,
                   int kind);

    int GetKind() const { return mKind; }

    bool Play(const std::string& id) override;
    void Pause(bool pause) override;
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void SetVolume(float level) override;

private:
    int mKind = 0;
};

// A linear value between 0 and 1 over a duration, for the music cross-fade.
struct TCrossFade {
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mValue = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    bool mRunning = false;

    void Start(float from, float to, float duration);
    // Advances a running fade; true when it has just finished.
    bool Update(float dt);
};

// One track at a time: a change fades the current track out, stops it, then
// starts the next from silence and fades it in.
class TMusicPlayList final : public TPlayList {
public:
    // A full fade takes this long; a fade over no distance takes kShortFade.
    static constexpr float kFullFade = 5.0f;
    static constexpr float kShortFade = 0.1f;

    // Music streams are always opened at once.
    TMusicPlayList(const TiXmlElement* element, const std::string& entryName);

    // Starts the first track, or a random one (never the last of two or more).
    bool PlayFirst(bool random);
    bool SwitchTo(const std::string& id);
    void StartCurrent(const SharedPtr<TAlSoundInfo>& entry);
    void FadeOut();
    size_t IndexOf(const SharedPtr<TAlSoundInfo>& entry) const;

    const SharedPtr<TAlSoundInfo>& GetCurrent() const { return mCurrent; }
    const SharedPtr<TAlSoundInfo>& GetNext() const { return mNext; }
    const TCrossFade& GetCrossFade() const { return mCrossFade; }
    bool IsPaused() const { return mPaused; }

    bool Play(const std::string& id) override;
    void Pause(bool pause) override;
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void SetVolume(float level) override;
    // The current track played out: the next entry in list order, wrapping.
    void OnSoundFinished() override;

private:
    TCrossFade mCrossFade;
    bool mPaused = false;
    SharedPtr<TAlSoundInfo> mCurrent;
    SharedPtr<TAlSoundInfo> mNext;
};
