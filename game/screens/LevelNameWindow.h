#pragma once

#include "engine/gui/FlyWindow.h"
#include "game/mosaic/LevelStats.h"

#include <array>
#include <cstdint>
#include <string>

class TLevelInfoMosaic;
class TSimpleTextImage;

// The title card of a level ("ui/levelname.xml", window id 311): stage and
// level numbers, the game type's caption and the descriptions of the stars
// the level can award. It flies out by itself; the board starts the level
// when it has gone; a click on it sends it away sooner.
class TLevelNameWindow final : public TFlyWindow {
public:
    static constexpr int32_t kId = 311;

    explicit TLevelNameWindow(TFlyWindowListener* listener);

    // The stage and level numbers count from 1. A star key without a star,
    // or a widget without a key, keeps the layout's text.
    void SetLevelInfo(int32_t stageNo, int32_t levelNo, int32_t unused,
                      const std::string& captionKey, const TLevelInfoMosaic* level,
                      const TLevelStats& stats);

    // A click on the resting card sends it away early.
    void OnMouseDown(TMyMouseEvent* event) override;

    TSimpleTextImage* mStageText = nullptr;
    TSimpleTextImage* mGameTypeText = nullptr;
    std::array<TSimpleTextImage*, 3> mStarTexts{};
};
