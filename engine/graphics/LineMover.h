#pragma once

#include "engine/graphics/IncValue.h"

#include <vector>

class TBaseBuffer;
class TLineMover;

// Told once when the last waypoint has been run.
class TLineMoverListener {
public:
    virtual ~TLineMoverListener() = default;
    virtual void OnLineMoverDone(TLineMover* mover) { (void)mover; }
};

// Moves a point along straight segments, each with a duration and an optional
// pause after it, after a start delay. Owners read the current point.
class TLineMover final {
public:
    struct Waypoint {
        float fromX = 0.0f;
        float fromY = 0.0f;
        float toX = 0.0f;
        float toY = 0.0f;
        float duration = 0.0f;
        float pause = 0.0f;
    };

    TLineMover();

    void Move(float fromX, float fromY, float toX, float toY, float duration, float pause,
              int waypoint, bool append);
    void SetPath(const std::vector<Waypoint>& waypoints, float delay);
    void SetPosition(int x, int y);
    void Restart();
    // True on the update that reaches the end; false before and after.
    bool Update(float dt);

    // The 54-byte record (pause, waypoints, delay and listener are not stored).
    void SaveState(TBaseBuffer& buffer) const;
    bool LoadState(TBaseBuffer& buffer);

    float GetX() const { return mCurX; }
    float GetY() const { return mCurY; }

    bool mDone = false;
    float mDuration = 0.0f;
    float mFromX = 0.0f;
    float mFromY = 0.0f;
    float mToX = 0.0f;
    float mToY = 0.0f;
    float mCurX = 0.0f;
    float mCurY = 0.0f;
    bool mRunning = false;
    TLineMoverListener* mListener = nullptr; // not owned
    IncValue mProgress;
    IncValue mPause;
    int mWaypoint = 0;
    float mDelay = 0.0f;
    std::vector<Waypoint> mWaypoints;
};
