#include "engine/graphics/CadrImage2.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// An image-sequence file (the combo pop-up's "ui/combo.xml") read through
// TCadrImage2::LoadFromFile, then played through and drawn the way the pop-up
// plays it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("ui/combo.xml", data, size);
    TCadrImage2 sequence;
    sequence.LoadFromFile(true, "ui/combo.xml");
    if (sequence.GetItemCount() > 0) {
        sequence.SetItemTime(5.0f / static_cast<float>(sequence.GetItemCount()));
    }
    sequence.Start();
    sequence.mStayOnLast = true;
    sequence.SetPosition(127.0f, 80.0f, true);
    for (int i = 0; i < 8; ++i) {
        sequence.Update(1.0f);
        sequence.Draw(1.0f);
    }
    korvfuzz::FlushFrame();
    (void)sequence.GetFirstItemWidth();
    (void)sequence.GetFirstItemHeight();
    return 0;
}
