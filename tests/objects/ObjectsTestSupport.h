#pragma once

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/media/TheoraWriter.h"

#include <string>
#include <vector>

namespace objectstest {

// Records every game event posted while it lives as "name" or "name:first parameter".
class GameEventRecorder final {
public:
    GameEventRecorder();
    ~GameEventRecorder();
    GameEventRecorder(const GameEventRecorder&) = delete;
    GameEventRecorder& operator=(const GameEventRecorder&) = delete;

    // The events recorded since the last call.
    std::vector<std::string> Take();

    std::vector<std::string> events;
};

// A flat movie whose frame k has its own colour (32 x 16, 10 frames per second).
std::string FlatMovie(int frames = 4);
// A 32 x 16 movie in the alpha layout (64 coded columns): opaque red except
// over its first eight columns, which are transparent.
std::string AlphaMovie(int frames = 2);

} // namespace objectstest
