#pragma once

#include "game/screens/BaseUserInfo.h"
#include "game/screens/CampaignProgress.h"
#include "game/screens/RireraVettings.h"

#include <array>
#include <cstdint>
#include <memory>

// Where the campaign's total score is copied after each change (the game's
// reward counters); nothing is copied while it is unset.
using TProgressScoreHook = void (*)(int score);
void SetProgressScoreHook(TProgressScoreHook hook);

// The game's profile: the generic profile plus the difficulty, both campaigns'
// progress and the player's difficulty settings. One instance holds the
// current player for the whole run.
class TUserInfo final : public TBaseUserInfo {
public:
    // Difficulty modes; kModeNotChosen until the player picks one.
    static constexpr int kModeCasual = 0;
    static constexpr int kModeNormal = 1;
    static constexpr int kModeExpert = 2;
    static constexpr int kModeCustom = 3;
    static constexpr int kModeNotChosen = 4;

    TUserInfo();
    ~TUserInfo() override;

    // Made on first use, never destroyed.
    static TUserInfo* Instance();

    // The record of the current campaign.
    TCampaignProgress& GetCurrentProgress();
    // The stage list of the current campaign (0 "stages", 1 "stagesusual").
    int GetCurrentList() const { return mCampaign == 0 ? 0 : 1; }

    // Called when a level of the current campaign was completed, with mLevel
    // still the finished level: 1 when the city goes on, 0 when the next city
    // starts, 2 when the last city was finished (back to the first).
    int AdvanceLevel();
    // The campaign total, never below 0; copied to the reward counters.
    void AddProgressScore(int delta);
    // Copies the settings in and tells the listener.
    void SetRireraVettings(const TBaseRireraVettings& settings);
    const TBaseRireraVettings& GetRireraVettings() const { return *mPlayerSettings; }

    // The result of (city, level) of a campaign, indexed by the running index
    // over that campaign's own stage list; null outside the list.
    TLevelResult* ResultFor(int campaign, int city, int level);
    // The same for the current campaign.
    TLevelResult* ResultFor(int city, int level) { return ResultFor(mCampaign, city, level); }

    void Reset() override;
    void LoadExtraState(TBaseBuffer& buffer) override;
    void SaveExtraState(TBaseBuffer& buffer) const override;

    std::array<TCampaignProgress, 2> mProgress{TCampaignProgress(0), TCampaignProgress(1)};
    int mCampaign = 0;
    int mTileVariant = 0;
    int mSecretsOpened = 0;
    int mDifficultyMode = kModeNotChosen;

private:
    void ResetOwn();
    static int RecordOf(int campaign) { return campaign == 0 ? 0 : 1; }

    std::unique_ptr<TBaseRireraVettings> mPlayerSettings;
};
