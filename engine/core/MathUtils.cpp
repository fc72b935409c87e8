/*
 * Small numeric helpers used by the engine.
 */
#include "engine/core/MathUtils.h"

#include <cmath>
#include <cstdlib>

float RandomFloat(float a, float b) {
    // r runs from 0 to 32766, so r / 32767 stays below 1 and b itself is never returned.
    const int r = rand() % 32767;
    return static_cast<float>(r) / 32767.0f * (b - a) + a;
}

float SqrtF(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float DegToRad(float degrees) {
    return degrees * kDegToRad;
}
