#include "engine/media/VideoFrame.h"
#include "engine/media/VideoWindow.h"
#include "fuzz/support/FuzzSupport.h"

#include <vector>

// An Ogg Theora movie read through TVideoWindow::Open, played for two loops
// and every frame converted in both layouts into a buffer of its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("fuzz.ogv", data, size);
    TVideoWindow reader;
    reader.mLoopLimit = 2;
    const float rate = reader.Open("fuzz.ogv");
    const int width = static_cast<int>(reader.GetFrameWidth());
    const int height = static_cast<int>(reader.GetPictureHeight());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const TArgbTarget target{pixels.data(), width, width, height};
    float time = 0.0f;
    for (int step = 0; step < 64 && reader.AdvanceTo(time); ++step) {
        reader.ConvertFrame(target, step % 2 == 1, true);
        (void)reader.GetAlphaAt(step, step);
        time = reader.mLooped ? 0.0f : time + (rate > 0.0f ? 1.0f / rate : 0.1f);
        reader.mLooped = false;
    }
    return 0;
}
