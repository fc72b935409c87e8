/*
 * Checks how TBufferBin stores a buffer on disk. With the checksum flag, Save writes a four-byte
 * little-endian checksum before the payload, going through a .tmp file that is then renamed over
 * the target. Load verifies that checksum with the same seed. Each test works in its own temporary
 * folder, reached through the "user:" prefix that the fixture redirects. Damaged, truncated or
 * oversized files fail with an empty buffer, the error flag set and one log line. A missing file
 * fails with the flag left as it was, and a folder in the file's place fails with the flag still
 * 0.
 */
#include "engine/core/BufferBin.h"
#include "engine/core/AppInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Points "user:" at a folder of its own for each test.
class BufferBinTest : public testing::Test {
protected:
    // mDir is built before this body runs, so its path is valid here. The destructor points
    // "user:" back at the shared test folder before mDir is destroyed.
    BufferBinTest() { TAppInfo::SetUserDataFolderOverride(mDir.Path()); }
    ~BufferBinTest() override { TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder()); }

    // Maps a name to the real path that "user:name" resolves to for this test.
    std::string Full(const std::string& name) const { return mDir.Path() + "/" + name; }
    Bytes FileBytes(const std::string& name) const {
        const std::string text = korvtest::ReadFile(Full(name));
        return Bytes(text.begin(), text.end());
    }
    void WriteBytes(const std::string& name, const Bytes& bytes) const {
        mDir.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    korvtest::TempDir mDir;
};

TEST_F(BufferBinTest, SaveWritesTheChecksumThenThePayload) {
    TBufferBin buffer;
    for (char c : std::string("123456789")) {
        buffer.WriteByte(static_cast<uint8_t>(c));
    }
    ASSERT_TRUE(buffer.Save("user:digits.dat", true, 0));
    // The first four bytes are Crc32Update(0, ...) of the digits, stored low byte first, followed
    // by the raw payload.
    EXPECT_EQ(FileBytes("digits.dat"),
              (Bytes{0x7F, 0x89, 0xA1, 0x89, '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    ASSERT_TRUE(buffer.Save("user:digits.dat", true, 0xFFFFFFFFu));
    // Seed 0xFFFFFFFF yields a different checksum, whose low byte now leads the file.
    EXPECT_EQ(FileBytes("digits.dat")[0], 0xE7);
    ASSERT_TRUE(buffer.Save("user:plain.dat", false, 0));
    EXPECT_EQ(FileBytes("plain.dat"), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    // No temporary file is left behind after a successful save.
    EXPECT_FALSE(fs::exists(Full("digits.dat.tmp")));
}

TEST_F(BufferBinTest, SaveAndLoadRoundTrip) {
    TBufferBin saved;
    saved.WriteInt(1000);
    saved.WriteString("Anna");
    saved.WriteFloat(2.5f);
    saved.WriteBool(true);
    TBaseBuffer nested;
    nested.WriteInt(-7);
    saved.WriteBuffer(nested);
    ASSERT_TRUE(saved.Save("user:settings.dat", true, 0));

    TBufferBin loaded;
    loaded.SetError(1);
    // A successful Load resets the error flag to 0 and rewinds reading to the first byte.
    ASSERT_TRUE(loaded.Load("user:settings.dat", true, 0));
    EXPECT_EQ(loaded.GetError(), 0);
    EXPECT_EQ(loaded.Bytes(), saved.Bytes());
    EXPECT_EQ(loaded.GetReadPosition(), 0);
    EXPECT_EQ(loaded.ReadInt(), 1000);
    EXPECT_EQ(loaded.ReadString(), "Anna");
    EXPECT_FLOAT_EQ(loaded.ReadFloat(), 2.5f);
    EXPECT_TRUE(loaded.ReadBool());
    TBufferBin inner;
    loaded.ReadBuffer(inner);
    EXPECT_EQ(inner.ReadInt(), -7);
    EXPECT_TRUE(loaded.IsAtEnd());

    // The seed must match, and a file without a checksum loads as it is.
    EXPECT_FALSE(loaded.Load("user:settings.dat", true, 1));
    ASSERT_TRUE(saved.Save("user:raw.dat", false, 0));
    ASSERT_TRUE(loaded.Load("user:raw.dat", false, 0));
    EXPECT_EQ(loaded.Bytes(), saved.Bytes());
}

TEST_F(BufferBinTest, EmptyBufferSavesAsAZeroChecksumThatLoadsWithAnySeed) {
    TBufferBin empty;
    ASSERT_TRUE(empty.Save("user:empty.dat", true, 0x12345678u));
    // An empty payload's checksum is 0 whatever the seed, so the file is four zero bytes.
    EXPECT_EQ(FileBytes("empty.dat"), (Bytes{0, 0, 0, 0}));
    for (uint32_t seed : {0u, 0xFFFFFFFFu, 0x12345678u}) {
        TBufferBin loaded;
        // The stale byte shows that Load replaces the buffer's contents even when the payload is
        // empty.
        loaded.WriteByte(9);
        EXPECT_TRUE(loaded.Load("user:empty.dat", true, seed));
        EXPECT_EQ(loaded.ByteCount(), 0u);
        EXPECT_EQ(loaded.GetError(), 0);
    }
}

TEST_F(BufferBinTest, DamagedFilesFailWithAnEmptyBufferAndErrorFlag) {
    TBufferBin good;
    good.WriteInt(1000);
    good.WriteString("player");
    ASSERT_TRUE(good.Save("user:good.dat", true, 0));
    const Bytes saved = FileBytes("good.dat");

    struct Case {
        const char* name;
        Bytes content;
    };
    Bytes flipped = saved;
    // The file holds four checksum bytes and then the payload, so index 6 lies inside the stored
    // int 1000 and index 0 inside the checksum.
    flipped[6] ^= 0x01;
    Bytes badChecksum = saved;
    badChecksum[0] ^= 0x80;
    Bytes truncated(saved.begin(), saved.end() - 1);
    // Three bytes are too few to hold even the checksum.
    const Case cases[] = {
        {"three bytes", {0, 0, 0}},
        {"empty file", {}},
        {"one payload byte flipped", flipped},
        {"stored checksum changed", badChecksum},
        {"last byte cut off", truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("damaged.dat", c.content);
        korvtest::LogCapture log;
        TBufferBin loaded;
        loaded.WriteByte(1);
        EXPECT_FALSE(loaded.Load("user:damaged.dat", true, 0));
        EXPECT_EQ(loaded.ByteCount(), 0u);
        // Every damaged case empties the buffer, sets the error flag to 1 and logs exactly one
        // line.
        EXPECT_EQ(loaded.GetError(), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(BufferBinTest, MissingFileLeavesTheErrorFlag) {
    for (uint8_t flag : {0, 1}) {
        TBufferBin loaded;
        loaded.WriteByte(5);
        // A missing file empties the buffer but leaves the error flag at whatever it held before.
        loaded.SetError(flag);
        EXPECT_FALSE(loaded.Load("user:missing.dat", true, 0));
        EXPECT_EQ(loaded.ByteCount(), 0u);
        EXPECT_EQ(loaded.GetError(), flag);
    }
}

TEST_F(BufferBinTest, FolderInPlaceOfTheFileDoesNotLoad) {
    fs::create_directory(Full("folder.dat"));
    TBufferBin loaded;
    EXPECT_FALSE(loaded.Load("user:folder.dat", true, 0));
    // A folder at the path fails the load without setting the error flag.
    EXPECT_EQ(loaded.GetError(), 0);
}

TEST_F(BufferBinTest, HugeFileIsRefusedWithoutReadingIt) {
    WriteBytes("huge.dat", {1, 2, 3, 4});
    fs::resize_file(Full("huge.dat"), 300u * 1024 * 1024); // sparse: costs no disk
    korvtest::LogCapture log;
    TBufferBin loaded;
    // The 300 MiB file is refused up front, with the error flag set, an empty buffer and one log
    // line.
    EXPECT_FALSE(loaded.Load("user:huge.dat", true, 0));
    EXPECT_EQ(loaded.GetError(), 1);
    EXPECT_EQ(loaded.ByteCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(BufferBinTest, FailedSaveKeepsTheOldFile) {
    TBufferBin old;
    old.WriteString("old");
    ASSERT_TRUE(old.Save("user:keep.dat", true, 0));
    const Bytes before = FileBytes("keep.dat");

    TBufferBin newer;
    newer.WriteString("new");
    // A folder where the temporary file must go: the write fails.
    fs::create_directory(Full("keep.dat.tmp"));
    korvtest::LogCapture log;
    EXPECT_FALSE(newer.Save("user:keep.dat", true, 0));
    // The target keeps its old bytes, and the failed write logs one line.
    EXPECT_EQ(FileBytes("keep.dat"), before);
    EXPECT_EQ(log.Lines().size(), 1u);
    fs::remove(Full("keep.dat.tmp"));

    // A non-empty folder in place of the target: the rename fails and the
    // temporary file is removed.
    mDir.Write("blocked.dat/inside", "x");
    EXPECT_FALSE(newer.Save("user:blocked.dat", true, 0));
    EXPECT_TRUE(fs::is_directory(Full("blocked.dat")));
    EXPECT_FALSE(fs::exists(Full("blocked.dat.tmp")));

    // A parent that is a regular file: nothing can be created.
    mDir.Write("plainfile", "x");
    EXPECT_FALSE(newer.Save("user:plainfile/child.dat", true, 0));
    EXPECT_EQ(korvtest::ReadFile(Full("plainfile")), "x");

    // Once the blockers are gone, a normal save replaces the old file and loads back as the new
    // string.
    ASSERT_TRUE(newer.Save("user:keep.dat", true, 0));
    TBufferBin loaded;
    ASSERT_TRUE(loaded.Load("user:keep.dat", true, 0));
    EXPECT_EQ(loaded.ReadString(), "new");
}

TEST_F(BufferBinTest, CrcOfTheGoldenPayloadIsStoredLittleEndian) {
    TBufferBin buffer;
    buffer.WriteByte(1);
    buffer.WriteByte(2);
    ASSERT_TRUE(buffer.Save("user:pair.dat", true, 0));
    // These four checksum bytes for 01 02 match the ones WriteBuffer appends after a nested 01 02
    // in BaseBufferTest.
    EXPECT_EQ(FileBytes("pair.dat"), (Bytes{0xB2, 0xFA, 0x9B, 0xDB, 1, 2}));
}

} // namespace
