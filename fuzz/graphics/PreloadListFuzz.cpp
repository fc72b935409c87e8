/*
 * Loads every picture the input lists over the software renderer, then destroys the list instance.
 */
#include "engine/graphics/PreloadList.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// "resources.xml": the pictures loaded ahead of use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("resources.xml", data, size);
    TPreloadList::Create("resources.xml")->LoadAll();
    TPreloadList::Destroy();
    return 0;
}
