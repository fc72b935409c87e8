/*
 * Keeps the program's rewards, feats that span levels, in one list. LoadRewards builds them from
 * XML through CreateReward, and CheckRewards tests each one against the shared TRewardConnector
 * counters and collects those met for the first time. Each kind only supplies a measure through
 * Measure; TReward::Check compares that measure with mValue and latches mAchieved. The list owns
 * the rewards, so RewardsClear destroys them and their pictures.
 */
#include "game/mosaic/Reward.h"

#include "engine/core/XmlReader.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/UserInfo.h"

#include <tinyxml.h>

namespace {

std::vector<std::unique_ptr<TReward>>& Rewards() {
    // This is a function-local static built on the first call, so the list exists before any
    // loader or checker reaches it.
    static std::vector<std::unique_ptr<TReward>> rewards;
    return rewards;
}

// A reward of one counter; Flags is what GetCheckFlags answers.
template <int TRewardConnector::*Counter, int Flags> class TCounterReward final : public TReward {
public:
    int GetCheckFlags() const override { return Flags; }

protected:
    bool Measure(const TRewardConnector& counters, int& measure) const override {
        // Reads the counter named by the member pointer, for example mScore for TRewardScores; any
        // counter value counts as a measure.
        measure = counters.*Counter;
        return true;
    }
};

using TRewardScores = TCounterReward<&TRewardConnector::mScore, 1>;
using TRewardRemovePairs10sec = TCounterReward<&TRewardConnector::mPairs10Sec, 2>;
using TRewardRemoveColls = TCounterReward<&TRewardConnector::mRemovedColumns, 2>;
using TReward3StarsCount = TCounterReward<&TRewardConnector::mThreeStarLevels, 1>;
using TRewardNotUseHint = TCounterReward<&TRewardConnector::mNoHintLevels, 1>;
using TRewardNotUseShuffle = TCounterReward<&TRewardConnector::mNoShuffleLevels, 1>;

// Share of the main campaign's levels completed, in whole percent.
class TRewardPercentComplete final : public TReward {
public:
    int GetCheckFlags() const override { return 1; }

protected:
    bool Measure(const TRewardConnector& counters, int& measure) const override {
        long long total = CountLevels(GetStages());
        // Without levels there is no share to reach.
        if (total <= 0) {
            return false;
        }
        // The value is widened to long long so that multiplying by 100 cannot overflow; 45 of 60
        // levels gives 4500 / 60 = 75.
        measure = static_cast<int>(static_cast<long long>(counters.mCompletedLevels) * 100 / total);
        return true;
    }
};

} // namespace

TRewardConnector* TRewardConnector::Instance() {
    static TRewardConnector counters;
    return &counters;
}

TReward::~TReward() {
    mImage.Release();
    mImageNotGet.Release();
    mSmall.Release();
}

bool TReward::Check(const TRewardConnector& counters) {
    if (mAchieved) {
        // A reward already met never reports again, so it reaches the caller only once per run.
        return false;
    }
    int measure = 0;
    bool met = Measure(counters, measure) && measure >= mValue;
    // mAchieved stays false after a failed test, so a later check can still meet the reward.
    mAchieved = met;
    return met;
}

int TReward::GetCheckFlags() const {
    return 1;
}

bool TReward::Measure(const TRewardConnector&, int&) const {
    return false;
}

void TReward::LoadFromXml(TiXmlElement* element) {
    mHint = GetAttribute(element, "hint", "");
    mHintComplete = GetAttribute(element, "hintcomplete", "");
    mValue = GetIntAttribute(element, "value", 0);
    mImageName = GetAttribute(element, "image", "");
    mImageNotGetName = GetAttribute(element, "imagenotget", "");
    mSmallName = GetAttribute(element, "small", "");
    mX = GetIntAttribute(element, "x", 0);
    mY = GetIntAttribute(element, "y", 0);
    mTipX = GetIntAttribute(element, "tipx", 0);
    mTipY = GetIntAttribute(element, "tipy", 0);
}

void TReward::LoadImages() {
    mImage.Load(mImageName);
    mImageNotGet.Load(mImageNotGetName);
    mSmall.Load(mSmallName);
}

std::unique_ptr<TReward> CreateReward(const std::string& type) {
    if (type == "scores") {
        return std::make_unique<TRewardScores>();
    }
    if (type == "pairs10") {
        return std::make_unique<TRewardRemovePairs10sec>();
    }
    if (type == "percent") {
        return std::make_unique<TRewardPercentComplete>();
    }
    if (type == "removecolls") {
        return std::make_unique<TRewardRemoveColls>();
    }
    if (type == "3stars") {
        return std::make_unique<TReward3StarsCount>();
    }
    if (type == "hint") {
        return std::make_unique<TRewardNotUseHint>();
    }
    if (type == "shuffle") {
        return std::make_unique<TRewardNotUseShuffle>();
    }
    return nullptr;
}

void LoadRewards(const std::string& path) {
    // The profile reports every change of the campaign score to the counters.
    SetProgressScoreHook([](int score) { TRewardConnector::Instance()->mScore = score; });
    auto& rewards = Rewards();
    // Rewards are appended, and first marks where this file's rewards start, so the pictures of
    // earlier loads are not loaded a second time.
    const size_t first = rewards.size();
    {
        TXmlFile file(path);
        if (!file.Root()) {
            // A missing or unreadable file adds nothing, although the score hook above has already
            // been set.
            return;
        }
        std::vector<TiXmlElement*> elements;
        GetChildElements(file.Root(), "reward", elements);
        for (TiXmlElement* element : elements) {
            std::unique_ptr<TReward> reward = CreateReward(GetAttribute(element, "type", ""));
            if (reward) {
                reward->LoadFromXml(element);
                rewards.push_back(std::move(reward));
            }
        }
    }
    // Pictures load after the XML file's scope has ended, so the document is released before any
    // texture is read.
    for (size_t i = first; i < rewards.size(); ++i) {
        rewards[i]->LoadImages();
    }
}

bool CheckRewards(const TRewardConnector& counters, std::vector<TReward*>& newlyMet) {
    for (auto& reward : Rewards()) {
        // Both flag values in use, 1 and 2, pass this mask, so every kind that CreateReward builds
        // is tested.
        if ((reward->GetCheckFlags() & 3) != 0 && reward->Check(counters)) {
            newlyMet.push_back(reward.get());
        }
    }
    // newlyMet is not emptied first, so entries the caller passed in also make the result true.
    return !newlyMet.empty();
}

void RewardsClear() {
    Rewards().clear();
}

const std::vector<std::unique_ptr<TReward>>& GetRewards() {
    return Rewards();
}
