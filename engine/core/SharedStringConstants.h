#pragma once

#include <span>

// Strings that several subsystems share. The profile and tip keys are stored
// in player profiles, so their spelling is part of the file format.
namespace SharedStringConstants {

// Profile keys (pairs in the player profile).
inline constexpr const char* IHelpShown = "IHelpShown";
inline constexpr const char* ShowingInteractiveHelp = "ShowingInteractiveHelp";
inline constexpr const char* NewGame = "NewGame";
inline constexpr const char* PD = "PD";
inline constexpr const char* PH = "PH";
inline constexpr const char* HO = "HO";
inline constexpr const char* GSD = "GSD";
inline constexpr const char* T = "T";

// Tutorial tip keys, recorded under IHelpShown once shown.
inline constexpr const char* TipHint = "TipHint";
inline constexpr const char* TipChangeColor = "TipChangeColor";
inline constexpr const char* TipMixColorsMode = "TipMixColorsMode";
inline constexpr const char* TipRomeMode = "TipRomeMode";
inline constexpr const char* TipLogicMode = "TipLogicMode";
inline constexpr const char* TipClickToCloseBoard = "TipClickToCloseBoard";
inline constexpr const char* TipChainCell = "TipChainCell";
inline constexpr const char* TipLabirythmMode = "TipLabirythmMode";
inline constexpr const char* TipLabirythmModeMove = "TipLabirythmModeMove";
inline constexpr const char* TipLabirythmModeSkip = "TipLabirythmModeSkip";
inline constexpr const char* TipSecretSkip = "TipSecretSkip";
inline constexpr const char* TipChangeTileset = "TipChangeTileset";
inline constexpr const char* TipMapClickToPlay = "TipMapClickToPlay";
inline constexpr const char* TipMapClickToNextStage = "TipMapClickToNextStage";
inline constexpr const char* TipMapLockedCities = "TipMapLockedCities";

// The settings file (byte-stream file form).
inline constexpr const char* SettingsFile = "user:settings.dat";
// The name that marks the marker object of the transient-effect list.
inline constexpr const char* MarkerObjectName = "909090";
// The image of an empty tileset item.
inline constexpr const char* EmptyTilesetImage = "textures/items/tilesets/empty";

// Every tutorial tip key, in the order above.
std::span<const char* const> AllTipKeys();

} // namespace SharedStringConstants
