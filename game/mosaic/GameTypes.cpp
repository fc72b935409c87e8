/*
 * Builds, at compile time, the table of settings that differ between game types, and answers
 * lookups by numeric type code. Each builder starts from Row and then overrides only the fields
 * where its type differs from the TGameTypeInfo defaults. kRows holds one row per known EGameType
 * in ascending code order. GameTypeInfo scans the table and falls back to kUnknown, and
 * GameTypeRows exposes the whole table as a span. The rows are constexpr statics, so the returned
 * references and spans stay valid for the life of the program.
 */
#include "GameTypes.h"

#include <array>

namespace {

// Sets only the type and the painting help page. Every other field keeps the struct default: no
// caption, the base layout, the score floor on, blink and tile sets off, and the default map
// preview.
constexpr TGameTypeInfo Row(EGameType type) {
    TGameTypeInfo row;
    row.mType = type;
    row.mHelpPage = kHelpPagePainting;
    return row;
}

constexpr TGameTypeInfo Plain() {
    TGameTypeInfo row = Row(EGameType::Plain);
    row.mBlinkAllowed = true;
    row.mTilesetsAllowed = true;
    return row;
}

// One builder serves three codes. The classic row (code 1) plays on the base layout with blink and
// tile sets, like a plain level. The city (10) and town (11) rows play on the Mystery layout
// without them. Only the town row replaces the default map preview, so the classic and city rows
// keep it.
constexpr TGameTypeInfo ThreeColours(EGameType type, bool classic) {
    TGameTypeInfo row = Row(type);
    row.mCaptionKey = "GameThreeColor";
    if (classic) {
        row.mBlinkAllowed = true;
        row.mTilesetsAllowed = true;
    } else {
        row.mLayout = EGameLayoutVariant::Mystery;
    }
    if (type == EGameType::ThreeColoursTown) {
        row.mMapPreview = "textures/map/prevgorod";
    }
    return row;
}

constexpr TGameTypeInfo BombCells() {
    TGameTypeInfo row = Row(EGameType::BombCells);
    row.mCaptionKey = "GameBombs";
    // No layout places a bomb: these levels are the ones that allow only a
    // few mistakes (their own "maxerrors"), and their page says so.
    row.mHelpFlag = 4;
    row.mHelpPage = kHelpPageFewMistakes;
    row.mBombCells = true;
    return row;
}

// The mode tip keeps stage and level at -1, so it shows after the help page closes in any city and
// on any level, but never in expert mode.
constexpr TGameTypeInfo RomanClues() {
    TGameTypeInfo row = Row(EGameType::RomanClues);
    row.mCaptionKey = "GameRome";
    row.mLayout = EGameLayoutVariant::Rome;
    row.mMapPreview = "textures/map/prevrome";
    row.mBlinkAllowed = true;
    row.mTilesetsAllowed = true;
    row.mModeTip = "TipRomeMode";
    row.mModeTipInExpert = false;
    return row;
}

// The solved tip is tied to level 2 of a city. The mode tip fields keep their defaults, so this
// type has no mode tip.
constexpr TGameTypeInfo Labyrinth() {
    TGameTypeInfo row = Row(EGameType::Labyrinth);
    row.mCaptionKey = "GameLabyrinth";
    row.mLayout = EGameLayoutVariant::Labyrinth;
    row.mHelpFlag = 2;
    row.mHelpPage = kHelpPageLabyrinth;
    row.mMapPreview = "textures/map/prevlabyrinth";
    row.mMazeSkip = true;
    row.mSolvedTip = "TipLabirythmMode";
    row.mSolvedTipLevel = 2;
    return row;
}

constexpr TGameTypeInfo MysteryLands() {
    TGameTypeInfo row = Row(EGameType::MysteryLands);
    row.mCaptionKey = "GameMysteryLands";
    row.mLayout = EGameLayoutVariant::Mystery;
    row.mHelpFlag = 1;
    row.mHelpPage = kHelpPageMysteryLands;
    row.mMapPreview = "textures/map/prevshema";
    return row;
}

// The mode tip is limited to city 0, level 4. Because mModeTipInExpert keeps its default of true,
// it also shows in expert mode.
constexpr TGameTypeInfo MixedColours() {
    TGameTypeInfo row = Row(EGameType::MixedColours);
    row.mCaptionKey = "GameMixColors";
    // Flag 3 was free: the record has always saved seven flags.
    row.mHelpFlag = 3;
    row.mHelpPage = kHelpPageMixedColours;
    row.mPunishesMistakes = true;
    row.mModeTip = "TipMixColorsMode";
    row.mModeTipStage = 0;
    row.mModeTipLevel = 4;
    return row;
}

// This row is the same as Plain except that blink stays off.
constexpr TGameTypeInfo PlainWithTilesets() {
    TGameTypeInfo row = Row(EGameType::PlainWithTilesets);
    row.mTilesetsAllowed = true;
    return row;
}

// This is the only row that turns the score floor off. Everything else matches an unknown code.
constexpr TGameTypeInfo Unclamped() {
    TGameTypeInfo row = Row(EGameType::Unclamped);
    row.mScoreFloor = false;
    return row;
}

// std::array deduces 11 rows from the initialisers. The rows must stay in ascending code order, as
// GameTypeRows promises, so a new type's row goes in at its code's place.
constexpr std::array kRows = {
    Plain(),
    ThreeColours(EGameType::ThreeColours, true),
    BombCells(),
    RomanClues(),
    Labyrinth(),
    MysteryLands(),
    MixedColours(),
    ThreeColours(EGameType::ThreeColoursCity, false),
    ThreeColours(EGameType::ThreeColoursTown, false),
    PlainWithTilesets(),
    Unclamped(),
};

// Codes the table does not know play like a plain level, but without the
// plain level's blink and tile sets, as they always have.
constexpr TGameTypeInfo kUnknown = Row(EGameType::Plain);

} // namespace

// Linear search over the 11 rows. For example, code 10 returns the ThreeColoursCity row. Code 2
// matches no row and returns kUnknown, which has blink and tile sets off, unlike the Plain row.
const TGameTypeInfo& GameTypeInfo(int32_t code) {
    for (const TGameTypeInfo& row : kRows) {
        if (static_cast<int32_t>(row.mType) == code) {
            return row;
        }
    }
    return kUnknown;
}

// The constexpr array converts to a span of 11 rows in code order.
std::span<const TGameTypeInfo> GameTypeRows() {
    return kRows;
}
