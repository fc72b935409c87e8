#pragma once

#include <cstdint>

// A value in [a, b) from the C library's unseeded generator: every run draws
// the same sequence. Reversed bounds count down from a, so (5, 1) gives (1, 5].
float RandomFloat(float a, float b);
// Computed in double precision and rounded to float; NaN for a negative x.
float SqrtF(float x);
// XML gives degrees; everything at run time is radians.
float DegToRad(float degrees);

inline constexpr float kDegToRad = 0.017453292f;

struct TIntPair {
    TIntPair() = default;
    TIntPair(int32_t firstValue, int32_t secondValue) : first(firstValue), second(secondValue) {}
    bool operator==(const TIntPair&) const = default;

    int32_t first = 0;
    int32_t second = 0;
};
