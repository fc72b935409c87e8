#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/objects/TransparentObject.h"

#include <string>

class TSpringedObject;
class TUDFlexibleObject;

// "ball_shooter_object": a spring launcher made of its descendants. The player
// pulls the handle (a springed slider), which squeezes the spring; on release
// the ball is shot up with a speed that grows with the pull and falls by a
// fixed friction every step. The flight runs in steps of a sixtieth of a
// second whatever the frame rate, so a shot rises as high and lasts as long
// at 30, 60 or 144 updates a second. Under the bar it
// bounces back, on top of it it rides, and past "del_pos" it glides to the
// end point: event 0, and the launcher locks itself. While a part is missing
// or of the wrong kind, updates and the pointer do nothing.
class TBallShooterObject final : public TTransparentObject {
public:
    static constexpr int kType = 16;

    enum State {
        kNotReady = 0,
        kReady = 1,
        kFlying = 2,
        kRiding = 3,
        kDelivering = 4,
    };

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Every press, move and drag goes to the handle alone (none while locked).
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Looks the four parts up among the descendants.
    void OnShow() override;
    // The effector that brings the ball back onto the spring is done: ready.
    void OnEffectorSignal(int channel) override;

    // Finds the parts by id again (OnShow does it too).
    void FindParts();
    bool HasParts() const;
    int GetState() const { return mState; }
    float GetSpeed() const { return mSpeed; }
    float GetFriction() const { return mFriction; }
    TObject* GetBall() const { return mBall; }

    std::string mBallId;
    std::string mBarId;
    std::string mHandleId;
    std::string mSpringId;
    int mState = kNotReady;
    float mSpeed = 0.0f;
    float mFriction = 0.0f;
    int mRideX = 0;
    int mRideY = 0;
    int mDeliveryX = 0;
    int mEndX = 0;
    int mEndY = 0;
    TLineMover mMover;
    std::string mShotSound;
    std::string mKickSound;
    // Flight time not yet run as whole steps; not saved (under one step).
    float mStepTime = 0.0f;

private:
    void Fly(int restHeight);

    TObject* mBall = nullptr;
    TObject* mBar = nullptr;
    TSpringedObject* mHandle = nullptr;
    TUDFlexibleObject* mSpring = nullptr;
};
