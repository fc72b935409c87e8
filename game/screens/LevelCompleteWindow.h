#pragma once

#include "engine/graphics/ObjectsManager.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/FlyWindow.h"
#include "game/mosaic/BoardWindows.h"

#include <array>
#include <cstdint>
#include <vector>

class TLevelInfoMosaic;
class TMyImage;
class TSimpleTextImage;

// The dialog that closes a level ("ui/levelcomplete.xml", window id 314):
// the finished picture in one of three frame sizes, then the earned stars one
// by one every 0.5 s with "gotstar". Its buttons close it with their ids
// ("repeat" 1, "mainmenu" 2, "nextlevel" 3); the board decides what follows.
class TLevelCompleteWindow final : public TFlyWindow {
public:
    static constexpr int32_t kId = 314;
    static constexpr float kStarInterval = 0.5f;

    TLevelCompleteWindow(const LevelCompleteRecord& record, const TLevelInfoMosaic* level,
                         const TLevelStats& stats, TFlyWindowListener* listener);

    // Stored for the board; nothing shows it.
    void SetNewRewards(bool found) { mNewRewards = found; }
    // The picture file of a layout: ".png", else ".jpg" under textures/biglayouts/;
    // empty when neither exists.
    static std::string FindPicture(const std::string& layoutName);

    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override {}
    void OnFlyInDone(TFlyWindow* window, int32_t id) override;
    void OnFlyOutStart(TFlyWindow* window, int32_t id) override;

    LevelCompleteRecord mRecord;
    int32_t mPhase = 4; // 4 waiting for the fly-in, 2 awarding, 3 done, 0 nothing to award
    int32_t mStarsShown = 0;
    float mStarDelay = 0.0f;
    bool mNewRewards = false;
    TSimpleTextImage* mScoreText = nullptr;
    TMyButton* mNextButton = nullptr;
    TMyButton* mMenuButton = nullptr;
    TMyButton* mRepeatButton = nullptr;
    TMyImage* mPicture = nullptr;
    std::array<bool, 3> mStarPlaced{};
    std::array<float, 3> mStarX{};
    std::array<float, 3> mStarY{};
    std::array<StaticImage, 3> mOutlines;
    std::array<StaticImage, 3> mStarImages;
    // The ring bursts of the awarded stars (owned by mEffects; endless, so
    // they live until the fly-out starts) and the star each one belongs to.
    ObjectsManager mEffects;
    std::vector<std::pair<class EffectChange3One*, int>> mBursts;
};
