#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

#include <string>

// "gun_ball": shot when activated, it flies to its end point and back. A
// moving barrier (another object of the space) sends it back when hit from
// below and carries it when it lands on top; when the barrier reaches or
// passes its off-board x the ball flies to its delivery point, hides and runs
// event 0. The catches are tested along the whole way both covered since the
// last update, so they do not depend on the frame rate. A barrier that goes
// (hidden or removed) catches nothing and drops a riding ball, which flies
// back to its start. Its state is not saved: a loaded ball is ready again.
class TGunBallObject final : public TObject {
public:
    static constexpr int kType = 0;

    enum State {
        kReady = 0,
        kOut = 1,
        kWait = 2,
        kBack = 3,
        kRide = 4,
        kDeliver = 5,
        kDelivered = 6,
    };

    bool Update(float dt) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void ActivateAt(int number, int x, int y) override;

    // The object named by "barrier" in the top-level space, looked up on each
    // use: an object loaded after the ball is found as well, and one removed
    // from the space is never reached through a stale pointer. Null without one.
    TObject* FindBarrier() const;
    int GetState() const { return mState; }

    int mStartX = 0;
    int mStartY = 0;
    int mEndX = 0;
    int mEndY = 0;
    std::string mBarrierId;
    int mOffBoardX = 0;
    int mDeliveredX = 0;
    int mDeliveredY = 0;
    TLineMover mMover;
    TTimer mWait;
    int mRideX = 0;
    int mRideY = 0;
    int mState = kReady;
    // Where the barrier stood at the end of the last update that saw it; the
    // sweep of the next update starts there.
    bool mBarrierSeen = false;
    int mBarrierX = 0;
    int mBarrierY = 0;

private:
    enum class Catch { kUnderside, kTop };
    struct Point {
        int x = 0;
        int y = 0;
    };

    // Advances the mover and puts the ball at its point; true when it has finished.
    bool Fly(float dt);
    void FlyTo(int x, int y, float seconds);
    // The first point of the way from `from` to the ball's position at which
    // the ball meets the barrier as `kind` asks, the barrier moving at the
    // same time from where it was last seen to where it is; false when none.
    bool Sweep(TObject& barrier, Point from, Catch kind, Point& ball, Point& at);
    void NoteBarrier(TObject* barrier);
};
