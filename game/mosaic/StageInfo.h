#pragma once

#include "engine/graphics/StaticImage.h"
#include "game/mosaic/LevelInfo.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

// One city of the map with its levels.
struct TStageInfo final {
    TStageInfo() = default;
    // Releases the stage's sound playlist when the sound manager still exists.
    ~TStageInfo();
    TStageInfo(const TStageInfo&) = delete;
    TStageInfo& operator=(const TStageInfo&) = delete;

    // Reads one "stage" element: its attributes, its sound playlist and its
    // levels. A level of an unknown "type" is skipped with a log line.
    void Load(TiXmlElement* element, const std::string& folder);

    std::vector<std::unique_ptr<TLevelInfo>> mLevels;
    std::string mMapImage;
    std::string mSlideshow;
    std::string mTempleInfo;
    std::string mSoundList;
    std::string mFrame;
};

using TStageList = std::vector<std::unique_ptr<TStageInfo>>;

// A picture drawn around the board, with a back picture behind it. Loading sets
// the names and positions; ReloadStageFrames loads the textures.
struct StageFrame final {
    int mX = 0;
    int mY = 0;
    int mBackX = 0;
    int mBackY = 0;
    std::string mFrameImageName;
    std::string mId;
    std::string mBackImageName;
    StaticImage mFrameImage;
    StaticImage mBackImage;
};

struct BackHeroRecord final {
    std::string mBack;
    std::string mHero;
};

// Which tilesets a game type may use.
struct GameTypeTilesetRule final {
    int mGameType = 0;
    bool mCanChange = false;
    bool mNeedReshuffle = false;
    std::vector<std::string> mTilesets;
};

// Secret sub-boards that main-list levels take by "secretidx".
struct StageSecret final {
    std::vector<std::string> mSecretTilesets;
    std::vector<std::string> mSecrets;
    std::vector<std::pair<int, int>> mSecretPoints;
    std::string mFramePocket;
    std::string mInfo;
};

// Reads the stages file ("stages.xml" in the game) into the program-wide lists;
// a missing or broken file leaves them as they were (empty at start-up).
void LoadStages(const std::string& path = "stages.xml");
// Deletes both stage lists and empties the back records, rules, frames and secrets.
void ClearStages();

// The main campaign ("stages"), the second one ("stagesusual"), and the list a
// campaign index picks (0 the main list, any other value the second).
TStageList& GetStages();
TStageList& GetStagesUsual();
TStageList& GetCampaignStages(int campaign);

const std::vector<BackHeroRecord>& GetBackRecords();
const std::vector<GameTypeTilesetRule>& GetGameTypeTilesetRules();
const std::vector<StageSecret>& GetStageSecrets();
int GetStageFrameCount();

StageFrame* FindStageFrame(const std::string& id);
void ReloadStageFrames();
int CountLevels(const TStageList& stages);
TLevelInfo* GetLevelByIndex(int index, const TStageList& stages);
int GetLevelIndex(int stageIndex, int levelIndex, const TStageList& stages);
const GameTypeTilesetRule* FindGameTypeTilesets(int gameType);

// The back record shown behind a level: |backIdx| modulo the record count, with
// -1 standing for the level's index in its stage. Null when there is no record.
const BackHeroRecord* PickBackRecord(int backIdx, int levelIndexInStage);
