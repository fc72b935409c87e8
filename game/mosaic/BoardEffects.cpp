#include "engine/core/Logger.h"
#include "engine/core/MathUtils.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/mosaic/Reward.h"
#include "game/screens/GameHost.h"
#include "game/screens/UserInfo.h"

// ---- Hint ----

void TBoardMahjong::GiveHint() {
    MosaicLayout_t* working = GetWorkingLayout();
    std::vector<MosaicItem_t*> cells;
    if (!working->CollectHintCells(cells) || cells.empty()) {
        return;
    }
    // Kept as the game has it: a hint resets the no-hint level count to 1.
    TRewardConnector::Instance()->mNoHintLevels = 1;
    GamePlaySound("hint");
    mHintList.Clear();
    // The spark carries its target cell, so a cell list that changed meanwhile
    // is never indexed.
    MosaicItem_t* cell = cells.front();
    const int x = mHintButton ? mHintButton->GetCenterX() : 0;
    const int y = mHintButton ? mHintButton->GetY() : 0;
    const std::vector<EffectRemover::Point> targets{
        {cell->mX + cell->mW / 2, cell->mY + cell->mH / 2}};
    mHintList.Add(new EffectRemover(x, y - 20, targets, this, cell), 0.0f);
    if (mHintButton) {
        mHintButton->StartRecharge();
    }
    mHintsUsed += 1;
    mNoHintLevel = false;
}

void TBoardMahjong::OnRemoverHit(EffectRemover* effect, int target, void* user) {
    (void)target;
    if (effect->mTag != 0 || !user) {
        return;
    }
    const auto* cell = static_cast<const MosaicItem_t*>(user);
    mBurstList.Add(
        new EffectChange3One(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2, 5, -5, 2.0f, 0.7f),
        0.0f);
}

// ---- Time bonus ----

void TBoardMahjong::OnComboMove() {
    if (mBonusTime) {
        mBonusTime->AddCount();
        return;
    }
    if (!TUserInfo::Instance()->GetRireraVettings().mShowBonusTime) {
        return;
    }
    mComboCount += 1;
    if (mComboCount == 1) {
        mComboTimer.StartUnit(5.0f);
    } else if (mComboCount == 2) {
        mComboTimer.SetValue(0.0f);
        mBonusTime = std::make_unique<EffectBonusTime>(EffectBonusTimeParams{}, this);
    }
}

void TBoardMahjong::DeleteBonusTime() {
    if (!mBonusTime) {
        return;
    }
    // The board collects the pop-up's bonus before it goes; its destructor
    // calls nobody.
    std::unique_ptr<EffectBonusTime> bonus = std::move(mBonusTime);
    bonus->ReportCount();
}

void TBoardMahjong::OnBonusTimeAdd(int count) {
    mComboCount = 0;
    if (TUserInfo::Instance()->GetRireraVettings().mUseTimer) {
        mCountdown.mValue += static_cast<float>(count) * 5.0f;
    }
}

void TBoardMahjong::OnBonusTimeFly(EffectBonusTime* effect) {
    if (!mTimerLabel || !mTimerLabel->mVisible) {
        return;
    }
    const std::vector<EffectRemover::Point> targets{
        {mTimerLabel->GetCenterX(), mTimerLabel->GetCenterY()}};
    auto* remover = new EffectRemover(static_cast<int>(effect->GetX()),
                                      static_cast<int>(effect->GetY()), targets, this, nullptr);
    remover->mTag = 1;
    mBurstList.Add(remover, 0.0f);
    GamePlaySound("timerbonus");
}

// ---- Timers ----

void TBoardMahjong::OnIncValueDone(IncValue* value) {
    if (value == &mTutorialTimer) {
        RunTutorialStep(static_cast<int>(mTutorialTimer.mUserValue));
    } else if (value == &mSecretDelay) {
        OnMoveResult(static_cast<int>(mSecretDelay.mUserValue));
    } else if (value == &mBlinkTimer) {
        if (mBlinkAllowed && mState == BOARD_PLAYING && GetLayout()->GetCorrectPercent() >= 60) {
            mBlinkTimer.StartUnit(RandomFloat(5.0f, 10.0f));
            mBlink = std::make_unique<EffectBlinkColls>(GetLayout());
            mBlinkCount += 1;
        } else {
            mBlinkTimer.StartUnit(0.5f);
        }
    } else if (value == &mComboTimer) {
        mComboCount = 0;
    }
}

void TBoardMahjong::RunTutorialStep(int step) {
    MosaicLayout_t* layout = GetLayout();
    switch (step) {
    case 1:
        ShowTip("TipLabirythmModeMove");
        break;
    case 2:
        ShowTip("TipLogicMode");
        layout->SetCloseSecretOnOutsideClick(false);
        break;
    case 3:
        layout->SetCloseSecretOnOutsideClick(true);
        ShowTip("TipClickToCloseBoard");
        break;
    case 4:
        layout->SetCloseSecretOnOutsideClick(true);
        ShowTip("TipLabirythmModeSkip");
        break;
    case 5:
        layout->SetCloseSecretOnOutsideClick(true);
        ShowTip("TipSecretSkip");
        break;
    default:
        break;
    }
}

void TBoardMahjong::OnTutorialHidden(const std::string& key) {
    LogLine("tutorial window done = %s", key.c_str());
    if (key == "TipLogicMode") {
        mTutorialTimer.StartUnit(0.3f);
        mTutorialTimer.mUserValue = 3.0f;
    } else if (key == "TipLabirythmMode") {
        mTutorialTimer.StartUnit(0.3f);
        mTutorialTimer.mUserValue = 1.0f;
    } else if (key == "TipLabirythmModeMove") {
        mTutorialTimer.StartUnit(0.5f);
        mTutorialTimer.mUserValue = 4.0f;
    }
}

void TBoardMahjong::ShowTip(const std::string& key) {
    TMyTutorialWindow::ShowTutorial(key, true, -1);
}

// ---- Dialog shadow ----

void TBoardMahjong::ShowDialogShadow(float alpha) {
    mDialogShadow = std::make_unique<TShadow>();
    mDialogShadow->mMaxAlpha = alpha;
    mDialogShadow->mHold = true;
    mDialogShadow->FadeIn();
}

void TBoardMahjong::HideDialogShadow() {
    if (mDialogShadow) {
        mDialogShadow->FadeOut();
    }
}

// ---- Help pages ----

TBoardMahjong::HelpPageChoice TBoardMahjong::HelpPageFor(int32_t gameType) {
    // The flag indexes stay those saved profiles already hold; the page is
    // the one of "help.xml" that explains the kind.
    const TGameTypeInfo& info = GameTypeInfo(gameType);
    return {info.mHelpFlag, info.mHelpPage};
}

void TBoardMahjong::ShowHelpOnce() {
    const HelpPageChoice choice = HelpPageFor(mLayType);
    const int page = choice.mPage;
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    bool& shown = progress.mHelpShown[static_cast<size_t>(choice.mFlag)];
    if (shown) {
        return;
    }
    const TBoardWindowMakers& makers = BoardWindowMakers();
    if (!makers.mHelp) {
        return;
    }
    shown = true;
    if (TMyWindow* help = makers.mHelp(this, page)) {
        help->mShowDelay = 1.5f;
        TMyWindowManager::Get()->AddPopup(help);
    }
}
