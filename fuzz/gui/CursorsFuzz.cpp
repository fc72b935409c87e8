/*
 * Loads the input into the cursor singleton over the software renderer, then destroys it so each
 * run starts afresh.
 */
#include "engine/gui/GameCursors.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// "cursors.xml": image and system cursors with their pictures.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("cursors.xml", data, size);
    TGameCursors::Get()->Load("cursors.xml");
    TGameCursors::Destroy();
    return 0;
}
