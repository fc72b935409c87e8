/*
 * Checks the profile file format and the key/value record of TBaseUserInfo. Each file is a 4-byte
 * checksum followed by the payload, and the tests pin the exact bytes of a fresh profile and of a
 * filled one, then load them back. Other tests cover duplicate pairs, SetValue and their listener
 * events, the score's floor, and loading damaged, short or crafted files. The last covers saves
 * that fail. UserFolderScope gives each test its own folder, which the profile reaches through
 * "user:" names.
 */
#include "game/screens/BaseUserInfo.h"

#include "engine/core/BufferBin.h"
#include "tests/screens/ProfileFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

using profiletest::Hex;
using profiletest::ToHex;
using profiletest::UserFolderScope;
using profiletest::WithCrc;

namespace {

// Turns each listener callback into one string, so a test can compare both which events came and
// their order.
struct ListenerSpy final : TBaseUserInfoListener {
    void OnPairAdded(const std::string& key, const std::string& value) override {
        events.push_back("added " + key + "=" + value);
    }
    void OnValueChanged(const std::string& key, const std::string& value) override {
        events.push_back("changed " + key + "=" + value);
    }
    std::vector<std::string> events;
};

// The generic profile with no extension of its own.
struct PlainProfile final : TBaseUserInfo {};

// version, volumes 400/500/500, score 0, flag 0, reserved 0, no pairs
const char* kResetPayload =
    "E8 03 00 00  90 01 00 00  F4 01 00 00  F4 01 00 00  00 00 00 00  00  00  00 00";

} // namespace

TEST(BaseUserInfo, ResetProfileSavesTheExpectedBytes) {
    UserFolderScope folder;
    PlainProfile profile;
    ASSERT_TRUE(profile.SaveToFile("user:user1"));
    // The checksum is pinned as well as the payload.
    EXPECT_EQ(ToHex(folder.Read("user1")), ToHex(Hex("17 69 D3 2A") + Hex(kResetPayload)));
    // The line above pins the literal checksum, and this one checks WithCrc produces the same
    // prefix, so a fault in the helper cannot hide one in the saver.
    EXPECT_EQ(folder.Read("user1"), WithCrc(Hex(kResetPayload)));
}

TEST(BaseUserInfo, FieldsTravelInFileOrderAndRoundTrip) {
    UserFolderScope folder;
    PlainProfile saved;
    saved.mMusicVolume = 0.1234f; // 123
    saved.mVoiceVolume = 0.75f;   // 750
    saved.mSoundVolume = 0.6f;    // 600
    saved.mExtraVolume = 0.9f;    // not saved
    saved.AddScore(1234);
    saved.SetFlagged();
    saved.AddPair("IHelpShown", "TipHint");
    saved.AddPair("NewGame", "1");
    ASSERT_TRUE(saved.SaveToFile("user:user2"));
    // Traced: volumes are stored as thousandths in 32 bits (0.1234 becomes 123 = 7B), the score
    // 1234 as D2 04, then one flag byte and one reserved byte. Next comes a 16-bit pair count, and
    // each string is a 16-bit length followed by its bytes ("IHelpShown" is 0A).
    const std::string payload =
        Hex("E8 03 00 00  7B 00 00 00  EE 02 00 00  58 02 00 00  D2 04 00 00  01  00  02 00"
            "0A 00 49 48 65 6C 70 53 68 6F 77 6E  07 00 54 69 70 48 69 6E 74"
            "07 00 4E 65 77 47 61 6D 65  01 00 31");
    EXPECT_EQ(ToHex(folder.Read("user2")), ToHex(WithCrc(payload)));

    PlainProfile loaded;
    ASSERT_TRUE(loaded.LoadFromFile("user:user2"));
    // Only the stored thousandths survive the trip. mExtraVolume is not in the file, so the loaded
    // profile keeps its own 0.5.
    EXPECT_FLOAT_EQ(loaded.mMusicVolume, 0.123f);
    EXPECT_FLOAT_EQ(loaded.mVoiceVolume, 0.75f);
    EXPECT_FLOAT_EQ(loaded.mSoundVolume, 0.6f);
    EXPECT_FLOAT_EQ(loaded.mExtraVolume, 0.5f);
    EXPECT_EQ(loaded.GetScore(), 1234);
    EXPECT_EQ(loaded.GetFlag(), 1);
    EXPECT_EQ(loaded.GetPairs(), saved.GetPairs());
}

TEST(BaseUserInfo, PairsAreRecordedOnceAndSetValueChangesOnlyTheFirst) {
    PlainProfile profile;
    ListenerSpy spy;
    profile.SetListener(&spy);

    // A key and value already present are dropped silently, but the same key with a new value
    // becomes a second pair.
    profile.AddPair("IHelpShown", "TipLogicMode");
    profile.AddPair("IHelpShown", "TipLogicMode");
    profile.AddPair("IHelpShown", "TipSecretSkip");
    EXPECT_EQ(profile.GetPairs().size(), 2u);

    profile.SetValue("IHelpShown", "TipHint");          // first pair of a repeated key
    profile.SetValue("IHelpShown", "TipHint");          // same value: silent
    profile.SetValue("ShowingInteractiveHelp", "true"); // no such key: added
    EXPECT_TRUE(profile.HasPair("IHelpShown", "TipHint"));
    EXPECT_TRUE(profile.HasPair("IHelpShown", "TipSecretSkip"));
    EXPECT_FALSE(profile.HasPair("IHelpShown", "TipLogicMode"));
    EXPECT_TRUE(profile.HasKey("ShowingInteractiveHelp"));
    EXPECT_FALSE(profile.HasKey("showinginteractivehelp")); // bytes, no case folding

    const std::vector<std::string> expected = {
        "added IHelpShown=TipLogicMode", "added IHelpShown=TipSecretSkip",
        "changed IHelpShown=TipHint", "added ShowingInteractiveHelp=true"};
    EXPECT_EQ(spy.events, expected);

    // A reset empties the record but keeps the listener.
    profile.Reset();
    EXPECT_TRUE(profile.GetPairs().empty());
    EXPECT_EQ(profile.GetListener(), &spy);
}

// The score is clamped at zero rather than carrying a deficit: 3 - 5 gives 0, and 7 more gives 7,
// not 5.
TEST(BaseUserInfo, ScoreNeverFallsBelowZero) {
    PlainProfile profile;
    profile.AddScore(3);
    profile.AddScore(-5);
    EXPECT_EQ(profile.GetScore(), 0);
    profile.AddScore(7);
    EXPECT_EQ(profile.GetScore(), 7);
}

// Each case is a file on disk; the profile starts with a score of 99 and a
// pair so an untouched profile can be told from a loaded one.
TEST(BaseUserInfo, LoadingDamagedShortAndCraftedFiles) {
    const std::string good =
        Hex("E8 03 00 00  E8 03 00 00  F4 01 00 00  F4 01 00 00  07 01 00 00  00  00  00 00");
    struct Case {
        const char* name;
        std::string file;
        bool result;
        bool touched;
        int score;
        size_t pairs;
    };
    std::string badCrc = WithCrc(good);
    // Byte 10 lies inside the payload, after the 4-byte checksum, so flipping one bit there breaks
    // the checksum.
    badCrc[10] ^= 0x01;
    // Failures found before reading leave score 99 and pair k. An extra trailing byte fails only
    // after the fields were read in. Cutting at 17 bytes keeps one score byte, 07, so the score is
    // 7.
    const std::vector<Case> cases = {
        {"intact", WithCrc(good), true, true, 263, 0},
        {"bad checksum", badCrc, false, false, 99, 1},
        {"shorter than the checksum", Hex("00 00 00"), false, false, 99, 1},
        {"empty file", "", false, false, 99, 1},
        {"empty payload", Hex("00 00 00 00"), false, false, 99, 1},
        {"one extra byte", WithCrc(good + Hex("00")), false, true, 263, 0},
        // Ends inside the score: the rest reads as zeros and still counts as loaded.
        {"truncated", WithCrc(good.substr(0, 17)), true, true, 7, 0},
        // 65535 pairs announced, one present: no phantom pairs.
        {"pair count past the data",
         WithCrc(good.substr(0, good.size() - 2) + Hex("FF FF  01 00 41  01 00 42")), true, true,
         263, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolderScope folder;
        folder.Write("user5", c.file);
        PlainProfile profile;
        profile.AddScore(99);
        profile.AddPair("k", "v");
        korvtest::LogCapture log;
        EXPECT_EQ(profile.LoadFromFile("user:user5"), c.result);
        // A failed load writes exactly one log line and a good one writes none.
        EXPECT_EQ(log.Lines().size(), c.result ? 0u : 1u);
        EXPECT_EQ(profile.GetScore(), c.score);
        EXPECT_EQ(profile.GetPairs().size(), c.pairs);
        // The good file's music value differs from the default 0.4, so this tells a loaded profile
        // from an untouched one.
        EXPECT_EQ(profile.mMusicVolume == 0.4f, !c.touched);
    }
}

TEST(BaseUserInfo, FailedSaveReportsFalseAndKeepsTheOldFile) {
    UserFolderScope folder;
    PlainProfile profile;
    ASSERT_TRUE(profile.SaveToFile("user:user3"));
    const std::string before = folder.Read("user3");
    // The score change means any stray write to user3 would alter its bytes, which the last check
    // would catch.
    profile.AddScore(50);
    // A profile path that names a folder cannot be written.
    std::filesystem::create_directories(folder.File("user4"));
    EXPECT_FALSE(profile.SaveToFile("user:user4"));
    // A save into a folder that does not exist fails as well.
    EXPECT_FALSE(profile.SaveToFile("user:missing/user3"));
    EXPECT_EQ(folder.Read("user3"), before);
}
