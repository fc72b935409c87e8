#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/objects/EffectCatchGhost.h"

#include <memory>
#include <vector>

// The catch effect: six sparkle bursts from the point of use towards a point
// below it, three bowed each way at offsets 10, 30 and 50 downwards. Finished
// when every burst has ended.
class TEffectCatchGhostFull : public DrawObject {
public:
    TEffectCatchGhostFull(TCatchPoint from, TCatchPoint to);
    ~TEffectCatchGhostFull() override;
    TEffectCatchGhostFull(const TEffectCatchGhostFull&) = delete;
    TEffectCatchGhostFull& operator=(const TEffectCatchGhostFull&) = delete;

    bool Update(float dt) override;
    virtual void DrawEffect();
    void AddBurst(int dy, int direction);

    const std::vector<std::unique_ptr<TEffectCatchGhost>>& GetBursts() const { return mBursts; }

private:
    TCatchPoint mFrom;
    TCatchPoint mTo;
    std::vector<std::unique_ptr<TEffectCatchGhost>> mBursts;
};
