/*
 * Each input is written as settings.xml and loaded, and both settings singletons are destroyed
 * afterwards so the next input is loaded fresh.
 */
#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/OverColorSettings.h"

// "settings.xml": difficulty presets, ranges and over-colours.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("settings.xml", data, size);
    LoadSettingsXml("settings.xml");
    TDifficultySettings::Destroy();
    TOverColorSettings::Destroy();
    return 0;
}
