#include "game/mosaic/EffectRemover.h"

#include <cmath>
#include <cstdlib>

namespace {

// A spark lives this many updates, so a trail holds at most this many per mover.
constexpr size_t kSparkLife = 34;

constexpr uint32_t kTrailColors[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu,
                                      0xFF00FFFFu};

} // namespace

TColor EffectRemover::TrailColor(int index) {
    const int count = static_cast<int>(std::size(kTrailColors));
    TColor color;
    color.argb = kTrailColors[((index % count) + count) % count];
    return color;
}

EffectRemover::EffectRemover(int sourceX, int sourceY, const std::vector<Point>& targets,
                             EffectRemoverListener* listener, void* user)
    : mUser(user), mListener(listener), mArrived(targets.size(), false), mTargets(targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        const double dx = static_cast<double>(targets[i].first) - sourceX;
        const double dy = static_cast<double>(targets[i].second) - sourceY;
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        mPaths.push_back(
            MakeArcTrajectory(sourceX, sourceY, targets[i].first, targets[i].second, side * d / 6));
        TTrajectory* path = mPaths.back().get();
        auto mover = std::make_unique<MoveObj_t>(path, kSpeedPerLength * path->mLength);
        mover->Start();
        mMovers.push_back(std::move(mover));
    }
    // Every spark the trail can hold at once is made here, not while it runs.
    const size_t capacity = targets.size() * kSparkLife;
    mParticles.reserve(capacity);
    mSpareParticles.reserve(capacity);
    for (size_t i = 0; i < capacity; ++i) {
        mSpareParticles.push_back(std::make_unique<Particle>(
            kSparkImage, TRect{0, 0, kSparkSize, kSparkSize}, 0.0f, 0.0f, 0.0f));
    }
}

EffectRemover::~EffectRemover() = default;

std::unique_ptr<Particle> EffectRemover::TakeSpark(float x, float y, float speedY) {
    std::unique_ptr<Particle> spark;
    if (mSpareParticles.empty()) {
        spark = std::make_unique<Particle>(kSparkImage, TRect{0, 0, kSparkSize, kSparkSize}, x, y,
                                           speedY);
    } else {
        spark = std::move(mSpareParticles.back());
        mSpareParticles.pop_back();
        spark->mStartX = spark->mPosX = x;
        spark->mStartY = spark->mPosY = y;
        spark->mVelocityY = speedY;
        spark->mLife = 1.0f;
        spark->mTicks = 0;
        spark->mFrame = 0;
        spark->mColor = TColor();
    }
    spark->mFrameCount = kSparkFrames;
    spark->mFramePeriod = 2;
    spark->mLifeStep = kSparkFade;
    spark->mAdditive = true;
    spark->mCentered = true;
    return spark;
}

bool EffectRemover::HasArrived(int target) const {
    return target >= 0 && static_cast<size_t>(target) < mArrived.size() &&
           mArrived[static_cast<size_t>(target)];
}

bool EffectRemover::IsAtEnd(size_t index) {
    // Reached once the distance travelled is at least the path's length. The
    // speed is a fixed share of the length, so that is a fixed time: targets
    // at the same distance arrive together, and a target at the source (a
    // path of length 0, speed 0) arrives at once.
    MoveObj_t& mover = *mMovers[index];
    return mover.IsAtEnd() || mPaths[index]->mLength <= 0.0f ||
           kSpeedPerLength * mover.mTime >= 1.0f;
}

bool EffectRemover::Update(float dt) {
    if (mFinished) {
        return true;
    }
    bool allArrived = true;
    for (auto& mover : mMovers) {
        mover->Update(dt);
    }
    if (mPhase == 0) {
        for (size_t i = 0; i < mMovers.size(); ++i) {
            const float x = std::trunc(mMovers[i]->GetX());
            const float y = std::trunc(mMovers[i]->GetY());
            const float speed = static_cast<float>(std::rand() % 100) / 5000.0f;
            std::unique_ptr<Particle> spark = TakeSpark(x, y, speed);
            if (std::rand() % 2 != 0) {
                spark->mColor = TrailColor(static_cast<int>(i));
            }
            mParticles.push_back(std::move(spark));
        }
        for (size_t i = 0; i < mMovers.size(); ++i) {
            if (!IsAtEnd(i)) {
                allArrived = false;
                continue;
            }
            if (!mArrived[i]) {
                mArrived[i] = true;
                if (mListener) {
                    mListener->OnRemoverHit(this, static_cast<int>(i), mUser);
                }
            }
        }
        if (allArrived) {
            mPhase = 1;
        }
    }
    for (auto& particle : mParticles) {
        particle->Update(dt);
    }
    // Faded sparks go to the spare list; the others keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < mParticles.size(); ++i) {
        if (mParticles[i]->IsFinished()) {
            mSpareParticles.push_back(std::move(mParticles[i]));
        } else {
            mParticles[kept++] = std::move(mParticles[i]);
        }
    }
    mParticles.resize(kept);
    mFinished = allArrived && mParticles.empty();
    if (mFinished && mListener) {
        // Last: nothing of the trail is touched after the call.
        mListener->OnRemoverDone(this, mUser);
        return true;
    }
    return mFinished;
}

void EffectRemover::Draw(float parentAlpha) {
    (void)parentAlpha;
    for (auto& particle : mParticles) {
        particle->Draw(1.0f);
    }
}
