/*
 * Runs a ball through a small state machine that Update advances. ActivateAt launches a ready ball
 * toward its end point, and each update flies it with the line mover and then tests the way just
 * covered against the barrier with Sweep. A hit on the barrier's underside, or the end of the
 * outward flight followed by a short wait, turns the ball back toward its start. Landing on the
 * barrier's top makes it ride at a fixed offset until the barrier's x reaches the off-board x,
 * which locks the barrier and sends the ball to its delivery point. NoteBarrier closes every
 * active update by recording where the visible barrier stood.
 */
#include "engine/objects/GunBallObject.h"

#include "engine/core/XmlReader.h"
#include "engine/rooms/GameSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Durations in seconds for the mover or the wait timer: each flight out or back, the pause at the
// end point, and the delivery flight.
constexpr float kFlightTime = 1.2f;
constexpr float kWaitTime = 0.07f;
constexpr float kDeliveryTime = 0.5f;
// Largest distance in units between the ball's edge and the barrier's face that Meets still counts
// as a catch.
constexpr int kCatchDistance = 7;

// Saturates a 64-bit sum or sample back into int, so offsets from far-off room coordinates clamp
// instead of wrapping.
int Narrow(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void TGunBallObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // The loaded position becomes the start: every flight out begins there and every flight back
    // ends there.
    mStartX = TruncateToInt(mX);
    mStartY = TruncateToInt(mY);
    mEndX = GetIntAttribute(element, "endX", 0);
    mEndY = GetIntAttribute(element, "endY", 0);
    mDeliveredX = GetIntAttribute(element, "deliveredX", 0);
    mDeliveredY = GetIntAttribute(element, "deliveredY", 0);
    mBarrierId = GetStringAttribute(element, "barrier");
    mOffBoardX = GetIntAttribute(element, "offBoardX", 0);
    mState = kReady;
}

TObject* TGunBallObject::FindBarrier() const {
    if (mBarrierId.empty()) {
        return nullptr;
    }
    auto* space = dynamic_cast<TGameSpace*>(GetRootSpace());
    if (space == nullptr) {
        return nullptr;
    }
    TObject* barrier = space->FindObject(mBarrierId);
    // A barrier id that names the ball itself counts as no barrier, so the ball never sweeps
    // against itself.
    return barrier != this ? barrier : nullptr;
}

void TGunBallObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    if (mState != kReady) {
        return;
    }
    // Only a ready ball launches; an activation during a flight or after delivery still runs the
    // base activation but changes nothing else.
    mState = kOut;
    // Cleared so the first sweep of this flight takes the barrier as standing still where it is,
    // not at a place noted in an earlier flight.
    mBarrierSeen = false;
    mMover.Move(static_cast<float>(mStartX), static_cast<float>(mStartY), static_cast<float>(mEndX),
                static_cast<float>(mEndY), kFlightTime, 0.0f, 0, false);
}

// Starts from the current whole-unit position, so a turn in mid-flight carries on from where the
// ball is.
void TGunBallObject::FlyTo(int x, int y, float seconds) {
    mMover.Move(static_cast<float>(GetIntX()), static_cast<float>(GetIntY()), static_cast<float>(x),
                static_cast<float>(y), seconds, 0.0f, 0, false);
}

bool TGunBallObject::Fly(float dt) {
    mMover.Update(dt);
    // Positions are truncated to whole units, so the points Sweep samples between are the same
    // whole-unit points.
    SetPosition(static_cast<float>(TruncateToInt(mMover.GetX())),
                static_cast<float>(TruncateToInt(mMover.GetY())), true);
    return !mMover.mRunning;
}

namespace {

struct Box {
    int64_t x;
    int64_t y;
    int64_t w;
    int64_t h;
};

// Positive-area overlap (touching edges do not count) with the ball's top
// near the barrier's underside, or its bottom near the barrier's top.
bool Meets(const Box& ball, const Box& barrier, bool underside) {
    const bool overlap =
        std::max(ball.x, barrier.x) < std::min(ball.x + ball.w, barrier.x + barrier.w) &&
        std::max(ball.y, barrier.y) < std::min(ball.y + ball.h, barrier.y + barrier.h);
    if (!overlap) {
        return false;
    }
    // Example: barrier at y 100 with height 20 and ball at y 115 gives an underside gap of 115 -
    // 100 - 20 = -5, within 7, so it is caught.
    const int64_t gap = underside ? ball.y - barrier.y - barrier.h : ball.y - barrier.y + ball.h;
    return std::llabs(gap) <= kCatchDistance;
}

int64_t Along(int64_t from, int64_t to, int step, int steps) {
    // Example: from 10 to 20 in 4 steps, step 1 gives 10 + llround(2.5) = 13; step 4 lands exactly
    // on `to`.
    return from + std::llround(static_cast<double>(to - from) * step / steps);
}

// Enough samples that the ball moves at most one unit against the barrier
// between two of them; bounded, as positions come from room files.
constexpr int64_t kMaxSamples = 4096;

} // namespace

bool TGunBallObject::Sweep(TObject& barrier, Point from, Catch kind, Point& ball, Point& at) {
    const Point to{GetIntX(), GetIntY()};
    const Point now{barrier.GetIntX(), barrier.GetIntY()};
    const Point was = mBarrierSeen ? Point{mBarrierX, mBarrierY} : now;
    // Motion of the ball relative to the barrier. Example: the ball moves 0 to 12 while the
    // barrier moves 5 to 8, so dx = 12 - 3 = 9 and there are 9 samples.
    const int64_t dx = (int64_t{to.x} - from.x) - (int64_t{now.x} - was.x);
    const int64_t dy = (int64_t{to.y} - from.y) - (int64_t{now.y} - was.y);
    // At least one sample, so a pair that did not move is still tested at their current places.
    const auto steps = static_cast<int>(
        std::clamp<int64_t>(std::max(std::llabs(dx), std::llabs(dy)), 1, kMaxSamples));
    const int64_t w = GetWidth();
    const int64_t h = GetHeight();
    const int64_t bw = barrier.GetWidth();
    const int64_t bh = barrier.GetHeight();
    // The start of the way is not sampled; samples run in order, so the first meeting found is the
    // one returned.
    for (int i = 1; i <= steps; ++i) {
        const Box b{Along(from.x, to.x, i, steps), Along(from.y, to.y, i, steps), w, h};
        const Box q{Along(was.x, now.x, i, steps), Along(was.y, now.y, i, steps), bw, bh};
        if (Meets(b, q, kind == Catch::kUnderside)) {
            ball = Point{Narrow(b.x), Narrow(b.y)};
            at = Point{Narrow(q.x), Narrow(q.y)};
            return true;
        }
    }
    return false;
}

void TGunBallObject::NoteBarrier(TObject* barrier) {
    mBarrierSeen = barrier != nullptr;
    if (barrier != nullptr) {
        mBarrierX = barrier->GetIntX();
        mBarrierY = barrier->GetIntY();
    }
}

bool TGunBallObject::Update(float dt) {
    TObject::Update(dt);
    if (mState == kReady || mState == kDelivered) {
        return false;
    }
    // A hidden barrier has gone from the player's view: it catches nothing
    // and carries nothing, though a delivery still unlocks it.
    TObject* const barrier = FindBarrier();
    TObject* const present = barrier != nullptr && barrier->IsVisible() ? barrier : nullptr;
    Point ball;
    Point at;
    switch (mState) {
    case kOut: {
        const Point from{GetIntX(), GetIntY()};
        if (Fly(dt)) {
            mState = kWait;
            mWait.Start(kWaitTime);
        }
        // Tested after Fly even when the flight has just ended, so a catch in that last step wins
        // over the wait.
        if (present != nullptr && Sweep(*present, from, Catch::kUnderside, ball, at)) {
            // Sent back from where it met the underside.
            SetPosition(static_cast<float>(ball.x), static_cast<float>(ball.y), true);
            mState = kBack;
            FlyTo(mStartX, mStartY, kFlightTime);
        }
        break;
    }
    case kWait:
        if (mWait.IsActive()) {
            mWait.mElapsed += dt;
        }
        // A timer that is not active ends the wait at once.
        if (!mWait.IsActive() || mWait.mElapsed >= mWait.mDuration) {
            mWait.mActive = 0;
            mState = kBack;
            FlyTo(mStartX, mStartY, kFlightTime);
        }
        break;
    case kBack: {
        const Point from{GetIntX(), GetIntY()};
        const bool finished = Fly(dt);
        if (present != nullptr && Sweep(*present, from, Catch::kTop, ball, at)) {
            // On the barrier's top, where it landed on it.
            mState = kRide;
            // Example: the ball met the barrier at ball x 130 and barrier x 100, so it rides 30
            // units right of the barrier's x with its bottom on the barrier's top.
            mRideX = Narrow(int64_t{ball.x} - at.x);
            mRideY = Narrow(-int64_t{GetHeight()});
            // Placed from the barrier's current position rather than the sampled one, so the ride
            // starts in step with the barrier.
            SetPosition(static_cast<float>(int64_t{present->GetIntX()} + mRideX),
                        static_cast<float>(int64_t{present->GetIntY()} + mRideY), true);
        }
        if (finished) {
            mState = kReady;
        }
        break;
    }
    case kRide: {
        if (present == nullptr) {
            // The barrier went: nothing carries the ball any more.
            mState = kBack;
            FlyTo(mStartX, mStartY, kFlightTime);
            break;
        }
        // Reached or passed since the last update: a barrier that moves more
        // than a unit an update would otherwise step over the off-board x.
        const int x = present->GetIntX();
        const int last = mBarrierSeen ? mBarrierX : x;
        // Example: the barrier was at x 300 and is now at 280 with an off-board x of 290; 280 <=
        // 290 <= 300, so delivery starts.
        if (std::min(last, x) <= mOffBoardX && mOffBoardX <= std::max(last, x)) {
            mState = kDeliver;
            FlyTo(mDeliveredX, mDeliveredY, kDeliveryTime);
            // The barrier stays locked for the whole delivery flight; the kDeliver case unlocks
            // it.
            present->Lock();
        } else {
            SetPosition(static_cast<float>(int64_t{x} + mRideX),
                        static_cast<float>(int64_t{present->GetIntY()} + mRideY), true);
        }
        break;
    }
    case kDeliver:
        if (Fly(dt)) {
            mState = kDelivered;
            if (barrier != nullptr) {
                barrier->Unlock();
            }
            SetVisible(false);
            ApplyEventReactions(0);
        }
        break;
    default:
        break;
    }
    // Runs after every state change too; a hidden or missing barrier clears mBarrierSeen, so when
    // it returns its next sweep starts from where it then stands.
    NoteBarrier(present);
    return false;
}
