#pragma once

#include "engine/graphics/ValueTrack.h"

#include <array>
#include <memory>
#include <string>

class DrawObject;
class TBaseBuffer;
class TEffector;
class TRepeater;
class TiXmlElement;

// Told by an effector when it starts, stops and when one of its channels ends.
// Called from inside the effector's own operations; must not delete it.
class TEffectorListener {
public:
    virtual ~TEffectorListener() = default;
    virtual void OnEffectorStarted(TEffector* effector) { (void)effector; }
    virtual void OnEffectorStopped(TEffector* effector) { (void)effector; }
    virtual void OnEffectorSignal(TEffector* effector, int channel) {
        (void)effector;
        (void)channel;
    }
};

// One keyframe channel of an effector.
struct TEffectorChannel {
    TEffectorChannel() { track.mValue.mFinishAtOnce = false; }

    bool active = false;
    bool hasKeys = false;
    // Two equal consecutive keys hold the value between them instead of ending.
    TValueTrack track;
};

// Animates one drawable, its owner, by keyframes on seven channels. A space
// (or the board) owns its effectors; TObject::BindEffector attaches each to the
// object whose effector name matches, and the object then advances it in its
// own update. Kinds change single operations (signals, zooming, randomness).
class TEffector {
public:
    enum Channel : int { kX = 0, kY, kAngle, kAlpha, kScale, kScaleX, kScaleY, kChannelCount };

    TEffector();
    TEffector& operator=(const TEffector&) = delete;
    virtual ~TEffector();

    // The channel of a key id ("x", "y", "a", "o", "s", "sx", "sy"), or -1.
    static int ChannelOf(const std::string& keyId);

    const std::string& GetName() const { return mName; }

    // Advances by dt seconds; called by the owner's update. Nothing happens
    // while not playing or without an owner.
    virtual void Update(float dt);
    // Attaches the effector to an owner (null detaches it).
    virtual void SetOwner(DrawObject* owner) { mOwner = owner; }
    virtual void LoadState(TBaseBuffer& buffer);
    // Reads name, play, loop, the keys and an optional repeater; starts at once
    // when playing and without a repeater.
    virtual void LoadFromXml(const TiXmlElement* element);
    // Re-arms every channel that has keys; channels without keys stay inactive.
    virtual void Start();
    // Holds every channel at its current value; the repeater waits.
    virtual void Stop();
    // Called when a channel ends; tells the owner object, then the listener.
    virtual void SignalOwner(int channel);
    virtual void ClearKeys();
    // A plain effector copying everything; the repeater is shared.
    virtual std::unique_ptr<TEffector> Clone();
    virtual void SaveState(TBaseBuffer& buffer);
    // True for an effector that hides its owner when its single run ends; the
    // owner is then saved as hidden.
    virtual bool HidesOwnerAtEnd() const { return false; }

    void AddKey(int channel, float time, float value);
    bool IsPlaying() const { return mPlaying; }
    TRepeater* GetRepeater() const { return mRepeater.get(); }

    std::string mName;
    TEffectorListener* mListener = nullptr;
    DrawObject* mOwner = nullptr;
    int mLoop = -1;
    bool mPlaying = true;
    std::array<TEffectorChannel, kChannelCount> mChannels;
    std::shared_ptr<TRepeater> mRepeater;

protected:
    // Copies everything; used by Clone.
    TEffector(const TEffector& other);
    // Applies a channel's current value to the owner.
    void Apply(int channel, float value);
};

// Reports channel ends to the owner's parent object instead of the owner.
class TParentSignalEffector : public TEffector {
public:
    void SignalOwner(int channel) override;
};

// Restarts an effector after waits. Shared between an effector and its clones;
// it restarts only the effector that loaded it, and forgets it when it goes.
class TRepeater {
public:
    TRepeater() = default;
    TRepeater(const TRepeater&) = delete;
    TRepeater& operator=(const TRepeater&) = delete;
    virtual ~TRepeater() = default;

    // A repeater for a "repeater" element ("type" "vartime", the default), or null.
    static std::shared_ptr<TRepeater> Create(const TiXmlElement* element, TEffector* effector);

    virtual void Update(float dt) = 0;
    virtual void SaveState(TBaseBuffer& buffer) = 0;
    virtual void LoadState(TBaseBuffer& buffer) = 0;

    TEffector* GetEffector() const { return mEffector; }
    void ForgetEffector(const TEffector* effector) {
        if (mEffector == effector) {
            mEffector = nullptr;
        }
    }

protected:
    TEffector* mEffector = nullptr;
};
