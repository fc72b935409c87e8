#include "fuzz/support/FuzzSupport.h"
#include "game/screens/PagedDocument.h"

// The help pages ("help.xml"): pages of texts, pictures and frame animations,
// stepped through once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("help.xml", data, size);
    TPagedDocument document;
    document.LoadFromXml("help.xml", false);
    while (document.GetIndex() + 1 < document.GetPageCount() && document.NextPage()) {
        document.Update(0.1f);
    }
    (void)document.PrevPage();
    return 0;
}
