#pragma once

#include "engine/gui/GuiHost.h"
#include "tests/support/FakeHost.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvtest {

// The toolkit's host while it lives (the one before it comes back after): every sound played goes
// to the log given (its own mSounds by default), every profile pair added is kept as "key=value"
// and answers HasProfilePair, and the player-name dialog is whatever mMakeUserNameWindow makes.
class FakeGuiHost final : public TGuiHost {
public:
    explicit FakeGuiHost(std::vector<std::string>* soundLog = nullptr)
        : mSoundLog(soundLog ? soundLog : &mSounds) {}
    FakeGuiHost(const FakeGuiHost&) = delete;
    FakeGuiHost& operator=(const FakeGuiHost&) = delete;

    void PlaySound(const std::string& soundId) override { mSoundLog->push_back(soundId); }
    TMyWindow* MakeUserNameWindow(TFlyWindowListener* listener) override {
        return mMakeUserNameWindow ? mMakeUserNameWindow(listener) : nullptr;
    }
    bool HasProfilePair(const std::string& key, const std::string& value) override {
        if (mAnswerEveryPair) {
            return *mAnswerEveryPair;
        }
        return std::find(mPairs.begin(), mPairs.end(), key + "=" + value) != mPairs.end();
    }
    void AddProfilePair(const std::string& key, const std::string& value) override {
        mPairs.push_back(key + "=" + value);
    }

    std::vector<std::string> mSounds;
    std::vector<std::string> mPairs;
    // When set, HasProfilePair answers it for every pair, added or not.
    std::optional<bool> mAnswerEveryPair;
    std::function<TMyWindow*(TFlyWindowListener* listener)> mMakeUserNameWindow;

private:
    std::vector<std::string>* mSoundLog;
    HostInstall<TGuiHost> mInstall{this};
};

} // namespace korvtest
