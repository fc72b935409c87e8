// How far apart two drawn colours are to the eye, for tests that ask whether
// something stands out from what lies under it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvtest {

// Relative luminance (WCAG) of an ARGB pixel; alpha is ignored.
inline double Luminance(uint32_t argb) {
    auto channel = [](uint32_t v) {
        const double c = static_cast<double>(v & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

// WCAG contrast ratio of two ARGB pixels: 1 (same) to 21 (black on white).
inline double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace korvtest
