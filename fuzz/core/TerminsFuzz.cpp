#include "engine/core/Termins.h"
#include "fuzz/support/FuzzSupport.h"

// The text table (a spreadsheet saved as XML).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("termins.xml", data, size);
    TTermins termins;
    if (termins.Load("termins.xml")) {
        (void)termins.GetWText("GameName");
        (void)termins.GetText("GameName");
    }
    return 0;
}
