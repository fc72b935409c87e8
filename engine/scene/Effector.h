#pragma once

#include <string>

class DrawObject;

// An animator bound to one drawable, its owner. A space (or the board) owns
// its effectors; TObject::BindEffector attaches each to the object whose
// effector name matches, and the object then advances it in its own update.
// The keyframe channels and the effector kinds derive from this.
class TEffector {
public:
    TEffector() = default;
    virtual ~TEffector() = default;

    const std::string& GetName() const { return mName; }

    // Advances by dt seconds; called by the owner's update.
    virtual void Update(float dt) { (void)dt; }
    // Attaches the effector to an owner (null detaches it).
    virtual void SetOwner(DrawObject* owner) { mOwner = owner; }
    virtual void Start() {}
    virtual void Stop() {}
    // True for an effector that hides its owner when its single run ends; the
    // owner is then saved as hidden.
    virtual bool HidesOwnerAtEnd() const { return false; }

    std::string mName;
    DrawObject* mOwner = nullptr;
};
