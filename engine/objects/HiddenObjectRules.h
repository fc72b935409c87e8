#pragma once

#include <functional>
#include <string>
#include <vector>

class TLineMover;
class TObject;
struct TObjectMouseEvent;

// What the ghost and infrared objects share: the tool that finds them and
// where they flee to.

// A random number source like rand(); tests script it.
using TRandomSource = std::function<int()>;
void SetHiddenObjectRandom(TRandomSource source);
int HiddenObjectRandom();

// True when the event carries a tool whose current id equals the first
// entry of the object's needed tools.
bool IsFindingTool(const TObjectMouseEvent& event, const std::vector<std::string>& neededTools);

struct TFleeTarget {
    int x = 0;
    int y = 0;
};

// A random point within 200 units of home, inside the design width minus the
// object's width and the design height minus twice its height. y is drawn
// before x. A range that is empty or inverted gives its low end.
TFleeTarget PickFleeTarget(int homeX, int homeY, int width, int height);

// Seconds to flee a distance at a speed; 0 when the speed is not positive.
float FleeDuration(float distance, float speed);

// Sends the mover from where the object stands (in whole units) to a fresh
// flee target around its home, taking FleeDuration for the way at that speed.
void StartFlee(TLineMover& mover, const TObject& object, int homeX, int homeY, float speed);
