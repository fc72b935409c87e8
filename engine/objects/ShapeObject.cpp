/*
 * Loads a polygon hit area from text points and sets the object's box to the bounds of those
 * points. A pointer hit is tested first against the box, which fails when the object is locked or
 * hidden. Then an even-odd crossing test runs over the closed ring, shifted by the owner offset.
 */
#include "engine/objects/ShapeObject.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Plain decimal digits after an optional sign; the rest of the text is
// ignored and values beyond the int range saturate.
int PlainInt(const std::string& text) {
    // strtoll stops at the first non-digit, so "12px" reads as 12 and text with no digits reads as
    // 0.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

std::vector<TShapeObject::TPoint> TShapeObject::ParsePoints(const std::string& text) {
    std::vector<TPoint> points;
    std::vector<std::string> items;
    SplitString(text, ';', items);
    for (const std::string& item : items) {
        std::vector<std::string> parts;
        SplitString(item, '.', parts);
        // Example: "10.20;5;3.4" gives (10,20) and (3,4); the lone "5" is dropped.
        if (parts.size() == 2) {
            points.emplace_back(PlainInt(parts[0]), PlainInt(parts[1]));
        }
    }
    return points;
}

void TShapeObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mDummy = true;
    mPoints = ParsePoints(GetStringAttribute(element, "points", ""));
    if (mPoints.size() >= 2) {
        // The full int range: a fixed sentinel would cut off distant points.
        int minX = std::numeric_limits<int>::max();
        int minY = std::numeric_limits<int>::max();
        int maxX = std::numeric_limits<int>::min();
        int maxY = std::numeric_limits<int>::min();
        for (const TPoint& point : mPoints) {
            minX = std::min(minX, point.first);
            minY = std::min(minY, point.second);
            maxX = std::max(maxX, point.first);
            maxY = std::max(maxY, point.second);
        }
        mX = static_cast<float>(minX);
        mY = static_cast<float>(minY);
        // Bounds are inclusive, so points from x 0 to 9 give a width of 10. The 64-bit difference
        // keeps a span from the int minimum to the int maximum from overflowing.
        mWidth = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
        mHeight = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
        mIntPosX = minX;
        mIntPosY = minY;
    }
    // A ring that already repeats its first point is not closed twice. Two points stay a segment
    // whose test is the box alone.
    if (mPoints.size() > 2 && mPoints.back() != mPoints.front()) {
        mPoints.push_back(mPoints.front());
    }
}

bool TShapeObject::ContainsPoint(int x, int y) {
    const float ox = GetOwnerOffsetX();
    const float oy = GetOwnerOffsetY();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    const bool inBox = !mLocked && mVisible && px >= ox + mX && px < ox + mX + mWidth &&
                       py >= oy + mY && py < oy + mY + mHeight;
    if (mPoints.size() <= 2 || !inBox) {
        return inBox;
    }
    bool inside = false;
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i) {
        // 64 bits: the products of two coordinate differences overflow an int.
        const int64_t xi = TruncateToInt(ox + static_cast<float>(mPoints[i].first));
        const int64_t yi = TruncateToInt(oy + static_cast<float>(mPoints[i].second));
        const int64_t xj = TruncateToInt(ox + static_cast<float>(mPoints[i + 1].first));
        const int64_t yj = TruncateToInt(oy + static_cast<float>(mPoints[i + 1].second));
        // Only edges whose ends lie on opposite sides of the pointer's y count. This also leaves
        // out horizontal edges, so the division below never divides by zero.
        if ((y > yi) != (y > yj)) {
            // This is the edge's x at height y, measured from xi. Each edge to the right of the
            // pointer flips inside. Example: the edge (0,0)-(10,10) at y 5 gives 5, so a pointer
            // at x 3 flips it.
            const int64_t crossing = (y - yi) * (xj - xi) / (yj - yi);
            if (x - xi < crossing) {
                inside = !inside;
            }
        }
    }
    return inside;
}
