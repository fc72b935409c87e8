#pragma once

#include <cstdint>
#include <span>

// Pages of "help.xml".
inline constexpr int32_t kHelpPagePainting = 0;
inline constexpr int32_t kHelpPageLabyrinth = 3;
inline constexpr int32_t kHelpPageMysteryLands = 4;
inline constexpr int32_t kHelpPageMixedColours = 5;
inline constexpr int32_t kHelpPageFewMistakes = 6;

// The game types a level's "laytype" names. The codes are the ones the level
// files and saved results hold, so they never change.
enum class EGameType : int32_t {
    Plain = 0,
    ThreeColours = 1,
    BombCells = 4,
    RomanClues = 5,
    Labyrinth = 6,
    MysteryLands = 7,
    MixedColours = 8,
    ThreeColoursCity = 10,
    ThreeColoursTown = 11,
    PlainWithTilesets = 14,
    Unclamped = 21,
};

// Which of the board's four layouts a game type plays on.
enum class EGameLayoutVariant : int32_t {
    Base,
    Rome,
    Labyrinth,
    Mystery,
};

// Everything that differs between game types, one row per type.
struct TGameTypeInfo final {
    EGameType mType = EGameType::Plain;
    // The caption key the HUD and the map show ("" for none).
    const char* mCaptionKey = "";
    EGameLayoutVariant mLayout = EGameLayoutVariant::Base;
    // The one-time flag of the campaign record and the "help.xml" page the
    // first level of this type opens.
    int32_t mHelpFlag = 0;
    int32_t mHelpPage = 0;
    // The map marker's preview when the level has no picture of its own.
    const char* mMapPreview = "textures/map/prevtreecolor";
    // The row-and-column blink may run.
    bool mBlinkAllowed = false;
    // The tile-set arrow works (and its tip is shown).
    bool mTilesetsAllowed = false;
    // A marked cell is a bomb: its mistake shows a bomb and sounds "bomb".
    bool mBombCells = false;
    // Every mistake shows the mistake mark.
    bool mPunishesMistakes = false;
    // The score never drops below the floor of 100.
    bool mScoreFloor = true;
    // A solved maze may be skipped.
    bool mMazeSkip = false;
    // Shown when a layout is solved on level mSolvedTipLevel of a city.
    const char* mSolvedTip = nullptr;
    int32_t mSolvedTipLevel = -1;
    // Shown when the help page closes: only on the given city and level (-1
    // for any), and in expert mode only when mModeTipInExpert.
    const char* mModeTip = nullptr;
    int32_t mModeTipStage = -1;
    int32_t mModeTipLevel = -1;
    bool mModeTipInExpert = true;
};

// The row of a game type code; an unknown code plays like a plain level
// without its blink and tile sets, as it always has.
const TGameTypeInfo& GameTypeInfo(int32_t code);
// Every row of the table, one per known code, in code order.
std::span<const TGameTypeInfo> GameTypeRows();
