#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>

// "moving_clock_arrow": a hand that runs by itself. It jumps one division
// with a short turn (the tick, with a sound), waits (the tack), and ticks
// again for as long as it is unlocked.
class TMovingClockArrowObject final : public TObject {
public:
    static constexpr int kType = 30;
    static constexpr int kDefaultDivisions = 60;

    enum : uint8_t { kIdle = 0, kTicking = 1, kWaiting = 2 };

    // Locked: frozen. The plain object update does not run.
    bool Update(float dt) override;
    void Reset() override;
    // A tick at once.
    void Start() override;
    int GetType() override { return kType; }
    // The hand stands on its division and starts ticking.
    void LoadGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool IsMovable() override { return true; }

    int mDivision = 0;
    int mStartDivision = 0;
    int mDivisions = kDefaultDivisions;
    float mStepAngle = 0.0f;
    float mTackTime = 0.0f;
    float mTickTime = 0.0f;
    float mTimePerDivision = 1.0f;
    uint8_t mState = kIdle;
    IncValue mTickTurn;
    TTimer mWait;
    std::string mTickSound;

private:
    void Tick();
    // The object's angle and its sprite's.
    void ShowAngle(float radians);
};
