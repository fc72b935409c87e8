#include "engine/gui/ClassicWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// A window's layout file, built into its controls over the shipped shared styles.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        korvfuzz::UseSoftwareRenderer();
        korvfuzz::LinkDemoAsset("textures");
        korvfuzz::LinkDemoAsset("fonts");
        LoadInterfaceLayout(korvfuzz::DemoAssetsRoot() + "ui/interface.xml");
        return true;
    }();
    (void)ready;
    korvfuzz::WriteInput("ui/fuzz.xml", data, size);
    TClassicWindow window("fuzz");
    window.Load("ui/fuzz.xml", true);
    return 0;
}
