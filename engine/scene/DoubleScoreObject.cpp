#include "engine/scene/DoubleScoreObject.h"

#include "engine/core/XmlReader.h"

void TDoubleScoreObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // Absent "time" gives 9.
    mTime = GetFloatAttribute(element, "time", 9.0f);
}
