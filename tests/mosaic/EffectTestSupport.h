#pragma once

#include "game/mosaic/EffectSound.h"
#include "game/mosaic/MosaicLayout.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"

#include <string>
#include <vector>

namespace effecttest {

// Records what the effects play while it lives; IsSoundPlaying answers
// mPlaying. The sound manager is back afterwards.
class SoundRecorder final {
public:
    SoundRecorder() {
        SetEffectSoundHooks(
            [this](const std::string& id) {
                mPlayed.push_back(id);
                mPlaying = mPlaying || mLatch;
            },
            [this](const std::string&) { return mPlaying; });
    }
    ~SoundRecorder() { SetEffectSoundHooks(nullptr, nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    int Count(const std::string& id) const {
        int n = 0;
        for (const std::string& played : mPlayed) {
            n += played == id ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> mPlayed;
    bool mPlaying = false;
    // A play makes IsSoundPlaying true until the test clears mPlaying.
    bool mLatch = false;
};

// A layout read from inline lines ("1" a colour, "0" none) under a temporary
// assets root.
class LayoutFixture : public mosaictest::AssetsFixture {
protected:
    bool Load(const std::vector<std::string>& lines) {
        Write("layouts/e.xml", layouttest::LayoutXml(lines));
        return mLayout.LoadFromFile("layouts/e.xml", nullptr, "", nullptr, false);
    }

    MosaicLayout_t mLayout;
};

// Steps a fake clock: calls update(n) for n = 1, 2, ... until it answers
// true or the limit is reached; answers the step that ended it, or 0.
template <typename F> int StepUntil(int limit, F update) {
    for (int n = 1; n <= limit; ++n) {
        if (update(n)) {
            return n;
        }
    }
    return 0;
}

} // namespace effecttest
