#include "engine/core/Logger.h"
#include "engine/core/MathUtils.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/Reward.h"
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
    BoardPlaySound("hint");
    mHintList.Clear();
    if (mHintButton) {
        mHintButton->StartRecharge();
    }
    mHintsUsed += 1;
    mNoHintLevel = false;
    // The target cell travels with the hint, so a list that changed meanwhile
    // is never indexed.
    OnHintArrived(cells.front());
}

void TBoardMahjong::OnHintArrived(MosaicItem_t* cell) {
    if (!cell) {
        return;
    }
    auto mark = std::make_unique<TBoardMark>();
    mark->mImage.Load("textures/fx/spark");
    mark->mImage.SetPosition(static_cast<float>(cell->mX + cell->mW / 2),
                             static_cast<float>(cell->mY + cell->mH / 2), true);
    mark->mScaleFrom = 1.0f;
    mark->mScaleTo = 2.0f;
    mark->mDuration = 0.7f;
    mMarks.push_back(std::move(mark));
}

// ---- Time bonus ----

void TBoardMahjong::OnComboMove() {
    if (mBonusTime >= 0.0f) {
        mBonusCount += 1;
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
        // The pop-up holds for 5 s after its 0.5 s flight; the board collects
        // its count before it goes.
        mBonusCount = 1;
        mBonusTime = 5.5f;
        BoardPlaySound("timerbonus");
    }
}

void TBoardMahjong::OnBonusTimeAdd(int count) {
    mComboCount = 0;
    mBonusTime = -1.0f;
    if (TUserInfo::Instance()->GetRireraVettings().mUseTimer) {
        mCountdown.mValue += static_cast<float>(count) * 5.0f;
    }
    mBonusCount = 0;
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

void TBoardMahjong::ShowHelpOnce() {
    const int page = mLayType == 6 ? 2 : (mLayType == 7 ? 1 : 0);
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    bool& shown = progress.mHelpShown[static_cast<size_t>(page)];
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
