#include "engine/gui/UIInfoHolder.h"
#include "fuzz/support/FuzzSupport.h"

// A UI layout file (records and styles), as "ui/interface.xml" and every
// window's layout are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("ui/fuzz.xml", data, size);
    TUIInfoHolder layout;
    if (layout.LoadFile("ui/fuzz.xml")) {
        (void)layout.FindObject("window");
    }
    return 0;
}
