#pragma once

#include <string>
#include <utility>

// A small named part that an object keeps in a list of its own and updates
// each frame; the owner removes the parts that say they are done.
class TSimpleObject {
public:
    TSimpleObject(std::string name, std::string messageName)
        : mName(std::move(name)), mMessageName(std::move(messageName)) {}
    TSimpleObject(const TSimpleObject&) = delete;
    TSimpleObject& operator=(const TSimpleObject&) = delete;
    virtual ~TSimpleObject() = default;

    // Called by the owner once per frame with dt in seconds.
    virtual void Update(float dt) { (void)dt; }

    const std::string& GetName() const { return mName; }
    const std::string& GetMessageName() const { return mMessageName; }
    bool IsDone() const { return mDone; }

protected:
    std::string mName;
    std::string mMessageName;
    bool mDone = false;
};
