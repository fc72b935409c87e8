/*
 * Implements the event recorder and two movie builders. The recorder clears pending game events,
 * installs a receiver that appends each event's name, and on destruction removes that receiver and
 * clears again. FlatMovie and AlphaMovie encode Theora movies from a per-pixel colour function.
 */
#include "tests/objects/ObjectsTestSupport.h"

#include "engine/core/GameEvent.h"

namespace objectstest {

GameEventRecorder::GameEventRecorder() {
    ClearGameEvents();
    SetGameEventReceiver([this](const TGameEvent& event, const std::string& name) {
        // Only the first parameter is appended, and an empty one leaves the bare name.
        events.push_back(event.mParameters[0].empty() ? name : name + ":" + event.mParameters[0]);
    });
}

GameEventRecorder::~GameEventRecorder() {
    SetGameEventReceiver(nullptr);
    ClearGameEvents();
}

std::vector<std::string> GameEventRecorder::Take() {
    std::vector<std::string> taken;
    // Swapping leaves events empty, so each Take returns only what arrived since the previous
    // call.
    taken.swap(events);
    return taken;
}

std::string FlatMovie(int frames) {
    mediatest::TheoraMovieOptions options;
    options.frames = frames;
    return mediatest::EncodeTheora(options, [](int frame, int, int) {
        // The luma steps by 40 per frame: frame 0 gets 60 and frame 3 gets 180.
        return mediatest::Yuv{static_cast<uint8_t>(60 + 40 * frame), 128, 128};
    });
}

std::string AlphaMovie(int frames) {
    mediatest::TheoraMovieOptions options;
    options.width = 64;
    options.frames = frames;
    return mediatest::EncodeTheora(options, [](int, int x, int) -> mediatest::Yuv {
        // The left 32 of the 64 coded columns get one colour. The right half splits at column 40
        // between two lumas.
        if (x < 32) {
            return {81, 90, 240};
        }
        return {static_cast<uint8_t>(x < 40 ? 15 : 235), 128, 128};
    });
}

} // namespace objectstest
