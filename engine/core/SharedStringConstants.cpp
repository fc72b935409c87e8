/*
 * Gathers the tutorial tip keys into one static array that AllTipKeys hands out as a read-only
 * span.
 */
#include "engine/core/SharedStringConstants.h"

namespace SharedStringConstants {

std::span<const char* const> AllTipKeys() {
    static constexpr const char* keys[] = {
        TipHint,
        TipChangeColor,
        TipMixColorsMode,
        TipRomeMode,
        TipLogicMode,
        TipClickToCloseBoard,
        TipChainCell,
        TipLabirythmMode,
        TipLabirythmModeMove,
        TipLabirythmModeSkip,
        TipSecretSkip,
        TipChangeTileset,
        TipMapClickToPlay,
        TipMapClickToNextStage,
        TipMapLockedCities,
    };
    // The span points into static storage, so it stays valid for the whole program and nothing is
    // copied.
    return keys;
}

} // namespace SharedStringConstants
