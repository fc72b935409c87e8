#pragma once

#include "engine/core/BufferBin.h"
#include "engine/core/Logger.h"

#include <cstdint>
#include <string>

// The unsigned 16-bit fields of the settings and profile files (the signed
// ones, ids and counts up to 32767, are TBaseBuffer's), how much of a payload
// is left to read (what counts read from a file are clamped to), and loading.
namespace streamfields {

inline int ReadUInt16(TBaseBuffer& buffer) {
    const uint32_t low = buffer.ReadByte();
    const uint32_t high = buffer.ReadByte();
    return static_cast<int>(low | (high << 8));
}

inline long BytesLeft(const TBaseBuffer& buffer) {
    const int64_t bits = buffer.GetSize() - buffer.GetReadPosition();
    return bits > 0 ? static_cast<long>(bits / 8) : 0;
}

// Loads a checksummed file with seed 0; false for a missing, damaged or empty
// one, with one log line (the buffer logs the damage itself).
inline bool LoadPayload(TBufferBin& buffer, const std::string& path, const char* what) {
    const bool loaded = buffer.Load(path, true, 0);
    if (loaded && buffer.ByteCount() > 0)
        return true;
    if (loaded)
        LogLine("%s %s is empty", what, path.c_str());
    else if (buffer.GetError() == 0)
        LogLine("%s %s not found", what, path.c_str());
    return false;
}

// Every save file starts its payload with this version.
constexpr int32_t kFileVersion = 1000;

} // namespace streamfields
