#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/Tileset.h"

// "tilesets/tilesets.xml": the list of tilesets, each file it names read from
// the shipped ones, the first selected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        for (const char* name : {"meadow.xml", "night.xml"}) {
            korvfuzz::LinkDemoAsset("tilesets/" + std::string(name));
        }
        return true;
    }();
    (void)ready;
    korvfuzz::WriteInput("tilesets/tilesets.xml", data, size);
    LoadTilesets("tilesets/tilesets.xml");
    SelectTileset(0);
    ClearTilesets();
    return 0;
}
