#pragma once

#include "engine/graphics/Color.h"

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// Over-colours of the settings file: a list of base colours and colours by id.
class TOverColorSettings final {
public:
    TOverColorSettings() = default;
    TOverColorSettings(const TOverColorSettings&) = delete;
    TOverColorSettings& operator=(const TOverColorSettings&) = delete;

    static TOverColorSettings* Instance(); // made on first use
    static TOverColorSettings* Get();      // null when not made
    static void Destroy();

    // A later "overcolor" with the same id replaces the earlier colour.
    void Load(TiXmlElement* root);

    std::vector<TColorF> mBaseColors;
    std::map<std::string, TColorF> mColors;
};
