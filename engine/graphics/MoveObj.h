#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/Trajectory.h"

#include <vector>

class MoveObj_t;

// Told on every update once the mover has reached the end of its path.
class TMoveObjListener {
public:
    virtual ~TMoveObjListener() = default;
    virtual void OnMoveObjDone(MoveObj_t* mover) { (void)mover; }
};

// An invisible drawable travelling a trajectory along natural cubic splines at
// a constant speed, turning and scaling as the points ask. Owners copy its
// position (GetX/GetY), angle and scale to what they draw.
class MoveObj_t : public DrawObject {
public:
    MoveObj_t() = default;
    // The trajectory is not owned and must outlive the mover.
    MoveObj_t(TTrajectory* trajectory, float speed);

    // Stores the trajectory, solves its splines and puts the position on its first point.
    void SetTrajectory(TTrajectory* trajectory);
    TTrajectory* GetTrajectory() const { return mTrajectory; }

    bool Update(float dt) override;
    // Back to the first point; angle and scale stay.
    void Start() override;
    float GetAngle() override { return mAngle; }

    virtual bool IsAtEnd() { return mAtEnd; }
    virtual bool IsMoving() { return !mAtEnd; }
    virtual void Idle() {}
    virtual void Move(float dt);

    TTrajectory* mTrajectory = nullptr;
    bool mFixedAngle = true;
    TMoveObjListener* mListener = nullptr; // not owned
    float mTime = 0.0f;
    int mPointCount = 0;
    float mSpeed = 1.0f;
    std::vector<CubicSegment> mSplineX;
    std::vector<CubicSegment> mSplineY;
    bool mAtEnd = false;

private:
    void PlaceOnFirstPoint();
};
