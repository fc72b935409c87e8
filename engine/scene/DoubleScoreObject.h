#pragma once

#include "engine/scene/Object.h"

// A plain object that also holds a time value ("time"), kept for the data.
class TDoubleScoreObject final : public TObject {
public:
    TDoubleScoreObject() = default;
    ~TDoubleScoreObject() override = default;

    int GetType() override { return kObjectDoubleScore; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    float mTime = 9.0f;
};
