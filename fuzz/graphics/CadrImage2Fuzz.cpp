#include "engine/graphics/CadrImage2.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// An image-sequence file (TCadrImage2), run and drawn for a few frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("ui/fuzz.xml", data, size);
    TCadrImage2 images;
    if (images.LoadFromFile(true, "ui/fuzz.xml")) {
        for (int frame = 0; frame < 3; ++frame) {
            images.Update(0.1f);
            images.Draw(1.0f);
        }
        korvfuzz::FlushFrame();
    }
    return 0;
}
