#pragma once

#include "engine/core/Timer.h"
#include "engine/scene/Effector.h"

// Restarts its effector after a first wait drawn from "stime" +- "soffset",
// then after waits drawn from "time" +- "offset". A wait of 0 or less restarts
// the effector on every update.
class TVariousTimeRepeater final : public TRepeater {
public:
    TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector);

    void Update(float dt) override;
    // The timer's duration x1000 (int32) and its active byte.
    void SaveState(TBaseBuffer& buffer) override;
    void LoadState(TBaseBuffer& buffer) override;

    const TTimer& GetTimer() const { return mTimer; }

    float mTime = 0.0f;
    float mOffset = 0.0f;
    float mStartTime = 0.0f;
    float mStartOffset = 0.0f;

private:
    // Arms the timer with a wait drawn from centre +- spread when it is above 0.
    void Arm(float centre, float spread);

    TTimer mTimer;
};
