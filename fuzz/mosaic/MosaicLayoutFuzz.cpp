#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/MosaicLayout.h"

// A level's layout file: the picture, its clues and its secret boards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("layouts/fuzz.xml", data, size);
    MosaicLayout_t layout;
    if (layout.LoadFromFile("layouts/fuzz.xml", nullptr, "", nullptr, false)) {
        (void)layout.GetColorCount();
        (void)layout.GetCorrectPercent();
    }
    return 0;
}
