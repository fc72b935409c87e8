#pragma once

#include "engine/scene/Object.h"

#include <utility>
#include <vector>

// "shape": an invisible hit area bounded by a polygon ("points" as
// "x.y;x.y;..."), tested with an even-odd ray crossing in integer arithmetic.
class TShapeObject : public TObject {
public:
    static constexpr int kType = 45;
    using TPoint = std::pair<int, int>;

    int GetType() override { return kType; }
    // Never draws a sprite. Two points or more set the box to their bounds;
    // more than two are closed into a ring.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    bool ContainsPoint(int x, int y) override;

    // Reads "x.y;x.y;..." (items that are not exactly two numbers are skipped).
    static std::vector<TPoint> ParsePoints(const std::string& text);

    std::vector<TPoint> mPoints;
};
