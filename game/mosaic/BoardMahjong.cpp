/*
 * Runs the mosaic board as a lazily created single instance. Activate builds the HUD on the room
 * window and starts the level; Deactivate clears the HUD and leaves the level. StartLevel picks
 * the stage and level from its arguments or the saved progress, loads frames, tileset, layout,
 * stars and backdrop, resets stats and HUD, and then shows the title card or calls StartAppear
 * directly. StartAppear runs the appear effect over the cells, and StartPlay starts the countdown
 * and shows the HUD for the layout. Four layouts exist side by side, chosen by the game type, and
 * Draw picks what to draw from mState.
 */
#include "game/mosaic/BoardMahjong.h"

#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

TBoardMahjong* gBoard = nullptr;

} // namespace

// Made on the first call and kept until DestroyInstance; Peek never creates one and may return
// null.
TBoardMahjong* TBoardMahjong::Instance() {
    if (!gBoard) {
        gBoard = new TBoardMahjong();
    }
    return gBoard;
}

TBoardMahjong* TBoardMahjong::Peek() {
    return gBoard;
}

// Nulling the pointer lets a later Instance call build a new board.
void TBoardMahjong::DestroyInstance() {
    delete gBoard;
    gBoard = nullptr;
}

// The countdown stays stopped until StartPlay. The backdrop object comes from the first "object"
// element of ui/mainback.xml; a missing file or element leaves it unloaded.
TBoardMahjong::TBoardMahjong() : mHud(*this), mEffects(*this) {
    mCountdown.mStopped = true;
    mCountdown.mCountingDown = true;
    mTutorialTimer.mListener = this;
    mSecretDelay.mListener = this;
    if (TXmlFile file("ui/mainback.xml"); file.Root()) {
        if (TiXmlElement* object = file.Root()->FirstChildElement("object")) {
            mBackObject.LoadFromXml(object, "textures/");
        }
    }
    mShade.Load("textures/gui/sh1");
}

// Deactivate runs first, so the HUD is cleared and the level left before the effects go. The
// profile's listener is unhooked only if it still points here.
TBoardMahjong::~TBoardMahjong() {
    // Nothing below calls back into the board: the effects are plain
    // drawables and the HUD widgets belong to the host window.
    Deactivate();
    mAppear.reset();
    mEffects.ClearAll();
    if (TUserInfo::Instance()->GetListener() == this) {
        TUserInfo::Instance()->SetListener(nullptr);
    }
}

// The base layout serves the Base variant and any value the switch does not list.
MosaicLayout_t* TBoardMahjong::GetLayoutForType(int32_t type) {
    switch (GameTypeInfo(type).mLayout) {
    case EGameLayoutVariant::Rome:
        return &mRomeLayout;
    case EGameLayoutVariant::Labyrinth:
        return &mLabyrinthLayout;
    case EGameLayoutVariant::Mystery:
        return &mMysteryLayout;
    case EGameLayoutVariant::Base:
        break;
    }
    return &mBaseLayout;
}

MosaicLayout_t* TBoardMahjong::GetLayout() {
    return GetLayoutForType(mLayType);
}

// While a secret sub-board is open, play works on it instead of the main layout.
MosaicLayout_t* TBoardMahjong::GetWorkingLayout() {
    MosaicLayout_t* layout = GetLayout();
    return layout->mOpenSecret ? layout->mOpenSecret : layout;
}

std::string TBoardMahjong::GetGameTypeCaption(int32_t type) {
    return GameTypeInfo(type).mCaptionKey;
}

void TBoardMahjong::Init() {
    TGameBase::Init();
    if (TSoundManager* sound = TSoundManager::Get()) {
        sound->StopMusic();
        // The second argument is false only for the first level of the first stage.
        sound->PlayMusicList("music1", !(mStageIndex == 0 && mLevelIndex == 0));
    }
    ReloadStageFrames();
    TMyTutorialWindow::SetTutorialListener(this);
}

// A missing room window leaves the HUD unbuilt. The hint's recharge time is set after Build,
// because the button is created there.
void TBoardMahjong::Activate() {
    TMyWindow* host = TMyWindowManager::Get()->FindWindowById(kRoomWindowId);
    TUserInfo::Instance()->SetListener(this);
    mHud.Build(host);
    StartLevel(-1, -1);
    if (TStandartRegenerateButton* hint = mHud.mHintButton) {
        hint->mRechargeTime =
            static_cast<float>(TUserInfo::Instance()->GetRireraVettings().mHintRecharge);
        LogLine("hint regeneration time %f", static_cast<double>(hint->mRechargeTime));
    }
}

// The help window is taken off and deleted later rather than now. The HUD is cleared before the
// level is left.
void TBoardMahjong::Deactivate() {
    if (TMyTutorialWindow* tutorial = TMyTutorialWindow::Peek()) {
        (void)tutorial;
        TMyTutorialWindow::SetTutorialListener(nullptr);
    }
    if (TSoundManager* sound = TSoundManager::Get()) {
        sound->StopMusic();
    }
    if (TMyWindowManager* manager = TMyWindowManager::Peek()) {
        manager->DeleteLater(manager->RemoveWindowById(kHelpWindowId));
    }
    mHud.Clear();
    // Off the screen the board plays nothing: later changes of the profile's
    // settings (a stricter difficulty on the main menu) are none of its
    // business, and no level runs any more.
    LeaveLevel();
    if (TUserInfo::Instance()->GetListener() == this) {
        TUserInfo::Instance()->SetListener(nullptr);
    }
}

void TBoardMahjong::LeaveLevel() {
    TUserInfo::Instance()->GetCurrentProgress().mLevelActive = false;
    // The board stays on screen while the next one comes in: a tip still due
    // would come over that screen, and one up would speak of a board gone.
    // Both wait, unread, for the next secret opened.
    mTutorialTimer.SetValue(0.0f);
    WithdrawSecretTips();
}

// Stage and level are nulled so that StartAppear and StartPlay return at once. The message box has
// no listener, and the map replaces the board.
void TBoardMahjong::LeaveUnplayableLevel(const char* why) {
    LogLine("board: %s; back to the map", why);
    mState = BOARD_IDLE;
    mLevel = nullptr;
    mStage = nullptr;
    if (TMyWindowManager* manager = TMyWindowManager::Peek()) {
        manager->AddPopup(
            new TMessageBoxOkWindow(nullptr, "", "LevelCannotStart", kBoardMessageId + 100));
    }
    TBoardHost::Get().ShowMap();
}

// Each frame uses the level's name, or the stage's when that is empty. An unknown frame leaves
// both images as they were. The back pictures start hidden, and StartPlay shows them. Requires
// mStage and mLevel to be set.
void TBoardMahjong::ResolveFrames() {
    auto apply = [](const std::string& id, StaticImage& back, AlphaStaticImage& front) {
        StageFrame* frame = FindStageFrame(id);
        if (!frame) {
            return;
        }
        front.Load(frame->mFrameImageName);
        front.SetPosition(static_cast<float>(frame->mX), static_cast<float>(frame->mY), false);
        back.Load(frame->mBackImageName);
        back.SetPosition(static_cast<float>(frame->mBackX), static_cast<float>(frame->mBackY),
                         false);
        back.mAlpha = 0.0f;
    };
    const std::string& stageFrame = mStage->mFrame;
    apply(mLevel->mFrame.empty() ? stageFrame : mLevel->mFrame, mFrameBack, mFrameFront);
    apply(mLevel->mFramePocket.empty() ? stageFrame : mLevel->mFramePocket, mPocketBack,
          mPocketFront);
}

// An index of -1 takes the saved progress, and a saved -1 means 0: saved city -1 and level 3 start
// stage 0, level 3. An index out of range falls back to stage 0, level 0, and a campaign without
// levels leaves the board.
void TBoardMahjong::StartLevel(int32_t stageIndex, int32_t levelIndex) {
    for (TMyButton* button : {mHud.mSkipSecretButton, mHud.mSkipMazeButton, mHud.mShowWireButton}) {
        TBoardHud::HideButton(button);
    }
    TGameCursors::Get()->SetDefaultCursor();
    mState = BOARD_OPENING;
    mHasPress = false;
    mFocusPaused = false;
    mTipDue.clear();
    mFrozenBy.clear();
    RecountFreeze();

    TUserInfo* user = TUserInfo::Instance();
    TCampaignProgress& progress = user->GetCurrentProgress();
    TStageList& stages = GetCampaignStages(user->mCampaign);
    int32_t stage = stageIndex == -1 ? progress.mCity : stageIndex;
    int32_t level = levelIndex == -1 ? progress.mLevel : levelIndex;
    if (stage == -1) {
        stage = 0;
    }
    if (level == -1) {
        level = 0;
    }
    const bool stageOk = stage >= 0 && stage < static_cast<int32_t>(stages.size());
    if (!stageOk || level < 0 ||
        level >= static_cast<int32_t>(stages[static_cast<size_t>(stage)]->mLevels.size())) {
        LogLine("board: no level %d of stage %d in campaign %d; the first level starts", level,
                stage, user->mCampaign);
        stage = 0;
        level = 0;
        if (stages.empty() || stages[0]->mLevels.empty()) {
            LeaveUnplayableLevel("the campaign has no levels");
            return;
        }
    }
    mStageIndex = stage;
    mLevelIndex = level;
    // The record names the level being played, so the completion and the
    // campaign advance see the same one.
    progress.mCity = stage;
    progress.mLevel = level;
    mStage = stages[static_cast<size_t>(stage)].get();
    mLevel = mStage->mLevels[static_cast<size_t>(level)]->AsMosaic();
    if (!mLevel) {
        LeaveUnplayableLevel("the level is not a mosaic level");
        return;
    }

    ResolveFrames();
    if (TSoundManager* sound = TSoundManager::Get()) {
        if (SharedPtr<TSoundPlayList> list = sound->FindSoundPlayList(mStage->mSoundList)) {
            list->LoadStreams();
        }
    }

    mLayType = mLevel->mLayType;
    MosaicLayout_t* layout = GetLayout();
    layout->mAppearState = 2;
    layout->mAlpha = 1.0f;
    layout->Clear();
    // A start of zero in the level data means the default of 312 and 155.
    layout->mStartX = mLevel->mStartX == 0 ? 312 : mLevel->mStartX;
    layout->mStartY = mLevel->mStartY == 0 ? 155 : mLevel->mStartY;
    layout->mBomb = false;
    layout->mSolved = false;
    layout->mColorGuide = false;
    layout->SetVisible(false);

    UnloadCurrentTileset();
    SelectTilesetByName(mLevel->mTileset);

    // The saved group must be one of the three offered previews; otherwise group 0 is used and
    // saved back to the profile.
    int32_t group = user->mTileVariant;
    if (group < 0 || group >= static_cast<int32_t>(mHud.mTileGroupPreviews.size())) {
        LogLine("board: tile group %d is not offered; group 0 is used", group);
        group = 0;
        user->mTileVariant = 0;
    }
    layout->SetTileGroup(group);
    // A layout that fails to load leaves the board for the map.
    if (!layout->LoadFromFile(mLevel->mFileName, mLevel, mLevel->mTileset, nullptr, false)) {
        LeaveUnplayableLevel(
            FormatString("the layout %s did not load", mLevel->mFileName.c_str()).c_str());
        return;
    }
    layout->SetCloseSecretOnOutsideClick(true);

    mStars.clear();
    // Stars come from the level's list for the current difficulty; unknown keys are logged and
    // skipped.
    if (const std::vector<std::string>* keys = GetStarKeys()) {
        for (const std::string& key : *keys) {
            if (TRireraVtar* star = FindRireraVtar(key)) {
                mStars.push_back(star);
            } else {
                LogLine("board: unknown star %s skipped", key.c_str());
            }
        }
    }

    // No back records: no backdrop.
    if (const BackHeroRecord* back = PickBackRecord(mLevel->mBackIdx, mLevelIndex)) {
        TBoardBackground& backdrop = mEffects.mBackground;
        backdrop.Show(back->mBack, "");
        backdrop.mHeroHoldTime = 90.0f;
        backdrop.mHeroAppearTime = 60.0f;
    }

    const TGameTypeInfo& type = GameTypeInfo(mLayType);
    mEffects.ResetForLevel(type.mBlinkAllowed);
    mAppear.reset();

    mLevelStats = TLevelStats{};
    // The time limit is active cells times seconds per cell: 40 cells at 1.5 s give 60 s.
    mLevelStats.mErrors = layout->mMistakes;
    mLevelStats.mTimeLimit = static_cast<float>(layout->mActiveCount) * GetTimePerCell();

    // HUD and play resets.
    mHud.ResetForLevel(type.mTilesetsAllowed);
    // The preview stays up under the title card: in this level's look.
    ShowTileLookOf(layout);
    mLevelDone = false;
    mTimeUsed = 0.0f;
    mTimeUsedStopped = false;
    mTimeOver = false;
    mLevelCompleteWindow = TWindowWatch();
    mNoHintLevel = true;
    mNoShuffleLevel = true;
    mHintsUsed = 0;
    mCountdown.mStopped = true;
    // Started over or on to the next: the last board's secret tips wait for
    // the next secret opened.
    mTutorialTimer.SetValue(0.0f);
    WithdrawSecretTips();
    mSecretDelay.SetValue(0.0f);

    // The title card; the cells appear when it has flown out.
    TMyWindow* title = TBoardHost::Get().MakeLevelNameWindow(
        this, mStageIndex + 1, mLevelIndex + 1, GetGameTypeCaption(mLayType), mLevel, mLevelStats);
    // The shadow of a dialog of the last level goes with it; the title card
    // brings its own.
    HideDialogShadow();
    // The title card is shown as a screen that does not replace the board; without one, the cells
    // appear at once.
    if (title) {
        TMyWindowManager::Get()->ShowScreen(title, false, 0);
    } else {
        StartAppear();
    }
}

// Returns at once when no level is set. The score is zeroed and the layout listens to the board
// before the appear effect is made over it.
void TBoardMahjong::StartAppear() {
    if (!mLevel) {
        return;
    }
    MosaicLayout_t* layout = GetLayout();
    layout->SetListener(this);
    layout->ClearHintCells();
    TUserInfo::Instance()->GetCurrentProgress().mLevelScore = 0;
    mMistakesShown = 0;
    layout->mAppearState = 2;
    layout->mAlpha = 1.0f;
    mAppear = std::make_unique<BoardAppearMosaicEffect>(layout, nullptr);
}

// Returns at once when no level is set. The appear effect is dropped as play begins.
void TBoardMahjong::StartPlay() {
    if (!mLevel) {
        return;
    }
    mAppear.reset();
    SetGameTypeLabel(GetGameTypeCaption(mLayType));
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    progress.mLevelActive = true;
    progress.mStarted = true;
    mState = BOARD_PLAYING;
    MosaicLayout_t* layout = GetLayout();
    layout->SetVisible(true);
    layout->ResetState();
    if (mEffects.mBackground.HasBothBacks()) {
        mEffects.mBackground.RequestSwitch();
    }
    // A layout that is solved already at the start completes at once, with the time stopped.
    if (!mLevelDone && layout->IsSolved()) {
        mTimeUsedStopped = true;
        OnLayoutComplete(layout);
    }
    if (TSettings* settings = TSettings::Instance()) {
        settings->SaveProgress();
    }
    // The countdown starts at the same active-cells-times-time-per-cell value as mTimeLimit.
    mCountdown.mValue = GetTimePerCell() * static_cast<float>(layout->mActiveCount);
    mCountdown.mCountingDown = true;
    mCountdown.mStopped = false;
    mEffects.ResetCombo();
    mEffects.mBonusTime.reset();

    mHud.ShowFor(layout);
    // One error icon shows per allowed mistake, and none is checked yet.
    ShowFirstImages(mHud.mErrorIcons, GetMaxErrors());
    MarkFirstImages(mHud.mErrorIcons, 0);
    mFrameBack.mAlpha = 1.0f;
    // The pocket's back picture hides the board behind an open secret board.
    mPocketBack.mAlpha = 1.0f;
    ShowHelpOnce();
    // Colour-change mode 2 is used only on index 4 of stage 0, the first stage's fifth level;
    // every other level uses mode 1.
    SetColourChangeMode(mStageIndex == 0 && mLevelIndex == 4 ? 2 : 1);
}

// A positive level value wins; otherwise the profile settings give the limit.
int32_t TBoardMahjong::GetMaxErrors() const {
    if (mLevel && mLevel->mMaxErrors > 0) {
        return mLevel->mMaxErrors;
    }
    return TUserInfo::Instance()->GetRireraVettings().mMaxErrorsCount;
}

float TBoardMahjong::GetTimePerCell() const {
    return TUserInfo::Instance()->GetRireraVettings().GetTime(mLayType);
}

// The difficulty mode indexes the level's star lists; an out-of-range mode or one not chosen gives
// no stars.
const std::vector<std::string>* TBoardMahjong::GetStarKeys() const {
    if (!mLevel) {
        return nullptr;
    }
    const int32_t mode = TUserInfo::Instance()->mDifficultyMode;
    if (mode < 0 || mode >= static_cast<int32_t>(mLevel->mStars.size()) ||
        mode == TUserInfo::kModeNotChosen) {
        return nullptr;
    }
    return &mLevel->mStars[static_cast<size_t>(mode)];
}

// Only a secret sub-board with a pocket effector zooms; the main board is drawn untransformed.
bool TBoardMahjong::GetZoomTransform(MosaicLayout_t* layout, float& x, float& y, float& scale) {
    if (!layout || !layout->mIsSecret || !layout->GetPocketEffector()) {
        return false;
    }
    x = layout->mX;
    y = layout->mY;
    scale = layout->GetScaleX();
    return true;
}

void TBoardMahjong::DrawLayoutInFrame(MosaicLayout_t* layout, StaticImage& back,
                                      AlphaStaticImage& front) {
    // A secret sub-board zooms from its cell while its pocket effector runs:
    // the effector gives the layout object a scale and an origin, and the
    // cells (placed at their resting points) are drawn through that transform.
    std::unique_ptr<RenderViewportScope> zoom;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    if (GetZoomTransform(layout, x, y, scale)) {
        // The scope lives to the end of the function, so the back picture, the board and the front
        // frame are all drawn through the zoom.
        zoom = std::make_unique<RenderViewportScope>(x, y, scale, scale);
    }
    // The frame's back picture lies under the clue numbers too: ours fill the
    // whole frame, so drawn after the numbers they would hide them.
    back.Draw(1.0f);
    layout->DrawBoard();
    front.Draw(1.0f);
}

void TBoardMahjong::Draw() {
    mEffects.mBackground.Draw();
    mBackObject.Draw(1.0f);
    MosaicLayout_t* layout = GetLayout();
    // During the opening, the appear effect is drawn between the numbers and the front frame.
    // Before it exists, while the title card is up, the back frame and the items show instead.
    if (mState == BOARD_OPENING) {
        if (mAppear) {
            layout->DrawNumbers();
            mAppear->Draw();
            mFrameFront.Draw(1.0f);
        } else {
            mFrameBack.Draw(1.0f);
            layout->DrawItems();
        }
    } else if (mState == BOARD_PLAYING || mState == BOARD_LOST) {
        DrawLayoutInFrame(layout, mFrameBack, mFrameFront);
        mEffects.DrawBlink();
        // An open secret is drawn over the main board, behind a shade at 0.7, in the pocket frame.
        if (layout->mOpenSecret) {
            mShade.SetPosition(0.0f, 0.0f, false);
            mShade.Draw(0.7f);
            DrawLayoutInFrame(layout->mOpenSecret, mPocketBack, mPocketFront);
        }
    }
    // The panel is drawn after the boards, so it lies over them.
    mHud.mTilePanel.Draw();
    // Effect lists are drawn only while no modal window is counted.
    if (mModalCount == 0) {
        mEffects.DrawLists();
    }
}

void TBoardMahjong::DrawOver() {
    mEffects.DrawOver();
}
