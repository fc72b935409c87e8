#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/Effector.h"
#include "engine/scene/EffectorsFactory.h"
#include "fuzz/support/FuzzSupport.h"

#include <memory>
#include <vector>

namespace {

const char* const kKinds[] = {"",       "parent_signal", "showpocket", "cadr",
                              "random", "randomsv",      "trajectory", "shake"};

} // namespace

// The "effector" elements of a space: every element read into every effector
// kind, bound to a frame-strip object, run a few frames, cloned and its state
// saved and read back. "trajfile" may name the demo trajectories.dat.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
        korvfuzz::LinkDemoAsset("trajectories.dat");
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("scene/fuzz_effectors.xml", data, size);
    TXmlFile file("scene/fuzz_effectors.xml");
    std::vector<TiXmlElement*> elements;
    GetChildElements(file.Root(), "effector", elements);
    for (const TiXmlElement* element : elements) {
        for (const char* kind : kKinds) {
            std::unique_ptr<TEffector> effector = TEffectorsFactory::Instance().Create(kind);
            if (!effector) {
                continue;
            }
            effector->LoadFromXml(element);
            TCadrObject owner;
            owner.LoadFromXml(element, "");
            effector->SetOwner(&owner);
            for (int frame = 0; frame < 8; ++frame) {
                effector->Update(0.25f);
            }
            std::unique_ptr<TEffector> copy = effector->Clone();
            copy->Update(0.25f);
            TBufferBin state;
            effector->SaveState(state);
            effector->LoadState(state);
            effector->Stop();
        }
    }
    return 0;
}
