#pragma once

#include "game/mosaic/MosaicLayout.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"
#include "tests/screens/FakeGameHost.h"

#include <string>
#include <vector>

namespace effecttest {

// Records the ids the effects play while it lives; IsSoundPlaying answers
// mPlaying.
class SoundRecorder final : public korvtest::FakeGameHost {
public:
    SoundRecorder() : FakeGameHost(nullptr, "") {}

    std::vector<std::string>& mPlayed = mLog;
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
