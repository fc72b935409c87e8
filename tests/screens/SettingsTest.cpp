/*
 * Tests the file-backed settings. Each test runs in a scoped user folder and builds settings.dat
 * from a fixed flag payload, a user list and a checksum prefix, then checks either the exact bytes
 * written or how crafted and damaged files load. The user list keeps ids that are never handed out
 * twice, a current index that follows deletes, and one profile file per id; AddUser creates that
 * file and DeleteUser removes it along with two companions. Selecting a player loads that profile
 * and pushes its volumes to the game host, which VolumeSpy records. Further tests cover the
 * kind-named factory, the display sizing rules, and a start-up and shutdown sequence across two
 * runs.
 */
#include "game/screens/Settings.h"

#include "engine/core/ScreenMetrics.h"
#include "game/screens/UserInfo.h"
#include "tests/screens/FakeGameHost.h"
#include "tests/screens/ProfileFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using profiletest::Hex;
using profiletest::ToHex;
using profiletest::UserFolderScope;
using profiletest::WithCrc;

namespace {

// The volumes the game's host is given, exactly.
struct VolumeSpy final : korvtest::FakeGameHost {
    // std::to_string prints six decimals, so a volume of 0.25 is recorded as "music 0.250000".
    void SetMusicVolume(float volume) override {
        calls.push_back("music " + std::to_string(volume));
    }
    void SetSoundVolume(int kind, float volume) override {
        calls.push_back("kind" + std::to_string(kind) + " " + std::to_string(volume));
    }
    std::vector<std::string> calls;
};

// Ids in list order, which is insertion order with deleted entries closed up.
std::vector<int> Ids(const TMySettings& settings) {
    std::vector<int> ids;
    for (const TUserEntry& entry : settings.GetUsers())
        ids.push_back(entry.mId);
    return ids;
}

// Payload up to the user list: version, reserved 2 and 3, full screen,
// wide screen off, custom cursor.
const char* kFlagsPayload = "E8 03 00 00  00 00 01 00 01";

class SettingsTest : public testing::Test {
protected:
    // The profile is a singleton shared across tests; resetting it and dropping its listener keeps
    // one test's profile state out of the next.
    void SetUp() override {
        TUserInfo::Instance()->Reset();
        TUserInfo::Instance()->SetListener(nullptr);
    }

    // A settings file from the payload after the flags.
    void WriteSettings(const std::string& userList) const {
        // WithCrc puts a checksum of the whole payload in front, so crafted user lists still pass
        // the checksum check and only the list's own rules are under test.
        folder.Write("settings.dat", WithCrc(Hex(kFlagsPayload) + Hex(userList)));
    }

    // Scoped folder that holds settings.dat and the user files for this test.
    UserFolderScope folder;
};

} // namespace

TEST_F(SettingsTest, FirstPlayerWritesTheExpectedSettingsAndAProfile) {
    TMySettings settings;
    // AddUser selects the new player and saves at once, so the file checked below exists without
    // an explicit SaveSettings.
    settings.AddUser("Ann");
    EXPECT_EQ(settings.GetCurrentUserIndex(), 0);
    // GetNextId is the last id handed out: 1 after the first player, who got id 1.
    EXPECT_EQ(settings.GetNextId(), 1);
    // current 0, next id 1, one entry: id 1, "Ann"
    EXPECT_EQ(ToHex(folder.Read("settings.dat")),
              ToHex(Hex("E1 EF 2A D4") + Hex(kFlagsPayload) +
                    Hex("00 00  01 00  01 00  01 00 03 00 41 6E 6E")));
    // Each player gets a profile file named after the id, here user1.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("user1")));

    // Deleting also rewrites settings.dat; the four leading checksum bytes change along with the
    // payload.
    settings.DeleteUser(0);
    // No player: the current index is FF FF; the next id stays.
    EXPECT_EQ(ToHex(folder.Read("settings.dat")),
              ToHex(Hex("0C C8 1D 01") + Hex(kFlagsPayload) + Hex("FF FF  01 00  00 00")));
    // On load, the stored "no player" index comes back as -1.
    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.GetCurrentUserIndex(), -1);
    EXPECT_EQ(reread.GetNextId(), 1);
    EXPECT_EQ(reread.GetUserCount(), 0);
}

TEST_F(SettingsTest, EverythingRoundTripsThroughTheFile) {
    {
        TMySettings saved;
        saved.AddUser("Ann");
        saved.AddUser("Bo Ek");
        saved.AddUser(std::string("\xC3\xA5sa", 4)); // bytes as typed
        // The selection is stored, so the reread settings name Bo Ek as current.
        saved.SelectUser(1);
        saved.SetCustomCursor(false);
        ASSERT_TRUE(saved.SaveSettings());
    }
    TMySettings loaded;
    ASSERT_TRUE(loaded.LoadSettings());
    EXPECT_EQ(Ids(loaded), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loaded.GetUserName(2), std::string("\xC3\xA5sa", 4));
    EXPECT_EQ(loaded.GetCurrentUserName(), "Bo Ek");
    // Three players were added, so the last id handed out is 3; the display flags were never
    // changed and keep their defaults.
    EXPECT_EQ(loaded.GetNextId(), 3);
    EXPECT_FALSE(loaded.IsCustomCursor());
    EXPECT_TRUE(loaded.IsFullscreen());
    EXPECT_FALSE(loaded.IsWidescreenOff());
}

TEST_F(SettingsTest, IdsAreNeverReusedAndTheCurrentIndexFollowsTheList) {
    TMySettings settings;
    for (const char* name : {"A", "B", "C"})
        settings.AddUser(name);
    EXPECT_EQ(Ids(settings), (std::vector<int>{1, 2, 3}));
    // The last player added is the current one.
    EXPECT_EQ(settings.GetCurrentUserIndex(), 2);

    // Removing an entry before the current one shifts the current index down by one, from 2 to 1.
    settings.DeleteUser(0);
    EXPECT_EQ(Ids(settings), (std::vector<int>{2, 3}));
    EXPECT_EQ(settings.GetCurrentUserIndex(), 1);
    // Removing the current player leaves no player selected, and the current-user save and load
    // then both fail.
    settings.DeleteUser(1);
    EXPECT_EQ(settings.GetCurrentUserIndex(), -1);
    EXPECT_EQ(settings.GetCurrentUserName(), "");
    EXPECT_FALSE(settings.SaveCurrentUser());
    EXPECT_FALSE(settings.LoadCurrentUser());

    // Id 3 has been used, so D gets 4 even though only id 2 remains in the list.
    settings.AddUser("D");
    EXPECT_EQ(Ids(settings), (std::vector<int>{2, 4}));
    EXPECT_EQ(settings.GetCurrentUserIndex(), 1);
    settings.DeleteUser(1); // current below a later delete stays put
    settings.AddUser("E");
    settings.SelectUser(0);
    // Index 0 is current, so deleting index 1 after it leaves the index at 0.
    settings.DeleteUser(1);
    EXPECT_EQ(settings.GetCurrentUserIndex(), 0);
    EXPECT_EQ(settings.GetCurrentUserName(), "B");

    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    // D and E took ids 4 and 5; the next id stays at 5 after both are gone.
    EXPECT_EQ(reread.GetNextId(), 5);
}

TEST_F(SettingsTest, SelectingLoadsThatPlayersProfileAndAppliesItsVolumes) {
    TMySettings settings;
    settings.AddUser("Ann");
    TUserInfo::Instance()->mMusicVolume = 0.25f;
    TUserInfo::Instance()->mVoiceVolume = 0.75f;
    TUserInfo::Instance()->AddPair("NewGame", "1");
    // Writes Ann's profile, with its volumes and its pair, to her file before switching away.
    ASSERT_TRUE(settings.SaveCurrentUser());
    settings.AddUser("Bo");
    EXPECT_FALSE(TUserInfo::Instance()->HasKey("NewGame")); // a new player starts afresh

    VolumeSpy spy;
    // With settings.dat removed, any write by an ignored select would show up as a new file.
    std::filesystem::remove(folder.File("settings.dat"));
    // Indices past the list and below zero are ignored: nothing is saved, no volume is sent, and
    // Bo at index 1 stays current.
    settings.SelectUser(5);
    settings.SelectUser(-1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("settings.dat"))); // ignored, nothing written
    EXPECT_TRUE(spy.calls.empty());
    EXPECT_EQ(settings.GetCurrentUserIndex(), 1);

    // A valid select saves the settings, loads Ann's file, and sends the music volume and then
    // sound kinds 0 and 1, in that order.
    settings.SelectUser(0);
    EXPECT_EQ(settings.GetCurrentUserIndex(), 0);
    EXPECT_TRUE(TUserInfo::Instance()->HasPair("NewGame", "1"));
    // Kind 0 gets 0.5, a value this test never set; kind 1 gets the 0.75 voice volume stored with
    // Ann.
    const std::vector<std::string> expected = {"music 0.250000", "kind0 0.500000",
                                               "kind1 0.750000"};
    EXPECT_EQ(spy.calls, expected);
    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.GetCurrentUserIndex(), 0);
}

TEST_F(SettingsTest, RenameChangesOnlyTheCurrentEntryAndSaves) {
    TMySettings settings;
    settings.RenameCurrentUser("Nobody"); // no player: nothing
    EXPECT_FALSE(std::filesystem::exists(folder.File("settings.dat")));
    settings.AddUser("Ann");
    settings.AddUser("Bo");
    // Renames only the current entry, Bo at index 1, and saves.
    settings.RenameCurrentUser("Bea");
    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.GetUserName(0), "Ann");
    EXPECT_EQ(reread.GetUserName(1), "Bea");
    // An index past the list gives an empty name.
    EXPECT_EQ(reread.GetUserName(2), "");
}

TEST_F(SettingsTest, DeleteRemovesThatPlayersThreeFilesOnly) {
    TMySettings settings;
    settings.AddUser("Ann");
    settings.AddUser("Bo");
    // Decoys: user20 and user2_other begin like user2 but are none of that player's three file
    // names.
    for (const char* name : {"user2_main", "user2_bonus", "user20", "user2_other"})
        folder.Write(name, "x");
    // Marks the in-memory profile so the test can show that deleting a player leaves it alone.
    TUserInfo::Instance()->AddScore(42);

    settings.DeleteUser(1);
    for (const char* gone : {"user2", "user2_main", "user2_bonus"})
        EXPECT_FALSE(std::filesystem::exists(folder.File(gone))) << gone;
    for (const char* kept : {"user1", "user20", "user2_other", "settings.dat"})
        EXPECT_TRUE(std::filesystem::exists(folder.File(kept))) << kept;
    EXPECT_EQ(TUserInfo::Instance()->GetScore(), 42); // the profile in memory stays

    settings.DeleteUser(0); // "_main" and "_bonus" missing: passed over
    settings.DeleteUser(0); // out of range: nothing
    EXPECT_EQ(settings.GetUserCount(), 0);
}

TEST_F(SettingsTest, UserNamesCompareCaseBlindByBytes) {
    TMySettings settings;
    EXPECT_FALSE(settings.UserNameExists("Ann"));
    EXPECT_FALSE(settings.UserNameExists(""));
    settings.AddUser("Ann");
    // The stored name begins with a two-byte non-ASCII sequence.
    settings.AddUser("\xC3\x85sa");
    struct Case {
        const char* name;
        bool exists;
    };
    // Only ASCII letters fold: the upper-case ASCII tail still matches, while a differing
    // non-ASCII byte does not. Trailing spaces and prefixes never match.
    for (const Case& c : std::vector<Case>{{"ann", true},
                                           {"ANN", true},
                                           {"Ann ", false},
                                           {"An", false},
                                           {"", false},
                                           {"\xC3\x85SA", true},
                                           {"\xC3\xA5sa", false}}) { // no folding beyond ASCII
        EXPECT_EQ(settings.UserNameExists(c.name), c.exists) << c.name;
    }
}

TEST_F(SettingsTest, DamagedOrMissingFilesKeepTheDefaults) {
    // A valid file whose flags differ from every default, so a successful load can be told apart
    // from the fallbacks.
    const std::string good =
        WithCrc(Hex("E8 03 00 00  01 01 00 01 00  00 00 01 00 01 00  01 00 01 00 41"));
    std::string badCrc = good;
    // Flips one bit in payload byte 5 (the four checksum bytes come first), so the stored checksum
    // no longer matches.
    badCrc[9] ^= 0x40;
    struct Case {
        const char* name;
        std::string file;
        bool present;
    };
    const std::vector<Case> cases = {
        {"missing", "", false},
        {"bad checksum", badCrc, true},
        {"three bytes", Hex("01 02 03"), true},
        {"empty payload", Hex("00 00 00 00"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.File("settings.dat"));
        if (c.present)
            folder.Write("settings.dat", c.file);
        // Each failure must log exactly one line, and that line names settings.dat.
        korvtest::LogCapture log;
        TMySettings settings;
        EXPECT_FALSE(settings.LoadSettings());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("settings.dat"));
        // The defaults on failure: full screen, custom cursor, wide screen not turned off, no
        // players and no current index.
        EXPECT_TRUE(settings.IsFullscreen());
        EXPECT_TRUE(settings.IsCustomCursor());
        EXPECT_FALSE(settings.IsWidescreenOff());
        EXPECT_EQ(settings.GetUserCount(), 0);
        EXPECT_EQ(settings.GetCurrentUserIndex(), -1);
    }
    folder.Write("settings.dat", good);
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_FALSE(settings.IsFullscreen());
    EXPECT_TRUE(settings.IsWidescreenOff());
    EXPECT_FALSE(settings.IsCustomCursor());
    EXPECT_EQ(settings.GetCurrentUserName(), "A");
}

// The user list after the flags: current index, next id, count, entries.
TEST_F(SettingsTest, CraftedUserListsAreClampedToTheData) {
    struct Case {
        const char* name;
        const char* list;
        std::vector<int> ids;
        int current;
        int nextId;
    };
    // Each case gives the list bytes, then the ids, current index and next id expected after
    // loading; every one of them still loads successfully.
    const std::vector<Case> cases = {
        {"count past the data", "00 00  01 00  30 75  01 00 01 00 41", {1}, 0, 1},
        {"negative count", "00 00  01 00  FF FF  01 00 01 00 41", {}, -1, 1},
        {"current past the list",
         "05 00  02 00  02 00  01 00 01 00 41  02 00 01 00 42",
         {1, 2},
         -1,
         2},
        {"current below -1", "FE FF  02 00  01 00  01 00 01 00 41", {1}, -1, 2},
        {"next id below a stored id", "00 00  01 00  01 00  07 00 01 00 41", {7}, 0, 7},
        {"entry cut inside its header", "00 00  01 00  02 00  01 00 01 00 41  02", {1}, 0, 1},
        {"list missing", "", {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.list);
        TMySettings settings;
        // A clamped list is not a failure, so LoadSettings returns true.
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(Ids(settings), c.ids);
        EXPECT_EQ(settings.GetCurrentUserIndex(), c.current);
        EXPECT_EQ(settings.GetNextId(), c.nextId);
    }
    // A crafted next id never makes a new player share a profile file.
    WriteSettings("00 00  01 00  01 00  07 00 01 00 41");
    TMySettings settings;
    settings.LoadSettings();
    settings.AddUser("B");
    // The case above shows the next id raised to 7 on load, so B gets 8.
    EXPECT_EQ(Ids(settings), (std::vector<int>{7, 8}));
}

TEST_F(SettingsTest, FailedSaveReportsFalse) {
    TMySettings settings;
    settings.AddUser("Ann");
    // Kept to show that a failed save leaves the earlier file untouched.
    const std::string before = folder.Read("settings.dat");
    // Points the user folder at a path that does not exist, so both writes fail.
    TAppInfo::SetUserDataFolderOverride(folder.File("no/such/folder"));
    EXPECT_FALSE(settings.SaveSettings());
    EXPECT_FALSE(settings.SaveCurrentUser());
    TAppInfo::SetUserDataFolderOverride(folder.File(""));
    EXPECT_EQ(folder.Read("settings.dat"), before);
}

TEST_F(SettingsTest, CreateInstanceMakesOneSettingsObjectByKind) {
    TSettings* made = TSettings::CreateInstance("mysettings");
    ASSERT_NE(dynamic_cast<TMySettings*>(made), nullptr);
    // Once an instance exists, CreateInstance returns it whatever kind is asked for.
    EXPECT_EQ(TSettings::CreateInstance("other"), made);
    EXPECT_EQ(TSettings::Instance(), made);
    TSettings::Destroy();
    EXPECT_EQ(TSettings::Instance(), nullptr);

    TSettings* dummy = TSettings::CreateInstance("MySettings"); // byte for byte
    ASSERT_NE(dynamic_cast<TDummySettings*>(dummy), nullptr);
    // The dummy kind reports one fixed player and a successful load, and writes no file on
    // AddUser.
    EXPECT_EQ(dummy->GetCurrentUserName(), "cheater");
    EXPECT_EQ(dummy->GetUserCount(), 1);
    EXPECT_TRUE(dummy->LoadSettings());
    EXPECT_TRUE(dummy->IsFullscreen());
    dummy->AddUser("x");
    EXPECT_FALSE(std::filesystem::exists(folder.File("settings.dat")));
    TSettings::Destroy();
}

// Desktop, portrait, full screen -> real size; the windowed size is 1280 x 720.
TEST(DisplayPlan, SizingRules) {
    struct Case {
        int desktopW, desktopH;
        bool portrait, fullscreen;
        int realW, realH, targetW, targetH;
    };
    // Windowed, the real size is 1024 x 600 for a 1024 x 768 or a 1920 x 800 desktop, but the full
    // 1920 x 1080 for a 1920 x 1080 one; portrait gives 600 x 800 or 1080 x 1366. In full screen,
    // target equals real size.
    const std::vector<Case> cases = {
        {1024, 768, false, false, 1024, 600, 1280, 720},
        {1024, 768, false, true, 1024, 768, 1024, 768},
        {1920, 800, false, false, 1024, 600, 1280, 720},
        {1920, 1080, false, false, 1920, 1080, 1280, 720},
        {1920, 1080, false, true, 1920, 1080, 1920, 1080},
        {768, 1024, true, false, 600, 800, 1280, 720},
        {1080, 1920, true, false, 1080, 1366, 1280, 720},
        {768, 1024, true, true, 768, 1366, 768, 1366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.desktopW << "x" << c.desktopH << " fs " << c.fullscreen);
        const TDisplayPlan plan =
            PlanDisplay(c.desktopW, c.desktopH, c.portrait, c.fullscreen, 1280, 720, 1366, 768);
        EXPECT_EQ(plan.mRealWidth, c.realW);
        EXPECT_EQ(plan.mRealHeight, c.realH);
        EXPECT_EQ(plan.mTargetWidth, c.targetW);
        EXPECT_EQ(plan.mTargetHeight, c.targetH);
        // Scale is target over design on each axis; for example, full screen on 1024 x 768 gives
        // 1024/1366 and 768/768 = 1.
        EXPECT_FLOAT_EQ(plan.mScaleX, c.targetW / 1366.0f);
        EXPECT_FLOAT_EQ(plan.mScaleY, c.targetH / 768.0f);
    }
}

// Without SDL video there are no display modes and no window: the metrics
// still follow the rules and nothing crashes.
TEST_F(SettingsTest, ApplySetsTheMetricsAndTheVolumes) {
    // These are globals shared with every other test, so they are saved here and put back at the
    // end.
    const int savedW = mWidthBeforeStart, savedH = mHeightBeforeStart;
    const int savedDesignW = mDesignWidth;
    const float savedScaleX = mScaleX, savedScaleY = mScaleY;
    mWidthBeforeStart = 1024;
    mHeightBeforeStart = 768;
    mDesignWidth = 1366;
    mOffsetX = 5;
    VolumeSpy spy;
    korvtest::LogCapture log;

    TMySettings settings;
    // A windowed update sets the real size by the plan rules, 1024 x 600 from a 1024 x 768 start
    // size, and logs that start size.
    settings.UpdateDisplay(false, false);
    EXPECT_EQ(mRealResolutionWidth, 1024);
    EXPECT_EQ(mRealResolutionHeight, 600);
    EXPECT_EQ(mOffsetX, 5); // not applied
    EXPECT_TRUE(log.Contains("mWidthBeforeStart 1024  mHeightBeforeStart 768"));

    // Apply uses the stored full-screen flag, so the real size becomes the start size, the offset
    // is zeroed, and the scale is 1024/1366 by 768/768.
    settings.Apply(); // full screen by default
    EXPECT_EQ(mRealResolutionWidth, 1024);
    EXPECT_EQ(mRealResolutionHeight, 768);
    EXPECT_EQ(mOffsetX, 0);
    EXPECT_FLOAT_EQ(mScaleX, 1024 / 1366.0f);
    EXPECT_FLOAT_EQ(mScaleY, 1.0f);
    EXPECT_TRUE(log.Contains(
        "update display fullscreen = 1 mRealResolutionWidth =  1024  mRealResolutionHeight = 768"));
    // Apply also sends the music volume and both sound kinds to the host: three calls.
    EXPECT_EQ(spy.calls.size(), 3u);

    mWidthBeforeStart = savedW;
    mHeightBeforeStart = savedH;
    mDesignWidth = savedDesignW;
    mScaleX = savedScaleX;
    mScaleY = savedScaleY;
}

// Start-up creates the settings and loads them with the current profile;
// shutdown saves the settings and deletes them. The next run finds it all.
TEST_F(SettingsTest, ARunLeavesItsSettingsForTheNextRun) {
    {
        TSettings* settings = TSettings::CreateInstance("mysettings");
        // The folder is still empty, so both loads fail and the settings keep their defaults.
        EXPECT_FALSE(settings->LoadSettings()); // first run: no file yet
        EXPECT_FALSE(settings->LoadCurrentUser());
        settings->AddUser("Ann");
        settings->SetCustomCursor(false);
        TUserInfo::Instance()->AddProgressScore(77);
        // Writes the profile's progress score of 77 to the current player's file.
        settings->SaveProgress();
        ASSERT_TRUE(settings->SaveSettings());
        // Destroy stands for shutdown; the settings were saved just before it.
        TSettings::Destroy();
    }
    // Clears the in-memory profile, so the score can come back only from the file.
    TUserInfo::Instance()->Reset();
    TSettings* settings = TSettings::CreateInstance("mysettings");
    EXPECT_TRUE(settings->LoadSettings());
    EXPECT_TRUE(settings->LoadCurrentUser());
    EXPECT_EQ(settings->GetCurrentUserName(), "Ann");
    EXPECT_FALSE(settings->IsCustomCursor());
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mProgressScore, 77);
    // The global current-user accessor returns the profile singleton.
    EXPECT_EQ(GetCurrentUserInfo(), TUserInfo::Instance());
    TSettings::Destroy();
}
