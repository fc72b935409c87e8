/*
 * Keeps a program-wide list of tilesets read from a list file, plus the index of the current one.
 * Each TTileset reads its tiles, number shapes and font ids from its own XML file. The colour,
 * type, button and group-picture lookups walk mTiles by group, type and mast, and all but the
 * group-picture lookup fall back to the first tile. Selecting a tileset loads its pictures once,
 * and they stay loaded until UnloadTiles releases them.
 */
#include "game/mosaic/Tileset.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/FontManager.h"

#include <tinyxml.h>

namespace {

// Owns every tileset. current is an index into tilesets and stays 0 even when the list is empty,
// so every read of the current tileset goes through GetTilesetByIndex's range check.
struct TilesetData {
    std::vector<std::unique_ptr<TTileset>> tilesets;
    int current = 0;
};

TilesetData& Data() {
    // A function-local static, built on first use, so the list exists before any load call; only
    // ClearTilesets empties it.
    static TilesetData data;
    return data;
}

// A missing attribute gives 0, except overcolor, which gives -1, and sprite, which stays empty.
std::unique_ptr<TilesetTile> ReadTile(TiXmlElement* element) {
    auto tile = std::make_unique<TilesetTile>();
    tile->mGroup = GetIntAttribute(element, "group", 0);
    tile->mType = GetIntAttribute(element, "type", 0);
    tile->mSprite = GetAttribute(element, "sprite", "");
    tile->mMast = GetIntAttribute(element, "mast", 0);
    tile->mOverColor = GetIntAttribute(element, "overcolor", -1);
    return tile;
}

// Linear search, so when two tilesets share a name the one loaded first wins; -1 when no tileset
// has the name.
int FindByName(const std::string& name) {
    const auto& tilesets = Data().tilesets;
    for (size_t i = 0; i < tilesets.size(); ++i) {
        if (tilesets[i]->mName == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Appends to the tile, number-shape and font lists; nothing here clears them first.
void TTileset::LoadFile(const std::string& path) {
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    if (!root) {
        return;
    }
    mColors = GetIntAttribute(root, "colors", 0);
    std::vector<TiXmlElement*> elements;
    // Tiles keep file order, which GetColorTile depends on: a group's colours must sit together,
    // starting at its first tile.
    GetChildElements(root, "tile", elements);
    for (TiXmlElement* element : elements) {
        mTiles.push_back(ReadTile(element));
    }
    elements.clear();
    // Number shapes use the same tile reader but go into their own list, so the mTiles lookups
    // never see them.
    GetChildElements(root, "numbershapes", elements);
    for (TiXmlElement* element : elements) {
        mNumberShapes.push_back(ReadTile(element));
    }
    std::vector<std::string> fonts;
    // A comma-separated list of font ids; each becomes a TilesetNumberText that is resolved
    // through the font manager only when asked.
    GetStringListAttribute(root, "numbers", ',', fonts);
    for (const std::string& font : fonts) {
        mNumberTexts.push_back(TilesetNumberText{font});
    }
}

ImageFont* TilesetNumberText::GetFont() const {
    return TFontManager::Instance()->GetFont(mFontId);
}

TilesetTile* TTileset::FirstTile() {
    return mTiles.empty() ? nullptr : mTiles.front().get();
}

TilesetTile* TTileset::GetColorTile(int group, int color) {
    if (color == 0) {
        return FirstTile();
    }
    if (color < 0) {
        return GetTypeTile(color);
    }
    // A group that is missing falls back to the first colour group; a group
    // too short for the colour gives its own first tile. Never the empty tile
    // 0, which would make a correctly painted cell look unpainted.
    size_t first = 0;
    // Starts at 1 to skip the empty tile 0. The first tile of the asked group wins and ends the
    // search; until that happens, the first tile of type 1 in a group below ButtonGroup is
    // remembered as a fallback.
    for (size_t i = 1; i < mTiles.size(); ++i) {
        if (mTiles[i]->mGroup == group) {
            first = i;
            break;
        }
        if (first == 0 && mTiles[i]->mType == 1 && mTiles[i]->mGroup < ButtonGroup) {
            first = i;
        }
    }
    if (first == 0) {
        return FirstTile();
    }
    const int shownGroup = mTiles[first]->mGroup;
    // Example: tiles 1-3 in group 1 (type 1) and tiles 4-5 in group 2. GetColorTile(2, 2) gives
    // first 4 and at 5, which is still group 2, so tile 5. GetColorTile(2, 3) gives at 6, past the
    // end, so tile 4. GetColorTile(7, 1) finds no group 7 and uses the fallback, so tile 1. The
    // group check keeps a colour from running into the next group's tiles.
    const size_t at = first + static_cast<size_t>(color) - 1;
    if (at < mTiles.size() && mTiles[at]->mGroup == shownGroup) {
        return mTiles[at].get();
    }
    return mTiles[first].get();
}

TilesetTile* TTileset::GetTypeTile(int type) {
    // Walks backwards, so the last tile with the type wins, unlike GetColorTile's forward search.
    for (size_t i = mTiles.size(); i-- > 0;) {
        if (mTiles[i]->mType == type) {
            return mTiles[i].get();
        }
    }
    return FirstTile();
}

TilesetTile* TTileset::LastTileOfGroupAndMast(int group, int mast) {
    // Backwards, so a later tile with the same group and mast overrides an earlier one.
    for (size_t i = mTiles.size(); i-- > 0;) {
        if (mTiles[i]->mGroup == group && mTiles[i]->mMast == mast) {
            return mTiles[i].get();
        }
    }
    return FirstTile();
}

TilesetTile* TTileset::GetButtonTile(int mast) {
    return LastTileOfGroupAndMast(ButtonGroup, mast);
}

TilesetTile* TTileset::GetCurrentColorTile(int mast) {
    return LastTileOfGroupAndMast(CurrentColorGroup, mast);
}

const TilesetTile* TTileset::FindTileGroupPicture(int group) const {
    for (size_t i = mTiles.size(); i-- > 0;) {
        const TilesetTile& tile = *mTiles[i];
        // Player group g is marked by mast g + 1 (for example, group 0's picture has mast 1).
        // Tiles without a sprite are skipped, and unlike the other lookups there is no fallback to
        // the first tile.
        if (tile.mGroup == TileGroupPictureGroup && tile.mMast == group + 1 &&
            !tile.mSprite.empty()) {
            return &tile;
        }
    }
    return nullptr;
}

void TTileset::LoadTiles() {
    // mLoaded keeps a reselected tileset from reloading every picture.
    if (mLoaded) {
        return;
    }
    for (auto& tile : mTiles) {
        // Load drops the old picture first and keeps none for an empty name;
        // it tries the lockable texture before the plain one.
        tile->mImage.Release();
        tile->mImage.Load(tile->mSprite);
    }
    mLoaded = true;
}

void TTileset::UnloadTiles() {
    for (auto& tile : mTiles) {
        tile->mImage.Release();
    }
    // Cleared so that the next SelectTileset loads the pictures again.
    mLoaded = false;
}

void LoadTilesets(const std::string& path) {
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    if (!root) {
        return;
    }
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "tileset", elements);
    for (TiXmlElement* element : elements) {
        auto tileset = std::make_unique<TTileset>();
        // Each entry is appended even when its file gave no tiles, so indices keep the list file's
        // order; the name comes from the list entry, not from the tileset file.
        tileset->LoadFile(GetAttribute(element, "path", ""));
        tileset->mName = GetAttribute(element, "name", "");
        tileset->mPreview.Load(GetAttribute(element, "preview", ""));
        Data().tilesets.push_back(std::move(tileset));
    }
}

TTileset* GetTileset(const std::string& name) {
    int index = FindByName(name);
    if (index < 0) {
        return nullptr;
    }
    // Looking a tileset up by name also makes it current and loads its pictures.
    SelectTileset(index);
    return Data().tilesets[static_cast<size_t>(index)].get();
}

void SelectTilesetByName(const std::string& name) {
    int index = FindByName(name);
    if (index >= 0) {
        SelectTileset(index);
    }
}

void SelectTileset(int index) {
    TilesetData& data = Data();
    if (index < 0 || index >= static_cast<int>(data.tilesets.size())) {
        return;
    }
    data.current = index;
    // Only the newly selected tileset's pictures are loaded here; the previously current tileset
    // keeps whatever it had loaded.
    data.tilesets[static_cast<size_t>(index)]->LoadTiles();
}

void UnloadCurrentTileset() {
    // Null when the list is empty, for example before LoadTilesets or after ClearTilesets.
    if (TTileset* tileset = GetCurrentTileset()) {
        tileset->UnloadTiles();
    }
}

void ClearTilesets() {
    Data().tilesets.clear();
    // current goes back to 0 so that it cannot point past the end of a list loaded later.
    Data().current = 0;
}

TTileset* GetCurrentTileset() {
    return GetTilesetByIndex(Data().current);
}
int GetCurrentTilesetIndex() {
    return Data().current;
}
int GetTilesetCount() {
    return static_cast<int>(Data().tilesets.size());
}

TTileset* GetTilesetByIndex(int index) {
    const auto& tilesets = Data().tilesets;
    if (index < 0 || index >= static_cast<int>(tilesets.size())) {
        return nullptr;
    }
    return tilesets[static_cast<size_t>(index)].get();
}
