#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/MoveObj.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/Trajectory.h"

#include <memory>
#include <utility>
#include <vector>

class EffectRemover;

// Told by a spark trail; both default to nothing. The trail reports its own
// end (Update returns true) and whoever holds it removes it then.
class EffectRemoverListener {
public:
    virtual ~EffectRemoverListener() = default;
    // Every mover has arrived and every spark is gone; once, in the update
    // that returns true. A listener that deletes the trail here instead must
    // not touch it afterwards (never one that a list holds).
    virtual void OnRemoverDone(EffectRemover* effect, void* user) {
        (void)effect;
        (void)user;
    }
    // The mover of that target has arrived; once per target. Must not delete the effect.
    virtual void OnRemoverHit(EffectRemover* effect, int target, void* user) {
        (void)effect;
        (void)target;
        (void)user;
    }
};

// Invisible movers from one point to each target along bowed arcs (neighbours
// bow to opposite sides), each leaving a trail of flickering sparks.
class EffectRemover final : public DrawObject {
public:
    using Point = std::pair<int, int>;

    static constexpr const char* kSparkImage = "textures/effect/particle_lightning";
    static constexpr int kSparkFrames = 19;
    static constexpr int kSparkSize = 20;
    static constexpr float kSparkFade = 0.03f;
    // Each mover runs its path in 1 / 0.8 = 1.25 s whatever the distance.
    static constexpr float kSpeedPerLength = 0.8f;

    EffectRemover(int sourceX, int sourceY, const std::vector<Point>& targets,
                  EffectRemoverListener* listener, void* user);
    ~EffectRemover() override;
    EffectRemover(const EffectRemover&) = delete;
    EffectRemover& operator=(const EffectRemover&) = delete;

    // The sparks; the movers are not drawn. The parent alpha is not used.
    void Draw(float parentAlpha) override;
    bool Update(float dt) override;

    // The colour of a mover's sparks when they are not white (index mod 5).
    static TColor TrailColor(int index);

    // 0 while movers travel, 1 once all have arrived.
    int GetPhase() const { return mPhase; }
    int GetParticleCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<std::unique_ptr<Particle>>& GetParticles() const { return mParticles; }
    bool HasArrived(int target) const;

private:
    bool IsAtEnd(size_t index);
    // A spark from the spare list (made only if it ran out), reset to a fresh one.
    std::unique_ptr<Particle> TakeSpark(float x, float y, float speedY);

    void* mUser = nullptr;
    EffectRemoverListener* mListener = nullptr;
    int mPhase = 0;
    std::vector<std::unique_ptr<Particle>> mParticles;
    // Sparks that have faded, kept for reuse: a trail allocates nothing per update.
    std::vector<std::unique_ptr<Particle>> mSpareParticles;
    std::vector<std::unique_ptr<TTrajectory>> mPaths;
    std::vector<std::unique_ptr<MoveObj_t>> mMovers;
    std::vector<bool> mArrived;
    std::vector<Point> mTargets;
};
