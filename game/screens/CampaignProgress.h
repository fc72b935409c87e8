#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TBaseBuffer;

// What the profile needs of the game's two stage lists (list 0 "stages",
// list 1 "stagesusual"): how many cities each has and how many levels each
// city holds. The stage loader installs a source; without one every list is empty.
class TStageListSource {
public:
    virtual ~TStageListSource() = default;
    // Called whenever the profile sizes or indexes results; answers 0 for an
    // unknown list.
    virtual int GetCityCount(int list) const = 0;
    // 0 for a city outside the list.
    virtual int GetLevelCount(int list, int city) const = 0;
};

void SetStageListSource(const TStageListSource* source); // null removes it
const TStageListSource* GetStageListSource();

// Stage list queries over the installed source, all 0 (or -1) without one.
int StageCityCount(int list);
int StageCityLevelCount(int list, int city);
int StageTotalLevelCount(int list);
// The running index of (city, level) over the list, or -1 outside it.
int StageRunningIndex(int list, int city, int level);

// One level's outcome: last completion time (whole seconds), best score
// and most stars.
struct TLevelResult {
    int32_t mTime = 0;
    int32_t mBestScore = 0;
    int32_t mBestStars = 0;
};

// A level is finished once it has earned a star, as the board counts a won
// level: a score alone (a level whose stars asked for more) does not finish it.
bool IsLevelFinished(const TLevelResult* result);

// Where the player stands in one campaign and the results of its levels.
// Record i belongs to campaign i and runs over stage list i.
class TCampaignProgress final {
public:
    explicit TCampaignProgress(int list) : mList(list) { Reset(); }

    // The reset values, with one zeroed result per level of the record's list.
    void Reset();

    // Every level of that city of the list is finished (a city of no levels
    // is); false for a city outside the list.
    bool IsCityFinished(int list, int city) const;
    // Only the first city of the list is looked at: these gate the map's
    // next-city button and a tip.
    bool AllLevelsPlayed(int list) const;
    bool FiveLevelsPlayed(int list) const;

    // Pads the results with zeroed entries up to count; never shrinks.
    void GrowResults(int count);
    // The result at a running index, or null outside the results.
    TLevelResult* ResultAt(int index);
    const TLevelResult* ResultAt(int index) const;

    int GetList() const { return mList; }

    void Save(TBaseBuffer& buffer) const;
    // The result count comes from the file; it is clamped to the bytes left.
    void Load(TBaseBuffer& buffer);

    int32_t mCity = 0;
    int32_t mLevel = -1;
    int32_t mLevelScore = 0;
    int32_t mProgressScore = 0;
    int32_t mReservedInt = 0;
    bool mLevelActive = false;
    bool mReservedFlag = true;
    bool mStarted = false;
    bool mReservedA = false;
    bool mReservedB = false;
    std::array<bool, 7> mHelpShown{};
    std::vector<TLevelResult> mResults;

private:
    int mList = 0;
};
