#pragma once

#include "engine/graphics/StaticImage.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// One picture of a tileset: a cell colour of a shape group, a mark, or a
// colour control.
struct TilesetTile final {
    int mGroup = 0;
    int mType = 0;
    int mMast = 0; // colour number (from 1) within a searched group
    int mOverColor = -1;
    std::string mSprite;
    StaticImage mImage; // loaded while its tileset is selected
};

class ImageFont;

// A font id of the tileset's "numbers" list; kept with the tileset.
struct TilesetNumberText final {
    // The font registered under the id now, or null. Looked up on each call so
    // that no pointer outlives a font the registry replaced or deleted.
    ImageFont* GetFont() const;

    std::string mFontId;
};

// The pictures of the cells and colour controls. Tile 0 is the empty cell;
// each player group holds its colours 1..n together and in order; group 10
// holds the colour buttons, group 11 the current-colour pictures and group 12
// the pictures of the player groups themselves (mast: the player group + 1).
class TTileset final {
public:
    static constexpr int ButtonGroup = 10;
    static constexpr int CurrentColorGroup = 11;
    static constexpr int TileGroupPictureGroup = 12;

    TTileset() = default;
    TTileset(const TTileset&) = delete;
    TTileset& operator=(const TTileset&) = delete;

    // Reads a tileset file; a missing or broken file leaves the lists empty.
    void LoadFile(const std::string& path);

    // Lookups; each answers the first tile when nothing matches or the group
    // runs short, and null only for a tileset without tiles.
    // Colour 0: the first tile; colour c >= 1: the c-th tile of the group,
    // counted from the first tile at position 1 or later with that group;
    // a negative colour: the last tile whose type is that code.
    TilesetTile* GetColorTile(int group, int color);
    TilesetTile* GetTypeTile(int type);
    // The last tile of group 10 (buttons) or 11 (current colour) with that mast.
    TilesetTile* GetButtonTile(int mast);
    TilesetTile* GetCurrentColorTile(int mast);
    // The picture of a player group drawn in this tileset's tiles; null when
    // the tileset has none for it.
    const TilesetTile* FindTileGroupPicture(int group) const;

    // Loads every tile picture once; Unload drops them again.
    void LoadTiles();
    void UnloadTiles();

    std::vector<std::unique_ptr<TilesetTile>> mTiles;
    std::vector<std::unique_ptr<TilesetTile>> mNumberShapes;
    std::vector<TilesetNumberText> mNumberTexts;
    StaticImage mPreview;
    std::string mName;
    bool mLoaded = false;
    int mColors = 0;

private:
    TilesetTile* FirstTile();
    TilesetTile* LastTileOfGroupAndMast(int group, int mast);
};

// Reads the list file ("tilesets/tilesets.xml" in the game) and every tileset
// file it names, appending to the program-wide list.
void LoadTilesets(const std::string& path);
// The first tileset of that name, made current; null when none has it.
TTileset* GetTileset(const std::string& name);
void SelectTilesetByName(const std::string& name);
// Makes the tileset current and loads its pictures once; an index outside the
// list does nothing.
void SelectTileset(int index);
void UnloadCurrentTileset();
// Deletes every tileset (shutdown and tests).
void ClearTilesets();

TTileset* GetCurrentTileset();
int GetCurrentTilesetIndex();
int GetTilesetCount();
TTileset* GetTilesetByIndex(int index);
