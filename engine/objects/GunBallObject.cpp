#include "engine/objects/GunBallObject.h"

#include "engine/core/XmlReader.h"
#include "engine/rooms/GameSpace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr float kFlightTime = 1.2f;
constexpr float kWaitTime = 0.07f;
constexpr float kDeliveryTime = 0.5f;
constexpr int kCatchDistance = 7;

int Narrow(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void TGunBallObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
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
    return barrier != this ? barrier : nullptr;
}

void TGunBallObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    if (mState != kReady) {
        return;
    }
    mState = kOut;
    mMover.Move(static_cast<float>(mStartX), static_cast<float>(mStartY), static_cast<float>(mEndX),
                static_cast<float>(mEndY), kFlightTime, 0.0f, 0, false);
}

void TGunBallObject::FlyTo(int x, int y, float seconds) {
    mMover.Move(static_cast<float>(GetIntX()), static_cast<float>(GetIntY()), static_cast<float>(x),
                static_cast<float>(y), seconds, 0.0f, 0, false);
}

bool TGunBallObject::Fly(float dt) {
    mMover.Update(dt);
    SetPosition(static_cast<float>(TruncateToInt(mMover.GetX())),
                static_cast<float>(TruncateToInt(mMover.GetY())), true);
    return !mMover.mRunning;
}

bool TGunBallObject::Overlaps(TObject& other) {
    // In 64 bits: positions and sizes come from room files.
    const int64_t left = std::max<int64_t>(GetIntX(), other.GetIntX());
    const int64_t right = std::min<int64_t>(int64_t{GetIntX()} + GetWidth(),
                                            int64_t{other.GetIntX()} + other.GetWidth());
    const int64_t top = std::max<int64_t>(GetIntY(), other.GetIntY());
    const int64_t bottom = std::min<int64_t>(int64_t{GetIntY()} + GetHeight(),
                                             int64_t{other.GetIntY()} + other.GetHeight());
    return right > left && bottom > top;
}

bool TGunBallObject::Update(float dt) {
    TObject::Update(dt);
    TObject* barrier = nullptr;
    if (mState != kReady && mState != kWait && mState != kDelivered) {
        barrier = FindBarrier();
    }
    switch (mState) {
    case kOut:
        if (Fly(dt)) {
            mState = kWait;
            mWait.Start(kWaitTime);
        }
        if (barrier != nullptr && Overlaps(*barrier) &&
            std::llabs(int64_t{GetIntY()} - barrier->GetIntY() - barrier->GetHeight()) <=
                kCatchDistance) {
            mState = kBack;
            FlyTo(mStartX, mStartY, kFlightTime);
        }
        break;
    case kWait:
        if (mWait.IsActive()) {
            mWait.mElapsed += dt;
        }
        if (!mWait.IsActive() || mWait.mElapsed >= mWait.mDuration) {
            mWait.mActive = 0;
            mState = kBack;
            FlyTo(mStartX, mStartY, kFlightTime);
        }
        break;
    case kBack: {
        const bool finished = Fly(dt);
        if (barrier != nullptr && Overlaps(*barrier) &&
            std::llabs(int64_t{GetIntY()} - barrier->GetIntY() + GetHeight()) <= kCatchDistance) {
            mState = kRide;
            SetPosition(static_cast<float>(GetIntX()),
                        static_cast<float>(int64_t{barrier->GetIntY()} - GetHeight()), true);
            mRideX = Narrow(int64_t{GetIntX()} - barrier->GetIntX());
            mRideY = Narrow(int64_t{GetIntY()} - barrier->GetIntY());
        }
        if (finished) {
            mState = kReady;
        }
        break;
    }
    case kRide:
        if (barrier == nullptr) {
            break;
        }
        if (barrier->GetIntX() == mOffBoardX) {
            mState = kDeliver;
            FlyTo(mDeliveredX, mDeliveredY, kDeliveryTime);
            barrier->Lock();
        } else {
            SetPosition(static_cast<float>(int64_t{barrier->GetIntX()} + mRideX),
                        static_cast<float>(int64_t{barrier->GetIntY()} + mRideY), true);
        }
        break;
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
    return false;
}
