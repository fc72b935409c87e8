#pragma once

#include "engine/core/BaseBuffer.h"

#include <cstdint>

// The 16-bit fields of the settings and profile files, and how much of a
// payload is left to read (what counts read from a file are clamped to).
namespace streamfields {

// Keeps the low 16 bits; ids and counts above 32767 do not fit the file.
inline void WriteInt16(TBaseBuffer& buffer, int value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    buffer.WriteByte(static_cast<uint8_t>(bits));
    buffer.WriteByte(static_cast<uint8_t>(bits >> 8));
}

// Sign-extended, so FF FF reads as -1.
inline int ReadInt16(TBaseBuffer& buffer) {
    const uint32_t low = buffer.ReadByte();
    const uint32_t high = buffer.ReadByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

inline int ReadUInt16(TBaseBuffer& buffer) {
    const uint32_t low = buffer.ReadByte();
    const uint32_t high = buffer.ReadByte();
    return static_cast<int>(low | (high << 8));
}

inline long BytesLeft(const TBaseBuffer& buffer) {
    const int64_t bits = buffer.GetSize() - buffer.GetReadPosition();
    return bits > 0 ? static_cast<long>(bits / 8) : 0;
}

// Every save file starts its payload with this version.
constexpr int32_t kFileVersion = 1000;

} // namespace streamfields
