#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;
class TLevelInfoMosaic;

// Level kinds; only mosaic levels are played.
enum LevelKind : int {
    LevelKindM3 = 0,
    LevelKindXo = 1,
    LevelKindClick = 2,
    LevelKindMahjong = 3,
};

// One level of a city. Levels of kinds 0 to 2 hold only their file name.
struct TLevelInfo {
    TLevelInfo() = default;
    virtual ~TLevelInfo() = default;
    TLevelInfo(const TLevelInfo&) = delete;
    TLevelInfo& operator=(const TLevelInfo&) = delete;

    // Reads the level element; the folder is put in front of "filename" as it is.
    virtual void Load(TiXmlElement* element, const std::string& folder);

    // The mosaic record, or null for a level of another kind: every mosaic use
    // goes through this check.
    TLevelInfoMosaic* AsMosaic();
    const TLevelInfoMosaic* AsMosaic() const;

    int mKind = LevelKindMahjong;
    std::string mFileName;
    std::string mName;
    std::string mTileset;
};

// A played mosaic level.
class TLevelInfoMosaic final : public TLevelInfo {
public:
    TLevelInfoMosaic() { mKind = LevelKindMahjong; }

    void Load(TiXmlElement* element, const std::string& folder) override;

    int mLayType = 0;
    float mTime = 20.0f;
    int mStartX = 0;
    int mStartY = 0;
    int mMaxErrors = 0;
    std::string mPictureName; // file name without folder and extension
    std::string mSound;
    std::string mFrame;
    std::string mFramePocket;
    int mPreviewType = 1;
    int mHiddenCells = 1;
    // Entry m: the star keys of difficulty mode m; at least four entries.
    std::vector<std::vector<std::string>> mStars;
    int mBackIdx = -1;
    std::vector<std::string> mSecretTilesets;
    std::vector<std::string> mSecrets;
    std::vector<std::pair<int, int>>
        mSecretPoints; // 1-based column, row; (-1, -1): layout's choice
    int mSecretIdx = -1;
    std::string mInfo;
    std::vector<std::string> mSecretInfos;
};

// Makes the record a "type" text names: empty or "mahjong" a mosaic level,
// "m3", "xo", "click" a plain level; null for any other text.
std::unique_ptr<TLevelInfo> CreateLevelInfo(const std::string& type);

// The "stars" text: groups at ";", keys at ","; max(groups, 4) entries, and
// every empty entry after the first takes a copy of the first.
std::vector<std::vector<std::string>> ParseStarGroups(const std::string& text);
