#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "engine/scene/ObjectRecords.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/EffectGo.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/Reward.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/GameHost.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

#include <algorithm>

namespace {

void SaveProgress() {
    if (TSettings* settings = TSettings::Instance()) {
        settings->SaveProgress();
    }
}

TObjectMouseEvent ToObjectEvent(const TMyMouseEvent* event) {
    TObjectMouseEvent out;
    out.x = event->x;
    out.y = event->y;
    out.absX = event->absX;
    out.absY = event->absY;
    out.buttons = event->buttons;
    return out;
}

// The window manager's count of presses handed out; 0 without one.
uint32_t PressCount() {
    const TMyWindowManager* manager = TMyWindowManager::Peek();
    return manager ? manager->GetPressCount() : 0;
}

} // namespace

void TBoardMahjong::Update(float dt) {
    mBackObject.Update(dt);
    mEffects.UpdateShadow(dt);
    if (mModalCount > 0) {
        return;
    }
    mEffects.mBackground.Update(dt);
    if (mAppear && mAppear->Update(dt)) {
        StartPlay();
    }
    mEffects.UpdateLists(dt);
    const TBaseRireraVettings& settings = TUserInfo::Instance()->GetRireraVettings();
    if (mHud.mHintButton && settings.mHintRecharge <= 0) {
        mHud.mHintButton->mDisabled = true;
    }
    mEffects.UpdateCombo(dt);
    mHud.mTilePanel.Update(dt);

    if (mState == BOARD_PLAYING) {
        MosaicLayout_t* layout = GetLayout();
        layout->Update(dt);
        layout->OnBoardUpdate(dt);
        if (!mTimeUsedStopped) {
            mTimeUsed += mTimeSpeed * dt;
        }
        TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
        if (progress.mLevelActive && settings.mUseTimer && !mCountdown.mStopped &&
            mCountdown.mValue <= 0.0f) {
            mEffects.DeleteBonusTime();
            mCountdown.mValue = 0.0f;
            TGameCursors::Get()->SetDefaultCursor();
            progress.mLevelActive = false;
            mTimeOver = true;
            AddBanner("textures/loc/timeisover", BANNER_TIME_OVER);
            GamePlaySound("timeup");
            if (mHud.mHintButton) {
                mHud.mHintButton->SetCharged();
            }
        }
        if (TSimpleTextImage* timer = mHud.mTimerLabel; timer && !mAppear) {
            timer->mVisible = settings.mUseTimer;
            if (!settings.mUseTimer) {
                timer->mHover = false;
            } else {
                mCountdown.Update(dt);
                UpdateTimerLabel();
            }
        }
        mTutorialTimer.Update(dt);
        mSecretDelay.Update(dt);
        mEffects.UpdateBlink(dt);
    } else if (mState == BOARD_WON && !mLevelCompleteWindow.Alive() &&
               mEffects.mBurstList.IsEmpty()) {
        RunCompletion();
    }
    mEffects.UpdateBonusTime(dt);
}

void TBoardMahjong::OnMouseMove(TMyMouseEvent* event) {
    mLastPointerX = event->x;
    mLastPointerY = event->y;
    if (mHasPress && !HoldsOwnPress(event->buttons)) {
        DropPress();
    }
    if (mHasPress) {
        // The button of the board's own press still held: the move belongs
        // to its stroke, which keeps its last cell off the cells. A tip over
        // the board hands such moves on as plain moves; without one the
        // window manager sends the same point as a drag too, which then
        // changes nothing.
        OnMouseDrag(event);
    } else if (mState == BOARD_PLAYING) {
        TObjectMouseEvent e = ToObjectEvent(event);
        bool handled = false;
        GetLayout()->OnMouseMove(&e, &handled);
    }
    mHud.mTilePanel.OnPointer(event->x, event->y);
}

bool TBoardMahjong::TakesStrokes() const {
    return mState == BOARD_PLAYING && !mTimeOver;
}

bool TBoardMahjong::HoldsOwnPress(int32_t buttons) const {
    return mHasPress && buttons == mPressButtons && PressCount() == mPressCount;
}

void TBoardMahjong::DropPress() {
    // A move with no button held, or with another press's buttons, or after
    // a press elsewhere or a second one here, or a release after time over,
    // or a press the window manager says is over:
    // the release of the board's press will not come (a chord drops it,
    // another window takes it) or must not paint. The stroke ends unapplied.
    mHasPress = false;
    GetLayout()->CancelStroke();
}

void TBoardMahjong::OnMouseDown(TMyMouseEvent* event) {
    // A press while the board holds its own (a chord) first ends that stroke,
    // unapplied: the window manager will not hand on its release.
    if (mHasPress) {
        DropPress();
    }
    if (TakesStrokes()) {
        mHasPress = true;
        mPressButtons = event->buttons;
        mPressCount = PressCount();
        TObjectMouseEvent e = ToObjectEvent(event);
        GetLayout()->OnMouseDown(&e);
    }
}

void TBoardMahjong::OnPressLost() {
    // Let go where the game did not see it, or replaced by a press on
    // another window: no numbers stay, and no later release walks the stroke.
    if (mHasPress) {
        DropPress();
    }
}

void TBoardMahjong::OnMouseUp(TMyMouseEvent* event) {
    // Only the release of a press the board took ends a stroke or clicks: a
    // tip over the board hands it every release, also that of a click on a
    // HUD control, which must not reach the cells or close an open secret.
    if (!mHasPress) {
        return;
    }
    if (!HoldsOwnPress(event->buttons) || !TakesStrokes()) {
        DropPress();
        return;
    }
    mHasPress = false;
    TObjectMouseEvent e = ToObjectEvent(event);
    GetLayout()->OnMouseUp(&e);
}

void TBoardMahjong::OnMouseDrag(TMyMouseEvent* event) {
    // Only the board's own press drags its stroke: a drag from a press it
    // did not take (on a HUD control, before play began) paints nothing.
    if (!HoldsOwnPress(event->buttons)) {
        if (mHasPress) {
            DropPress();
        }
        return;
    }
    if (TakesStrokes()) {
        TObjectMouseEvent e = ToObjectEvent(event);
        GetLayout()->OnMouseDrag(&e);
    }
}

void TBoardMahjong::SetPaused(bool paused) {
    // The focus pause comes on top of the dialogs that froze the level: its
    // end leaves every dialog still open in force. The click that brings the
    // focus back never reaches the board (the frame loop keeps it).
    if (!paused) {
        EndFocusPause();
        return;
    }
    mFocusPaused = true;
    RecountFreeze();
}

void TBoardMahjong::EndFocusPause() {
    mFocusPaused = false;
    RecountFreeze();
    if (!mTipDue.empty()) {
        std::string key;
        key.swap(mTipDue);
        ShowTip(key);
    }
}

void TBoardMahjong::RecountFreeze() {
    mModalCount = static_cast<int32_t>(mFrozenBy.size()) + (mFocusPaused ? 1 : 0);
}

void TBoardMahjong::OnFlyWindowShow(TFlyWindow* window, int32_t id) {
    (void)id;
    mFrozenBy.push_back(window);
    RecountFreeze();
    mCountdown.mStopped = true;
    ShowDialogShadow(0.6f);
}

void TBoardMahjong::OnFlyWindowHide(TFlyWindow* window, int32_t id) {
    (void)id;
    // Only a dialog that froze this level thaws it: one that closes after the
    // next level has started (its title card up) leaves the card's freeze.
    auto it = std::find(mFrozenBy.begin(), mFrozenBy.end(), window);
    if (it == mFrozenBy.end()) {
        return;
    }
    mFrozenBy.erase(it);
    RecountFreeze();
    if (mFrozenBy.empty() && !mLevelDone) {
        // The last dialog over the level has gone: the countdown runs again
        // (once a focus pause, if any, is over too), unless the level ended.
        mCountdown.mStopped = false;
    }
    HideDialogShadow();
}

void TBoardMahjong::OnMistake(MosaicItem_t* item) {
    if (!item) {
        return;
    }
    const TGameTypeInfo& type = GameTypeInfo(mLayType);
    if (type.mBombCells && item->mMark) {
        GetLayout()->mBomb = true;
        mEffects.AddMistakeMark(*item, true);
    } else if (type.mPunishesMistakes) {
        mEffects.AddMistakeMark(*item, false);
    }
}

void TBoardMahjong::OnMistakes(int count) {
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    if (!progress.mLevelActive) {
        return;
    }
    MosaicLayout_t* layout = GetLayout();
    const bool bomb = GameTypeInfo(mLayType).mBombCells && layout->mBomb;
    if (count > 0) {
        GamePlaySound(bomb ? "bomb" : "wrongmosaic");
    }
    mMistakesShown += count;
    std::vector<TMyImage*>& icons = mHud.mErrorIcons;
    MarkFirstImages(icons, mMistakesShown);
    if (!bomb && layout->mMistakes <= GetMaxErrors()) {
        return;
    }
    if (TMyWindowManager::Get()->FindWindowById(kBoardMessageId)) {
        return;
    }
    if (!bomb) {
        ShowFirstImages(icons, GetMaxErrors() + 1);
        MarkFirstImages(icons, mMistakesShown + 1);
    }
    mState = BOARD_LOST;
    progress.mLevelActive = false;
    // Only a bomb that went off is reported as one: a bomb level whose
    // layout holds no bomb cell is lost by mistakes like any other.
    AddBanner("textures/loc/loselevel", bomb ? BANNER_BOMB : BANNER_MISTAKES);
    GamePlaySound("loselevel");
    if (mHud.mHintButton) {
        mHud.mHintButton->SetCharged();
    }
}

void TBoardMahjong::OnSettingsChanged() {
    // Detached from its host the board has no level to judge.
    if (!mHud.mHost) {
        return;
    }
    const TBaseRireraVettings& settings = TUserInfo::Instance()->GetRireraVettings();
    if (mHud.mHintButton) {
        mHud.mHintButton->mRechargeTime = static_cast<float>(settings.mHintRecharge);
    }
    ShowFirstImages(mHud.mErrorIcons, GetMaxErrors());
    OnMistakes(0);
}

void TBoardMahjong::OnMoveDone(int count) {
    if (mTimeOver) {
        return;
    }
    // One tip a move: a second asked at once would take the first's place
    // before it showed, and the first, told as gone, would come again. The
    // tile-look tip goes first; the hint tip, asked at every move, follows.
    const bool tilesetTip =
        mLevelIndex > 0 && mHud.mTileArrow && GameTypeInfo(mLayType).mTilesetsAllowed;
    if (!(tilesetTip && ShowTip("TipChangeTileset"))) {
        ShowTip("TipHint");
    }
    MosaicLayout_t* working = GetWorkingLayout();
    if (!mLevelDone && working->IsSolved() && working->mIsSecret) {
        WithdrawSecretTips();
        mSecretDelay.StartUnit(0.5f);
        mSecretDelay.mUserValue = static_cast<float>(count);
        return;
    }
    OnMoveResult(count);
}

void TBoardMahjong::OnMoveResult(int count) {
    if (mTimeOver) {
        return;
    }
    MosaicLayout_t* layout = GetLayout();
    MosaicLayout_t* working = GetWorkingLayout();
    if (!mLevelDone && working->IsSolved() && working->mIsSecret) {
        GamePlaySound("puzzledone");
        working->HideFromPocket();
        OnSecretClosed(working);
        if (working->mParentItem) {
            working->mParentItem->mSecretState = 2;
            layout->MarkBoardChanged();
        }
        layout->mOpenSecret = nullptr;
        OnSecretOpened(layout);
        working = layout;
    }
    if (!mLevelDone && working->IsSolved()) {
        mTimeUsedStopped = true;
        OnLayoutComplete(working);
    }
    if (!working->IsSolved()) {
        const int current = working->mCurrentColor;
        MosaicColorRecord* record = working->GetColorRecord(current);
        if (record && record->IsComplete()) {
            SelectNextOpenColour(working, true);
        }
    }
    MarkDoneColours(working);
    MarkDoneShapes();
    if (count > 1) {
        mEffects.OnComboMove();
    }
}

void TBoardMahjong::OnLayoutSolved(MosaicLayout_t* layout) {
    (void)layout;
    const TGameTypeInfo& type = GameTypeInfo(mLayType);
    if (type.mSolvedTip && mLevelIndex == type.mSolvedTipLevel) {
        ShowTip(type.mSolvedTip);
    }
    if (type.mMazeSkip && mHud.mSkipMazeButton && !mLevelDone) {
        mHud.mSkipMazeButton->mVisible = true;
    }
}

void TBoardMahjong::OnItemOver(MosaicItem_t* item) {
    (void)item;
    GamePlaySound("mosaiccellover");
}

void TBoardMahjong::OnItemColored(MosaicItem_t* item) {
    if (item && item->mSecretState == 1 && mStageIndex == 0 && mLevelIndex == 2) {
        ShowTip("TipChainCell");
    }
}

void TBoardMahjong::OnLayoutComplete(MosaicLayout_t* layout) {
    // Time over has ended the level: a picture finished afterwards is no win.
    if (mTimeOver) {
        return;
    }
    GetLayout()->OnLevelComplete();
    if (mLevelDone) {
        return;
    }
    // The advance is taken once: a second report (the skip-maze button during
    // the banner) would move the campaign on again.
    mAdvance = TUserInfo::Instance()->AdvanceLevel();
    mLevelDone = true;
    // The countdown shows the time left at the end, through the banner and
    // the level-complete window.
    mCountdown.mStopped = true;
    TUserInfo::Instance()->GetCurrentProgress().mLevelActive = false;
    // The result is kept and saved now: the banner and the window come later,
    // and a quit or a menu button meanwhile must not lose it.
    StoreResult();
    SaveProgress();
    for (TMyButton* button : {mHud.mSkipSecretButton, mHud.mSkipMazeButton}) {
        TBoardHud::HideButton(button);
    }
    AddBanner("textures/loc/levelcompletetext", BANNER_COMPLETE);
    if (layout) {
        layout->mAppearState = 2;
        layout->mAlpha = 1.0f;
        layout->mSolved = true;
    }
    if (mLevel && !mLevel->mSound.empty()) {
        GamePlaySound(mLevel->mSound);
    }
    mEffects.ClearHints();
    mEffects.ResetCombo();
}

void TBoardMahjong::Complete() {
    TGameBase::Complete();
    OnLayoutComplete(GetLayout());
}

void TBoardMahjong::OnEffectGoShown(EffectGo* effect) {
    if (effect->GetKind() == BANNER_COMPLETE) {
        GamePlaySound("levelcomplete");
    }
}

void TBoardMahjong::OnEffectGoDone(EffectGo* effect) {
    const int32_t kind = effect->GetKind();
    if (kind == BANNER_COMPLETE) {
        GetLayout()->SetVisible(false);
        mState = BOARD_WON;
        return;
    }
    const char* key = kind == BANNER_TIME_OVER ? "timeisovermessageMosaic"
                      : kind == BANNER_BOMB    ? "BombMessageMosaic"
                                               : "ToManyMistakesMosaic";
    auto* box = new TMessageBoxOkWindow(this, "", key, kBoardMessageId);
    box->mShowDelay = 1.0f;
    TMyWindowManager::Get()->AddPopup(box);
}

int32_t TBoardMahjong::ClampScore(int32_t score, int32_t gameType) {
    score = std::min(score, 99999);
    if (GameTypeInfo(gameType).mScoreFloor) {
        score = std::max(score, 100);
    }
    return score;
}

std::string TBoardMahjong::FormatCompletionLine(int32_t gameType, int32_t stars,
                                                const std::string& layoutName, int32_t timeUsed,
                                                int32_t normalLimit, int32_t expertLimit) {
    auto mins = [](int32_t v) { return (v / 60) % 60; };
    auto secs = [](int32_t v) { return v % 60; };
    return FormatString("complete gametype=%2d  stars=%d layout %20s time min=%2d sec=%2d    "
                        "normal mode  min=%2d sec=%2d   expert mode  min=%2d sec=%2d",
                        gameType, stars, layoutName.c_str(), mins(timeUsed), secs(timeUsed),
                        mins(normalLimit), secs(normalLimit), mins(expertLimit), secs(expertLimit));
}

void TBoardMahjong::StoreResult() {
    TUserInfo* user = TUserInfo::Instance();
    TCampaignProgress& progress = user->GetCurrentProgress();
    TRewardConnector& counters = *TRewardConnector::Instance();
    MosaicLayout_t* layout = GetLayout();

    mLevelStats.mErrors = layout->mMistakes;
    mLevelStats.mHintsUsed = mHintsUsed;
    mLevelStats.mTimeUsed = mTimeUsed;
    mResult = LevelCompleteRecord{};
    // Stored only for a solved level: it is won.
    mResult.mWon = true;
    mResult.mColoredCells = layout->mColoredCount;
    mResult.mGameType = mLayType;
    mResult.mTime = static_cast<int32_t>(mTimeUsed);
    mResult.mPreviewType = mLevel ? mLevel->mPreviewType : 0;

    int32_t stars = 0;
    if (const std::vector<std::string>* keys = GetStarKeys()) {
        for (const std::string& key : *keys) {
            const TRireraVtar* star = FindRireraVtar(key);
            if (star && star->IsEarned(mLevelStats)) {
                ++stars;
            }
        }
    }
    mResult.mStars = std::clamp(stars, 0, 3);
    int32_t score = mResult.mWon ? progress.mLevelScore : 0;
    mResult.mLayoutName = mLevel ? mLevel->mPictureName : std::string();

    TLevelResult* result = user->ResultFor(mStageIndex, mLevelIndex);
    if (result) {
        if (result->mBestStars == 0 && stars >= 1) {
            counters.mCompletedLevels += 1;
        }
        if (stars == 3 && result->mBestStars != 3) {
            counters.mThreeStarLevels += 1;
        }
    } else {
        LogLine("board: no result entry for level %d of stage %d", mLevelIndex, mStageIndex);
    }

    score = ClampScore(score, mLayType);
    if (mResult.mWon) {
        user->AddProgressScore(score);
    }
    mResult.mScore = score;
    if (mNoShuffleLevel) {
        counters.mNoShuffleLevels += 1;
    }
    if (mNoHintLevel) {
        counters.mNoHintLevels += 1;
    }
    counters.mScore = progress.mProgressScore;

    if (result) {
        mResult.mNewBest = score > result->mBestScore;
        result->mTime = static_cast<int32_t>(mTimeUsed);
        result->mBestScore = std::max(result->mBestScore, score);
        result->mBestStars = std::max(result->mBestStars, mResult.mStars);
    }

    std::vector<TReward*> found;
    mNewRewards = CheckRewards(counters, found);

    auto limit = [layout, this](int preset) {
        const TBaseRireraVettings* settings = TDifficultySettings::Instance()->GetPreset(preset);
        const float perCell = settings ? settings->GetTime(mLayType) : 5.0f;
        return static_cast<int32_t>(perCell * static_cast<float>(layout->mActiveCount));
    };
    LogLine("%s", FormatCompletionLine(mLayType, mResult.mStars, layout->mLayoutName,
                                       static_cast<int32_t>(mTimeUsed), limit(1), limit(2))
                      .c_str());
}

void TBoardMahjong::RunCompletion() {
    mEffects.DeleteBonusTime();
    SaveProgress();
    if (TMyTutorialWindow* tutorial = TMyTutorialWindow::Peek()) {
        if (tutorial->mVisible) {
            tutorial->Close(0);
        }
    }
    ShowDialogShadow(0.6f);
    mHud.ClearLabels();
    mState = BOARD_IDLE;
    if (TMyWindow* window = TBoardHost::Get().MakeLevelCompleteWindow(
            mResult, mLevel, mLevelStats, this, mAdvance != 2, mNewRewards)) {
        mLevelCompleteWindow = TWindowWatch(window);
        TMyWindowManager::Get()->AddPopup(window);
    }
}

void TBoardMahjong::GoToNextLevel() {
    if (mListener) {
        mListener->OnNextLevel(this);
    }
}

void TBoardMahjong::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    (void)window;
    TBoardHost& host = TBoardHost::Get();
    switch (id) {
    case kLevelNameId:
        StartAppear();
        break;
    case kPauseWindowId:
        HideDialogShadow();
        EndFocusPause();
        break;
    case kBoardMessageId:
        StartLevel(mStageIndex, mLevelIndex);
        break;
    case kHelpWindowId: {
        // One tip at a time, as after a move: the game kind's own tip first,
        // the colour tip when that one does not show.
        const TGameTypeInfo& type = GameTypeInfo(mLayType);
        const bool stageMatches = type.mModeTipStage < 0 || type.mModeTipStage == mStageIndex;
        const bool levelMatches = type.mModeTipLevel < 0 || type.mModeTipLevel == mLevelIndex;
        const bool modeMatches = type.mModeTipInExpert ||
                                 TUserInfo::Instance()->mDifficultyMode != TUserInfo::kModeExpert;
        const bool modeTip = type.mModeTip && stageMatches && levelMatches && modeMatches;
        if (!(modeTip && ShowTip(type.mModeTip)) && GetLayout()->GetColorCount() > 1) {
            ShowTip("TipChangeColor");
        }
        break;
    }
    case kGameMenuId:
        if (result == 5) {
            SaveProgress();
            GetLayout()->OnReplay();
            // The level being played, not the record's: once solved the record
            // already names the next one.
            StartLevel(mStageIndex, mLevelIndex);
        } else if (result == 3) {
            LeaveLevel();
            host.ShowMainMenu();
        } else if (result == 9) {
            LeaveLevel();
            SaveProgress();
            host.ShowMap();
        } else {
            GetLayout()->mAppearState = 0;
            GetLayout()->mAlpha = 0.0f;
        }
        break;
    case kLeaveQuestionId:
        if (result == 1 && host.HasMainMenu()) {
            LeaveLevel();
            SaveProgress();
            host.ShowMainMenu();
        }
        break;
    case kLevelCompleteId:
        mLevelCompleteWindow = TWindowWatch();
        mState = BOARD_IDLE;
        GetLayout()->OnReplay();
        if (result == 1) {
            SaveProgress();
            GetLayout()->OnReplay();
            StartLevel(mStageIndex, mLevelIndex);
        } else if (result == 2) {
            if (mAdvance == 2) {
                SaveProgress();
            }
            HideDialogShadow();
            host.ShowMainMenu();
        } else if (result == 3) {
            HideDialogShadow();
            if (mAdvance == 1) {
                GoToNextLevel();
            } else {
                SaveProgress();
                host.ShowMap();
            }
        }
        break;
    default:
        break;
    }
}
