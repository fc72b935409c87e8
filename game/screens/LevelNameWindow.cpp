/*
 * Fills and runs a level's title card. SetLevelInfo writes the stage and level line, the game type
 * caption and one description per star the current difficulty mode can award. A click on the
 * resting card closes it.
 */
#include "game/screens/LevelNameWindow.h"

#include "engine/core/Termins.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/RireraVtar.h"
#include "game/screens/UserInfo.h"

#include <string>

namespace {

TSimpleTextImage* FindText(TMyWindow* window, const char* name) {
    return window->FindChildAs<TSimpleTextImage>(name);
}

} // namespace

TLevelNameWindow::TLevelNameWindow(TFlyWindowListener* listener)
    : TFlyWindow(listener, true, "ui/levelname.xml") {
    mId = kId;
    mOwned = true;
    mStageText = FindText(this, "levelname_stage");
    mGameTypeText = FindText(this, "levelname_gametype");
    mStarTexts = {FindText(this, "star1_desc"), FindText(this, "star2_desc"),
                  FindText(this, "star3_desc")};
    // The card takes the pointer as a whole.
    for (TMyWindow* child : GetChildren()) {
        child->mAcceptsInput = false;
    }
}

void TLevelNameWindow::SetLevelInfo(int32_t stageNo, int32_t levelNo, int32_t unused,
                                    const std::string& captionKey, const TLevelInfoMosaic* level,
                                    const TLevelStats& stats) {
    (void)unused;
    TTermins* texts = TTermins::Instance();
    if (mStageText) {
        // "%s %d-%s %d" over the wide texts, so non-Latin captions survive.
        mStageText->SetWText(texts->GetWText("Stage") + L" " + std::to_wstring(stageNo) + L"-" +
                             texts->GetWText("Level") + L" " + std::to_wstring(levelNo));
    }
    if (mGameTypeText) {
        mGameTypeText->SetTextKey(captionKey);
        mGameTypeText->Refresh();
    }
    // Without level data the star texts keep the layout's text.
    if (!level) {
        return;
    }
    const int32_t mode = TUserInfo::Instance()->mDifficultyMode;
    // The mode picks the level's list of star keys. A mode outside that list, or one not yet
    // chosen, leaves the star texts untouched.
    if (mode < 0 || mode >= static_cast<int32_t>(level->mStars.size()) ||
        mode == TUserInfo::kModeNotChosen) {
        return;
    }
    const std::vector<std::string>& keys = level->mStars[static_cast<size_t>(mode)];
    // At most three keys are used, one per text; extra keys are ignored and missing ones leave
    // their text. For example, two keys fill star1 and star2 only.
    for (size_t i = 0; i < mStarTexts.size() && i < keys.size(); ++i) {
        const TRireraVtar* star = FindRireraVtar(keys[i]);
        if (star && mStarTexts[i]) {
            // Each description is built from the level's stats.
            mStarTexts[i]->SetWText(star->GetText(stats));
        }
    }
}

void TLevelNameWindow::OnMouseDown(TMyMouseEvent* event) {
    TFlyWindow::OnMouseDown(event);
    // Only a resting card closes, with result 0. Clicks during the fly-in or fly-out only reach
    // the base handler.
    if (GetState() == FLY_STATE_SHOWN) {
        Close(0);
    }
}
