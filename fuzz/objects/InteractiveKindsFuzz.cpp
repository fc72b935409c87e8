#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"
#include "fuzz/support/FuzzSupport.h"

#include <tinyxml.h>

#include <memory>

namespace {

TBaseObjectFactory& Factory() {
    static TBaseObjectFactory factory;
    static const bool registered = [] {
        RegisterObjectKinds(factory);
        return true;
    }();
    (void)registered;
    return factory;
}

// Builds an <object> and its nested objects as a space does (depth capped);
// a type the factory does not know makes a plain object.
std::unique_ptr<TObject> Build(const TiXmlElement* element, int depth) {
    const std::string type = GetStringAttribute(element, "type", "");
    std::unique_ptr<TObject> object = Factory().Create(type);
    if (!object || type == "video" || type == "ghost" || type == "infrared" ||
        type == "finish_video_wrapper") {
        // The movie kinds have a target of their own.
        object = std::make_unique<TObject>();
    }
    object->LoadFromXml(element, "");
    if (depth < 4) {
        for (const TiXmlElement* child = element->FirstChildElement("object"); child;
             child = child->NextSiblingElement("object")) {
            object->AddChild(Build(child, depth + 1));
        }
    }
    object->InitChildren();
    return object;
}

} // namespace

// A list of interactive objects (containers, groups, rings, weights,
// buttons, locks) with nested children: each is built, shown, pressed,
// moved over, dragged and released at a few points, activated, updated, its
// state saved and read back. Pictures are not loaded: the names come from
// the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("scene/fuzz.xml", data, size);
    TXmlFile file("scene/fuzz.xml");
    if (file.Root() == nullptr) {
        return 0;
    }
    for (const TiXmlElement* element = file.Root()->FirstChildElement("object"); element;
         element = element->NextSiblingElement("object")) {
        std::unique_ptr<TObject> object = Build(element, 0);
        object->OnShow();
        const int points[][2] = {{0, 0}, {10, 10}, {50, 50}, {-5, 200}};
        for (const auto& point : points) {
            TObjectMouseEvent event;
            event.x = point[0];
            event.y = point[1];
            event.buttons = 1;
            bool handled = false;
            object->OnMouseMove(&event, &handled);
            object->OnMouseDown(&event);
            object->OnMouseDrag(&event);
            object->OnMouseUp(&event);
            object->Update(0.3f);
        }
        object->ActivateAt(1, 0, 0);
        object->Lock();
        object->Unlock();
        for (int i = 0; i < 4; ++i) {
            object->Update(0.25f);
        }
        std::vector<TObject*> hints;
        object->CollectHintObjects(hints);
        TBufferBin state;
        object->SaveState(state);
        object->LoadState(state);
    }
    return 0;
}
