#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"

// A mystery-lands or labyrinth layout file: the board, its scene (pictures,
// animations, clouds, water, generators, effectors) and its maze, loaded by
// the labyrinth layout (which reads all of it), then played and drawn for a
// few frames, through the mosaic into the maze.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("layouts/fuzz.xml", data, size);
    MosaicLayoutLabyrinth_t layout;
    if (!layout.LoadFromFile("layouts/fuzz.xml", nullptr, "", nullptr, false)) {
        return 0;
    }
    layout.ResetState();
    for (int frame = 0; frame < 3; ++frame) {
        layout.Update(0.25f);
        layout.DrawItems();
        if (frame == 1) {
            layout.SetSolved();
        }
        TObjectMouseEvent press;
        press.x = layout.mStartX + 20 * frame;
        press.y = layout.mStartY + 20;
        press.buttons = 1;
        layout.OnMouseDown(&press);
    }
    korvfuzz::FlushFrame();
    (void)layout.IsSolved();
    return 0;
}
