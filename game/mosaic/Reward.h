#pragma once

#include "engine/graphics/StaticImage.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// The counters that the reward tests read: one record for the whole run,
// shared by every player, kept in memory only.
struct TRewardConnector final {
    static TRewardConnector* Instance();

    int mScore = 0;
    int mNoShuffleLevels = 0;
    int mNoHintLevels = 0;
    int mPairs10Sec = 0;
    int mRemovedColumns = 0;
    int mCompletedLevels = 0;
    int mThreeStarLevels = 0;
};

// A feat that spans levels. Met once per run: the first passing check reports
// it, later checks never do.
class TReward {
public:
    TReward() = default;
    virtual ~TReward();
    TReward(const TReward&) = delete;
    TReward& operator=(const TReward&) = delete;

    // Tests the kind's counter against mValue unless already achieved; true
    // only in the check that first meets it.
    virtual bool Check(const TRewardConnector& counters);
    // CheckRewards tests a reward only when these flags share a bit with 3.
    virtual int GetCheckFlags() const;
    // Reads the reward's attributes once at load; the pictures are only named.
    virtual void LoadFromXml(TiXmlElement* element);
    // Loads the three pictures by their names, after the whole file is read.
    virtual void LoadImages();

protected:
    // The kind's measure that is compared with mValue; met is measure >= value.
    // A kind answers false when it has no measure (nothing to test).
    virtual bool Measure(const TRewardConnector& counters, int& measure) const;

public:
    bool mAchieved = false;
    std::string mHint;
    std::string mHintComplete;
    int mValue = 0;
    StaticImage mImage;
    StaticImage mImageNotGet;
    StaticImage mSmall;
    std::string mImageName;
    std::string mImageNotGetName;
    std::string mSmallName;
    int mX = 0;
    int mY = 0;
    int mTipX = 0;
    int mTipY = 0;
};

// A reward of the kind a "type" text names exactly, or null.
std::unique_ptr<TReward> CreateReward(const std::string& type);
// Reads the rewards file ("rewards.xml" in the game); unknown kinds are skipped.
void LoadRewards(const std::string& path);
// Appends the rewards newly met to the list; true when it holds any.
bool CheckRewards(const TRewardConnector& counters, std::vector<TReward*>& newlyMet);
void RewardsClear();
const std::vector<std::unique_ptr<TReward>>& GetRewards();
