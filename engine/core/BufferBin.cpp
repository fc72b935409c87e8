/*
 * Gives the byte stream a file form: an optional 4-byte little-endian CRC header followed by the
 * payload. Save writes a temporary file, flushes it to storage and renames it over the target, so
 * the target is replaced only after a complete write. Load empties the buffer, reads the file into
 * memory through TFile and appends the payload with WriteByte. Only then does it compare the
 * stored CRC against Checksum of the loaded bytes, because Checksum reads the buffer's own
 * contents.
 */
#include "engine/core/BufferBin.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Stream positions are counted in bits in 32 signed bits: no stream can be longer.
constexpr long kMaxFileSize = 0x7FFFFFFF / 8;

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
void PutLittleEndian(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetLittleEndian(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// Writes the whole content to a new file at path and makes it durable;
// false on any failure (the file may then be partly written).
bool WriteWholeFile(const std::string& path, const uint8_t* header, size_t headerSize,
                    const std::vector<uint8_t>& payload) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = fwrite(header, 1, headerSize, file) == headerSize;
    if (ok && !payload.empty()) {
        ok = fwrite(payload.data(), 1, payload.size(), file) == payload.size();
    }
    // fflush hands the C library's buffer to the system and fsync asks it to reach storage before
    // the rename makes this file the target.
    ok = ok && fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose runs even after an earlier failure so the FILE is released, and its own failure also
    // fails the save.
    ok = fclose(file) == 0 && ok;
    return ok;
}

} // namespace

TBufferBin::~TBufferBin() = default;

bool TBufferBin::Save(const std::string& logicalPath, bool withChecksum, uint32_t seed) {
    // The temporary lies beside the resolved target, so the rename stays inside one folder.
    const std::string target = ResolvePath(logicalPath);
    const std::string temporary = target + ".tmp";
    uint8_t header[4] = {};
    size_t headerSize = 0;
    if (withChecksum) {
        // The CRC covers only the payload, computed from the caller's seed, and is written ahead
        // of it.
        PutLittleEndian(header, Checksum(seed));
        headerSize = 4;
    }
    if (!WriteWholeFile(temporary, header, headerSize, Bytes())) {
        // A partly written temporary is removed so no stale .tmp stays beside the target.
        remove(temporary.c_str());
        TLogger::Instance()->Log("Failed to write %s", temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        remove(temporary.c_str());
        TLogger::Instance()->Log("Failed to replace %s", target.c_str());
        return false;
    }
    return true;
}

bool TBufferBin::Load(const std::string& logicalPath, bool withChecksum, uint32_t seed) {
    // Clearing first means every failure after this point leaves an empty buffer with the read
    // position at 0.
    Clear();
    TFile file;
    if (!file.Open(logicalPath, false)) {
        return false;
    }
    long length = file.GetSize();
    // The extra 4 allows for the checksum header on top of the largest stream.
    if (length > kMaxFileSize + 4) {
        SetError(1);
        TLogger::Instance()->Log("File too large %s", file.Path().c_str());
        return false;
    }
    uint32_t stored = 0;
    if (withChecksum) {
        uint8_t header[4] = {};
        // Read answers 1 only when all 4 bytes arrived.
        if (length < 4 || file.Read(header, 4) != 1) {
            SetError(1);
            TLogger::Instance()->Log("File too short %s", file.Path().c_str());
            return false;
        }
        stored = GetLittleEndian(header);
        length -= 4;
    }
    // A checksummed file of exactly 4 bytes has an empty payload. Its Checksum is 0 whatever the
    // seed, so it loads only when the stored value is 0.
    std::vector<uint8_t> payload(length > 0 ? static_cast<size_t>(length) : 0);
    if (!payload.empty() && file.Read(payload.data(), payload.size()) != 1) {
        SetError(1);
        TLogger::Instance()->Log("File cut short %s", file.Path().c_str());
        return false;
    }
    file.Close();
    // The buffer was just cleared, so the read position is 0 and later reads start at the first
    // payload byte.
    for (uint8_t b : payload) {
        WriteByte(b);
    }
    if (withChecksum && stored != Checksum(seed)) {
        // The mismatched bytes are discarded so no caller reads unverified data.
        Clear();
        SetError(1);
        TLogger::Instance()->Log("Checksum mismatch %s", logicalPath.c_str());
        return false;
    }
    SetError(0);
    return true;
}
