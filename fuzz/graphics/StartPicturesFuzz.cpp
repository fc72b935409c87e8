#include "engine/graphics/PicturePrefetch.h"
#include "fuzz/support/FuzzSupport.h"

#include <SDL.h>

// "user:startpictures.dat": the pictures the last start-up read, decoded
// ahead on a helper. Every listed name is asked for, as start-up would.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteSavedInput(TPicturePrefetch::kListPath, data, size);
    const std::vector<std::string> names = TPicturePrefetch::ReadList();
    TPicturePrefetch::Start(1);
    for (const std::string& name : names) {
        SDL_FreeSurface(TPicturePrefetch::Load(korvfuzz::AssetsRoot() + name));
    }
    TPicturePrefetch::Finish();
    return 0;
}
