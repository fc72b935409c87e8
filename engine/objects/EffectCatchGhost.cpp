/*
 * A catch effect: a head runs along an arc from one point to another and leaves a trail of sparkle
 * particles. Update moves the head, ages and drops the sparkles, and reports true once the head is
 * at the end and the last sparkle is gone. DrawEffect draws the sparkles that are still alive.
 */
#include "engine/objects/EffectCatchGhost.h"

#include "engine/graphics/MoveObj.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/Trajectory.h"
#include "engine/scene/ObjectRecords.h"

#include <cmath>

TEffectCatchGhost::TEffectCatchGhost(int direction, TCatchPoint from, TCatchPoint to) {
    // Equal points finish at once, so Update returns true without moving or sparkling.
    mFinished = from.x == to.x && from.y == to.y;
    const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
    const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The arc value is the direction times the distance: from (0,0) to (30,40) with direction -1
    // it is -50.
    mPath = MakeArcTrajectory(from.x, from.y, to.x, to.y, static_cast<float>(direction) * distance);
    // A speed of the path's length brings the head to the end in one second.
    mHead = std::make_unique<MoveObj_t>(mPath.get(), mPath->mLength);
}

TEffectCatchGhost::~TEffectCatchGhost() = default;

void TEffectCatchGhost::AddSparkle(float x, float y) {
    // Each sparkle sits at the head's position truncated to whole pixels and uses a 10 by 10
    // frame.
    auto sparkle = std::make_unique<Particle>(kSparkleImage, TRect{0, 0, 10, 10},
                                              static_cast<float>(TruncateToInt(x)),
                                              static_cast<float>(TruncateToInt(y)), 0.0f);
    sparkle->mCentered = true;
    sparkle->mLifeStep = 0.03f;
    sparkle->mScale = 2.5f;
    sparkle->mFramePeriod = 1;
    sparkle->mFrameCount = 14;
    sparkle->mAdditive = true;
    mSparkles.push_back(std::move(sparkle));
}

bool TEffectCatchGhost::Update(float dt) {
    if (mFinished) {
        return true;
    }
    mHead->Update(dt);
    const bool headAtEnd = mHead->IsAtEnd();
    // The index advances only when nothing was erased, so the element that moves into the erased
    // slot is not skipped.
    for (size_t i = 0; i < mSparkles.size();) {
        mSparkles[i]->Update(dt);
        if (mSparkles[i]->IsFinished()) {
            mSparkles.erase(mSparkles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // One sparkle per update, not per second: the trail thins at high frame rates.
    if (!headAtEnd) {
        AddSparkle(mHead->GetX(), mHead->GetY());
    }
    // Once finished, later calls return true at once.
    mFinished = headAtEnd && mSparkles.empty();
    return mFinished;
}

void TEffectCatchGhost::DrawEffect() {
    for (const auto& sparkle : mSparkles) {
        sparkle->Draw(1.0f);
    }
}
