/*
 * Loads an emitter from the input with an empty texture handle, places it at a fixed point, fires
 * it and runs four frames of update, particle update and render.
 */
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Texture.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// A particle emitter's INI file, fired and run for four drawn frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("particles/fuzz.ini", data, size);
    ParticleSystem emitter("particles/fuzz.ini", RefHandle<TTexture>());
    emitter.MoveTo(683.0f, 384.0f);
    emitter.Fire();
    for (int frame = 0; frame < 4; ++frame) {
        emitter.Update(0.016f);
        emitter.UpdateParticles(0.016f);
        emitter.Render(0.0f, 0.0f, 1.0f);
        // Each frame is flushed so the software renderer draws what the emitter queued.
        korvfuzz::FlushFrame();
    }
    return 0;
}
