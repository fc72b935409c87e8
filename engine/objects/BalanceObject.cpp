/*
 * Works out a weighted total from three magnet sliders and a limited dial, found among the direct
 * children by name. The total as a fraction of full scale is shown on two opposed indicator
 * sliders: the right one shows f and the left one 1 - f. OnShow looks the parts up and balances
 * without animation. Presses and releases rebalance with a glide that Update drives through mBeam.
 * State is saved as the two flags, the beam and the ball mover, and LoadState reads them back in
 * that same order.
 */
#include "engine/objects/BalanceObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ClockArrowObject.h"
#include "engine/objects/IntList.h"
#include "engine/objects/SliderObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float kToRadians = 0.017453292f;
constexpr float kToDegrees = 57.295776f;

} // namespace

TBalanceObject::TBalanceObject() {
    mBeam.mFinishAtOnce = true;
}

void TBalanceObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TTransparentObject::LoadFromXml(element, folder);
    mValues.clear();
    AppendIntList(element, "values", mValues);
    // This only logs. ComputeTotal returns false on the same condition, so a bad list leaves the
    // balance inert and never divides by a full scale of 0.
    if (mValues.size() < 5 || mValues[4] == 0) {
        LogLine("Balance %s: \"values\" needs five entries and a full scale other than 0 (%s)",
                mName.c_str(), XmlPlace(element).c_str());
    }
}

// Searches the direct children only and returns the first one whose name matches, or null.
TObject* TBalanceObject::FindPart(const std::string& id) {
    for (const auto& child : mChildren) {
        if (child && child->mName == id) {
            return child.get();
        }
    }
    return nullptr;
}

void TBalanceObject::OnShow() {
    // magnet1 to magnet3 fill slots 0 to 2; a part of another kind becomes null through
    // dynamic_cast.
    for (int k = 0; k < 3; ++k) {
        mMagnets[k] = dynamic_cast<TSliderObject*>(FindPart("magnet" + std::to_string(k + 1)));
    }
    // The dial is the part named magnet4, and its share is weighted by values[3].
    mDial = dynamic_cast<TLimitedArrowObject*>(FindPart("magnet4"));
    mLeft = dynamic_cast<TSliderObject*>(FindPart("balance_left"));
    mRight = dynamic_cast<TSliderObject*>(FindPart("balance_right"));
    mBall = FindPart("ball");
    Balance(false);
}

bool TBalanceObject::ComputeTotal(int& total) {
    if (mValues.size() < 5 || mValues[4] == 0) {
        return false;
    }
    // Weights and bounds come from data: sum wide and hold the total to the
    // int range rather than overflow.
    long long sum = 0;
    // Equal bounds would divide by zero: such a dial adds no share.
    if (mDial != nullptr && mDial->mUpperBound != mDial->mLowerBound) {
        const float degrees = mDial->GetAngle() * kToDegrees;
        const float range = static_cast<float>(static_cast<long long>(mDial->mUpperBound) -
                                               static_cast<long long>(mDial->mLowerBound));
        // The dial's share shrinks as the angle nears the range: with a range of 90, an angle of
        // 45 degrees and values[3] of 60, it adds (1 - 0.5) * 60 = 30.
        sum += TruncateToInt((1.0f - degrees / range) * static_cast<float>(mValues[3]));
    }
    for (int k = 0; k < 3; ++k) {
        if (mMagnets[k] != nullptr) {
            // Each magnet adds values[k] times its slider value, truncated: values[0] of 40 at 0.5
            // adds 20.
            sum += TruncateToInt(static_cast<float>(mValues[k]) * mMagnets[k]->GetValue());
        }
    }
    total = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    return true;
}

void TBalanceObject::Balance(bool animate) {
    int total = 0;
    if (!ComputeTotal(total)) {
        return;
    }
    // f is the fraction of full scale: a total of 50 out of 100 gives 0.5, putting both indicators
    // at 0.5.
    const float f = static_cast<float>(total) / static_cast<float>(mValues[4]);
    // This is an exact integer match, and with an odd full scale of 101 the target is 50.
    // mBalancedOnce limits reaction 0 to the first match, and it fires even when an indicator is
    // missing.
    if (total == mValues[4] / 2 && !mBalancedOnce) {
        mBalancedOnce = true;
        ApplyEventReactions(0);
    }
    if (mRight == nullptr || mLeft == nullptr) {
        return;
    }
    if (animate) {
        // Glides the right indicator from its present value to f; Update copies mBeam.mCurrent
        // into both indicators until the glide is done.
        mBeam.Start(true, mRight->GetValue(), f, 0.5f);
    } else {
        mRight->SetValue(f);
        mLeft->SetValue(1.0f - f);
    }
}

bool TBalanceObject::OnMouseDown(TObjectMouseEvent* event) {
    Balance(true);
    const bool taken = OfferToChildren(
        [this, event](TObject& child) {
            if (&child == mLeft || &child == mRight) {
                return false;
            }
            return child.OnMouseDown(event);
        },
        false);
    // The balance's own handling runs only when no child took the press.
    return taken || TObject::OnMouseDown(event);
}

bool TBalanceObject::OnMouseUp(TObjectMouseEvent* event) {
    Balance(true);
    const bool taken =
        OfferToChildren([event](TObject& child) { return child.OnMouseUp(event); }, false);
    return taken || TObject::OnMouseUp(event);
}

bool TBalanceObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    const bool taken = OfferToChildren(
        [event, handled](TObject& child) { return child.OnMouseMove(event, handled); }, false);
    return taken || TObject::OnMouseMove(event, handled);
}

void TBalanceObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    mDialArmed = true;
    if (mDial != nullptr) {
        // Update compares the dial's angle against this upper bound, converted to radians.
        mDial->mRightAngle = static_cast<float>(mDial->mUpperBound) * kToRadians;
    }
}

void TBalanceObject::OnEffectorSignal(int channel) {
    (void)channel;
    ApplyEventReactions(1);
}

bool TBalanceObject::Update(float dt) {
    TObject::Update(dt);
    // Only a running glide moves the indicators; Balance(false) sets them directly.
    if (!mBeam.IsDone()) {
        mBeam.Update(dt);
        if (mRight != nullptr && mLeft != nullptr) {
            mRight->SetValue(mBeam.mCurrent);
            mLeft->SetValue(1.0f - mBeam.mCurrent);
        }
    }
    // Strictly below 15 degrees here, unlike the clock hand's snap.
    if (mDialArmed && mDial != nullptr && !mDial->IsDragging() &&
        std::fabs(mDial->GetAngle() - mDial->mRightAngle) * kToDegrees < 15.0f) {
        // The balance disarms before running reactions 2, so they fire once per activation until
        // ActivateAt arms it again.
        mDialArmed = false;
        ApplyEventReactions(2);
    }
    return false;
}

void TBalanceObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The flags are written as single bytes and read back with != 0.
    buffer.WriteByte(mDialArmed ? 1 : 0);
    buffer.WriteByte(mBalancedOnce ? 1 : 0);
    mBeam.SaveState(buffer);
    mBallMover.SaveState(buffer);
}

void TBalanceObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mDialArmed = buffer.ReadByte() != 0;
    mBalancedOnce = buffer.ReadByte() != 0;
    mBeam.LoadState(buffer);
    mBallMover.LoadState(buffer);
}
