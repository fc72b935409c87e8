/*
 * Reads level records from the XML level elements. CreateLevelInfo picks the record class from a
 * "type" text, and Load fills it. AsMosaic lets callers reach the mosaic fields only when mKind
 * says the record is a mosaic level. The mosaic Load runs the base Load first, so mFileName is set
 * before mPictureName is derived from it. ParseStarGroups turns the "stars" attribute into one key
 * list per difficulty mode.
 */
#include "game/mosaic/LevelInfo.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"

#include <algorithm>

// The downcast is chosen by mKind alone, not by the dynamic type. CreateLevelInfo sets the kind on
// every non-mosaic record it makes.
TLevelInfoMosaic* TLevelInfo::AsMosaic() {
    return mKind == LevelKindMahjong ? static_cast<TLevelInfoMosaic*>(this) : nullptr;
}

const TLevelInfoMosaic* TLevelInfo::AsMosaic() const {
    return mKind == LevelKindMahjong ? static_cast<const TLevelInfoMosaic*>(this) : nullptr;
}

// Only leading spaces are trimmed; trailing spaces and other whitespace stay. An empty or
// all-space name leaves mFileName equal to the folder. Example: folder "levels/" and filename "
// a.xml" give "levels/a.xml".
void TLevelInfo::Load(TiXmlElement* element, const std::string& folder) {
    std::string name = GetAttribute(element, "filename", "");
    size_t first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    mFileName = folder + name;
}

// The defaults for missing attributes are time 20, previewtype 1, hiddencells 1 and -1 for both
// indices. mSecretInfos is not read here. mSecretPoints is cleared explicitly before its pairs are
// read.
void TLevelInfoMosaic::Load(TiXmlElement* element, const std::string& folder) {
    TLevelInfo::Load(element, folder);
    mLayType = GetIntAttribute(element, "laytype", 0);
    mName = GetAttribute(element, "name", "");
    mTime = GetFloatAttribute(element, "time", 20.0f);
    // Derived from the full path, folder included, after the base Load has set it.
    mPictureName = GetFileNameWithoutExtension(mFileName);
    mTileset = GetAttribute(element, "tileset", "");
    GetStringListAttribute(element, "secrettileset", ',', mSecretTilesets);
    GetStringListAttribute(element, "secrets", ',', mSecrets);
    mSecretPoints.clear();
    GetIntPairListAttribute(element, "secretpoints", mSecretPoints);
    mMaxErrors = GetIntAttribute(element, "maxerrors", 0);
    mSound = GetAttribute(element, "sound", "");
    mFrame = GetAttribute(element, "frame", "");
    mFramePocket = GetAttribute(element, "framepocket", "");
    mStartX = GetIntAttribute(element, "startx", 0);
    mStartY = GetIntAttribute(element, "starty", 0);
    mPreviewType = GetIntAttribute(element, "previewtype", 1);
    mHiddenCells = GetIntAttribute(element, "hiddencells", 1);
    mBackIdx = GetIntAttribute(element, "backidx", -1);
    mSecretIdx = GetIntAttribute(element, "secretidx", -1);
    mInfo = GetAttribute(element, "info", "");
    mStars = ParseStarGroups(GetAttribute(element, "stars", ""));
}

// An empty type counts as a mosaic level. Any unlisted text returns null, so callers must test the
// result before use.
std::unique_ptr<TLevelInfo> CreateLevelInfo(const std::string& type) {
    if (type.empty() || type == "mahjong") {
        return std::make_unique<TLevelInfoMosaic>();
    }
    int kind = -1;
    if (type == "m3") {
        kind = LevelKindM3;
    } else if (type == "xo") {
        kind = LevelKindXo;
    } else if (type == "click") {
        kind = LevelKindClick;
    }
    if (kind < 0) {
        return nullptr;
    }
    auto level = std::make_unique<TLevelInfo>();
    level->mKind = kind;
    return level;
}

// Example: "a,b;c" splits into groups "a,b" and "c". The vector gets max(2, 4) = 4 entries: [a,b],
// [c], [], []. Entries 2 and 3 then copy entry 0, giving [a,b], [c], [a,b], [a,b]. Entry 0 itself
// is never filled from another entry.
std::vector<std::vector<std::string>> ParseStarGroups(const std::string& text) {
    std::vector<std::string> groups;
    SplitString(text.c_str(), ';', groups);
    std::vector<std::vector<std::string>> stars(std::max<size_t>(groups.size(), 4));
    for (size_t i = 0; i < groups.size(); ++i) {
        SplitString(groups[i].c_str(), ',', stars[i]);
    }
    for (size_t i = 1; i < stars.size(); ++i) {
        if (stars[i].empty()) {
            stars[i] = stars[0];
        }
    }
    return stars;
}
