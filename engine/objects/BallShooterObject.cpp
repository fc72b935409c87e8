/*
 * Drives a spring launcher from four parts found by id. The handle's pull sets both the spring's
 * stretch and the speed of the shot. A state machine in Update moves the ball from ready to
 * flying, riding and delivering. OnMouseUp shoots from ready. Fly runs one fixed step of flight
 * and moves to riding or back to ready. While riding, the ball follows the bar until the bar
 * passes del_pos; a line mover then carries it to the end point, reaction 0 runs and the launcher
 * locks.
 */
#include "engine/objects/BallShooterObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/SliderObject.h"
#include "engine/scene/SceneSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Shot speed per unit of handle value, in pixels per flight step: a handle value of 0.5 launches
// at 16.5.
constexpr float kSpeedPerPull = 33.0f;
// Taken off the speed each step: from 33 the speed is still 0.14 after 31 steps and is negative
// after 32.
constexpr float kFriction = 1.06f;
constexpr float kDeliveryTime = 0.3f;
// The horizontal clearance the ball needs from both measured bar edges before a bounce or a
// landing counts.
constexpr int kEdgeMargin = 15;
// Vertical tolerance, in pixels, for touching the bar's underside (a bounce) or its top (a
// landing).
constexpr int kBarReach = 10;
// The flight's speed and friction are per step of this length.
constexpr float kFlightStep = 1.0f / 60.0f;
// A longer stall (a dragged window, a breakpoint) runs at most this much
// flight in one update, so a single frame never runs hundreds of steps.
constexpr float kMaxFlightCatchUp = 0.25f;
constexpr float kStepMargin = 1e-5f;

// Positions are worked out in 64 bits (they come from room files) and
// placed as floats.
void Place(TObject& object, int64_t x, int64_t y) {
    object.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}

int Narrow(int64_t value) {
    // Clamps to the int range, so a far-off 64-bit offset saturates and does not wrap.
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void TBallShooterObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mBallId = GetStringAttribute(element, "ball");
    mBarId = GetStringAttribute(element, "bar");
    mHandleId = GetStringAttribute(element, "handle");
    mSpringId = GetStringAttribute(element, "spring");
    mDeliveryX = GetIntAttribute(element, "del_pos", 0);
    mEndX = GetIntAttribute(element, "ach_px", 0);
    mEndY = GetIntAttribute(element, "ach_py", 0);
    mShotSound = GetStringAttribute(element, "shot_sound");
    mKickSound = GetStringAttribute(element, "kick_sound");
}

void TBallShooterObject::FindParts() {
    auto find = [this](const std::string& id) -> TObject* {
        // An empty id gives null without a lookup.
        return id.empty() ? nullptr : FindObject(id);
    };
    mBall = find(mBallId);
    mBar = find(mBarId);
    mHandle = dynamic_cast<TSpringedObject*>(find(mHandleId));
    mSpring = dynamic_cast<TUDFlexibleObject*>(find(mSpringId));
    // The launcher itself is no part.
    if (mBall == this || mBar == this) {
        // A part whose id names the launcher is dropped, so HasParts fails until the ids are
        // corrected.
        mBall = mBall == this ? nullptr : mBall;
        mBar = mBar == this ? nullptr : mBar;
    }
}

bool TBallShooterObject::HasParts() const {
    return mBall != nullptr && mBar != nullptr && mHandle != nullptr && mSpring != nullptr;
}

void TBallShooterObject::OnShow() {
    TObject::OnShow();
    FindParts();
}

bool TBallShooterObject::OnMouseDown(TObjectMouseEvent* event) {
    TObject::OnMouseDown(event);
    if (!mLocked && HasParts()) {
        mHandle->OnMouseDown(event);
    }
    return false;
}

bool TBallShooterObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    TObject::OnMouseMove(event, handled);
    if (!mLocked && HasParts()) {
        // A plain move is passed to the handle as a drag.
        mHandle->OnMouseDrag(event);
    }
    return false;
}

bool TBallShooterObject::OnMouseDrag(TObjectMouseEvent* event) {
    if (mLocked || !HasParts()) {
        return false;
    }
    return mHandle->OnMouseDrag(event);
}

bool TBallShooterObject::OnMouseUp(TObjectMouseEvent* event) {
    TObject::OnMouseUp(event);
    // Only missing parts stop a release; the lock does not.
    if (!HasParts()) {
        return false;
    }
    // The handle starts gliding back; its value is still the pulled one.
    mHandle->OnMouseUp(event);
    // Only a ready launcher shoots; in any other state a release just lets the handle go.
    if (mState == kReady) {
        // The value read here is still the pulled one, so a pull of 0.5 launches at 16.5 pixels a
        // step.
        mSpeed = mHandle->GetValue() * kSpeedPerPull;
        mFriction = kFriction;
        mBall->ActivateAt(0, 0, 0);
        mState = kFlying;
        // The step clock starts from zero, so leftover time from an earlier flight is not counted.
        mStepTime = 0.0f;
        PlayThroughRootSpace(*this, mShotSound);
    }
    return false;
}

void TBallShooterObject::OnEffectorSignal(int channel) {
    (void)channel;
    if (mBall != nullptr) {
        mBall->DeactivateAt(0, 0, 0);
        mBall->mEffector = nullptr;
    }
    // This and the fall-back in Fly are the only ways into kReady, so from the starting kNotReady
    // a shot needs this signal first, unless a loaded state says otherwise.
    mState = kReady;
}

void TBallShooterObject::Fly(int restHeight) {
    TObject& ball = *mBall;
    TObject& bar = *mBar;
    // Moves the ball up by the truncated speed: a speed of 16.5 lifts it 16 pixels, and a negative
    // speed moves it down.
    Place(ball, ball.GetIntX(), int64_t{ball.GetIntY()} - TruncateToInt(mSpeed));
    mSpeed -= mFriction;
    const int64_t ballLeft = ball.GetIntX();
    const int64_t ballTop = ball.GetIntY();
    const int64_t barLeft = bar.GetIntX();
    const int64_t barTop = bar.GetIntY();
    // R is measured from the bar's left edge plus one ball width.
    const int64_t l = std::llabs(ballLeft - (barLeft + bar.GetWidth()));
    const int64_t r = std::llabs(barLeft + ball.GetWidth() - ballLeft);
    // The ball counts as clear only when both measures are at least 15 pixels.
    const bool clear = l >= kEdgeMargin && r >= kEdgeMargin;
    // Meeting the bar's underside while still rising turns the speed downward and puts the ball's
    // top at the bar's middle.
    if (clear && std::llabs(ballTop - (barTop + bar.GetHeight())) <= kBarReach && mSpeed > 0.0f) {
        PlayThroughRootSpace(*this, mKickSound);
        mSpeed = -std::fabs(mSpeed);
        Place(
            ball, ballLeft,
            TruncateToInt(static_cast<float>(barTop) + static_cast<float>(bar.GetHeight()) * 0.5f));
    } else if (clear && std::llabs(ballTop + ball.GetHeight() - barTop) <= kBarReach &&
               mSpeed < 0.0f) {
        // Coming down onto the bar's top seats the ball 0.9 of its height above it. Its offset
        // from the bar is then kept for riding.
        mState = kRiding;
        Place(ball, ballLeft,
              TruncateToInt(static_cast<float>(barTop) -
                            static_cast<float>(ball.GetHeight()) * 0.9f));
        ball.DeactivateAt(0, 0, 0);
        mRideX = Narrow(ball.GetIntX() - barLeft);
        mRideY = Narrow(ball.GetIntY() - barTop);
    } else if (ballTop > restHeight && mSpeed < 0.0f) {
        Place(ball, ballLeft, restHeight);
        ball.DeactivateAt(0, 0, 0);
        mState = kReady;
    }
}

bool TBallShooterObject::Update(float dt) {
    TObject::Update(dt);
    if (mLocked || !HasParts()) {
        return false;
    }
    // The spring shortens as the handle is pulled but never goes below 0.2: a handle value of 0.9
    // still gives a stretch of 0.2.
    mSpring->SetStretch(std::max(1.0f - mHandle->GetValue(), 0.2f));
    // The rest height puts the ball 0.8 of its height above the spring's top: a spring top of 300
    // and a ball 40 high give 268.
    const int restHeight = TruncateToInt(static_cast<float>(mSpring->GetCurrentRect().y) -
                                         0.8f * static_cast<float>(mBall->GetHeight()));
    switch (mState) {
    case kReady:
        // While ready, the ball follows the top of the spring as it is squeezed.
        Place(*mBall, mBall->GetIntX(), restHeight);
        break;
    case kFlying:
        // Not-a-number and negative times add nothing; the margin keeps a
        // frame of exactly one step from missing it by a rounding.
        mStepTime = std::min(mStepTime + (dt > 0.0f ? dt : 0.0f), kMaxFlightCatchUp);
        // Fly may leave the flying state partway through, and that ends the remaining steps.
        while (mState == kFlying && mStepTime >= kFlightStep - kStepMargin) {
            mStepTime -= kFlightStep;
            Fly(restHeight);
        }
        break;
    case kRiding:
        Place(*mBall, int64_t{mBar->GetIntX()} + mRideX, int64_t{mBar->GetIntY()} + mRideY);
        // Delivery starts once the bar's left edge has moved left of del_pos.
        if (mBar->GetIntX() < mDeliveryX) {
            mState = kDelivering;
            mMover.Move(static_cast<float>(mBall->GetIntX()), static_cast<float>(mBall->GetIntY()),
                        static_cast<float>(mEndX), static_cast<float>(mEndY), kDeliveryTime, 0.0f,
                        0, false);
        }
        break;
    case kDelivering:
        mMover.Update(dt);
        Place(*mBall, TruncateToInt(mMover.GetX()), TruncateToInt(mMover.GetY()));
        // When the mover stops, reaction 0 runs, and after Lock the early return at the top of
        // Update skips everything.
        if (!mMover.mRunning) {
            ApplyEventReactions(0);
            Lock();
        }
        break;
    default:
        break;
    }
    return false;
}

void TBallShooterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt16(mState);
    // Speed and friction are saved as whole thousandths: 16.5 becomes 16500 and reads back as
    // 16.5, but finer digits are lost.
    buffer.WriteInt(TruncateToInt(mSpeed * 1000.0f));
    buffer.WriteInt(TruncateToInt(mFriction * 1000.0f));
    mMover.SaveState(buffer);
}

void TBallShooterObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mState = buffer.ReadInt16();
    mSpeed = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mFriction = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mMover.LoadState(buffer);
}
