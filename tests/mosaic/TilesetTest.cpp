/*
 * Reads a tileset list file whose entries name a tileset file and a preview picture. Each tileset
 * file is then read into tiles with group, type, mast, sprite and over-colour, plus number shapes
 * and number-text fonts. The tests check the lookups that map a group and colour to a tile, the
 * group-picture lookup, and selection, which loads a tileset's tile pictures while unload drops
 * them. The fixture runs a software renderer over a small surface so pictures load as real
 * textures, and TearDown clears the tilesets before destroying that renderer.
 */
#include "game/mosaic/Tileset.h"
#include "engine/graphics/Renderer.h"
#include "tests/mosaic/MosaicFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace {

// The layout every tileset of the game follows, as a fixture: tile 0 empty,
// two marks, three player groups of six colours, then buttons and current colours.
std::string SkeletonTileset() {
    // The full file holds 34 tiles: three marks, 18 player tiles, twelve buttons and current
    // colours, and the second cross at index 33. The numbers attribute gives two number texts, in
    // that order.
    std::string xml = R"(<tileset colors="6" numbers="defaultnumbers, small">
        <tile group="99" type="0" sprite="textures/t/empty"/>
        <tile group="99" type="-1" sprite="textures/t/none"/>
        <tile group="99" type="-2" sprite="textures/t/cross"/>
)";
    // Sprite names carry the group prefix and the colour, so a lookup's answer shows which group
    // and colour it came from.
    const char* prefixes[] = {"sq", "ci", "hx"};
    for (int group = 0; group < 3; ++group) {
        for (int colour = 1; colour <= 6; ++colour) {
            xml += "<tile group=\"" + std::to_string(group) + "\" type=\"1\" mast=\"" +
                   std::to_string(colour) + "\" sprite=\"textures/t/" + prefixes[group] +
                   std::to_string(colour) + "\"/>\n";
        }
    }
    // Buttons (group 10) and current colours (group 11) alternate in the file, but each group
    // stays in colour order.
    for (int colour = 1; colour <= 6; ++colour) {
        xml += "<tile group=\"10\" type=\"1\" mast=\"" + std::to_string(colour) +
               "\" sprite=\"textures/t/btn" + std::to_string(colour) + "\"/>\n";
        xml += "<tile group=\"11\" type=\"1\" mast=\"" + std::to_string(colour) +
               "\" sprite=\"textures/t/cur" + std::to_string(colour) + "\"/>\n";
    }
    // A second cross mark: the last tile of a type wins.
    xml += R"(<tile group="99" type="-2" sprite="textures/t/cross2" overcolor="3"/>
        <numbershapes group="5" sprite="textures/t/shape"/>
    </tileset>)";
    return xml;
}

class TilesetTest : public mosaictest::AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // Tile pictures load as real textures through a software renderer.
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(mSurface, nullptr);
        // Adopt takes the software renderer that draws into mSurface; the assert below catches a
        // renderer that failed to be created.
        TRenderer::Adopt(SDL_CreateSoftwareRenderer(mSurface));
        ASSERT_NE(TRenderer::Get(), nullptr);
    }

    void TearDown() override {
        // Tilesets go first, so their textures are freed while the renderer that made them still
        // exists; the surface it draws into goes last.
        ClearTilesets();
        TRenderer::Destroy();
        SDL_FreeSurface(mSurface);
        AssetsFixture::TearDown();
    }

    // A small PNG under the fixture's assets folder.
    void WritePicture(const std::string& name) {
        // The empty placeholder is written through the fixture, and IMG_SavePNG then replaces it
        // at the same path under assets with a solid 4x4 picture.
        Write(name + ".png", "");
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(picture, nullptr, 0xFF336699u);
        ASSERT_EQ(IMG_SavePNG(picture, (mDir.Path() + "/assets/" + name + ".png").c_str()), 0);
        SDL_FreeSurface(picture);
    }

    static bool HasPicture(const TilesetTile* tile) {
        // A null tile, or one whose texture is empty, counts as having no picture.
        return tile && !tile->mImage.GetTexture().IsEmpty();
    }

    SDL_Surface* mSurface = nullptr;
};

// Three entries give three tilesets: the missing file still makes one, and the duplicate name is
// kept. The preview loads with the list while tile pictures wait for a select, so mLoaded stays
// false.
TEST_F(TilesetTest, ListAndTilesetFilesAreRead) {
    Write("tilesets/demo.xml", SkeletonTileset());
    Write("tilesets/tilesets.xml", R"(<tilesets>
        <tileset path="tilesets/demo.xml" name="demo" preview="textures/t/preview"/>
        <tileset path="tilesets/missing.xml" name="ghost"/>
        <tileset path="tilesets/demo.xml" name="demo" preview=""/>
    </tilesets>)");
    WritePicture("textures/t/preview");
    LoadTilesets("tilesets/tilesets.xml");
    ASSERT_EQ(GetTilesetCount(), 3);

    TTileset* demo = GetTilesetByIndex(0);
    EXPECT_EQ(demo->mName, "demo");
    EXPECT_EQ(demo->mColors, 6);
    // 34 = 3 marks + 18 player tiles + 12 buttons and current colours + the second cross; tile 3
    // is the first square, showing the -1 default over-colour.
    ASSERT_EQ(demo->mTiles.size(), 34u);
    const TilesetTile& special = *demo->mTiles[33];
    EXPECT_EQ(special.mGroup, 99);
    EXPECT_EQ(special.mType, -2);
    EXPECT_EQ(special.mOverColor, 3);
    EXPECT_EQ(special.mSprite, "textures/t/cross2");
    EXPECT_EQ(demo->mTiles[3]->mMast, 1);
    EXPECT_EQ(demo->mTiles[3]->mOverColor, -1);
    ASSERT_EQ(demo->mNumberShapes.size(), 1u);
    EXPECT_EQ(demo->mNumberShapes[0]->mGroup, 5);
    ASSERT_EQ(demo->mNumberTexts.size(), 2u);
    EXPECT_EQ(demo->mNumberTexts[1].mFontId, "small");
    EXPECT_FALSE(demo->mPreview.GetTexture().IsEmpty());
    EXPECT_FALSE(demo->mLoaded);

    // A missing tileset file still gives a named, empty tileset.
    TTileset* ghost = GetTilesetByIndex(1);
    EXPECT_EQ(ghost->mName, "ghost");
    EXPECT_TRUE(ghost->mTiles.empty());
    EXPECT_EQ(ghost->mColors, 0);
    EXPECT_EQ(ghost->GetColorTile(0, 1), nullptr);
    EXPECT_EQ(ghost->GetTypeTile(-1), nullptr);
    EXPECT_EQ(ghost->GetButtonTile(1), nullptr);

    // Only the first of two tilesets with one name is ever found.
    EXPECT_EQ(GetTileset("demo"), demo);
    // Name lookup is case-sensitive, and a failed lookup leaves the current index where it was.
    EXPECT_EQ(GetCurrentTilesetIndex(), 0);
    EXPECT_EQ(GetTileset("Demo"), nullptr);
    EXPECT_EQ(GetCurrentTilesetIndex(), 0);
}

// Colour 0 gives the empty tile in any group, and negative colours give the mark tiles by type, so
// group 2 with -2 answers the later cross. An unknown type and a button past the six colours both
// fall back to tile 0.
TEST_F(TilesetTest, TileLookupsFollowGroupsTypesAndMasts) {
    Write("tilesets/demo.xml", SkeletonTileset());
    Write("tilesets/tilesets.xml",
          R"(<tilesets><tileset path="tilesets/demo.xml" name="demo"/></tilesets>)");
    LoadTilesets("tilesets/tilesets.xml");
    TTileset* demo = GetTilesetByIndex(0);
    ASSERT_NE(demo, nullptr);
    struct Case {
        const char* what;
        const TilesetTile* tile;
        const char* sprite;
    } cases[] = {
        {"colour 0", demo->GetColorTile(1, 0), "textures/t/empty"},
        {"square 1", demo->GetColorTile(0, 1), "textures/t/sq1"},
        {"square 6", demo->GetColorTile(0, 6), "textures/t/sq6"},
        {"circle 3", demo->GetColorTile(1, 3), "textures/t/ci3"},
        {"hex 6", demo->GetColorTile(2, 6), "textures/t/hx6"},
        {"no-colour mark", demo->GetColorTile(0, -1), "textures/t/none"},
        {"cross, last wins", demo->GetColorTile(2, -2), "textures/t/cross2"},
        {"unknown type", demo->GetTypeTile(-5), "textures/t/empty"},
        // A missing group draws with the first colour group, never the empty tile.
        {"unknown group", demo->GetColorTile(7, 1), "textures/t/sq1"},
        {"unknown group, colour 3", demo->GetColorTile(7, 3), "textures/t/sq3"},
        // A group too short for the colour: the group's own first tile.
        {"hex 7", demo->GetColorTile(2, 7), "textures/t/hx1"},
        {"button 4", demo->GetButtonTile(4), "textures/t/btn4"},
        {"current colour 6", demo->GetCurrentColorTile(6), "textures/t/cur6"},
        {"button 7", demo->GetButtonTile(7), "textures/t/empty"},
        // Past the end of the list (the last group runs short): that group's first tile.
        {"past the end", demo->GetColorTile(11, 13), "textures/t/cur1"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tile, nullptr) << c.what;
        EXPECT_EQ(c.tile->mSprite, c.sprite) << c.what;
    }
}

// The pictures of the player groups: group 12 by mast (the group + 1), the
// last one winning; a group without one, or one with no sprite, has none,
// and the colour lookups never answer one.
TEST_F(TilesetTest, TileGroupPicturesAreFoundByGroupOrAreMissing) {
    // The group-12 tiles are inserted just before the closing tag, after every other tile.
    std::string xml = SkeletonTileset();
    xml.insert(xml.rfind("</tileset>"), R"(
        <tile group="12" type="1" mast="1" sprite="textures/t/groupsq"/>
        <tile group="12" type="1" mast="1" sprite="textures/t/groupsq2"/>
        <tile group="12" type="1" mast="2" sprite=""/>
        <tile group="12" type="1" mast="4" sprite="textures/t/group3"/>
    )");
    Write("tilesets/demo.xml", xml);
    Write("tilesets/plain.xml", SkeletonTileset());
    Write("tilesets/tilesets.xml", R"(<tilesets>
        <tileset path="tilesets/demo.xml" name="demo"/>
        <tileset path="tilesets/plain.xml" name="plain"/>
    </tilesets>)");
    LoadTilesets("tilesets/tilesets.xml");
    TTileset* demo = GetTilesetByIndex(0);
    TTileset* plain = GetTilesetByIndex(1);
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(plain, nullptr);
    const TilesetTile* squares = demo->FindTileGroupPicture(0);
    ASSERT_NE(squares, nullptr);
    EXPECT_EQ(squares->mSprite, "textures/t/groupsq2");
    // Mast 2's empty sprite counts as no picture. Group 3 (mast 4) has one even though no colour
    // group 3 exists, and -1 would need mast 0, which no tile has.
    EXPECT_EQ(demo->FindTileGroupPicture(1), nullptr) << "no sprite";
    EXPECT_EQ(demo->FindTileGroupPicture(2), nullptr) << "none for the group";
    ASSERT_NE(demo->FindTileGroupPicture(3), nullptr);
    EXPECT_EQ(demo->FindTileGroupPicture(-1), nullptr);
    for (int group = 0; group < 3; ++group) {
        EXPECT_EQ(plain->FindTileGroupPicture(group), nullptr) << group;
        for (int colour = 1; colour <= 6; ++colour) {
            // Group-12 tiles are type 1 with masts like colour tiles, yet no colour lookup returns
            // them.
            EXPECT_NE(demo->GetColorTile(group, colour)->mGroup, TTileset::TileGroupPictureGroup);
        }
    }
    // A missing group still falls back to group 0, not to the group-picture tiles.
    EXPECT_EQ(demo->GetColorTile(7, 1)->mSprite, "textures/t/sq1") << "a missing group";
}

// Select loads only the chosen tileset and leaves the one before it loaded. Unload drops the
// current one's pictures but keeps its index current, and a later select loads it again. An
// unknown name changes nothing.
TEST_F(TilesetTest, SelectLoadsPicturesOnceAndUnloadDropsThemUntilTheNextSelect) {
    Write("tilesets/a.xml",
          R"(<tileset><tile sprite="textures/t/a0"/><tile sprite=""/></tileset>)");
    Write("tilesets/b.xml", R"(<tileset><tile sprite="textures/t/b0"/></tileset>)");
    Write("tilesets/tilesets.xml", R"(<tilesets>
        <tileset path="tilesets/a.xml" name="a"/><tileset path="tilesets/b.xml" name="b"/>
    </tilesets>)");
    WritePicture("textures/t/a0");
    WritePicture("textures/t/b0");
    LoadTilesets("tilesets/tilesets.xml");
    TTileset* a = GetTilesetByIndex(0);
    TTileset* b = GetTilesetByIndex(1);
    EXPECT_FALSE(HasPicture(a->mTiles[0].get()));

    SelectTileset(0);
    EXPECT_TRUE(a->mLoaded);
    EXPECT_TRUE(HasPicture(a->mTiles[0].get()));
    // An empty sprite keeps no picture.
    EXPECT_FALSE(HasPicture(a->mTiles[1].get()));
    EXPECT_FALSE(b->mLoaded);

    SelectTilesetByName("b");
    EXPECT_EQ(GetCurrentTileset(), b);
    EXPECT_TRUE(HasPicture(b->mTiles[0].get()));
    UnloadCurrentTileset();
    EXPECT_FALSE(b->mLoaded);
    EXPECT_FALSE(HasPicture(b->mTiles[0].get()));
    EXPECT_EQ(GetCurrentTilesetIndex(), 1);
    // Another tileset's unload leaves a loaded one untouched.
    EXPECT_TRUE(a->mLoaded);
    EXPECT_TRUE(HasPicture(a->mTiles[0].get()));

    SelectTileset(1);
    EXPECT_TRUE(b->mLoaded);
    EXPECT_TRUE(HasPicture(b->mTiles[0].get()));

    SelectTilesetByName("nothing");
    EXPECT_EQ(GetCurrentTilesetIndex(), 1);
}

// With no tilesets, select and unload do nothing and lookups give null. Out-of-range indices
// neither change the current index nor load the only tileset.
TEST_F(TilesetTest, BadIndicesAndAnEmptyListDoNothing) {
    SelectTileset(0);
    UnloadCurrentTileset();
    EXPECT_EQ(GetCurrentTileset(), nullptr);
    EXPECT_EQ(GetTileset("demo"), nullptr);

    Write("tilesets/a.xml", R"(<tileset><tile sprite="x"/></tileset>)");
    Write("tilesets/tilesets.xml",
          R"(<tilesets><tileset path="tilesets/a.xml" name="a"/></tilesets>)");
    LoadTilesets("tilesets/tilesets.xml");
    for (int index : {-1, 1, 99}) {
        SelectTileset(index);
        EXPECT_EQ(GetCurrentTilesetIndex(), 0) << index;
        EXPECT_FALSE(GetTilesetByIndex(0)->mLoaded) << index;
    }
}

TEST_F(TilesetTest, TileOnlyFileHasNoNumberShapesOrTexts) {
    // Attribute numbers are evaluated, so "1+1" is 2 and "3-5" is -2. A file without colors or
    // numbers attributes gets 0 colours and no number texts.
    Write("tilesets/a.xml", R"(<tileset><tile group="1+1" type="3-5" mast="2"/></tileset>)");
    Write("tilesets/tilesets.xml",
          R"(<tilesets><tileset path="tilesets/a.xml" name="a"/></tilesets>)");
    LoadTilesets("tilesets/tilesets.xml");
    TTileset* a = GetTilesetByIndex(0);
    ASSERT_EQ(a->mTiles.size(), 1u);
    EXPECT_EQ(a->mTiles[0]->mGroup, 2);
    EXPECT_EQ(a->mTiles[0]->mType, -2);
    EXPECT_TRUE(a->mNumberShapes.empty());
    EXPECT_TRUE(a->mNumberTexts.empty());
    EXPECT_EQ(a->mColors, 0);
}

TEST_F(TilesetTest, MissingOrBrokenListLeavesNoTilesets) {
    // A null entry writes no list; the empty file and the unclosed one also leave no tileset, so
    // select has nothing to choose.
    const char* files[] = {nullptr, "", "<tilesets><tileset path=\"a.xml\" name=\"a\">"};
    for (const char* content : files) {
        if (content) {
            Write("tilesets/tilesets.xml", content);
        }
        LoadTilesets("tilesets/tilesets.xml");
        EXPECT_EQ(GetTilesetCount(), 0);
        SelectTileset(0);
        EXPECT_EQ(GetCurrentTileset(), nullptr);
    }
}

} // namespace
