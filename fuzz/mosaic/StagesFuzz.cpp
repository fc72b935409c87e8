/*
 * Each input is written as stages.xml and loaded with the demo textures linked and a software
 * renderer set; two level lookups run before ClearStages empties what loaded.
 */
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/StageInfo.h"

// "stages.xml": both campaigns' stages, cities, levels, frames and secrets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("stages.xml", data, size);
    LoadStages("stages.xml");
    (void)GetLevelByIndex(1, GetStages());
    (void)GetLevelIndex(0, 1, GetStagesUsual());
    ClearStages();
    return 0;
}
