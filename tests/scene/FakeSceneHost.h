#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/scene/SceneHost.h"
#include "tests/support/FakeHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvtest {

// The scene's host while it lives (the one before it comes back after): every sound played or
// stopped goes to the log given (its own mSounds by default) as "play <id>" / "stop <id>", hint
// marks are whatever mMakeHintEffect makes, and collection points add up in
// mScore.
class FakeSceneHost final : public TSceneHost {
public:
    explicit FakeSceneHost(std::vector<std::string>* soundLog = nullptr)
        : mSoundLog(soundLog ? soundLog : &mSounds) {}
    FakeSceneHost(const FakeSceneHost&) = delete;
    FakeSceneHost& operator=(const FakeSceneHost&) = delete;

    void PlaySound(const std::string& soundId) override { mSoundLog->push_back("play " + soundId); }
    void StopSound(const std::string& soundId) override { mSoundLog->push_back("stop " + soundId); }
    std::unique_ptr<DrawObject> MakeHintEffect(const TRect& box) override {
        return mMakeHintEffect ? mMakeHintEffect(box) : nullptr;
    }
    void AddCollectionScore(int points) override {
        mScore += points;
        mScoreCalls.push_back(points);
    }

    std::vector<std::string> mSounds;
    std::function<std::unique_ptr<DrawObject>(const TRect& box)> mMakeHintEffect;
    int mScore = 0;
    std::vector<int> mScoreCalls;

private:
    std::vector<std::string>* mSoundLog;
    HostInstall<TSceneHost> mInstall{this};
};

} // namespace korvtest
