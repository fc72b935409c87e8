/*
 * Reads a seconds attribute through the float reader, and falls back to the default with a log
 * line when the value is not finite.
 */
#include "engine/objects/KindXml.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"

#include <cmath>

float GetSecondsAttribute(const TiXmlElement* element, const char* name, float def) {
    const float value = GetFloatAttribute(element, name, def);
    if (!std::isfinite(value)) {
        LogLine("Object attribute %s is not a time, %g kept (%s)", name, static_cast<double>(def),
                XmlPlace(element).c_str());
        return def;
    }
    return value;
}
