#include "engine/graphics/ImageFont.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

#include <string>

// A font descriptor (the engine's own command language, any encoding it
// reads), measured once so the layers and glyph tables are built.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("fonts/fuzz.txt", data, size);
    ImageFont font("fonts/fuzz.txt");
    const std::wstring text = L"Mosaic 12 \x0416\x00e9!";
    (void)font.StringWidthW(text);
    (void)font.CharWidthKernW(L'A', L'V');
    return 0;
}
