/*
 * Tests the player profile: its reset state, its binary save format checked byte for byte against
 * hand-built payloads, and how loading bounds crafted, stale or oversized data. StagesScope
 * installs stage lists with given city sizes for two campaigns, and the profile sizes each
 * campaign's results to its list. ResultFor, AdvanceLevel and the city and level checks all index
 * through those sizes. SavedPayload saves a profile and strips its checksum, so a test can patch
 * bytes at fixed offsets and rewrap them with WithCrc. The remaining tests cover the progress
 * score hook and the listener told of difficulty changes.
 */
#include "game/screens/UserInfo.h"

#include "tests/screens/ProfileFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using profiletest::Hex;
using profiletest::StagesScope;
using profiletest::ToHex;
using profiletest::UserFolderScope;
using profiletest::WithCrc;

namespace {

// Payload offsets of a profile without pairs.
constexpr size_t kModeOffset = 24;
constexpr size_t kCampaignOffset = 25;
// The count field of campaign 0's results, which the crafted cases below overwrite.
constexpr size_t kFirstResultCountOffset = 66;

// Saves through the "user:" path to file user1 and returns its contents without the 4-byte
// checksum prefix.
std::string SavedPayload(TUserInfo& profile, const UserFolderScope& folder) {
    EXPECT_TRUE(profile.SaveToFile("user:user1"));
    return folder.Read("user1").substr(4);
}

// Counts the OnSettingsChanged calls it receives.
struct SettingsSpy final : TBaseUserInfoListener {
    void OnSettingsChanged() override { ++changes; }
    int changes = 0;
};

// The last score the progress hook was given; -1 until the hook first runs.
int gHookScore = -1;

} // namespace

TEST(UserInfo, ResetProfileSizesResultsToEachListAndSavesTheExpectedBytes) {
    UserFolderScope folder;
    // Campaign 0 has cities of 2 and 1 levels, giving 3 results; campaign 1 has one city of 2,
    // giving 2 results.
    StagesScope stages({2, 1}, {2});
    TUserInfo profile;
    profile.mCampaign = 1;
    profile.mDifficultyMode = 2;
    profile.mProgress[0].mCity = 1;
    // Reset undoes the mode, campaign and city set just above.
    profile.Reset();

    EXPECT_EQ(profile.mDifficultyMode, TUserInfo::kModeNotChosen);
    EXPECT_EQ(profile.mCampaign, 0);
    for (const TCampaignProgress& record : profile.mProgress) {
        EXPECT_EQ(record.mCity, 0);
        EXPECT_EQ(record.mLevel, -1);
    }
    EXPECT_EQ(profile.mProgress[0].mResults.size(), 3u);
    EXPECT_EQ(profile.mProgress[1].mResults.size(), 2u);

    // One record's fields before its result count; each result in the expected file takes 12 zero
    // bytes, 36 for three and 24 for two.
    const std::string record = "00 00 00 00  FF FF FF FF  00 00 00 00  00 00 00 00  00 00 00 00"
                               "00 00 00 00 01  00 00 00 00 00 00 00";
    const std::string expected =
        Hex("0D 08 5D 1B") + // checksum
        Hex("E8 03 00 00  90 01 00 00  F4 01 00 00  F4 01 00 00  00 00 00 00  00  00  00 00") +
        Hex("04  00  00 00 00 00  00 00 00 00") + Hex(record) + Hex("03 00 00 00") +
        std::string(36, '\0') +                                    // record 0, three results
        Hex(record) + Hex("02 00 00 00") + std::string(24, '\0') + // record 1, two results
        Hex("1E 00 00 00  00  01  01 00 00 00  03 00 00 00");      // difficulty, no times
    ASSERT_TRUE(profile.SaveToFile("user:user1"));
    EXPECT_EQ(ToHex(folder.Read("user1")), ToHex(expected));
}

// Every field differs from its default, so a swapped pair of fields shows.
TEST(UserInfo, FullProfileSavesInFieldOrderAndLoadsBackWithItsTimes) {
    UserFolderScope folder;
    StagesScope stages({2, 1}, {2});
    TUserInfo saved;
    saved.mMusicVolume = 0.1234f;
    saved.mVoiceVolume = 0.75f;
    saved.mSoundVolume = 0.6f;
    saved.AddScore(1234);
    saved.SetFlagged();
    saved.AddPair("IHelpShown", "TipHint");
    saved.AddPair("NewGame", "1");
    saved.mDifficultyMode = 2;
    saved.mCampaign = 1;
    saved.mSecretsOpened = 3;
    saved.mTileVariant = 5;
    TCampaignProgress& first = saved.mProgress[0];
    first.mCity = 1;
    first.mLevel = 2;
    first.mLevelScore = 300;
    first.mProgressScore = 4000;
    first.mStarted = true;
    first.mHelpShown[0] = true;
    first.mHelpShown[6] = true;
    first.mResults[0] = {61, 700, 3};
    TCampaignProgress& second = saved.mProgress[1];
    second.mLevelActive = true;
    second.mResults[1] = {9, 50, 1};
    // The difficulty values differ from the defaults too; the third time comes back at a coarser
    // precision.
    TBaseRireraVettings difficulty;
    difficulty.mHintRecharge = 45;
    difficulty.mUseTimer = true;
    difficulty.mShowBonusTime = false;
    difficulty.mSetNumbersNow = 0;
    difficulty.mMaxErrorsCount = 4;
    difficulty.mTimes = {{2.5f, 1}, {8.0f, 5}, {0.0015f, 7}};
    saved.SetRireraVettings(difficulty);
    ASSERT_TRUE(saved.SaveToFile("user:user1"));

    const std::string expected =
        Hex("E8 03 00 00  7B 00 00 00  EE 02 00 00  58 02 00 00  D2 04 00 00  01  00  02 00") +
        Hex("0A 00 49 48 65 6C 70 53 68 6F 77 6E  07 00 54 69 70 48 69 6E 74  07 00 4E 65 77 47 61 "
            "6D 65  01 00 31") +
        Hex("02  01  03 00 00 00  05 00 00 00") +
        // city 1, level 2, level score 300, total 4000, reserved; flags: resA resB started active
        // res
        Hex("01 00 00 00  02 00 00 00  2C 01 00 00  A0 0F 00 00  00 00 00 00  00 00 01 00 01") +
        Hex("01 00 00 00 00 00 01  03 00 00 00  3D 00 00 00 BC 02 00 00 03 00 00 00") +
        std::string(24, '\0') +
        Hex("00 00 00 00  FF FF FF FF  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 01 01") +
        Hex("00 00 00 00 00 00 00  02 00 00 00") + std::string(12, '\0') +
        Hex("09 00 00 00 32 00 00 00 01 00 00 00") +
        Hex("2D 00 00 00  01  00  00 00 00 00  04 00 00 00") +
        Hex("C4 09 00 00 01 00 00 00  40 1F 00 00 05 00 00 00  01 00 00 00 07 00 00 00");
    EXPECT_EQ(ToHex(folder.Read("user1")), ToHex(WithCrc(expected)));

    TUserInfo loaded; // a fresh profile holds no time entries
    ASSERT_TRUE(loaded.LoadFromFile("user:user1"));
    EXPECT_EQ(loaded.GetPairs(), saved.GetPairs());
    EXPECT_EQ(loaded.mDifficultyMode, 2);
    EXPECT_EQ(loaded.mCampaign, 1);
    EXPECT_EQ(loaded.mSecretsOpened, 3);
    EXPECT_EQ(loaded.mTileVariant, 5);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TCampaignProgress& a = saved.mProgress[i];
        const TCampaignProgress& b = loaded.mProgress[i];
        EXPECT_EQ(b.mCity, a.mCity);
        EXPECT_EQ(b.mLevel, a.mLevel);
        EXPECT_EQ(b.mLevelScore, a.mLevelScore);
        EXPECT_EQ(b.mProgressScore, a.mProgressScore);
        EXPECT_EQ(b.mStarted, a.mStarted);
        EXPECT_EQ(b.mLevelActive, a.mLevelActive);
        EXPECT_EQ(b.mReservedFlag, a.mReservedFlag);
        // mHelpShown is compared whole, so flags 0 and 6 must load back at the same indices.
        EXPECT_EQ(b.mHelpShown, a.mHelpShown);
        ASSERT_EQ(b.mResults.size(), a.mResults.size());
        for (size_t r = 0; r < a.mResults.size(); ++r) {
            EXPECT_EQ(b.mResults[r].mTime, a.mResults[r].mTime);
            EXPECT_EQ(b.mResults[r].mBestScore, a.mResults[r].mBestScore);
            EXPECT_EQ(b.mResults[r].mBestStars, a.mResults[r].mBestStars);
        }
    }
    const TBaseRireraVettings& times = loaded.GetRireraVettings();
    EXPECT_EQ(times.mHintRecharge, 45);
    EXPECT_TRUE(times.mUseTimer);
    EXPECT_FALSE(times.mShowBonusTime);
    EXPECT_EQ(times.mSetNumbersNow, 0);
    EXPECT_EQ(times.mMaxErrorsCount, 4);
    ASSERT_EQ(times.mTimes.size(), 3u);
    EXPECT_FLOAT_EQ(times.GetTime(1), 2.5f);
    EXPECT_FLOAT_EQ(times.GetTime(5), 8.0f);
    // Times come back at the stored precision, so 0.0015 reads as 0.001; id 4, which has no entry,
    // gives 5.0.
    EXPECT_FLOAT_EQ(times.GetTime(7), 0.001f);
    EXPECT_FLOAT_EQ(times.GetTime(4), 5.0f);
}

TEST(UserInfo, TimeEntriesFollowTheLoadedFileNotTheListInMemory) {
    UserFolderScope folder;
    TUserInfo profile;
    ASSERT_TRUE(profile.SaveToFile("user:user1")); // no time entries
    TBaseRireraVettings chosen;
    // Set after the save, so the file holds no entries and the load below must clear these two.
    chosen.mTimes = {{3.0f, 1}, {4.0f, 2}};
    profile.SetRireraVettings(chosen);
    ASSERT_TRUE(profile.LoadFromFile("user:user1"));
    EXPECT_TRUE(profile.GetRireraVettings().mTimes.empty());

    // Four stray bytes after the entries are not a whole entry: loaded, but reported.
    const std::string payload = SavedPayload(profile, folder) + Hex("00 00 80 3F");
    // Rewrapped with a fresh checksum, so only the trailing bytes are wrong.
    folder.Write("user2", WithCrc(payload));
    // Returns false even though the rest of the profile is read.
    EXPECT_FALSE(profile.LoadFromFile("user:user2"));
}

TEST(UserInfo, CraftedProfilesLoadWithinBounds) {
    UserFolderScope folder;
    // Campaign 0 has one city of 3 levels, so a clean load gives 3 results.
    StagesScope stages({3}, {2});
    TUserInfo source;
    const std::string payload = SavedPayload(source, folder);

    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        int campaign;
        int mode;
        size_t firstResults;
    };
    // A campaign out of range clamps to the last one, 1. Mode 9 comes back as 4, the mode an
    // untouched profile loads, while 3 is kept. With 12 bytes per result, 9 results take 108 of
    // the 110 bytes left; a tenth would need 120.
    const std::vector<Case> cases = {
        {"campaign 7", kCampaignOffset, Hex("07"), 1, 4, 3},
        {"campaign 255", kCampaignOffset, Hex("FF"), 1, 4, 3},
        {"mode 9", kModeOffset, Hex("09"), 0, 4, 3},
        {"mode 3", kModeOffset, Hex("03"), 0, 3, 3},
        // Counts far past the data: no huge allocation; the 110 bytes left hold 9 results.
        {"result count 2^31-1", kFirstResultCountOffset, Hex("FF FF FF 7F"), 0, 4, 9},
        // None read, then padded back to the list's three levels.
        {"negative result count", kFirstResultCountOffset, Hex("00 00 00 80"), 0, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string crafted = payload;
        // Overwrites the bytes at the offset in place, keeping the payload length, then
        // re-checksums it.
        crafted.replace(c.offset, c.bytes.size(), c.bytes);
        folder.Write("user9", WithCrc(crafted));
        TUserInfo profile;
        profile.LoadFromFile("user:user9");
        EXPECT_EQ(profile.mCampaign, c.campaign);
        EXPECT_EQ(profile.mDifficultyMode, c.mode);
        EXPECT_EQ(profile.mProgress[0].mResults.size(), c.firstResults);
        // In each case the current progress is the record of the clamped campaign.
        EXPECT_EQ(&profile.GetCurrentProgress(), &profile.mProgress[c.campaign]);
    }
}

TEST(UserInfo, ResultsGrowToTheStageDataButNeverShrink) {
    UserFolderScope folder;
    std::string fiveLevels;
    {
        StagesScope stages({2, 3}, {1});
        TUserInfo saved;
        // Cities of 2 and 3 levels give 5 results.
        ASSERT_EQ(saved.mProgress[0].mResults.size(), 5u);
        saved.mProgress[0].mResults[4].mBestScore = 44;
        fiveLevels = SavedPayload(saved, folder);
    }
    {
        StagesScope stages({2, 3, 3}, {1});
        TUserInfo loaded;
        ASSERT_TRUE(loaded.LoadFromFile("user:user1"));
        // Under a list of 8 levels, the 5 stored results are kept and 3 zeroed ones are appended.
        ASSERT_EQ(loaded.mProgress[0].mResults.size(), 8u);
        EXPECT_EQ(loaded.mProgress[0].mResults[4].mBestScore, 44);
        EXPECT_EQ(loaded.mProgress[0].mResults[7].mBestScore, 0);
    }
    {
        StagesScope stages({2}, {1});
        TUserInfo loaded;
        folder.Write("user1", WithCrc(fiveLevels));
        ASSERT_TRUE(loaded.LoadFromFile("user:user1"));
        // Under a 2-level list all 5 stored results stay, but ResultFor is bounded by the list,
        // which has only one city.
        EXPECT_EQ(loaded.mProgress[0].mResults.size(), 5u);
        EXPECT_EQ(loaded.ResultFor(0, 1, 0), nullptr); // no second city in this data
    }
}

// Cities of 3, 4 and 2 levels in "stages"; 2 and 5 in "stagesusual".
TEST(UserInfo, AdvanceLevelCountsTheCurrentCampaignsCities) {
    StagesScope stages({3, 4, 2}, {2, 5});
    struct Case {
        int campaign, city, level;
        int result, cityAfter, levelAfter;
    };
    // Campaign 1 runs over its own list, where "stages" would give other counts;
    // a city past the list's end moves nothing.
    const std::vector<Case> cases = {
        {0, 0, 1, 1, 0, 1},  {0, 0, 2, 0, 1, -1}, {0, 1, 3, 0, 2, -1}, {0, 2, 1, 2, 0, -1},
        {1, 0, 1, 0, 1, -1}, {1, 0, 0, 1, 0, 0},  {1, 1, 4, 2, 0, -1}, {1, 2, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.campaign << " " << c.city << " " << c.level);
        TUserInfo profile;
        profile.mCampaign = c.campaign;
        profile.GetCurrentProgress().mCity = c.city;
        profile.GetCurrentProgress().mLevel = c.level;
        EXPECT_EQ(profile.AdvanceLevel(), c.result);
        EXPECT_EQ(profile.mProgress[c.campaign].mCity, c.cityAfter);
        EXPECT_EQ(profile.mProgress[c.campaign].mLevel, c.levelAfter);
        // The other campaign's record is left untouched.
        EXPECT_EQ(profile.mProgress[1 - c.campaign].mCity, 0);
    }
}

TEST(UserInfo, ResultForIndexesEachCampaignsOwnList) {
    StagesScope stages({3, 4, 2}, {2, 5});
    TUserInfo profile;
    ASSERT_EQ(profile.mProgress[0].mResults.size(), 9u);
    ASSERT_EQ(profile.mProgress[1].mResults.size(), 7u);
    // The index is the levels of all earlier cities plus the level: in list 3,4,2, city 1 level 2
    // is 3+2 = 5 and city 2 level 1 is 3+4+1 = 8; in list 2,5, city 1 level 4 is 2+4 = 6.
    EXPECT_EQ(profile.ResultFor(0, 1, 2), &profile.mProgress[0].mResults[5]);
    EXPECT_EQ(profile.ResultFor(0, 2, 1), &profile.mProgress[0].mResults[8]);
    EXPECT_EQ(profile.ResultFor(1, 1, 2), &profile.mProgress[1].mResults[4]);
    EXPECT_EQ(profile.ResultFor(1, 1, 4), &profile.mProgress[1].mResults[6]);
    EXPECT_EQ(profile.ResultFor(1, 0, 2), nullptr); // city 0 of list 1 has two levels
    EXPECT_EQ(profile.ResultFor(1, 2, 0), nullptr);
    // A level below zero gives null too.
    EXPECT_EQ(profile.ResultFor(0, 0, -1), nullptr);
    profile.mCampaign = 1;
    // The two-argument form uses the current campaign, here 1: city 1 level 0 is 2+0 = 2.
    EXPECT_EQ(profile.ResultFor(1, 0), &profile.mProgress[1].mResults[2]);
}

TEST(UserInfo, ProgressScoreIsClampedAndCopiedToTheRewardCounter) {
    TUserInfo profile;
    // The hook receives the current campaign's score after each change.
    SetProgressScoreHook([](int score) { gHookScore = score; });
    profile.AddProgressScore(300);
    EXPECT_EQ(gHookScore, 300);
    // 300 - 500 clamps to 0, and the hook is given the clamped 0.
    profile.AddProgressScore(-500);
    EXPECT_EQ(profile.GetCurrentProgress().mProgressScore, 0);
    EXPECT_EQ(gHookScore, 0);
    profile.mCampaign = 1;
    profile.AddProgressScore(20);
    EXPECT_EQ(profile.mProgress[1].mProgressScore, 20);
    EXPECT_EQ(profile.mProgress[0].mProgressScore, 0);
    // Cleared so the lambda that writes gHookScore does not outlive this test.
    SetProgressScoreHook(nullptr);
}

// A level is finished by its stars, as the board counts a won level: a score
// alone (the level's stars asked for more) leaves it unfinished, and a star
// at no points (a game type without the score floor) finishes it.
TEST(UserInfo, ALevelIsFinishedByItsStarsAndACityByAllItsLevels) {
    // List 0 has cities of 3, 2 and 0 levels, giving 5 results; city 1 is results 3 and 4.
    StagesScope stages({3, 2, 0}, {2});
    TCampaignProgress progress(0);
    ASSERT_EQ(progress.mResults.size(), 5u);
    // A null result counts as not finished.
    EXPECT_FALSE(IsLevelFinished(nullptr));
    struct Case {
        int score, stars;
        bool finished;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, false}, {500, 0, false}, {0, 1, true}, {100, 1, true}, {900, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.score << " points, " << c.stars << " stars");
        progress.Reset();
        TLevelResult level{12, c.score, c.stars};
        EXPECT_EQ(IsLevelFinished(&level), c.finished);
        // Its city, the second: finished with the other level of it starred.
        progress.mResults[3] = level;
        progress.mResults[4] = TLevelResult{30, 200, 2};
        EXPECT_EQ(progress.IsCityFinished(0, 1), c.finished);
        EXPECT_FALSE(progress.IsCityFinished(0, 0)) << "the first city is untouched";
        // The first city with this result on its last level, the others starred.
        progress.mResults[0] = progress.mResults[1] = TLevelResult{30, 200, 2};
        progress.mResults[2] = level;
        EXPECT_EQ(progress.IsCityFinished(0, 0), c.finished);
        // AllLevelsPlayed(0) depends on the first city only, here results 0 to 2.
        EXPECT_EQ(progress.AllLevelsPlayed(0), c.finished);
    }
    EXPECT_TRUE(progress.IsCityFinished(0, 2)) << "a city of no levels";
    EXPECT_FALSE(progress.IsCityFinished(0, 3)) << "past the list";
    EXPECT_FALSE(progress.IsCityFinished(0, -1));
    // Results cut short by a stale profile: the levels past them are not finished.
    progress.mResults.resize(4);
    EXPECT_FALSE(progress.IsCityFinished(0, 1));
}

TEST(UserInfo, FiveAndAllLevelsPlayedLookAtTheFirstCityOnly) {
    // Campaign 0's first city has 6 levels, results 0 to 5, and result 7 belongs to its second
    // city; campaign 1 has one city of no levels.
    StagesScope stages({6, 3}, {0});
    TCampaignProgress progress(0);
    struct Case {
        int starred;
        int scoredOnly; // the levels after the starred ones with a score and no star
        bool five, all;
    };
    for (const Case& c : std::vector<Case>{{4, 0, false, false},
                                           {4, 2, false, false},
                                           {5, 0, true, false},
                                           {5, 1, true, false},
                                           {6, 0, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.starred << " starred, " << c.scoredOnly << " with a score only");
        progress.Reset();
        for (int i = 0; i < c.starred; ++i)
            progress.mResults[static_cast<size_t>(i)] = TLevelResult{20, 10, 1};
        for (int i = c.starred; i < c.starred + c.scoredOnly; ++i)
            progress.mResults[static_cast<size_t>(i)].mBestScore = 300;
        progress.mResults[7] = TLevelResult{20, 10, 1}; // second city: never counted
        // Only starred levels count: five starred makes FiveLevelsPlayed true, all six makes
        // AllLevelsPlayed true, and scored-only levels add nothing.
        EXPECT_EQ(progress.FiveLevelsPlayed(0), c.five);
        EXPECT_EQ(progress.AllLevelsPlayed(0), c.all);
    }
    // The first argument picks the campaign's list; list 1's first city has no levels, so all of
    // them count as played but five do not.
    EXPECT_TRUE(progress.AllLevelsPlayed(1)); // a first city of no levels
    EXPECT_FALSE(progress.FiveLevelsPlayed(1));
}

TEST(UserInfo, SetRireraVettingsCopiesAndTellsTheListener) {
    TUserInfo profile;
    SettingsSpy spy;
    // With no listener set, this call has no one to tell.
    profile.SetRireraVettings(TBaseRireraVettings{}); // no listener yet
    profile.SetListener(&spy);
    TBaseRireraVettings chosen;
    chosen.mHintRecharge = 90;
    chosen.mTimes = {{6.0f, 5}};
    profile.SetRireraVettings(chosen);
    // One change is reported, for the one call made with the listener set.
    EXPECT_EQ(spy.changes, 1);
    EXPECT_EQ(profile.GetRireraVettings().mHintRecharge, 90);
    EXPECT_FLOAT_EQ(profile.GetRireraVettings().GetTime(5), 6.0f);
    profile.Reset(); // the difficulty settings survive a reset
    EXPECT_EQ(profile.GetRireraVettings().mHintRecharge, 90);
}
