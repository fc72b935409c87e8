/*
 * Reads the stages file into one program-wide StageData and answers queries on it. LoadStages
 * fills, in this order, the frames, the main and second stage lists with their levels, the back
 * records and tileset rules from the main list, the mosaic infos and the secrets. It then copies
 * each secret into the main-list levels that name it by index. Levels are addressed either by
 * stage and level or by one flat index across a list, and GetLevelByIndex and GetLevelIndex
 * convert between the two.
 */
#include "game/mosaic/StageInfo.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/screens/CampaignProgress.h"
#include "game/screens/GameHost.h"

#include <cstdlib>
#include <deque>

namespace {

struct StageData {
    TStageList stages;
    TStageList stagesUsual;
    std::vector<BackHeroRecord> backs;
    std::vector<GameTypeTilesetRule> rules;
    // Frames hold sprites that the board draws: a deque keeps them in place.
    std::deque<StageFrame> frames;
    std::vector<StageSecret> secrets;
};

StageData& Data() {
    static StageData data;
    return data;
}

void ReadFrame(TiXmlElement* element, StageFrame& frame) {
    frame.mX = GetIntAttribute(element, "x", 0);
    frame.mY = GetIntAttribute(element, "y", 0);
    frame.mFrameImageName = GetAttribute(element, "frame", "");
    frame.mId = GetAttribute(element, "id", "");
    frame.mBackX = GetIntAttribute(element, "xback", 0);
    frame.mBackY = GetIntAttribute(element, "yback", 0);
    frame.mBackImageName = GetAttribute(element, "back", "");
    // Only positions are set here; the textures wait for ReloadStageFrames, which uses the names
    // read here.
    frame.mFrameImage.SetPosition(static_cast<float>(frame.mX), static_cast<float>(frame.mY),
                                  false);
    frame.mBackImage.SetPosition(static_cast<float>(frame.mBackX), static_cast<float>(frame.mBackY),
                                 false);
}

void ReadStageList(TiXmlElement* listElement, TStageList& stages) {
    std::string folder = GetAttribute(listElement, "folder", "");
    std::vector<TiXmlElement*> elements;
    GetChildElements(listElement, "stage", elements);
    for (TiXmlElement* element : elements) {
        auto stage = std::make_unique<TStageInfo>();
        // Every stage of a list gets that list's folder attribute.
        stage->Load(element, folder);
        // Stages are appended, so the list is not reset here.
        stages.push_back(std::move(stage));
    }
}

void ReadSecret(TiXmlElement* element, StageSecret& secret) {
    GetStringListAttribute(element, "secrettileset", ',', secret.mSecretTilesets);
    GetStringListAttribute(element, "secrets", ',', secret.mSecrets);
    secret.mSecretPoints.clear();
    GetIntPairListAttribute(element, "secretpoints", secret.mSecretPoints);
    secret.mFramePocket = GetAttribute(element, "framepocket", "");
    secret.mInfo = GetAttribute(element, "info", "");
}

// Only the main list takes secrets by index.
void ApplySecrets() {
    StageData& data = Data();
    for (auto& stage : data.stages) {
        for (auto& level : stage->mLevels) {
            TLevelInfoMosaic* mosaic = level->AsMosaic();
            // Non-mosaic levels and indexes outside the secret list are skipped and keep their
            // secret fields unchanged.
            if (!mosaic || mosaic->mSecretIdx < 0 ||
                mosaic->mSecretIdx >= static_cast<int>(data.secrets.size())) {
                continue;
            }
            // The secret is copied into the level, and its info becomes a one-element list.
            const StageSecret& secret = data.secrets[static_cast<size_t>(mosaic->mSecretIdx)];
            mosaic->mSecretTilesets = secret.mSecretTilesets;
            mosaic->mSecrets = secret.mSecrets;
            mosaic->mSecretPoints = secret.mSecretPoints;
            mosaic->mFramePocket = secret.mFramePocket;
            mosaic->mSecretInfos.assign(1, secret.mInfo);
        }
    }
}

// Tells the player profile how many cities and levels each campaign has.
class TStagesAsListSource final : public TStageListSource {
public:
    int GetCityCount(int list) const override {
        // Any list index other than 0 counts the second campaign, as GetCampaignStages does.
        return static_cast<int>(GetCampaignStages(list).size());
    }
    int GetLevelCount(int list, int city) const override {
        const TStageList& stages = GetCampaignStages(list);
        if (city < 0 || city >= static_cast<int>(stages.size())) {
            return 0;
        }
        return static_cast<int>(stages[static_cast<size_t>(city)]->mLevels.size());
    }
};

} // namespace

TStageInfo::~TStageInfo() {
    mLevels.clear();
    if (!mSoundList.empty()) {
        TGameHost::Get().ReleaseStageSoundList(mSoundList);
    }
}

void TStageInfo::Load(TiXmlElement* element, const std::string& folder) {
    mMapImage = GetAttribute(element, "mapimage", "");
    mSlideshow = GetAttribute(element, "slideshow", "");
    mTempleInfo = GetAttribute(element, "templeinfo", "");
    mSoundList = GetAttribute(element, "soundlist", "");
    mFrame = GetAttribute(element, "frame", "");
    if (!mSoundList.empty()) {
        // The playlist is registered together with its element, and the destructor releases it
        // under the same name.
        TGameHost::Get().AddStageSoundList(mSoundList, element);
    }
    // Clearing first makes a second Load replace the levels instead of adding to them.
    mLevels.clear();
    std::vector<TiXmlElement*> elements;
    GetChildElements(element, "level", elements);
    for (TiXmlElement* levelElement : elements) {
        std::string type = GetAttribute(levelElement, "type", "");
        std::unique_ptr<TLevelInfo> level = CreateLevelInfo(type);
        if (!level) {
            LogLine("stages: level \"%s\" of unknown type \"%s\" skipped",
                    GetAttribute(levelElement, "filename", "").c_str(), type.c_str());
            continue;
        }
        level->Load(levelElement, folder);
        mLevels.push_back(std::move(level));
    }
}

void LoadStages(const std::string& path) {
    static TStagesAsListSource source;
    // The profile's list source is set before the file is opened, so it is in place even when
    // loading fails.
    SetStageListSource(&source);
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    if (!root) {
        return;
    }
    StageData& data = Data();

    std::vector<TiXmlElement*> elements;
    GetChildElements(root->FirstChildElement("frames"), "frame", elements);
    // Resizing a deque at its end keeps the addresses of frames already held, and FindStageFrame
    // hands out those addresses.
    data.frames.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        ReadFrame(elements[i], data.frames[i]);
    }

    TiXmlElement* mainList = root->FirstChildElement("stages");
    // Each list is read only when its element exists.
    if (mainList) {
        ReadStageList(mainList, data.stages);
    }
    if (TiXmlElement* usualList = root->FirstChildElement("stagesusual")) {
        ReadStageList(usualList, data.stagesUsual);
    }

    elements.clear();
    // Back records and tileset rules are children of the main "stages" element, not of the root.
    GetChildElements(mainList, "back", elements);
    data.backs.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        data.backs[i].mBack = GetAttribute(elements[i], "back", "");
        data.backs[i].mHero = GetAttribute(elements[i], "hero", "");
    }

    elements.clear();
    GetChildElements(mainList, "tilesets", elements);
    data.rules.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        GameTypeTilesetRule& rule = data.rules[i];
        rule.mGameType = GetIntAttribute(elements[i], "gametype", 0);
        rule.mCanChange = GetBoolAttribute(elements[i], "canchange", false);
        rule.mNeedReshuffle = GetBoolAttribute(elements[i], "needreshuffle", false);
        GetStringListAttribute(elements[i], "tilesets", ',', rule.mTilesets);
    }

    LoadMosaicInfos(root);

    elements.clear();
    GetChildElements(root->FirstChildElement("secrets"), "level", elements);
    data.secrets.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        ReadSecret(elements[i], data.secrets[i]);
    }

    // This call must follow the secrets read just above, since levels take their secrets by index
    // into that list.
    ApplySecrets();
}

void ClearStages() {
    StageData& data = Data();
    data.stages.clear();
    data.stagesUsual.clear();
    data.backs.clear();
    data.rules.clear();
    data.frames.clear();
    data.secrets.clear();
}

TStageList& GetStages() {
    return Data().stages;
}
TStageList& GetStagesUsual() {
    return Data().stagesUsual;
}
TStageList& GetCampaignStages(int campaign) {
    // Only 0 picks the main list; 1, -1 or any other value picks the second.
    return campaign == 0 ? GetStages() : GetStagesUsual();
}

const std::vector<BackHeroRecord>& GetBackRecords() {
    return Data().backs;
}
const std::vector<GameTypeTilesetRule>& GetGameTypeTilesetRules() {
    return Data().rules;
}
const std::vector<StageSecret>& GetStageSecrets() {
    return Data().secrets;
}
int GetStageFrameCount() {
    return static_cast<int>(Data().frames.size());
}

StageFrame* FindStageFrame(const std::string& id) {
    for (StageFrame& frame : Data().frames) {
        if (frame.mId == id) {
            // The pointer stays valid until ClearStages runs or a later LoadStages shrinks the
            // frames list.
            return &frame;
        }
    }
    return nullptr;
}

void ReloadStageFrames() {
    for (StageFrame& frame : Data().frames) {
        // Loads both textures of every frame by the names that ReadFrame stored; call it after
        // LoadStages.
        frame.mFrameImage.Load(frame.mFrameImageName);
        frame.mBackImage.Load(frame.mBackImageName);
    }
}

int CountLevels(const TStageList& stages) {
    int count = 0;
    for (const auto& stage : stages) {
        count += static_cast<int>(stage->mLevels.size());
    }
    return count;
}

TLevelInfo* GetLevelByIndex(int index, const TStageList& stages) {
    if (index < 0) {
        return nullptr;
    }
    for (const auto& stage : stages) {
        int count = static_cast<int>(stage->mLevels.size());
        // Walks the stages and subtracts each stage's count. With stages of 5 and 3 levels, index
        // 6 passes the first stage and returns level 1 of the second.
        if (index < count) {
            return stage->mLevels[static_cast<size_t>(index)].get();
        }
        index -= count;
    }
    // An index at or past the total level count finds nothing.
    return nullptr;
}

int GetLevelIndex(int stageIndex, int levelIndex, const TStageList& stages) {
    if (stages.empty()) {
        return 0;
    }
    if (stageIndex >= static_cast<int>(stages.size())) {
        // A stage index past the end gives the total count, which is one past the last flat index.
        return CountLevels(stages);
    }
    int index = 0;
    for (int i = 0; i < stageIndex; ++i) {
        index += static_cast<int>(stages[static_cast<size_t>(i)]->mLevels.size());
    }
    // levelIndex is added unchecked: stage 1, level 2 with stages of 5 and 3 levels gives 7, and a
    // negative stageIndex skips the loop and yields levelIndex.
    return index + levelIndex;
}

const GameTypeTilesetRule* FindGameTypeTilesets(int gameType) {
    for (const GameTypeTilesetRule& rule : Data().rules) {
        if (rule.mGameType == gameType) {
            // The first rule listed for a game type wins.
            return &rule;
        }
    }
    return nullptr;
}

const BackHeroRecord* PickBackRecord(int backIdx, int levelIndexInStage) {
    const std::vector<BackHeroRecord>& backs = Data().backs;
    if (backs.empty()) {
        return nullptr;
    }
    long long index = backIdx == -1 ? levelIndexInStage : backIdx;
    // llabs on long long keeps the magnitude of the lowest int representable. With 3 records,
    // backIdx -1 and level 4 give 1, and backIdx -5 gives 2.
    index = std::llabs(index) % static_cast<long long>(backs.size());
    return &backs[static_cast<size_t>(index)];
}
