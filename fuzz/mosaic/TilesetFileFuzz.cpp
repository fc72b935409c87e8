#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/Tileset.h"

// One tileset file: tiles, number shapes and number fonts, then every lookup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("tilesets/fuzz.xml", data, size);
    TTileset tileset;
    tileset.LoadFile("tilesets/fuzz.xml");
    for (int color = -2; color <= 7; ++color) {
        (void)tileset.GetColorTile(1, color);
    }
    (void)tileset.GetTypeTile(3);
    (void)tileset.GetButtonTile(1);
    (void)tileset.GetCurrentColorTile(1);
    return 0;
}
