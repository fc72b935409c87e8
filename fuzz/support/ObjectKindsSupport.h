#pragma once

#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korvfuzz {

// What the object-list targets share, as a space reads its list: every
// <object> under the root loaded into a fresh object of each kind (with the
// root's "folder" in front of its names), put through the target's own
// steps, its state saved and read back. A kind the factory does not make is
// passed over. Header-only: the targets link the object layers, fuzz_support
// does not.
template <class Steps>
void RunObjectKinds(const TiXmlElement* root, const TBaseObjectFactory& factory,
                    std::span<const char* const> kinds, Steps&& steps) {
    const std::string folder = GetStringAttribute(root, "folder", "");
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "object", elements);
    for (const TiXmlElement* element : elements) {
        for (const char* kind : kinds) {
            std::unique_ptr<TObject> object = factory.Create(kind);
            if (!object) {
                continue;
            }
            object->LoadFromXml(element, folder);
            steps(*object);
            TBufferBin state;
            object->SaveState(state);
            object->LoadState(state);
        }
    }
}

} // namespace korvfuzz
