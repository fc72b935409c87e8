#pragma once

#include "engine/scene/Object.h"

#include <string>

// "arc_mover": carries the object along an arc of the ellipse inscribed in a
// rectangle (long axis always horizontal), from a start to an end angle in
// passes, with a sound playing while it runs. Event 0 reports the end.
class TArcMoverObject final : public TObject {
public:
    static constexpr int kType = 13;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts again from the current angle; plays the play sound.
    void ActivateAt(int number, int x, int y) override;
    // Stops the play sound; the motion runs on to the end of its passes.
    void DeactivateAt(int number, int x, int y) override;
    bool IsMovable() override { return true; }

    // One step of the motion by dt; false when nothing was computed.
    bool Step(float dt);
    // Degrees a pass turns: positive clockwise, negative the other way.
    float PassSweep() const;

    int mRectX = 0;
    int mRectY = 0;
    int mRectW = 0;
    int mRectH = 0;
    float mStartAngle = 0.0f;
    float mEndAngle = 0.0f;
    float mCurrentAngle = 0.0f;
    // The angle the current pass began at; not saved (worked out on load).
    float mPassStartAngle = 0.0f;
    float mElapsed = 0.0f;
    float mTime = 0.0f;
    bool mRunning = false;
    bool mFinished = false;
    bool mClockwise = true;
    int mPosX = 0;
    int mPosY = 0;
    int mCentreX = 0;
    int mCentreY = 0;
    // Passes to run, -1 for ever; 0 runs one.
    int mLoop = 1;
    int mPasses = 0;
    std::string mPlaySound;
};
