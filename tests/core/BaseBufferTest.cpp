/*
 * Checks the byte format of TBaseBuffer. Each write appends little-endian bytes at the end, and
 * reads walk forward from a separate read position. GetSize and both positions count bits rather
 * than bytes. A table of write lambdas pins the exact bytes for each type. Further tests cover
 * round trips, reads past the end, hostile lengths and counts, nested buffers with their trailing
 * checksum, and Crc32Update. Missing input reads as zero without raising the error flag, and
 * oversized or negative lengths are clamped and logged once.
 */
#include "engine/core/BaseBuffer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the encoding table: a label for SCOPED_TRACE, a lambda that writes into a fresh
// buffer, and the exact bytes that buffer must then hold.
struct EncodingCase {
    const char* name;
    std::function<void(TBaseBuffer&)> write;
    Bytes expected;
};

TEST(BaseBufferTest, ValuesEncodeToTheDocumentedBytes) {
    // Floats are stored as an int32 fixed-point value scaled by 1000. For example, 1.5f becomes
    // 1500, which is DC 05 00 00 little-endian, and -0.0015f becomes -1.5, truncated to -1, which
    // is all FF bytes. Strings carry a two-byte length before their characters.
    const EncodingCase cases[] = {
        {"int -2", [](TBaseBuffer& b) { b.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int 0x12345678",
         [](TBaseBuffer& b) { b.WriteInt(0x12345678); },
         {0x78, 0x56, 0x34, 0x12}},
        {"int16 -2", [](TBaseBuffer& b) { b.WriteInt16(-2); }, {0xFE, 0xFF}},
        {"int16 keeps the low 16 bits of 0x12345",
         [](TBaseBuffer& b) { b.WriteInt16(0x12345); },
         {0x45, 0x23}},
        {"float 1.0", [](TBaseBuffer& b) { b.WriteFloat(1.0f); }, {0xE8, 0x03, 0x00, 0x00}},
        {"float 1.5", [](TBaseBuffer& b) { b.WriteFloat(1.5f); }, {0xDC, 0x05, 0x00, 0x00}},
        {"float -0.0015 truncates toward zero",
         [](TBaseBuffer& b) { b.WriteFloat(-0.0015f); },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"float 0.0019 truncates toward zero",
         [](TBaseBuffer& b) { b.WriteFloat(0.0019f); },
         {0x01, 0x00, 0x00, 0x00}},
        {"bool true", [](TBaseBuffer& b) { b.WriteBool(true); }, {0x01}},
        {"bool false", [](TBaseBuffer& b) { b.WriteBool(false); }, {0x00}},
        {"string abc", [](TBaseBuffer& b) { b.WriteString("abc"); }, {0x03, 0x00, 'a', 'b', 'c'}},
        {"empty string", [](TBaseBuffer& b) { b.WriteString(""); }, {0x00, 0x00}},
        {"bytes",
         [](TBaseBuffer& b) {
             // WriteBytes puts a four-byte count before the data, unlike the two-byte length of
             // WriteString.
             b.WriteBytes({7, 8, 9});
         },
         {0x03, 0x00, 0x00, 0x00, 7, 8, 9}},
        {"nested buffer 01 02",
         [](TBaseBuffer& b) {
             TBaseBuffer inner;
             inner.WriteByte(1);
             inner.WriteByte(2);
             // A nested buffer is written as its int32 byte count, its bytes, then four checksum
             // bytes. For 01 02 those are the same four bytes BufferBinTest finds at the head of a
             // saved 01 02 file.
             b.WriteBuffer(inner);
         },
         {0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0xB2, 0xFA, 0x9B, 0xDB}},
        {"empty nested buffer",
         [](TBaseBuffer& b) { b.WriteBuffer(TBaseBuffer()); },
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"block names cost nothing",
         [](TBaseBuffer& b) {
             // Only the byte written between BeginWriteBlock and EndBlock lands in the buffer; the
             // block name adds nothing.
             b.BeginWriteBlock("tool");
             b.WriteByte(5);
             b.EndBlock();
         },
         {0x05}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBaseBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.Bytes(), c.expected);
        // GetSize counts bits, so a four-byte int gives 32. After writing alone, the write
        // position sits at that size and the read position has not moved.
        EXPECT_EQ(buffer.GetSize(), static_cast<int64_t>(c.expected.size()) * 8);
        EXPECT_EQ(buffer.GetWritePosition(), buffer.GetSize());
        EXPECT_EQ(buffer.GetReadPosition(), 0);
    }
}

TEST(BaseBufferTest, Crc32MatchesKnownValues) {
    const char* digits = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(digits);
    // Crc32Update takes the running register as its first argument and returns the updated one, so
    // the seed changes the result.
    EXPECT_EQ(Crc32Update(0, bytes, 9), 0x89A1897Fu);
    EXPECT_EQ(Crc32Update(0xFFFFFFFFu, bytes, 9), 0x0376E6E7u);
    // Feeding the bytes in two parts continues the same register.
    EXPECT_EQ(Crc32Update(Crc32Update(0, bytes, 4), bytes + 4, 5), 0x89A1897Fu);
    EXPECT_EQ(Crc32Update(0x1234u, bytes, 0), 0x1234u);

    TBaseBuffer buffer;
    EXPECT_EQ(buffer.Checksum(0xFFFFFFFFu), 0u)
        << "an empty buffer's checksum is 0 whatever the seed";
    for (int i = 0; i < 9; ++i) {
        buffer.WriteByte(bytes[i]);
    }
    // Checksum(seed) over the written bytes equals Crc32Update from the same seed over the same
    // bytes.
    EXPECT_EQ(buffer.Checksum(0), 0x89A1897Fu);
    EXPECT_EQ(buffer.Checksum(0xFFFFFFFFu), 0x0376E6E7u);
}

TEST(BaseBufferTest, ValuesReadBackAsWritten) {
    TBaseBuffer buffer;
    buffer.WriteInt(-2);
    buffer.WriteInt(2147483647);
    buffer.WriteInt(-2147483647 - 1);
    buffer.WriteInt16(-32768);
    buffer.WriteInt16(32767);
    buffer.WriteInt16(65535); // the low 16 bits, read back sign-extended
    buffer.WriteFloat(1.5f);
    buffer.WriteFloat(-0.25f);
    buffer.WriteBool(true);
    buffer.WriteByte(7); // any nonzero byte reads as true
    buffer.WriteString("h\xC3\xA9llo");
    buffer.WriteString("");
    buffer.WriteBytes({1, 2, 3});

    EXPECT_EQ(buffer.ReadInt(), -2);
    EXPECT_EQ(buffer.ReadInt(), 2147483647);
    EXPECT_EQ(buffer.ReadInt(), -2147483647 - 1);
    EXPECT_EQ(buffer.ReadInt16(), -32768);
    EXPECT_EQ(buffer.ReadInt16(), 32767);
    EXPECT_EQ(buffer.ReadInt16(), -1);
    EXPECT_FLOAT_EQ(buffer.ReadFloat(), 1.5f);
    EXPECT_FLOAT_EQ(buffer.ReadFloat(), -0.25f);
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadString(), "h\xC3\xA9llo");
    std::string out = "old";
    // The out-parameter form replaces the string's old text instead of appending to it.
    buffer.ReadString(out);
    EXPECT_EQ(out, "");
    Bytes bytes{9, 9};
    // ReadBytes replaces the vector's two old entries with the stored three.
    buffer.ReadBytes(bytes);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    // Every byte has been consumed, so the read position in bits equals GetSize.
    EXPECT_TRUE(buffer.IsAtEnd());
    EXPECT_EQ(buffer.GetReadPosition(), buffer.GetSize());
}

TEST(BaseBufferTest, ReadingPastTheEndGivesZeros) {
    TBaseBuffer buffer;
    buffer.WriteByte(0x2A);
    // ReadInt takes the single byte left and fills the three missing high bytes with zeros.
    EXPECT_EQ(buffer.ReadInt(), 0x2A) << "missing high bytes read as zero";
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.ReadInt(), 0);
    EXPECT_FALSE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_FLOAT_EQ(buffer.ReadFloat(), 0.0f);
    // 8 is in bits, the one byte written; later reads past the end do not move the position
    // further.
    EXPECT_EQ(buffer.GetReadPosition(), 8) << "the read position stays at the end";
    // Short reads never set the error flag in these cases.
    EXPECT_EQ(buffer.GetError(), 0);
}

TEST(BaseBufferTest, StringCutOffAfterItsLengthReadsZeros) {
    TBaseBuffer buffer;
    buffer.WriteByte(3);
    buffer.WriteByte(0);
    buffer.WriteByte('a');
    // The length says 3 but only 'a' follows. The string still gets length 3, with the two missing
    // bytes read as zero.
    EXPECT_EQ(buffer.ReadString(), std::string("a\0\0", 3));
}

TEST(BaseBufferTest, StringLengthWithTopBitSetReadsEmptyAndLeavesItsBytes) {
    TBaseBuffer buffer;
    buffer.WriteByte(0x00);
    buffer.WriteByte(0x80); // 32,768
    buffer.WriteByte('z');
    // Bytes 00 80 form 0x8000, which is negative as an int16, so ReadString returns empty. It
    // consumes only the two length bytes, which leaves 'z' for the next read.
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_EQ(buffer.ReadByte(), 'z');
}

TEST(BaseBufferTest, OverlongStringIsCutToTheLongestStorableAndLogged) {
    korvtest::LogCapture log;
    TBaseBuffer buffer;
    buffer.WriteString(std::string(40000, 'x'));
    buffer.WriteInt(77);
    // 40000 characters are cut to 32767, the largest positive int16, so the length prefix is FF
    // 7F. The int then follows directly after the kept characters.
    EXPECT_EQ(buffer.ByteCount(), 2u + 32767u + 4u);
    EXPECT_EQ(buffer.Bytes()[0], 0xFF);
    EXPECT_EQ(buffer.Bytes()[1], 0x7F);
    EXPECT_EQ(buffer.ReadString(), std::string(32767, 'x'));
    EXPECT_EQ(buffer.ReadInt(), 77) << "later fields keep their place";
    // The cut writes exactly one log line, while a string of exactly 32767 characters fits whole
    // and logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);

    log.Clear();
    TBaseBuffer exact;
    exact.WriteString(std::string(32767, 'y'));
    EXPECT_EQ(exact.ReadString().size(), 32767u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BaseBufferTest, NestedBufferRoundTripSkipsTheChecksum) {
    TBaseBuffer inner;
    inner.WriteInt(5);
    inner.WriteString("ok");
    TBaseBuffer outer;
    outer.WriteBuffer(inner);
    outer.WriteInt(99);

    // A wrong nested checksum is not checked.
    TBaseBuffer tampered;
    // Copies outer byte by byte, inverting the first checksum byte, which sits after the four-byte
    // count and the nested payload.
    for (size_t i = 0; i < outer.ByteCount(); ++i) {
        uint8_t b = outer.Bytes()[i];
        tampered.WriteByte(i == 4 + inner.ByteCount() ? static_cast<uint8_t>(b ^ 0xFF) : b);
    }
    for (TBaseBuffer* source : {&outer, &tampered}) {
        TBaseBuffer fresh;
        // ReadBuffer fills fresh with the nested payload and moves the source past count, payload
        // and checksum, so 99 reads next. The stored checksum is not compared.
        source->ReadBuffer(fresh);
        EXPECT_EQ(fresh.Bytes(), inner.Bytes());
        EXPECT_EQ(fresh.ReadInt(), 5);
        EXPECT_EQ(fresh.ReadString(), "ok");
        EXPECT_TRUE(fresh.IsAtEnd());
        EXPECT_EQ(source->ReadInt(), 99);
    }
}

TEST(BaseBufferTest, WritingABufferIntoItselfNestsItsOldBytes) {
    TBaseBuffer buffer;
    buffer.WriteByte(1);
    buffer.WriteByte(2);
    // The nested copy holds the buffer's bytes from before the call: count 2, bytes 01 02 and
    // their checksum, appended after the original 01 02.
    buffer.WriteBuffer(buffer);
    EXPECT_EQ(buffer.Bytes(), (Bytes{1, 2, 2, 0, 0, 0, 1, 2, 0xB2, 0xFA, 0x9B, 0xDB}));
}

TEST(BaseBufferTest, HostileByteCountsAreClampedToTheBytesLeft) {
    struct Case {
        const char* name;
        int32_t count;
        Bytes tail;
        Bytes expected;
    };
    // Each case writes an int32 count and then the tail bytes. A count above the bytes left is cut
    // down to them, and a negative count yields nothing. Either kind of clamp logs one line, while
    // a count that fits leaves the rest of the tail unread.
    const Case cases[] = {
        {"huge count", 0x7FFFFFFF, {1, 2, 3}, {1, 2, 3}},
        {"negative count", -5, {1, 2}, {}},
        {"count one past the end", 3, {4, 5}, {4, 5}},
        {"count that fits", 1, {6, 7}, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvtest::LogCapture log;
        TBaseBuffer buffer;
        buffer.WriteInt(c.count);
        for (uint8_t b : c.tail) {
            buffer.WriteByte(b);
        }
        // out starts with a stale 42 that ReadBytes must replace in every case.
        Bytes out{42};
        buffer.ReadBytes(out);
        EXPECT_EQ(out, c.expected);
        const bool clamped = c.count < 0 || static_cast<size_t>(c.count) > c.tail.size();
        EXPECT_EQ(log.Lines().size(), clamped ? 1u : 0u);
    }
}

TEST(BaseBufferTest, HostileNestedCountIsClamped) {
    TBaseBuffer buffer;
    buffer.WriteInt(0x7FFFFFFF);
    buffer.WriteByte(1);
    TBaseBuffer nested;
    // ReadBuffer clamps its count like ReadBytes, so only the one byte present is copied.
    buffer.ReadBuffer(nested);
    EXPECT_EQ(nested.Bytes(), (Bytes{1}));
}

TEST(BaseBufferTest, ClearEmptiesAndRewinds) {
    TBaseBuffer buffer;
    buffer.WriteInt(1);
    buffer.ReadByte();
    // Clear drops all bytes and resets the read position, so the next write and read both start
    // from byte zero.
    buffer.Clear();
    EXPECT_EQ(buffer.ByteCount(), 0u);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    buffer.WriteByte(3);
    EXPECT_EQ(buffer.ReadByte(), 3);
}

TEST(BaseBufferTest, WritingAppendsWhateverTheReadPosition) {
    TBaseBuffer buffer;
    buffer.WriteByte(1);
    buffer.WriteByte(2);
    EXPECT_EQ(buffer.ReadByte(), 1);
    // Writes always append at the end; the read position stays just after byte 1.
    buffer.WriteByte(3);
    EXPECT_EQ(buffer.Bytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(buffer.ReadByte(), 2);
}

TEST(BaseBufferTest, PlainBufferHasNoFileForm) {
    TBaseBuffer buffer;
    buffer.WriteByte(1);
    // Both calls return false on a plain TBaseBuffer, and the byte already in it survives the
    // failed Load.
    EXPECT_FALSE(buffer.Save("user:plain.dat", true, 0));
    EXPECT_FALSE(buffer.Load("user:plain.dat", true, 0));
    EXPECT_EQ(buffer.ByteCount(), 1u);
}

TEST(BaseBufferTest, OutOfRangeFloatsSaturate) {
    TBaseBuffer buffer;
    buffer.WriteFloat(1e30f);
    buffer.WriteFloat(-1e30f);
    // 1e30 times 1000 lies far outside int32, so the stored value saturates at the int32 maximum
    // and minimum.
    EXPECT_EQ(buffer.ReadInt(), 2147483647);
    EXPECT_EQ(buffer.ReadInt(), -2147483647 - 1);
}

} // namespace
