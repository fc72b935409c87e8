/*
 * Holds the one random source the hidden-object rules draw from and builds their flee moves.
 * PickFleeTarget narrows a box around home to the design screen, Draw picks a value within each
 * range, and StartFlee gives the mover a straight line whose duration grows with its length.
 */
#include "engine/objects/HiddenObjectRules.h"

#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRecords.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDesignWidth = 1366;
constexpr int kDesignHeight = 768;
constexpr int kFleeReach = 200;

// A function-local static, so the source exists on first use; it stays empty until
// SetHiddenObjectRandom is called, and rand is used meanwhile.
TRandomSource& RandomSource() {
    static TRandomSource source;
    return source;
}

int Draw(int low, int high) {
    if (high <= low) {
        return low;
    }
    const int value = HiddenObjectRandom();
    // The result lies in [low, high), so high itself is never drawn. Example: low 100, high 300
    // and value 450 give 100 + 450 % 200 = 150.
    return low + (value < 0 ? -(value % (high - low)) : value % (high - low));
}

} // namespace

void SetHiddenObjectRandom(TRandomSource source) {
    RandomSource() = std::move(source);
}

int HiddenObjectRandom() {
    return RandomSource() ? RandomSource()() : std::rand();
}

bool IsFindingTool(const TObjectMouseEvent& event, const std::vector<std::string>& neededTools) {
    return event.tool != nullptr && !neededTools.empty() &&
           event.tool->GetCurrentId() == neededTools.front();
}

TFleeTarget PickFleeTarget(int homeX, int homeY, int width, int height) {
    // Example: width 100 gives maxX 1266, so with home x 1200 the x range is 1000 to 1266.
    const int maxX = kDesignWidth - width;
    // Twice the height: the lower band of the screen stays free.
    const int maxY = kDesignHeight - 2 * height;
    const int lowX = std::max(0, homeX - kFleeReach);
    const int highX = std::min(maxX, homeX + kFleeReach);
    const int lowY = std::max(0, homeY - kFleeReach);
    const int highY = std::min(maxY, homeY + kFleeReach);
    TFleeTarget target;
    target.y = Draw(lowY, highY);
    target.x = Draw(lowX, highX);
    return target;
}

float FleeDuration(float distance, float speed) {
    // Example: a distance of 500 at speed 1 takes 500 * 0.002 / 1 = 1 second.
    return speed > 0.0f ? distance * 0.002f / speed : 0.0f;
}

void StartFlee(TLineMover& mover, const TObject& object, int homeX, int homeY, float speed) {
    const TFleeTarget target =
        PickFleeTarget(homeX, homeY, TruncateToInt(object.mWidth), TruncateToInt(object.mHeight));
    // The start is truncated to whole units, the same as the flee target.
    const float fromX = static_cast<float>(TruncateToInt(object.mX));
    const float fromY = static_cast<float>(TruncateToInt(object.mY));
    const float dx = static_cast<float>(target.x) - fromX;
    const float dy = static_cast<float>(target.y) - fromY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    mover.Move(fromX, fromY, static_cast<float>(target.x), static_cast<float>(target.y),
               FleeDuration(distance, speed), 0.0f, 0, false);
}
