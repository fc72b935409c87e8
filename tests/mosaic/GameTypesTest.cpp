/*
 * Pins the row that GameTypeInfo answers for each game code against tables written out in the
 * tests. A row holds the caption key, layout variant, help flag and page, map preview path, rule
 * switches and tip fields. Unlisted codes such as -1 and 99 are expected to read as a plain base
 * row with no tips.
 */
#include "game/mosaic/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every game type the levels use keeps the caption, layout, help page, map
// preview and rules it has always had; unknown codes play as before.
TEST(GameTypesTest, EachCodeKeepsItsRow) {
    using V = EGameLayoutVariant;
    // One expected row; each preview is given without its "textures/map/" prefix, which the check
    // below adds.
    struct Case {
        int32_t code;
        const char* caption;
        V layout;
        int32_t helpFlag;
        int32_t helpPage;
        const char* preview;
        bool blink;
        bool tilesets;
        bool bombs;
        bool punishes;
        bool scoreFloor;
    } cases[] = {
        {0, "", V::Base, 0, 0, "prevtreecolor", true, true, false, false, true},
        {1, "GameThreeColor", V::Base, 0, 0, "prevtreecolor", true, true, false, false, true},
        {2, "", V::Base, 0, 0, "prevtreecolor", false, false, false, false, true},
        {4, "GameBombs", V::Base, 4, 6, "prevtreecolor", false, false, true, false, true},
        {5, "GameRome", V::Rome, 0, 0, "prevrome", true, true, false, false, true},
        {6, "GameLabyrinth", V::Labyrinth, 2, 3, "prevlabyrinth", false, false, false, false,
         true},
        {7, "GameMysteryLands", V::Mystery, 1, 4, "prevshema", false, false, false, false, true},
        {8, "GameMixColors", V::Base, 3, 5, "prevtreecolor", false, false, false, true, true},
        {9, "", V::Base, 0, 0, "prevtreecolor", false, false, false, false, true},
        {10, "GameThreeColor", V::Mystery, 0, 0, "prevtreecolor", false, false, false, false,
         true},
        {11, "GameThreeColor", V::Mystery, 0, 0, "prevgorod", false, false, false, false, true},
        {14, "", V::Base, 0, 0, "prevtreecolor", false, true, false, false, true},
        {21, "", V::Base, 0, 0, "prevtreecolor", false, false, false, false, false},
        {-1, "", V::Base, 0, 0, "prevtreecolor", false, false, false, false, true},
    };
    // Every check streams the code, so a failing row names itself in the output.
    for (const Case& c : cases) {
        const TGameTypeInfo& row = GameTypeInfo(c.code);
        EXPECT_EQ(std::string(row.mCaptionKey), c.caption) << c.code;
        EXPECT_EQ(row.mLayout, c.layout) << c.code;
        EXPECT_EQ(row.mHelpFlag, c.helpFlag) << c.code;
        EXPECT_EQ(row.mHelpPage, c.helpPage) << c.code;
        // The stored preview is the full path, while the table keeps only the last part.
        EXPECT_EQ(std::string(row.mMapPreview), std::string("textures/map/") + c.preview)
            << c.code;
        EXPECT_EQ(row.mBlinkAllowed, c.blink) << c.code;
        EXPECT_EQ(row.mTilesetsAllowed, c.tilesets) << c.code;
        EXPECT_EQ(row.mBombCells, c.bombs) << c.code;
        EXPECT_EQ(row.mPunishesMistakes, c.punishes) << c.code;
        EXPECT_EQ(row.mScoreFloor, c.scoreFloor) << c.code;
    }
}

// The tips a game type adds: the labyrinth's on its third level's solve, the
// Roman clues' outside expert mode, the mixed colours' on the first city's
// fifth level.
TEST(GameTypesTest, TipsBelongToTheirTypes) {
    // The level index counts from zero, so level 2 is the third level.
    EXPECT_STREQ(GameTypeInfo(6).mSolvedTip, "TipLabirythmMode");
    EXPECT_EQ(GameTypeInfo(6).mSolvedTipLevel, 2);
    EXPECT_TRUE(GameTypeInfo(6).mMazeSkip);
    EXPECT_STREQ(GameTypeInfo(5).mModeTip, "TipRomeMode");
    EXPECT_FALSE(GameTypeInfo(5).mModeTipInExpert);
    EXPECT_STREQ(GameTypeInfo(8).mModeTip, "TipMixColorsMode");
    EXPECT_EQ(GameTypeInfo(8).mModeTipStage, 0);
    // Stage 0 and level 4, both counted from zero, give the first city's fifth level.
    EXPECT_EQ(GameTypeInfo(8).mModeTipLevel, 4);
    // Codes without tips, including 99 beyond every listed row, must answer null tip strings and
    // no maze skip.
    for (int32_t code : {0, 1, 4, 7, 10, 11, 14, 21, 99}) {
        EXPECT_EQ(GameTypeInfo(code).mSolvedTip, nullptr) << code;
        EXPECT_EQ(GameTypeInfo(code).mModeTip, nullptr) << code;
        EXPECT_FALSE(GameTypeInfo(code).mMazeSkip) << code;
    }
}

} // namespace
