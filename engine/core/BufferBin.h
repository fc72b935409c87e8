#pragma once

#include "engine/core/BaseBuffer.h"

// The byte stream with a file behind it: an optional CRC-32 of the payload
// (4 bytes, least significant first), then the payload.
class TBufferBin final : public TBaseBuffer {
public:
    TBufferBin() = default;
    ~TBufferBin() override;
    TBufferBin(const TBufferBin&) = default;
    TBufferBin& operator=(const TBufferBin&) = default;

    // Writes a temporary file beside the target, checks every write and renames
    // it over the target; on any failure answers false and the old file stays.
    bool Save(const std::string& logicalPath, bool withChecksum, uint32_t seed) override;
    // Empties the buffer and reads the file. A missing file answers false and
    // leaves the error flag; a file too short for its checksum, cut short or
    // with a wrong checksum answers false with an empty buffer and error flag 1;
    // so does a file too large for a stream (over 256 MB).
    bool Load(const std::string& logicalPath, bool withChecksum, uint32_t seed) override;
};
