#include "game/mosaic/BoardEffects.h"

#include "engine/core/Logger.h"
#include "engine/core/MathUtils.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/mosaic/EffectOneBomb.h"
#include "game/mosaic/Reward.h"
#include "game/screens/GameHost.h"
#include "game/screens/UserInfo.h"

namespace {

// A secret is open and still to be solved: one solved closes within half a
// second, too soon to be taught with.
bool SecretToTeach(TBoardMahjong& board) {
    const MosaicLayout_t* secret = board.GetLayout()->mOpenSecret;
    return secret && !secret->mSolved;
}

// The tip of the secrets due now, in the order a player meets them, as the
// tutorial timer's step: 2 "TipLogicMode", 3 "TipClickToCloseBoard", 5
// "TipSecretSkip" (from the second secret opened on); 0 when none is or no
// secret is open to be taught with. A tip that could not show (no secret open
// at its time, another tip up) is still due the next time this is asked.
int SecretTipDue(TBoardMahjong& board) {
    // A level left (or ended) teaches nothing more, though its board may
    // still be playing on its way off the screen.
    if (board.mState != BOARD_PLAYING || !SecretToTeach(board) ||
        !TUserInfo::Instance()->GetCurrentProgress().mLevelActive) {
        return 0;
    }
    // Seen as the pop-up reads it, in the player's profile.
    TGuiHost& host = TGuiHost::Get();
    if (!host.HasProfilePair("IHelpShown", "TipLogicMode")) {
        return 2;
    }
    if (!host.HasProfilePair("IHelpShown", "TipClickToCloseBoard")) {
        return 3;
    }
    // At least two, not exactly: profiles saved while the main board's return
    // was counted too hold a count already past 2, and their players have
    // still to be shown the skip once.
    if (TUserInfo::Instance()->mSecretsOpened >= 2 &&
        !host.HasProfilePair("IHelpShown", "TipSecretSkip")) {
        return 5;
    }
    return 0;
}

} // namespace

// ---- The effects part ----

TBoardEffects::TBoardEffects(TBoardMahjong& board) : mBoard(board) {
    mBurstList.mListener = this;
    mComboTimer.mListener = this;
    mBlinkTimer.mListener = this;
}

TBoardEffects::~TBoardEffects() {
    ClearAll();
}

void TBoardEffects::ClearAll() {
    // Nothing here calls back: the lists hold plain drawables, and the
    // pop-up's bonus is not collected at teardown.
    mBlink.reset();
    mBonusTime.reset();
    mDialogShadow.reset();
    mHintList.Clear();
    mBurstList.Clear();
    mBannerList.Clear();
}

void TBoardEffects::ResetForLevel(bool blinkAllowed) {
    mBlinkAllowed = blinkAllowed;
    mHintList.Clear();
    mBurstList.Clear();
    mBannerList.Clear();
    mComboCount = 0;
    mBonusTime.reset();
    mBlink.reset();
    mBlinkCount = 0;
    mBlinkTimer.StartUnit(2.0f);
    mComboTimer.SetValue(0.0f);
}

void TBoardEffects::ResetCombo() {
    mComboTimer.SetValue(0.0f);
    mComboCount = 0;
}

void TBoardEffects::UpdateShadow(float dt) {
    if (mDialogShadow) {
        mDialogShadow->Update(dt);
        if (mDialogShadow->mFinished) {
            mDialogShadow.reset();
        }
    }
}

void TBoardEffects::UpdateLists(float dt) {
    mBannerList.Update(dt);
    mBurstList.Update(dt);
    mHintList.Update(dt);
}

void TBoardEffects::UpdateBlink(float dt) {
    mBlinkTimer.Update(dt);
    if (mBlink && mBlink->Update(dt)) {
        mBlink.reset();
    }
}

void TBoardEffects::UpdateBonusTime(float dt) {
    if (mBonusTime && mBonusTime->Update(dt)) {
        DeleteBonusTime();
    }
}

void TBoardEffects::DrawBlink() {
    if (mBlink) {
        mBlink->Draw(1.0f);
    }
}

void TBoardEffects::DrawLists() {
    mHintList.Draw();
    mBannerList.Draw();
    mBurstList.Draw();
}

void TBoardEffects::DrawOver() {
    // The bonus-time burst goes over the HUD it flies out of, under the
    // shadow of a dialog.
    if (mBonusTime) {
        mBonusTime->DrawEffect();
    }
    if (mDialogShadow) {
        mDialogShadow->Draw();
    }
}

// ---- Banners and mistake marks ----

void TBoardEffects::AddBanner(const std::string& image, int32_t kind) {
    mBannerList.Add(
        new EffectGo(image, mDesignWidth / 2, mDesignHeight / 2, 0.5f, this, kind, 1.5f), 0.0f);
}

void TBoardEffects::OnEffectGoShown(EffectGo* effect) {
    mBoard.OnEffectGoShown(effect);
}

void TBoardEffects::OnEffectGoDone(EffectGo* effect) {
    mBoard.OnEffectGoDone(effect);
}

void TBoardEffects::AddMistakeMark(const MosaicItem_t& cell, bool bomb) {
    const auto cx = static_cast<float>(cell.mX + cell.mW / 2);
    const auto cy = static_cast<float>(cell.mY + cell.mH / 2);
    if (bomb) {
        mBannerList.Add(new EffectOneBomb(cx, cy, 1.0f, 0.5f, 1.0f, EffectOneBomb::kBombImage),
                        0.0f);
    } else {
        mBannerList.Add(new EffectOneBomb(cx, cy, 1.0f, 1.0f, 1.5f, EffectOneBomb::kMistakeImage),
                        0.0f);
    }
}

// ---- Hint ----

void TBoardEffects::StartHintSpark(int fromX, int fromY, MosaicItem_t* cell) {
    mHintList.Clear();
    // The spark carries its target cell, so a cell list that changed meanwhile
    // is never indexed.
    const std::vector<EffectRemover::Point> targets{
        {cell->mX + cell->mW / 2, cell->mY + cell->mH / 2}};
    mHintList.Add(new EffectRemover(fromX, fromY, targets, this, cell), 0.0f);
}

void TBoardEffects::OnRemoverHit(EffectRemover* effect, int target, void* user) {
    (void)target;
    if (effect->mTag != 0 || !user) {
        return;
    }
    const auto* cell = static_cast<const MosaicItem_t*>(user);
    mBurstList.Add(new EffectChange3One(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2, 5, -5,
                                        2.0f, 0.7f, EffectChange3One::Rings::Hint),
                   0.0f);
}

// ---- Time bonus ----

void TBoardEffects::OnComboMove() {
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

void TBoardEffects::DeleteBonusTime() {
    if (!mBonusTime) {
        return;
    }
    // The board collects the pop-up's bonus before it goes; its destructor
    // calls nobody.
    std::unique_ptr<EffectBonusTime> bonus = std::move(mBonusTime);
    bonus->ReportCount();
}

void TBoardEffects::OnBonusTimeAdd(int count) {
    mBoard.OnBonusTimeAdd(count);
}

void TBoardEffects::OnBonusTimeFly(EffectBonusTime* effect) {
    TSimpleTextImage* timer = mBoard.mHud.mTimerLabel;
    if (!timer || !timer->mVisible) {
        return;
    }
    const std::vector<EffectRemover::Point> targets{{timer->GetCenterX(), timer->GetCenterY()}};
    auto* remover = new EffectRemover(static_cast<int>(effect->GetX()),
                                      static_cast<int>(effect->GetY()), targets, this, nullptr);
    remover->mTag = 1;
    mBurstList.Add(remover, 0.0f);
    GamePlaySound("timerbonus");
}

// ---- Timers ----

void TBoardEffects::OnIncValueDone(IncValue* value) {
    if (value == &mBlinkTimer) {
        MosaicLayout_t* layout = mBoard.GetLayout();
        if (mBlinkAllowed && mBoard.mState == BOARD_PLAYING && layout->GetCorrectPercent() >= 60) {
            mBlinkTimer.StartUnit(RandomFloat(5.0f, 10.0f));
            mBlink = std::make_unique<EffectBlinkColls>(layout);
            mBlinkCount += 1;
        } else {
            mBlinkTimer.StartUnit(0.5f);
        }
    } else if (value == &mComboTimer) {
        mComboCount = 0;
    }
}

// ---- Dialog shadow ----

void TBoardEffects::ShowDialogShadow(float alpha) {
    mDialogShadow = std::make_unique<TShadow>();
    mDialogShadow->mMaxAlpha = alpha;
    mDialogShadow->mHold = true;
    mDialogShadow->FadeIn();
}

void TBoardEffects::HideDialogShadow() {
    if (mDialogShadow) {
        mDialogShadow->FadeOut();
    }
}

// ---- The board's hint, bonus time, timers, tips and help pages ----

void TBoardMahjong::GiveHint() {
    MosaicLayout_t* working = GetWorkingLayout();
    std::vector<MosaicItem_t*> cells;
    if (!working->CollectHintCells(cells) || cells.empty()) {
        return;
    }
    // Kept as the game has it: a hint resets the no-hint level count to 1.
    TRewardConnector::Instance()->mNoHintLevels = 1;
    GamePlaySound("hint");
    TStandartRegenerateButton* button = mHud.mHintButton;
    const int x = button ? button->GetCenterX() : 0;
    const int y = button ? button->GetY() : 0;
    mEffects.StartHintSpark(x, y - 20, cells.front());
    if (button) {
        button->StartRecharge();
    }
    mHintsUsed += 1;
    mNoHintLevel = false;
}

void TBoardMahjong::OnBonusTimeAdd(int count) {
    mEffects.mComboCount = 0;
    // A bonus that lands after the end adds nothing: the countdown stopped there.
    if (TUserInfo::Instance()->GetRireraVettings().mUseTimer && !mLevelDone) {
        mCountdown.mValue += static_cast<float>(count) * 5.0f;
    }
}

void TBoardMahjong::OnIncValueDone(IncValue* value) {
    if (value == &mTutorialTimer) {
        RunTutorialStep(static_cast<int>(mTutorialTimer.mUserValue));
    } else if (value == &mSecretDelay) {
        OnMoveResult(static_cast<int>(mSecretDelay.mUserValue));
    }
}

void TBoardMahjong::RunTutorialStep(int step) {
    MosaicLayout_t* layout = GetLayout();
    switch (step) {
    case 1:
        ShowTip("TipLabirythmModeMove");
        break;
    case 2:
        // A click beside the secret is kept from closing it only while the
        // tip that says so is really up.
        if (SecretToTeach(*this) && ShowTip("TipLogicMode")) {
            layout->SetCloseSecretOnOutsideClick(false);
        }
        break;
    // The tips that speak of the open secret come only over one; with none
    // open they wait for the next secret opened (OnSecretOpened).
    case 3:
        layout->SetCloseSecretOnOutsideClick(true);
        if (SecretToTeach(*this)) {
            ShowTip("TipClickToCloseBoard");
        }
        break;
    case 4:
        layout->SetCloseSecretOnOutsideClick(true);
        ShowTip("TipLabirythmModeSkip");
        break;
    case 5:
        layout->SetCloseSecretOnOutsideClick(true);
        if (SecretToTeach(*this)) {
            ShowTip("TipSecretSkip");
        }
        break;
    default:
        break;
    }
}

void TBoardMahjong::OnTutorialHidden(const std::string& key) {
    LogLine("tutorial window done = %s", key.c_str());
    if (key == "TipLogicMode") {
        // Gone: a click beside the secret closes it again from now on.
        GetLayout()->SetCloseSecretOnOutsideClick(true);
    }
    if (key == "TipLabirythmMode") {
        mTutorialTimer.StartUnit(0.3f);
        mTutorialTimer.mUserValue = 1.0f;
    } else if (key == "TipLabirythmModeMove") {
        mTutorialTimer.StartUnit(0.5f);
        mTutorialTimer.mUserValue = 4.0f;
    } else {
        // The secret's next tip, or one that could not show over this one.
        ScheduleSecretTip(false);
    }
}

void TBoardMahjong::ScheduleSecretTip(bool opened) {
    const int step = SecretTipDue(*this);
    if (step == 0) {
        return;
    }
    mTutorialTimer.StartUnit(step == 5 ? 0.5f : (opened ? 1.0f : 0.3f));
    mTutorialTimer.mUserValue = static_cast<float>(step);
}

void TBoardMahjong::WithdrawSecretTips() {
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    if (!tip) {
        return;
    }
    // One step is up at a time.
    for (const char* key : {"TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"}) {
        if (tip->Withdraw(key)) {
            return;
        }
    }
}

bool TBoardMahjong::ShowTip(const std::string& key) {
    if (mFocusPaused) {
        // A tip read already is not due: the next one asked waits instead.
        if (mTipDue.empty() && !TGuiHost::Get().HasProfilePair("IHelpShown", key)) {
            mTipDue = key;
        }
        return false;
    }
    return TMyTutorialWindow::ShowTutorial(key, true, -1);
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
    TMyWindow* help = TBoardHost::Get().MakeHelpWindow(this, page);
    if (!help) {
        return;
    }
    shown = true;
    help->mShowDelay = 1.5f;
    TMyWindowManager::Get()->AddPopup(help);
}
