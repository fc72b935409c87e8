/*
 * Builds the full catch effect from six TEffectCatchGhost bursts, then on each update advances
 * every burst, removes each one that reports finished, and draws the bursts that remain. The
 * effect is finished once the list is empty.
 */
#include "engine/objects/EffectCatchGhostFull.h"

TEffectCatchGhostFull::TEffectCatchGhostFull(TCatchPoint from, TCatchPoint to)
    : mFrom(from), mTo(to) {
    // Each offset is added to the y of both ends, and each is used once per direction, so the
    // bursts stack downward in pairs bowed opposite ways.
    AddBurst(10, 1);
    AddBurst(30, 1);
    AddBurst(50, 1);
    AddBurst(10, -1);
    AddBurst(30, -1);
    AddBurst(50, -1);
}

TEffectCatchGhostFull::~TEffectCatchGhostFull() = default;

void TEffectCatchGhostFull::AddBurst(int dy, int direction) {
    mBursts.push_back(std::make_unique<TEffectCatchGhost>(
        direction, TCatchPoint{mFrom.x, mFrom.y + dy}, TCatchPoint{mTo.x, mTo.y + dy}));
}

bool TEffectCatchGhostFull::Update(float dt) {
    // The index advances only when nothing was erased, because erase shifts the later bursts down
    // into slot i.
    for (size_t i = 0; i < mBursts.size();) {
        mBursts[i]->Update(dt);
        if (mBursts[i]->IsFinished()) {
            mBursts.erase(mBursts.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    mFinished = mBursts.empty();
    return mFinished;
}

void TEffectCatchGhostFull::DrawEffect() {
    for (const auto& burst : mBursts) {
        burst->DrawEffect();
    }
}
