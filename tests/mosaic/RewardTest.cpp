/*
 * These tests cover the reward list loaded from a rewards XML file. Each reward kind compares one
 * counter of a TRewardConnector with its value. CheckRewards lists the rewards met for the first
 * time, in file order, and marks them achieved so that no later check reports them again. The
 * fixture writes the XML through the asset fixture and loads rewards and stages into shared lists,
 * which TearDown empties so that one test's rewards, achieved flags and levels never reach the
 * next.
 */
#include "game/mosaic/Reward.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/UserInfo.h"
#include "tests/mosaic/MosaicFixture.h"

#include <string>
#include <vector>

namespace {

class RewardTest : public mosaictest::AssetsFixture {
protected:
    // Rewards and stages are cleared before the base teardown, so each test starts with no rewards
    // and an empty campaign.
    void TearDown() override {
        RewardsClear();
        ClearStages();
        AssetsFixture::TearDown();
    }

    // The file name is always the same, so a later call replaces the earlier file before loading
    // it.
    void LoadXml(const std::string& xml) {
        Write("rewards.xml", xml);
        LoadRewards("rewards.xml");
    }

    // A main campaign of that many levels in one city.
    void LoadLevels(int count) {
        // Only the number of levels matters here, because the percent reward divides by the size
        // of the main campaign.
        std::string xml = "<root><stages><stage>";
        for (int i = 0; i < count; ++i) {
            xml += "<level filename=\"l" + std::to_string(i) + "\"/>";
        }
        xml += "</stage></stages></root>";
        Write("stages.xml", xml);
        LoadStages();
    }

    // The hints of the rewards that the check reports.
    static std::vector<std::string> Check(const TRewardConnector& counters) {
        std::vector<TReward*> met;
        // The returned flag must agree with the list: true exactly when at least one reward was
        // reported.
        bool any = CheckRewards(counters, met);
        EXPECT_EQ(any, !met.empty());
        std::vector<std::string> hints;
        for (const TReward* reward : met) {
            hints.push_back(reward->mHint);
        }
        return hints;
    }
};

using Hints = std::vector<std::string>;

// Each kind is checked one below its value and then at its value; for percent, 50% of the 10
// levels loaded means 5 completed levels. The one-below check comes first because a reward that is
// met is never reported again.
TEST_F(RewardTest, EveryKindTestsItsOwnCounter) {
    LoadLevels(10);
    LoadXml(R"(<rewards>
        <reward type="scores" value="300" hint="scores"/>
        <reward type="pairs10" value="2" hint="pairs10"/>
        <reward type="percent" value="50" hint="percent"/>
        <reward type="removecolls" value="2" hint="removecolls"/>
        <reward type="3stars" value="2" hint="3stars"/>
        <reward type="hint" value="2" hint="hint"/>
        <reward type="shuffle" value="2" hint="shuffle"/>
    </rewards>)");
    ASSERT_EQ(GetRewards().size(), 7u);
    struct Case {
        // A pointer to member lets one loop set whichever counter the case names, while a fresh
        // TRewardConnector keeps every other counter at zero.
        int TRewardConnector::*counter;
        int value;
        const char* hint;
    } cases[] = {
        {&TRewardConnector::mScore, 300, "scores"},
        {&TRewardConnector::mPairs10Sec, 2, "pairs10"},
        {&TRewardConnector::mCompletedLevels, 5, "percent"},
        {&TRewardConnector::mRemovedColumns, 2, "removecolls"},
        {&TRewardConnector::mThreeStarLevels, 2, "3stars"},
        {&TRewardConnector::mNoHintLevels, 2, "hint"},
        {&TRewardConnector::mNoShuffleLevels, 2, "shuffle"},
    };
    for (const Case& c : cases) {
        TRewardConnector counters;
        // For example, a score of 299 must not meet the reward of 300.
        counters.*c.counter = c.value - 1;
        EXPECT_TRUE(Check(counters).empty()) << c.hint;
        counters.*c.counter = c.value;
        EXPECT_EQ(Check(counters), Hints{c.hint});
    }
    EXPECT_TRUE(Check(TRewardConnector{}).empty());
}

// A reward with no value attribute is met by counters that are all zero. Once reported, neither
// reward comes back, even after its counter jumps well past its value.
TEST_F(RewardTest, MetRewardIsReportedOnceAndValueZeroAtTheFirstCheck) {
    LoadXml(R"(<rewards>
        <reward type="hint" hint="free"/>
        <reward type="scores" value="100" hint="score"/>
    </rewards>)");
    TRewardConnector counters;
    EXPECT_EQ(Check(counters), Hints{"free"});
    counters.mScore = 150;
    EXPECT_EQ(Check(counters), Hints{"score"});
    counters.mScore = 900;
    counters.mNoHintLevels = 9;
    EXPECT_TRUE(Check(counters).empty());
    EXPECT_TRUE(GetRewards()[0]->mAchieved);
    EXPECT_TRUE(GetRewards()[1]->mAchieved);
}

// The high score and completed-level counts don't matter to these kinds; with their own counters
// at zero, only the rewards whose value is zero or below are met.
TEST_F(RewardTest, CountersThatNothingRaisesMeetOnlyNonPositiveValues) {
    LoadXml(R"(<rewards>
        <reward type="pairs10" value="1" hint="pairs"/>
        <reward type="removecolls" value="3" hint="colls"/>
        <reward type="removecolls" value="-2" hint="negative"/>
        <reward type="pairs10" value="0" hint="zero"/>
    </rewards>)");
    TRewardConnector counters;
    counters.mScore = 1000;
    counters.mCompletedLevels = 50;
    EXPECT_EQ(Check(counters), (Hints{"negative", "zero"}));
    EXPECT_TRUE(Check(counters).empty());
    EXPECT_EQ(GetRewards()[0]->GetCheckFlags(), 2);
}

// 50% of 40 levels is 20, so 19 completed levels fall one short.
TEST_F(RewardTest, PercentIsTheShareOfMainCampaignLevels) {
    LoadLevels(40);
    LoadXml(R"(<rewards><reward type="percent" value="50" hint="half"/></rewards>)");
    TRewardConnector counters;
    counters.mCompletedLevels = 19;
    EXPECT_TRUE(Check(counters).empty());
    counters.mCompletedLevels = 20;
    EXPECT_EQ(Check(counters), Hints{"half"});
}

// With no levels, even values of 0 and -5 are not met, and the reward stays unachieved. That is
// why the same rewards can be reported, in file order, once 4 levels exist.
TEST_F(RewardTest, PercentWithoutLevelsIsNeverMet) {
    LoadXml(R"(<rewards>
        <reward type="percent" value="0" hint="none"/>
        <reward type="percent" value="-5" hint="negative"/>
    </rewards>)");
    TRewardConnector counters;
    counters.mCompletedLevels = 10;
    EXPECT_TRUE(Check(counters).empty());
    EXPECT_FALSE(GetRewards()[0]->mAchieved);
    // Once the campaign has levels the same reward can be met.
    LoadLevels(4);
    EXPECT_EQ(Check(counters), (Hints{"none", "negative"}));
}

// Kinds are matched by exact case, elements with no type or with another name are skipped, numeric
// attributes accept arithmetic such as 2+1 = 3 and 120-20 = 100, and a second reward of the same
// kind is kept as a separate entry.
TEST_F(RewardTest, AttributesTwinsAndUnknownKinds) {
    LoadXml(R"(<rewards>
        <reward type="Scores" value="1" hint="wrong case"/>
        <reward type="3stars" value="2+1" hint="stars" hintcomplete="stars_done" image="textures/rewards/a"
            imagenotget="textures/rewards/b" small="textures/rewards/c" x="100" y="120-20" tipx="-4" tipy="7"/>
        <reward value="1" hint="no type"/>
        <reward type="3stars" value="3" hint="twin"/>
        <notreward type="scores" hint="other element"/>
    </rewards>)");
    ASSERT_EQ(GetRewards().size(), 2u);
    const TReward& stars = *GetRewards()[0];
    EXPECT_FALSE(stars.mAchieved);
    EXPECT_EQ(stars.mHintComplete, "stars_done");
    EXPECT_EQ(stars.mValue, 3);
    EXPECT_EQ(stars.mImageName, "textures/rewards/a");
    EXPECT_EQ(stars.mImageNotGetName, "textures/rewards/b");
    EXPECT_EQ(stars.mSmallName, "textures/rewards/c");
    EXPECT_EQ(stars.mX, 100);
    EXPECT_EQ(stars.mY, 100);
    EXPECT_EQ(stars.mTipX, -4);
    EXPECT_EQ(stars.mTipY, 7);
    EXPECT_EQ(stars.GetCheckFlags(), 1);
    TRewardConnector counters;
    counters.mThreeStarLevels = 3;
    EXPECT_EQ(Check(counters), (Hints{"stars", "twin"}));
}

// The match is exact: case, a trailing space and near names all give nullptr.
TEST_F(RewardTest, CreateRewardKnowsExactlySevenKinds) {
    for (const char* type :
         {"scores", "pairs10", "percent", "removecolls", "3stars", "hint", "shuffle"}) {
        EXPECT_NE(CreateReward(type), nullptr) << type;
    }
    for (const char* type : {"", "Hint", "score", "shuffle ", "4stars"}) {
        EXPECT_EQ(CreateReward(type), nullptr) << type;
    }
}

TEST_F(RewardTest, MissingOrBrokenFileGivesNoRewards) {
    // nullptr means no file is written, so the first pass loads a missing file; an empty file and
    // an unclosed element follow.
    const char* files[] = {nullptr, "", "<rewards><reward type=\"hint\" hint=\"a\">"};
    for (const char* content : files) {
        if (content) {
            Write("rewards.xml", content);
        }
        LoadRewards("rewards.xml");
        EXPECT_TRUE(GetRewards().empty());
        EXPECT_TRUE(Check(TRewardConnector{}).empty());
    }
}

// Adding score to the user profile moves the shared connector's score along with it. The check
// uses at least 25 because the profile's progress may already hold score.
TEST_F(RewardTest, ProfileScoreReachesTheRewardCounter) {
    LoadXml("<rewards/>");
    TRewardConnector* counters = TRewardConnector::Instance();
    TUserInfo* user = TUserInfo::Instance();
    user->AddProgressScore(25);
    EXPECT_EQ(counters->mScore, user->GetCurrentProgress().mProgressScore);
    EXPECT_GE(counters->mScore, 25);
    // The connector is a singleton that outlives this test, so its score is reset by hand.
    counters->mScore = 0;
}

} // namespace
