/*
 * Moves and animates effector owners along precomputed paths. TTrajectoryMover loads a library of
 * trajectories from a file, or builds one arc from "ellipse" attributes, and gives each trajectory
 * a run time. Start turns that time into a speed for a MoveObj_t, which Update then steps.
 * TTrajectoryEffector copies the mover's position and angle onto its owner every update.
 * TCadrEffector reconfigures a frame strip once, when its owner is set. TShakeEffector builds
 * random five-segment line paths around the owner's rest point until Stop sends it back to rest.
 */
#include "engine/scene/PathEffectors.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/CadrImage.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/ObjectRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// This is pi/180.
constexpr float kDegreesToRadians = 0.017453292f;

// The result lies in [0, 32766/32767], so it never reaches 1.
float RandomFraction() {
    return static_cast<float>(std::rand() % 32767) / 32767.0f;
}

} // namespace

void TTrajectoryMover::LoadFromXml(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    mFileName = GetStringAttribute(element, "trajfile", "");
    mCalcAngle = GetBoolAttribute(element, "calc_angle", mCalcAngle);
    // The index is kept when the attribute is absent, so it defaults to 0.
    mIndex = GetIntAttribute(element, "trajindex", mIndex);
    if (mFileName == "ellipse") {
        const int x1 = GetIntAttribute(element, "elipsex1", 0);
        const int y1 = GetIntAttribute(element, "elipsey1", 0);
        const int w = GetIntAttribute(element, "elipsew", 0);
        const int h = GetIntAttribute(element, "elipseh", 0);
        const int bow = GetIntAttribute(element, "amplituda", 0);
        // The far corner is worked out in 64 bits: sizes from data can reach the int limit.
        const auto corner = [](int from, int size) {
            return static_cast<int>(std::clamp(static_cast<long long>(from) + size,
                                               static_cast<long long>(INT_MIN),
                                               static_cast<long long>(INT_MAX)));
        };
        mLibrary.AddArc5(x1, y1, corner(x1, w), corner(y1, h), static_cast<float>(bow));
    } else if (!mFileName.empty()) {
        mLibrary.Load(mFileName);
    }
    // With "normalize", every loaded trajectory gets the origin given by the element's x and y.
    if (GetBoolAttribute(element, "normalize", false)) {
        const int x = GetIntAttribute(element, "x", 0);
        const int y = GetIntAttribute(element, "y", 0);
        for (int i = 0; i < mLibrary.Count(); ++i) {
            mLibrary.At(i)->SetOrigin(x, y);
        }
    }
    std::vector<float> given;
    GetFloatListAttribute(element, "time", given);
    // There is one time per trajectory. Missing entries start at 0, and any later zero takes the
    // first time. For example, with three trajectories and time="2,0" the times become [2,0,0] and
    // then [2,2,2]. A zero first time stays 0, and Start then refuses.
    mTimes.assign(static_cast<size_t>(mLibrary.Count()), 0.0f);
    for (size_t i = 0; i < mTimes.size() && i < given.size(); ++i) {
        mTimes[i] = given[i];
    }
    for (size_t i = 1; i < mTimes.size(); ++i) {
        if (mTimes[i] == 0.0f) {
            mTimes[i] = mTimes[0];
        }
    }
}

void TTrajectoryMover::CopySettings(const TTrajectoryMover& other) {
    mLibrary.Clear();
    for (int i = 0; i < other.mLibrary.Count(); ++i) {
        // Each trajectory is copied, so the copy owns its own library.
        mLibrary.Add(std::make_unique<TTrajectory>(*other.mLibrary.At(i)));
    }
    mIndex = other.mIndex;
    mFileName = other.mFileName;
    mTimes = other.mTimes;
    mCalcAngle = other.mCalcAngle;
}

void TTrajectoryMover::Start() {
    // A start while already moving, or with an empty library, is ignored without a log line.
    if (mMoving || mLibrary.Count() == 0) {
        return;
    }
    // Writing !(t > 0) also rejects a NaN time.
    if (mIndex < 0 || mIndex >= mLibrary.Count() || static_cast<size_t>(mIndex) >= mTimes.size() ||
        !(mTimes[static_cast<size_t>(mIndex)] > 0.0f)) {
        LogLine("Trajectory mover %s: trajectory %d of %d with time %g cannot start",
                mFileName.c_str(), mIndex, mLibrary.Count(),
                static_cast<size_t>(mIndex) < mTimes.size() && mIndex >= 0
                    ? static_cast<double>(mTimes[static_cast<size_t>(mIndex)])
                    : 0.0);
        return;
    }
    TTrajectory* path = mLibrary.At(mIndex);
    path->ComputeLength();
    mMoving = true;
    // The speed is length divided by time. For example, a path of length 300 with time 2 moves at
    // 150 per unit of dt.
    mMover = std::make_unique<MoveObj_t>(path, path->mLength / mTimes[static_cast<size_t>(mIndex)]);
    mMover->mFixedAngle = !mCalcAngle;
    mMover->Start();
}

void TTrajectoryMover::Update(float dt) {
    if (!mMoving || !mMover) {
        return;
    }
    mMover->Update(dt);
    // The mover object is kept after the end, so GetX and GetY keep returning the final point
    // until Stop or Clear.
    if (mMover->IsAtEnd()) {
        mMoving = false;
    }
}

float TTrajectoryMover::GetX() {
    return mMover ? mMover->GetX() : 0.0f;
}

float TTrajectoryMover::GetY() {
    return mMover ? mMover->GetY() : 0.0f;
}

float TTrajectoryMover::GetAngle() {
    return mMover ? -mMover->GetAngle() : 0.0f;
}

void TTrajectoryMover::Stop() {
    mMover.reset();
    mMoving = false;
}

// Unlike Stop, Clear also empties the library, so Start does nothing until the library is loaded
// again.
void TTrajectoryMover::Clear() {
    mMover.reset();
    mMoving = false;
    mLibrary.Clear();
}

// Only the settings are copied. Clone restarts a moving copy from the path's beginning, not from
// the original's current point.
TTrajectoryEffector::TTrajectoryEffector(const TTrajectoryEffector& other)
    : TEffector(other), mHide(other.mHide) {
    mMover.CopySettings(other.mMover);
}

void TTrajectoryEffector::LoadFromXml(const TiXmlElement* element) {
    if (element != nullptr) {
        mHide = GetBoolAttribute(element, "hide", mHide);
        mMover.LoadFromXml(element);
    }
    TEffector::LoadFromXml(element);
}

void TTrajectoryEffector::Start() {
    mMover.Start();
    // The owner is shown only when it is hidden at the end.
    if (mHide && mOwner != nullptr) {
        mOwner->SetVisible(true);
    }
}

void TTrajectoryEffector::Stop() {
    mMover.Stop();
}

void TTrajectoryEffector::Update(float dt) {
    TEffector::Update(dt);
    if (mOwner == nullptr || !mMover.IsMoving()) {
        return;
    }
    mMover.Update(dt);
    // The last step's position is applied before the end check, so the owner reaches the path's
    // final point.
    mOwner->SetPosition(mMover.GetX(), mMover.GetY(), true);
    mOwner->SetAngle(mMover.GetAngle());
    if (mMover.IsMoving()) {
        return;
    }
    // With loop -1 the path restarts at once. Otherwise, without "hide", the owner stays at the
    // final point.
    if (mLoop == -1) {
        mMover.Start();
    } else if (mHide) {
        mOwner->SetVisible(false);
    }
}

std::unique_ptr<TEffector> TTrajectoryEffector::Clone() {
    auto copy = std::unique_ptr<TTrajectoryEffector>(new TTrajectoryEffector(*this));
    if (mMover.IsMoving()) {
        copy->mMover.Start();
    }
    return copy;
}

void TCadrEffector::LoadFromXml(const TiXmlElement* element) {
    TEffector::LoadFromXml(element);
    if (element == nullptr) {
        return;
    }
    // -1 marks a missing size or count. SetOwner then logs and keeps the strip's frames.
    mCadrWidth = GetIntAttribute(element, "cadr_width", -1);
    mCadrHeight = GetIntAttribute(element, "cadr_height", -1);
    mFrames = GetIntAttribute(element, "frames", -1);
    mSpeed = GetFloatAttribute(element, "speed", 0.0f);
    mTextureWidth = GetIntAttribute(element, "tw", 0);
    mTextureHeight = GetIntAttribute(element, "th", 0);
}

void TCadrEffector::SetOwner(DrawObject* owner) {
    mOwner = owner;
    // Owners that are not frame-strip objects, or that have no strip, are only stored.
    auto* object = dynamic_cast<TCadrObject*>(owner);
    if (object == nullptr || object->GetStrip() == nullptr) {
        return;
    }
    TCadrImage* strip = object->GetStrip();
    strip->mTextureWidth = mTextureWidth;
    strip->mTextureHeight = mTextureHeight;
    if (mFrames > 0 && mCadrWidth > 0 && mCadrHeight > 0) {
        strip->SetFrames(mFrames, mCadrWidth, mCadrHeight, mSpeed);
    } else {
        LogLine("Cadr effector %s: %d frames of %dx%d kept the strip's frames", mName.c_str(),
                mFrames, mCadrWidth, mCadrHeight);
    }
    // The sprite takes the owner's X scale even when the frame setup was kept.
    strip->GetSprite().SetScale(object->GetScaleX());
}

TShakeEffector::TShakeEffector(const TShakeEffector& other)
    : TEffector(other), mPath(other.mPath), mStopping(other.mStopping), mRestX(other.mRestX),
      mRestY(other.mRestY), mShaking(other.mShaking) {}

void TShakeEffector::Start() {
    mShaking = true;
    mStopping = false;
    if (mOwner == nullptr) {
        return;
    }
    const float x0 = mOwner->GetX();
    const float y0 = mOwner->GetY();
    // The rest point is truncated toward zero. Each round starts and ends there, at px[0] and
    // px[5].
    mRestX = TruncateToInt(x0);
    mRestY = TruncateToInt(y0);
    float px[6];
    float py[6];
    px[0] = px[5] = static_cast<float>(mRestX);
    py[0] = py[5] = static_cast<float>(mRestY);
    float r = 10.0f;
    for (int k = 1; k <= 4; ++k) {
        // The four outer points lie at 180, 90, 300 and 45 degrees from the owner. The first point
        // is 10 away; each later radius is drawn from 10 to 15.
        float degrees = (k % 2 == 1 ? -180.0f : 180.0f) / static_cast<float>(k);
        if (degrees < 0.0f) {
            degrees += 360.0f;
        }
        const float a = degrees * kDegreesToRadians;
        px[k] = std::trunc(x0 - std::cos(a) * r);
        py[k] = std::trunc(y0 - std::sin(a) * r);
        r = 10.0f + 5.0f * RandomFraction();
    }
    std::vector<TLineMover::Waypoint> waypoints;
    for (int k = 0; k < 5; ++k) {
        // Each segment takes 0.2 to 0.3 s, so one round lasts from 1.0 s up to 1.5 s.
        const float duration = 0.2f + 0.1f * RandomFraction();
        waypoints.push_back(
            TLineMover::Waypoint{px[k], py[k], px[k + 1], py[k + 1], duration, 0.0f});
    }
    mPath.SetPath(waypoints, 0.0f);
    mPath.Restart();
}

void TShakeEffector::Stop() {
    mStopping = true;
    // A single 0.2 s segment runs from the path's current point back to rest. mStopping blocks a
    // new round, and mShaking stays set.
    const TLineMover::Waypoint back{
        mPath.GetX(), mPath.GetY(), static_cast<float>(mRestX), static_cast<float>(mRestY),
        0.2f,         0.0f};
    mPath.SetPath({back}, 0.0f);
    mPath.Restart();
}

void TShakeEffector::MoveOwnerTo(float x, float y) {
    // The drawn left/top goes to the point: the anchor moves by the same offset.
    const float dx = x - mOwner->GetX();
    const float dy = y - mOwner->GetY();
    mOwner->SetPosition(mOwner->mX + dx, mOwner->mY + dy, true);
}

void TShakeEffector::Update(float dt) {
    TEffector::Update(dt);
    if (mOwner == nullptr || !mShaking) {
        return;
    }
    if (mPath.mRunning) {
        mPath.Update(dt);
        MoveOwnerTo(mPath.GetX(), mPath.GetY());
    }
    // Each finished round starts a new one, with fresh radii and durations, until Stop is called.
    if (!mPath.mRunning && !mStopping) {
        Start();
    }
}

std::unique_ptr<TEffector> TShakeEffector::Clone() {
    // The copy takes the path mid-run together with the stopping and shaking flags.
    return std::unique_ptr<TEffector>(new TShakeEffector(*this));
}
