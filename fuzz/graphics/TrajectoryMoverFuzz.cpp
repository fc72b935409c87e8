/*
 * Each "mover" child of the root is loaded, updated and drawn for six half-second frames, and each
 * "gener" child is updated for twenty frames; setup runs once per process.
 */
#include "engine/core/XmlReader.h"
#include "engine/graphics/EventGenerator.h"
#include "engine/graphics/Trajectory.h"
#include "engine/graphics/TrajectoryMoverCadrImage2.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

// The moving scenery and event generators of a board description: every
// "mover" element run and drawn for a few frames, every "gener" element run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static lambda sets up the renderer and textures and loads the global trajectory library
    // once, before any mover reads the input.
    static const bool loaded = [] {
        korvfuzz::UseSoftwareRenderer();
        korvfuzz::LinkDemoAsset("textures");
        korvfuzz::LinkDemoAsset("trajectories.dat");
        return TTrajectoryLibrary::Global().Load("trajectories.dat");
    }();
    (void)loaded;
    korvfuzz::WriteInput("scene/fuzz_movers.xml", data, size);
    TXmlFile file("scene/fuzz_movers.xml");
    // A file that fails to parse has no root, and both loops below would dereference it.
    if (file.Root() == nullptr) {
        return 0;
    }
    for (const TiXmlElement* e = file.Root()->FirstChildElement("mover"); e != nullptr;
         e = e->NextSiblingElement("mover")) {
        TrajectoryMoverCadrImage2 mover;
        mover.LoadFromXml(e);
        for (int frame = 0; frame < 6; ++frame) {
            mover.Update(0.5f);
            mover.Draw(1.0f);
        }
        korvfuzz::FlushFrame();
    }
    for (const TiXmlElement* e = file.Root()->FirstChildElement("gener"); e != nullptr;
         e = e->NextSiblingElement("gener")) {
        TEventGenerator generator;
        generator.LoadFromXml(e);
        for (int frame = 0; frame < 20; ++frame) {
            generator.Update(0.5f);
        }
    }
    return 0;
}
