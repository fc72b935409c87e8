/*
 * Two colour forms: TColor packs four 8-bit channels into one ARGB word, and TColorF holds four
 * float channels, usually 0 to 1.
 */
#pragma once

#include <cstdint>

// A packed 32-bit colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
struct TColor {
    // The default is opaque white.
    uint32_t argb = 0xFFFFFFFFu;

    TColor() = default;
    // Each channel keeps only its low 8 bits (256 packs as 0).
    TColor(int r, int g, int b, int a)
        : argb((static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
               (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF)) {}

    // Each channel is read back by shifting its byte down and masking it.
    int A() const { return static_cast<int>((argb >> 24) & 0xFF); }
    int R() const { return static_cast<int>((argb >> 16) & 0xFF); }
    int G() const { return static_cast<int>((argb >> 8) & 0xFF); }
    int B() const { return static_cast<int>(argb & 0xFF); }
};

// Four channels 0..1.
struct TColorF {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr TColorF() = default;
    constexpr TColorF(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // From bytes 0..255.
    static TColorF FromBytes(unsigned r, unsigned g, unsigned b, unsigned a) {
        // For example, 128 maps to about 0.502. Values above 255 give more than 1, since nothing
        // clamps them.
        return TColorF(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
    }
};
