/*
 * Keeps a process-wide pointer to the stage list source and derives city counts, level counts and
 * running indexes from it; every answer is 0 or -1 when no source is installed. TCampaignProgress
 * keeps one result per running index. Reset sizes the results from the source, ResultAt maps an
 * index to an entry or null, and the finished checks are built from both. Save and Load use the
 * same field order, with each result stored as three int32 values.
 */
#include "game/screens/CampaignProgress.h"

#include "game/screens/StreamFields.h"

#include <algorithm>

using namespace streamfields;

namespace {

const TStageListSource* gStageListSource = nullptr;

// Bytes of one saved result.
constexpr int kResultBytes = 12;

} // namespace

void SetStageListSource(const TStageListSource* source) {
    gStageListSource = source;
}
const TStageListSource* GetStageListSource() {
    return gStageListSource;
}

int StageCityCount(int list) {
    // Negative counts from the source are clamped to 0.
    return gStageListSource ? std::max(0, gStageListSource->GetCityCount(list)) : 0;
}

int StageCityLevelCount(int list, int city) {
    // The city is range-checked against the clamped city count before the source is asked.
    if (!gStageListSource || city < 0 || city >= StageCityCount(list))
        return 0;
    return std::max(0, gStageListSource->GetLevelCount(list, city));
}

int StageTotalLevelCount(int list) {
    int total = 0;
    const int cities = StageCityCount(list);
    for (int city = 0; city < cities; ++city)
        total += StageCityLevelCount(list, city);
    return total;
}

int StageRunningIndex(int list, int city, int level) {
    // A city outside the list has 0 levels, so every level of it gives -1 here.
    if (level < 0 || level >= StageCityLevelCount(list, city))
        return -1;
    int index = level;
    // Adds the level counts of all earlier cities. With cities of 3 and 4 levels, (city 1, level
    // 2) gives 2 + 3 = 5.
    for (int earlier = 0; earlier < city; ++earlier)
        index += StageCityLevelCount(list, earlier);
    return index;
}

void TCampaignProgress::Reset() {
    mCity = 0;
    mLevel = -1;
    mLevelScore = 0;
    mProgressScore = 0;
    mReservedInt = 0;
    mLevelActive = false;
    mReservedFlag = true;
    mStarted = false;
    mReservedA = false;
    mReservedB = false;
    mHelpShown.fill(false);
    // One zeroed result per level of this record's own list; with no source installed the results
    // are empty.
    mResults.assign(static_cast<size_t>(StageTotalLevelCount(mList)), TLevelResult{});
}

bool IsLevelFinished(const TLevelResult* result) {
    return result && result->mBestStars > 0;
}

bool TCampaignProgress::IsCityFinished(int list, int city) const {
    if (city < 0 || city >= StageCityCount(list))
        return false;
    const int count = StageCityLevelCount(list, city);
    for (int level = 0; level < count; ++level) {
        // A running index past the results gives null, which counts as not finished. A city with
        // zero levels skips the loop and counts as finished.
        if (!IsLevelFinished(ResultAt(StageRunningIndex(list, city, level))))
            return false;
    }
    return true;
}

bool TCampaignProgress::AllLevelsPlayed(int list) const {
    // A list without cities has no first city to finish.
    return StageCityCount(list) == 0 || IsCityFinished(list, 0);
}

bool TCampaignProgress::FiveLevelsPlayed(int list) const {
    // For city 0 the running index equals the level number, so the levels index the results
    // directly.
    const int count = StageCityLevelCount(list, 0);
    int played = 0;
    for (int i = 0; i < count; ++i) {
        if (IsLevelFinished(ResultAt(i)))
            ++played;
    }
    // Counts finished levels anywhere in city 0, not five in a row.
    return played >= 5;
}

void TCampaignProgress::GrowResults(int count) {
    if (count > static_cast<int>(mResults.size()))
        mResults.resize(static_cast<size_t>(count));
}

TLevelResult* TCampaignProgress::ResultAt(int index) {
    if (index < 0 || index >= static_cast<int>(mResults.size()))
        return nullptr;
    return &mResults[static_cast<size_t>(index)];
}

const TLevelResult* TCampaignProgress::ResultAt(int index) const {
    // Reuses the non-const lookup; nothing is modified through the cast.
    return const_cast<TCampaignProgress*>(this)->ResultAt(index);
}

// On disk the flags run: the two reserved flags after mStarted, mStarted,
// mLevelActive, the reserved flag after it, then the help flags.
void TCampaignProgress::Save(TBaseBuffer& buffer) const {
    buffer.WriteInt(mCity);
    buffer.WriteInt(mLevel);
    buffer.WriteInt(mLevelScore);
    buffer.WriteInt(mProgressScore);
    buffer.WriteInt(mReservedInt);
    buffer.WriteBool(mReservedA);
    buffer.WriteBool(mReservedB);
    buffer.WriteBool(mStarted);
    buffer.WriteBool(mLevelActive);
    buffer.WriteBool(mReservedFlag);
    for (bool shown : mHelpShown)
        buffer.WriteBool(shown);
    // The results follow as a count and three int32 values each, which is the 12 bytes Load
    // divides by.
    buffer.WriteInt(static_cast<int32_t>(mResults.size()));
    for (const TLevelResult& result : mResults) {
        buffer.WriteInt(result.mTime);
        buffer.WriteInt(result.mBestScore);
        buffer.WriteInt(result.mBestStars);
    }
}

void TCampaignProgress::Load(TBaseBuffer& buffer) {
    mCity = buffer.ReadInt();
    mLevel = buffer.ReadInt();
    mLevelScore = buffer.ReadInt();
    mProgressScore = buffer.ReadInt();
    mReservedInt = buffer.ReadInt();
    mReservedA = buffer.ReadBool();
    mReservedB = buffer.ReadBool();
    mStarted = buffer.ReadBool();
    mLevelActive = buffer.ReadBool();
    mReservedFlag = buffer.ReadBool();
    for (bool& shown : mHelpShown)
        shown = buffer.ReadBool();
    const int32_t stored = buffer.ReadInt();
    // Example: a stored count of 1000 with 120 bytes left gives 10 results; a negative count gives
    // 0.
    const int32_t count =
        std::clamp<int32_t>(stored, 0, static_cast<int32_t>(BytesLeft(buffer) / kResultBytes));
    mResults.clear();
    // Replaces the results entirely, with the count from the file rather than from the stage list;
    // mList is not touched.
    mResults.resize(static_cast<size_t>(count));
    for (TLevelResult& result : mResults) {
        result.mTime = buffer.ReadInt();
        result.mBestScore = buffer.ReadInt();
        result.mBestStars = buffer.ReadInt();
    }
}
