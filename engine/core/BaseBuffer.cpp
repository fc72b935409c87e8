/*
 * Implements the plain in-memory byte stream and the table-driven CRC-32 used to check it. Every
 * typed write goes through WriteByte, which appends to mBytes. Every typed read goes through
 * ReadByte, which advances mReadPos and yields 0 past the end, so a reader must call the same
 * typed methods in the same order as the writer did. Nested buffers and byte runs carry a 32-bit
 * count ahead of their bytes. Checksum runs Crc32Update over the whole byte vector from the
 * caller's seed, building the lookup table the first time any CRC is computed.
 */
#include "engine/core/BaseBuffer.h"

#include "engine/core/Logger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;

// For each possible top byte of the CRC register, holds the register after those 8 bits are
// shifted out most significant bit first, so Crc32Update handles a byte with one lookup instead of
// eight steps.
struct TCrcTable {
    uint32_t entries[256];
    TCrcTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            // The byte goes into the top 8 bits because this CRC runs most significant bit first.
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                // One division step: when the bit about to leave is set, the polynomial is XORed
                // in after the shift. For i = 1 the bit reaches bit 31 after seven plain shifts,
                // and the eighth step leaves exactly kPolynomial.
                value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
            }
            entries[i] = value;
        }
    }
};

// Built once, on first use; a function-local static is thread-safe.
const TCrcTable& CrcTable() {
    static const TCrcTable table;
    return table;
}

// Stores three decimals as an int32: 1.2345f becomes 1234 because the cast truncates toward zero,
// and -0.0009f becomes 0.
int32_t ToStoredInt(float value) {
    // Out-of-range products would be undefined behaviour; saturate instead.
    const float scaled = value * 1000.0f;
    if (std::isnan(scaled)) {
        return 0;
    }
    // 2147483648.0f is exactly 2^31, the first value past INT32_MAX. A float cannot hold INT32_MAX
    // itself, so the test is made against 2^31.
    if (scaled >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (scaled <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(scaled);
}

} // namespace

// Forces the table to be built now, so that the first checksum does not build it.
void Crc32InitTable() {
    CrcTable();
}

// Returns the register with no final XOR, so a long run can be checked in pieces by passing each
// result as the next start. A count of 0 returns start unchanged.
uint32_t Crc32Update(uint32_t start, const uint8_t* bytes, size_t count) {
    const uint32_t* table = CrcTable().entries;
    uint32_t crc = start;
    for (size_t i = 0; i < count; ++i) {
        // The register's top byte XOR the input byte picks the entry, and the lower 24 bits move
        // up one byte.
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    }
    return crc;
}

TBaseBuffer::~TBaseBuffer() = default;

bool TBaseBuffer::Save(const std::string&, bool, uint32_t) {
    return false;
}
bool TBaseBuffer::Load(const std::string&, bool, uint32_t) {
    return false;
}
void TBaseBuffer::BeginWriteBlock(const std::string&) {}
void TBaseBuffer::BeginReadBlock(const std::string&) {}
void TBaseBuffer::EndBlock() {}

void TBaseBuffer::Clear() {
    mBytes.clear();
    mReadPos = 0;
}

void TBaseBuffer::WriteByte(uint8_t value) {
    mBytes.push_back(value);
}

// Past the end the position does not advance, so every later read also returns 0.
uint8_t TBaseBuffer::ReadByte() {
    if (mReadPos >= mBytes.size()) {
        return 0;
    }
    return mBytes[mReadPos++];
}

void TBaseBuffer::WriteBuffer(const TBaseBuffer& other) {
    if (&other == this) {
        // Appending to the bytes being walked would invalidate them.
        const TBaseBuffer copy(other);
        WriteBuffer(copy);
        return;
    }
    // The CRC is taken from the other buffer alone, so it covers exactly the nested bytes and none
    // of this buffer's earlier content. An empty nested buffer gets 0.
    WriteBytes(other.mBytes);
    const uint32_t crc = other.Checksum(0);
    WriteInt(static_cast<int32_t>(crc));
}

void TBaseBuffer::ReadBuffer(TBaseBuffer& other) {
    // ReadBytes clamps the count to the bytes left, so a truncated nested record yields fewer
    // bytes and the checksum read then gets zeros.
    ReadBytes(other.mBytes);
    ReadInt(); // the nested checksum is not verified
}

uint32_t TBaseBuffer::Checksum(uint32_t seed) const {
    if (mBytes.empty()) {
        return 0;
    }
    return Crc32Update(seed, mBytes.data(), mBytes.size());
}

void TBaseBuffer::WriteInt(int32_t value) {
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    const auto bits = static_cast<uint32_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
    WriteByte(static_cast<uint8_t>(bits >> 16));
    WriteByte(static_cast<uint8_t>(bits >> 24));
}

int32_t TBaseBuffer::ReadInt() {
    // Separate statements fix the order of the four ReadByte calls, which a single expression
    // would leave unspecified.
    uint32_t bits = ReadByte();
    bits |= static_cast<uint32_t>(ReadByte()) << 8;
    bits |= static_cast<uint32_t>(ReadByte()) << 16;
    bits |= static_cast<uint32_t>(ReadByte()) << 24;
    return static_cast<int32_t>(bits);
}

void TBaseBuffer::WriteInt16(int value) {
    // Only the low 16 bits survive: 40000 is stored as 0x9C40 and reads back as -25536.
    const auto bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

int TBaseBuffer::ReadInt16() {
    const unsigned low = ReadByte();
    const unsigned high = ReadByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void TBaseBuffer::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}

bool TBaseBuffer::ReadBool() {
    return ReadByte() != 0;
}

void TBaseBuffer::WriteFloat(float value) {
    WriteInt(ToStoredInt(value));
}

float TBaseBuffer::ReadFloat() {
    // The divide is done in double and then narrowed, so a stored 1234 reads back as 1.234.
    return static_cast<float>(static_cast<double>(static_cast<float>(ReadInt())) / 1000.0);
}

void TBaseBuffer::WriteString(const std::string& text) {
    size_t length = text.size();
    if (length > kMaxStringLength) {
        // A longer length would read back as empty and shift every later field.
        TLogger::Instance()->Log("WriteString: %zu bytes cut to %zu", length, kMaxStringLength);
        length = kMaxStringLength;
    }
    // After the cut the length fits in 15 bits, so ReadInt16 reads it back as positive.
    WriteInt16(static_cast<int>(length));
    for (size_t i = 0; i < length; ++i) {
        WriteByte(static_cast<uint8_t>(text[i]));
    }
}

std::string TBaseBuffer::ReadString() {
    const int length = ReadInt16();
    std::string out;
    // A negative length reads as an empty string and consumes no further bytes.
    if (length > 0) {
        out.reserve(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i) {
            out += static_cast<char>(ReadByte());
        }
    }
    return out;
}

void TBaseBuffer::WriteBytes(const std::vector<uint8_t>& bytes) {
    WriteInt(static_cast<int32_t>(bytes.size()));
    for (uint8_t b : bytes) {
        WriteByte(b);
    }
}

void TBaseBuffer::ReadBytes(std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int32_t stored = ReadInt();
    // The min keeps the subtraction from wrapping should the position ever lie past the end.
    const size_t left = mBytes.size() - std::min(mReadPos, mBytes.size());
    size_t count = stored < 0 ? 0 : static_cast<size_t>(stored);
    // A stored count of 100 with 40 bytes left reads 40 bytes and logs. A stored -5 reads none and
    // logs.
    if (stored < 0 || count > left) {
        count = std::min(count, left);
        TLogger::Instance()->Log("ReadBytes: count %d clamped to %zu", static_cast<int>(stored),
                                 count);
    }
    bytes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(ReadByte());
    }
}
