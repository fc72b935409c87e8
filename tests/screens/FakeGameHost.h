#pragma once

#include "game/screens/GameHost.h"
#include "tests/support/FakeHost.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class TMyWindow;

namespace korvtest {

// The game's host while it lives (the one before it comes back after). Every
// call goes to the log given (its own mLog by default): "<prefix><id>" for a
// sound ("sound " unless another prefix is given), "music <id>",
// "stop music", "music volume <percent>", "volume <kind> <percent>",
// "add list <name>" and "release list <name>". Music plays when asked; a
// sound is playing while mPlaying holds (mLatch sets it on every play). The
// board's calls are counted, and its host window is what mMakeBoardHostWindow
// makes.
class FakeGameHost : public TGameHost {
public:
    explicit FakeGameHost(std::vector<std::string>* log = nullptr,
                          std::string soundPrefix = "sound ")
        : mLog(log ? *log : mOwnLog), mSoundPrefix(std::move(soundPrefix)) {}
    FakeGameHost(const FakeGameHost&) = delete;
    FakeGameHost& operator=(const FakeGameHost&) = delete;

    void PlaySound(const std::string& soundId) override {
        mLog.push_back(mSoundPrefix + soundId);
        mPlaying = mPlaying || mLatch;
    }
    bool IsSoundPlaying(const std::string& soundId) override {
        (void)soundId;
        return mPlaying;
    }
    bool IsMusicPlaying(const std::string& musicId) override { return mMusic == musicId; }
    bool IsAnyMusicPlaying() override { return !mMusic.empty(); }
    void PlayMusic(const std::string& musicId) override {
        mLog.push_back("music " + musicId);
        mMusic = musicId;
    }
    void StopMusic() override {
        mLog.push_back("stop music");
        mMusic.clear();
    }
    void SetMusicVolume(float volume) override {
        mLog.push_back("music volume " + std::to_string(Percent(volume)));
    }
    void SetSoundVolume(int kind, float volume) override {
        mLog.push_back("volume " + std::to_string(kind) + " " + std::to_string(Percent(volume)));
    }
    void AddStageSoundList(const std::string& name, TiXmlElement* stageElement) override {
        (void)stageElement;
        mLog.push_back("add list " + name);
    }
    void ReleaseStageSoundList(const std::string& name) override {
        mLog.push_back("release list " + name);
    }

    TMyWindow* MakeBoardHostWindow() override {
        ++mHosts;
        return mMakeBoardHostWindow ? mMakeBoardHostWindow() : nullptr;
    }
    void ResetBoardBackdrop() override { ++mResets; }
    void OnBoardSettingsChanged() override { ++mSettingsNotices; }
    int GetBoardGameType() override { return mGameType; }
    void OnBoardTilesetChanged() override { ++mTilesetChanges; }
    bool OpenUrl(const std::string& url) override {
        mOpenedUrls.push_back(url);
        return true;
    }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : mLog) {
            n += entry == line ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> mOwnLog;
    std::vector<std::string>& mLog;
    std::string mSoundPrefix;
    std::string mMusic;
    bool mPlaying = false;
    // A play makes IsSoundPlaying true until the test clears mPlaying.
    bool mLatch = false;
    std::function<TMyWindow*()> mMakeBoardHostWindow;
    int mHosts = 0;
    int mResets = 0;
    int mSettingsNotices = 0;
    int mTilesetChanges = 0;
    int mGameType = 0;
    // The web addresses opened, in order; none leaves the test.
    std::vector<std::string> mOpenedUrls;

private:
    static int Percent(float volume) { return static_cast<int>(volume * 100 + 0.5f); }

    HostInstall<TGameHost> mInstall{this};
};

} // namespace korvtest
