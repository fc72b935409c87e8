/*
 * Holds one program-wide set of over-colours read from XML. Instance creates it on first use, Get
 * only looks, Destroy frees it, and Load fills it from an element's children.
 */
#include "game/mosaic/OverColorSettings.h"

#include "engine/core/XmlReader.h"

namespace {
TOverColorSettings* gOverColorSettings = nullptr;
}

TOverColorSettings* TOverColorSettings::Instance() {
    if (!gOverColorSettings) {
        gOverColorSettings = new TOverColorSettings();
    }
    return gOverColorSettings;
}

TOverColorSettings* TOverColorSettings::Get() {
    return gOverColorSettings;
}

void TOverColorSettings::Destroy() {
    delete gOverColorSettings;
    gOverColorSettings = nullptr;
}

void TOverColorSettings::Load(TiXmlElement* root) {
    const TColorF none{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "baseovercolor", elements);
    // Base colours keep the order of their elements, and the list is resized to their count.
    mBaseColors.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        GetColorAttribute(mBaseColors[i], elements[i], "color", none);
    }
    elements.clear();
    GetChildElements(root, "overcolor", elements);
    for (TiXmlElement* element : elements) {
        TColorF color = none;
        GetColorAttribute(color, element, "color", none);
        // The map is not cleared here, so a second Load merges its ids with those of the first.
        mColors[GetAttribute(element, "id", "")] = color;
    }
}
