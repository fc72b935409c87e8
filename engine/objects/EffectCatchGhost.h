#pragma once

#include "engine/graphics/DrawObject.h"

#include <memory>
#include <vector>

class MoveObj_t;
class Particle;
class TTrajectory;

// A point of the catch effect, in design units.
struct TCatchPoint {
    int x = 0;
    int y = 0;
};

// One burst of the catch effect: an invisible head runs along an arc for one
// second and lays one green sparkle per update where it is. It is finished
// once the head is at the end and every sparkle has faded.
class TEffectCatchGhost : public DrawObject {
public:
    static constexpr const char* kSparkleImage = "textures/effect/sparklegreen";

    // direction +1 or -1 bows the arc to one side or the other by the distance.
    TEffectCatchGhost(int direction, TCatchPoint from, TCatchPoint to);
    ~TEffectCatchGhost() override;
    TEffectCatchGhost(const TEffectCatchGhost&) = delete;
    TEffectCatchGhost& operator=(const TEffectCatchGhost&) = delete;

    bool Update(float dt) override;
    virtual void DrawEffect();
    void AddSparkle(float x, float y);

    MoveObj_t* GetHead() const { return mHead.get(); }
    const TTrajectory* GetPath() const { return mPath.get(); }
    const std::vector<std::unique_ptr<Particle>>& GetSparkles() const { return mSparkles; }

private:
    std::unique_ptr<TTrajectory> mPath;
    std::unique_ptr<MoveObj_t> mHead;
    std::vector<std::unique_ptr<Particle>> mSparkles;
};
