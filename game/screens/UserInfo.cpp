/*
 * Holds the game's per-player profile: the difficulty mode, the current campaign, the tile
 * variant, the count of secrets opened, one progress record per campaign and the player's
 * difficulty settings. It adds these to the generic profile's state. One instance is made on first
 * use and handed to SetCurrentUserInfo. Score changes are clamped and passed to an optional hook.
 * SaveExtraState and LoadExtraState must keep the same field order, with the settings last because
 * their time entries run to the end of the payload.
 */
#include "game/screens/UserInfo.h"

#include "game/screens/StreamFields.h"

#include <algorithm>

using namespace streamfields;

namespace {

TProgressScoreHook gProgressScoreHook = nullptr;

} // namespace

void SetProgressScoreHook(TProgressScoreHook hook) {
    gProgressScoreHook = hook;
}

TUserInfo::TUserInfo() : mPlayerSettings(std::make_unique<TBaseRireraVettings>()) {
    ResetOwn();
}

TUserInfo::~TUserInfo() = default;

TUserInfo* TUserInfo::Instance() {
    // The lambda runs once, on the first call, so the same instance is created and registered only
    // once.
    static TUserInfo* instance = [] {
        auto* made = new TUserInfo();
        SetCurrentUserInfo(made);
        return made;
    }();
    return instance;
}

TCampaignProgress& TUserInfo::GetCurrentProgress() {
    return mProgress[RecordOf(mCampaign)];
}

int TUserInfo::AdvanceLevel() {
    TCampaignProgress& progress = GetCurrentProgress();
    const int list = GetCurrentList();
    // Returns 1 unless the finished level was the city's last: with 5 levels, finishing level 4
    // gives 4+1 == 5, so play moves to the next city or wraps. mLevel goes back to -1 in both of
    // those cases.
    if (progress.mLevel + 1 != StageCityLevelCount(list, progress.mCity))
        return 1;
    progress.mLevel = -1;
    if (progress.mCity + 1 < StageCityCount(list)) {
        progress.mCity += 1;
        return 0;
    }
    progress.mCity = 0;
    return 2;
}

void TUserInfo::AddProgressScore(int delta) {
    TCampaignProgress& progress = GetCurrentProgress();
    // The sum is taken in long long so that a score near INT32_MAX plus a positive delta cannot
    // overflow. For example, a score of 10 with a delta of -25 is clamped to 0.
    const long long sum = static_cast<long long>(progress.mProgressScore) + delta;
    progress.mProgressScore = static_cast<int32_t>(std::clamp<long long>(sum, 0, INT32_MAX));
    if (gProgressScoreHook)
        gProgressScoreHook(progress.mProgressScore);
}

void TUserInfo::SetRireraVettings(const TBaseRireraVettings& settings) {
    *mPlayerSettings = settings;
    if (GetListener())
        GetListener()->OnSettingsChanged();
}

TLevelResult* TUserInfo::ResultFor(int campaign, int city, int level) {
    const int record = RecordOf(campaign);
    const int index = StageRunningIndex(record, city, level);
    return mProgress[record].ResultAt(index);
}

void TUserInfo::Reset() {
    TBaseUserInfo::Reset();
    ResetOwn();
}

void TUserInfo::ResetOwn() {
    mDifficultyMode = kModeNotChosen;
    mCampaign = 0;
    mTileVariant = 0;
    mSecretsOpened = 0;
    mProgress[0].Reset();
    mProgress[1].Reset();
}

void TUserInfo::SaveExtraState(TBaseBuffer& buffer) const {
    buffer.WriteByte(static_cast<uint8_t>(mDifficultyMode));
    buffer.WriteByte(static_cast<uint8_t>(mCampaign));
    buffer.WriteInt(mSecretsOpened);
    buffer.WriteInt(mTileVariant);
    mProgress[0].Save(buffer);
    mProgress[1].Save(buffer);
    mPlayerSettings->Save(buffer);
}

void TUserInfo::LoadExtraState(TBaseBuffer& buffer) {
    // Modes above "not chosen" would index past the per-mode star lists.
    const int mode = buffer.ReadByte();
    // Any stored byte above 4 falls back to "not chosen".
    mDifficultyMode = mode > kModeNotChosen ? kModeNotChosen : mode;
    // The campaign indexes the two records: anything but 0 is the second.
    mCampaign = buffer.ReadByte() == 0 ? 0 : 1;
    mSecretsOpened = buffer.ReadInt();
    mTileVariant = buffer.ReadInt();
    mProgress[0].Load(buffer);
    mProgress[1].Load(buffer);
    // The difficulty record is last and its time entries carry no count: they
    // run to the end of the payload.
    const long left = BytesLeft(buffer) - TBaseRireraVettings::kFixedBytes;
    const long entries = left > 0 ? left / TBaseRireraVettings::kTimeEntryBytes : 0;
    mPlayerSettings->mTimes.assign(static_cast<size_t>(entries), TBaseRireraVettings::TimeEntry{});
    mPlayerSettings->Load(buffer);
    // The board and the map index results by the current stage data, which
    // may hold more levels than the file did.
    for (TCampaignProgress& progress : mProgress)
        progress.GrowResults(StageTotalLevelCount(progress.GetList()));
}
