#include "fuzz/support/FuzzSupport.h"
#include "game/screens/MapWindow.h"

// A city's slideshow (the XML a stage's "slideshow" names), run for a while.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("slideshows/fuzz.xml", data, size);
    TCitySlideshow show;
    show.Show("slideshows/fuzz.xml", false);
    for (int i = 0; i < 20; ++i) {
        show.Update(0.5f);
    }
    return 0;
}
