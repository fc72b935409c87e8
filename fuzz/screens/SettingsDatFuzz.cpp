#include "fuzz/support/FuzzSupport.h"
#include "game/screens/Settings.h"

// "user:settings.dat": the display flags and the player list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TSettings* settings = TSettings::CreateInstance("mysettings");
    korvfuzz::WriteSavedInput("user:settings.dat", data, size);
    if (settings->LoadSettings()) {
        (void)settings->GetUserCount();
    }
    return 0;
}
