/*
 * Runs a bonus-time pop-up that moves from a start point to an end point, holds there showing a
 * count, then moves back while fading out. mState drives it: 0 moves in, 1 counts down the hold,
 * and 2 moves out. AddCount refills the hold. FlyOut hands the pop-up to the listener as it
 * leaves, and ReportCount passes the count to the listener at most once.
 */
#include "game/mosaic/EffectBonusTime.h"

#include "engine/gui/SimpleTextImage.h"
#include "game/screens/GameHost.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kAddSound = "newpair";
constexpr const char* kFont = "big";
constexpr int kTextWidth = 54;
constexpr int kTextHeight = 34;

} // namespace

EffectBonusTime::EffectBonusTime(const EffectBonusTimeParams& params,
                                 EffectBonusTimeListener* listener)
    : mParams(params), mListener(listener), mText(std::make_unique<TSimpleTextImage>()) {
    const float startX = static_cast<float>(mParams.startX);
    const float startY = static_cast<float>(mParams.startY);
    mMover.Move(startX, startY, static_cast<float>(mParams.endX), static_cast<float>(mParams.endY),
                mParams.moveTime, 0.0f, 0, false);
    // Fades in over half the move time, taken as an absolute value so the duration is not
    // negative, after a delay of a third of the move time.
    mFade.Start(true, 0.0f, 1.0f, std::fabs(mParams.moveTime * 0.5f));
    mFade.mDelay = mParams.moveTime / 3.0f;
    mHoldCountdown.mValue = mParams.holdTime;
    mHoldCountdown.mCountingDown = true;
    // The hold countdown stays stopped until the entry move ends, and Update then starts it.
    mHoldCountdown.mStopped = true;

    mCombo.LoadFromFile(true, kSequencePath);
    if (mCombo.GetItemCount() > 0) {
        // Spreads the sequence over the hold: a 2-second hold with 4 items gives 0.5 seconds per
        // item.
        mCombo.SetItemTime(mParams.holdTime / static_cast<float>(mCombo.GetItemCount()));
    }
    mCombo.Start();
    mCombo.mStayOnLast = true;
    mCombo.SetPosition(startX, startY, true);

    mText->SetFont(kFont);
    mText->SetPosition(mParams.endX + mParams.textOffsetX, mParams.endY + mParams.textOffsetY);
    mText->SetSize(kTextWidth, kTextHeight);
    mText->mColor = TColorF{0.0f, 0.0f, 1.0f, 1.0f};
    mText->mHoverColor = mText->mColor;
    mText->SetText(std::to_string(mCount));
}

EffectBonusTime::~EffectBonusTime() = default;

void EffectBonusTime::AddCount() {
    GamePlaySound(kAddSound);
    ++mCount;
    // Refilling the countdown keeps the pop-up up for a full hold time after each added count.
    mHoldCountdown.mValue = mParams.holdTime;
    mText->SetText(std::to_string(mCount));
    mCombo.Start();
}

void EffectBonusTime::ReportCount() {
    if (mReported) {
        return;
    }
    mReported = true;
    if (mListener) {
        mListener->OnBonusTimeAdd(mCount);
    }
}

void EffectBonusTime::FlyOut() {
    // Reverses the entry move, from the end point back to the start point.
    mMover.Move(static_cast<float>(mParams.endX), static_cast<float>(mParams.endY),
                static_cast<float>(mParams.startX), static_cast<float>(mParams.startY),
                mParams.moveTime, 0.0f, 0, false);
    // Clears the entry delay so the fade-out starts at once.
    mFade.mDelay = 0.0f;
    mFade.Start(true, 1.0f, 0.0f, std::fabs(mParams.moveTime * 0.5f));
    mState = 2;
    // The place it leaves from: where its spark to the timer starts.
    DrawObject::SetPosition(static_cast<float>(mParams.endX), static_cast<float>(mParams.endY),
                            false);
    if (mListener) {
        // Last: nothing of the pop-up is touched after the call.
        mListener->OnBonusTimeFly(this);
    }
}

bool EffectBonusTime::Update(float dt) {
    if (mFinished) {
        return true;
    }
    mCombo.Update(dt);
    // The combo, the object and the text follow the mover on every update, before the state step,
    // and the text keeps its offset from the mover.
    mCombo.SetPosition(mMover.GetX(), mMover.GetY(), true);
    DrawObject::SetPosition(mMover.GetX(), mMover.GetY(), false);
    mText->SetPosition(static_cast<int>(static_cast<float>(mParams.textOffsetX) + mMover.GetX()),
                       static_cast<int>(static_cast<float>(mParams.textOffsetY) + mMover.GetY()));
    mFade.Update(dt);
    if (mState == 0) {
        // Either the update's result or the mover's done flag ends the entry move and starts the
        // hold.
        if (mMover.Update(dt) || mMover.mDone) {
            mCombo.SetPosition(mMover.GetX(), mMover.GetY(), true);
            mHoldCountdown.mStopped = false;
            mState = 1;
        }
    } else if (mState == 1) {
        mHoldCountdown.Update(dt);
        if (mHoldCountdown.mValue <= 0.0f) {
            FlyOut();
            // Returns at once, since the listener has already been called inside FlyOut.
            return false;
        }
    } else if (mMover.Update(dt) || mMover.mDone) {
        mCombo.SetPosition(mMover.GetX(), mMover.GetY(), true);
        mFinished = true;
    }
    return mFinished;
}

void EffectBonusTime::DrawEffect() {
    const float alpha = mFade.GetValue();
    mCombo.Draw(alpha);
    mText->mAlpha = alpha;
    mText->Draw();
}
