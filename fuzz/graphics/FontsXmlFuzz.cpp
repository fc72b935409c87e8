#include "engine/graphics/FontManager.h"
#include "fuzz/support/FuzzSupport.h"

// "fonts.xml": the font registry, over the shipped descriptors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::LinkDemoAsset("fonts");
    korvfuzz::WriteInput("fonts.xml", data, size);
    LoadFontsFromXml("fonts.xml");
    (void)TFontManager::Instance()->GetFont("default");
    TFontManager::Destroy();
    return 0;
}
