#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// CRC-32 with polynomial 0x04C11DB7, most significant bit first, no
// reflection and no final XOR; the register starts at the caller's value.
void Crc32InitTable();
uint32_t Crc32Update(uint32_t start, const uint8_t* bytes, size_t count);

// The in-memory byte stream of every saved state. Writing always appends;
// reading past the end yields zeros and sets no error, so a record written by
// an older, shorter writer loads with zeros in its missing fields.
//
// Conventions: int32 little-endian; float and time as the int32 of value x 1000
// (truncated toward zero); bool one byte (nonzero is true); string a 16-bit
// length and the bytes; nested buffer a 32-bit count, the bytes and their
// CRC (seed 0), which the reader skips. Block names cost no byte.
class TBaseBuffer {
public:
    TBaseBuffer() = default;
    virtual ~TBaseBuffer();
    TBaseBuffer(const TBaseBuffer&) = default;
    TBaseBuffer& operator=(const TBaseBuffer&) = default;

    // The file form; the plain stream has none and answers false.
    virtual bool Save(const std::string& logicalPath, bool withChecksum, uint32_t seed);
    virtual bool Load(const std::string& logicalPath, bool withChecksum, uint32_t seed);
    // Announce the record that follows; no byte is written or read.
    virtual void BeginWriteBlock(const std::string& name);
    virtual void BeginReadBlock(const std::string& name);
    virtual void EndBlock();
    // Empties the bytes (their storage is kept) and rewinds both positions.
    virtual void Clear();
    virtual void WriteByte(uint8_t value);
    // Appends the other's bytes as a nested record.
    virtual void WriteBuffer(const TBaseBuffer& other);
    // 0 past the end.
    virtual uint8_t ReadByte();
    // Replaces the other's bytes with the nested record; its read position is
    // kept, so a fresh buffer reads the record from its first byte.
    virtual void ReadBuffer(TBaseBuffer& other);
    // CRC of all bytes; 0 for an empty buffer whatever the seed.
    virtual uint32_t Checksum(uint32_t seed) const;

    void WriteInt(int32_t value);
    int32_t ReadInt();
    // Little-endian 16 bits: the low 16 bits of the value are kept, and the
    // read is sign-extended, so FF FF reads as -1.
    void WriteInt16(int value);
    int ReadInt16();
    void WriteBool(bool value);
    bool ReadBool();
    void WriteFloat(float value);
    float ReadFloat();
    // Strings longer than 32,767 bytes do not fit the format: they are cut and logged.
    void WriteString(const std::string& text);
    std::string ReadString();
    void ReadString(std::string& out) { out = ReadString(); }
    // A 32-bit count and the bytes. The count read is clamped to the bytes
    // left (a negative one reads as 0), so a crafted file cannot blow up memory.
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void ReadBytes(std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    size_t ByteCount() const { return mBytes.size(); }
    // Positions in bits, always multiples of 8.
    int64_t GetSize() const { return static_cast<int64_t>(mBytes.size()) * 8; }
    int64_t GetReadPosition() const { return static_cast<int64_t>(mReadPos) * 8; }
    int64_t GetWritePosition() const { return GetSize(); }
    // True when every byte written has been read.
    bool IsAtEnd() const { return mReadPos >= mBytes.size(); }

    // 0 after a good load; 1 after a file too short for its checksum or a mismatch.
    uint8_t GetError() const { return mError; }
    void SetError(uint8_t error) { mError = error; }

    static constexpr size_t kMaxStringLength = 32767;

private:
    std::vector<uint8_t> mBytes;
    size_t mReadPos = 0;
    uint8_t mError = 0;
};
