#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/Effector.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Object.h"
#include "fuzz/support/FuzzSupport.h"

#include <memory>
#include <vector>

// Effectors as a space file lists them (<effector type="..."> with its keys),
// each made by the factory, run on an object for a few updates and its state
// saved and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("scene/effectors.xml", data, size);
    TXmlFile file("scene/effectors.xml");
    std::vector<TiXmlElement*> elements;
    GetChildElements(file.Root(), "effector", elements);
    for (const TiXmlElement* element : elements) {
        std::unique_ptr<TEffector> effector =
            TEffectorsFactory::Instance().Create(GetStringAttribute(element, "type", ""));
        if (!effector) {
            continue;
        }
        TObject owner;
        effector->SetOwner(&owner);
        effector->LoadFromXml(element);
        effector->Start();
        for (int frame = 0; frame < 5; ++frame) {
            effector->Update(0.1f);
        }
        TBufferBin state;
        effector->SaveState(state);
        effector->LoadState(state);
    }
    return 0;
}
