#include "engine/objects/KindXml.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"

#include <cmath>

float GetSecondsAttribute(const TiXmlElement* element, const char* name, float def) {
    const float value = GetFloatAttribute(element, name, def);
    if (!std::isfinite(value)) {
        LogLine("Object attribute %s is not a time, %g kept", name, static_cast<double>(def));
        return def;
    }
    return value;
}
