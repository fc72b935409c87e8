#include "fuzz/support/FuzzSupport.h"
#include "game/screens/PagedDocument.h"

// A city's history pages (the INI a stage's "templeinfo" names).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("history/fuzz.ini", data, size);
    TPagedDocument document;
    document.LoadFromIni("history/fuzz.ini", false);
    for (int32_t page = 0; page < document.GetPageCount(); ++page) {
        (void)document.GetPage(page)->texts.size();
    }
    (void)document.NextPage();
    return 0;
}
