#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/objects/SimpleObject.h"

#include <string>

class DrawObject;

// Told when a rotation effect reaches its angle.
class TRotationEffectListener {
public:
    virtual ~TRotationEffectListener() = default;
    // Called from inside the effect's update; the listener must not delete
    // the effect (its owner removes done parts after the update pass).
    virtual void OnRotationEffectDone(const std::string& name) { (void)name; }
};

// Turns a drawable from its current angle to a target angle (radians) over a
// time, then posts its message (when named) and tells its listener.
class TRotationEffect final : public TSimpleObject {
public:
    // The drawable and the listener are not owned and must outlive the effect.
    TRotationEffect(std::string name, std::string messageName, DrawObject* drawable,
                    float targetAngle, float time, TRotationEffectListener* listener);

    // Once done, every further update reports the end again; owners remove
    // done effects after their update pass so each end is reported once.
    void Update(float dt) override;

    const IncValue& GetAngleValue() const { return mAngle; }

private:
    DrawObject* mDrawable = nullptr;
    IncValue mAngle;
    TRotationEffectListener* mListener = nullptr;
};
