/*
 * Keyframe effectors: each of seven channels holds a value track that Update advances and writes
 * onto the owner. When a track finishes, its channel goes inactive and the owner object, or its
 * parent for the parent-signal kind, and the listener are told. LoadFromXml collects keys by id
 * and may attach a repeater; Start re-arms keyed channels, and Stop freezes every track at its
 * current value. State holds the playing flag, then active, hasKeys and the track for each
 * channel, then the repeater's state when one exists, so saver and loader need the same repeater
 * setup.
 */
#include "engine/scene/Effector.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/Object.h"

#include <tinyxml.h>

TEffector::TEffector() = default;

// The copy takes the owner, listener and channels, and shares the repeater pointer.
TEffector::TEffector(const TEffector& other)
    : mName(other.mName), mListener(other.mListener), mOwner(other.mOwner), mLoop(other.mLoop),
      mPlaying(other.mPlaying), mChannels(other.mChannels), mRepeater(other.mRepeater) {}

TEffector::~TEffector() {
    // A clone may keep the shared repeater alive; it must not restart a deleted effector.
    if (mRepeater) {
        // The repeater drops only the effector it points to; destroying a clone leaves it alone.
        mRepeater->ForgetEffector(this);
    }
}

int TEffector::ChannelOf(const std::string& keyId) {
    // The order matches the Channel enum, so the index is the channel.
    static const char* const kIds[kChannelCount] = {"x", "y", "a", "o", "s", "sx", "sy"};
    for (int i = 0; i < kChannelCount; ++i) {
        if (keyId == kIds[i]) {
            return i;
        }
    }
    return -1;
}

void TEffector::AddKey(int channel, float time, float value) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    auto& c = mChannels[static_cast<size_t>(channel)];
    c.track.AddKey(time, value);
    c.hasKeys = true;
}

void TEffector::Apply(int channel, float value) {
    DrawObject* owner = mOwner;
    // For scene objects the other axis comes from the object's own position:
    // its drawn left/top includes centring and offsets and would drift.
    auto* object = dynamic_cast<TObject*>(owner);
    switch (channel) {
    case kX:
        owner->SetPosition(value, object != nullptr ? object->mY : owner->GetY(), true);
        break;
    case kY:
        owner->SetPosition(object != nullptr ? object->mX : owner->GetX(), value, true);
        break;
    case kAngle:
        owner->mAngle = value;
        break;
    case kAlpha:
        owner->mAlpha = value;
        break;
    case kScale:
        owner->SetScale(value);
        break;
    case kScaleX:
        owner->SetScaleXY(value, owner->GetScaleY());
        break;
    case kScaleY:
        owner->SetScaleXY(owner->GetScaleX(), value);
        break;
    default:
        break;
    }
}

void TEffector::Update(float dt) {
    if (!mPlaying || mOwner == nullptr) {
        return;
    }
    for (int i = 0; i < kChannelCount; ++i) {
        auto& c = mChannels[static_cast<size_t>(i)];
        if (!c.active) {
            continue;
        }
        // x applies the value from before the advance, so it trails by one update.
        if (i == kX) {
            Apply(i, c.track.GetValue());
        }
        if (c.hasKeys) {
            // A true result from the track's update ends the channel.
            c.active = !c.track.Update(dt);
        }
        if (i != kX) {
            Apply(i, c.track.GetValue());
        }
        if (!c.active) {
            // Sent once: the channel is inactive and skipped from the next update on.
            SignalOwner(i);
        }
    }
    if (mRepeater) {
        mRepeater->Update(dt);
    }
}

void TEffector::Start() {
    for (auto& c : mChannels) {
        // A channel without keys stays inactive: it would write its held value (0) every update.
        c.active = c.hasKeys;
        if (c.hasKeys) {
            c.track.Play(mLoop);
        }
    }
    mPlaying = true;
    if (mListener != nullptr) {
        mListener->OnEffectorStarted(this);
    }
}

void TEffector::Stop() {
    for (auto& c : mChannels) {
        // Marks each track finished and pins its value at the current one, so the owner holds its
        // pose.
        c.track.mFinished = true;
        c.track.mValue.SetValue(c.track.mValue.mCurrent);
    }
    mPlaying = false;
    if (mListener != nullptr) {
        mListener->OnEffectorStopped(this);
    }
}

void TEffector::ClearKeys() {
    for (auto& c : mChannels) {
        c.track.Clear();
        c.active = false;
        c.hasKeys = false;
    }
}

void TEffector::SignalOwner(int channel) {
    if (auto* object = dynamic_cast<TObject*>(mOwner)) {
        object->OnEffectorSignal(channel);
    }
    if (mListener != nullptr) {
        mListener->OnEffectorSignal(this, channel);
    }
}

std::unique_ptr<TEffector> TEffector::Clone() {
    return std::unique_ptr<TEffector>(new TEffector(*this));
}

void TEffector::LoadFromXml(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    mName = GetStringAttribute(element, "name", "");
    // Absent attributes keep the current values.
    mPlaying = GetBoolAttribute(element, "play", mPlaying);
    mLoop = GetIntAttribute(element, "loop", mLoop);
    std::vector<TiXmlElement*> keys;
    GetChildElements(element, "key", keys);
    for (const TiXmlElement* key : keys) {
        const int channel = ChannelOf(GetStringAttribute(key, "id", ""));
        if (channel >= 0) {
            AddKey(channel, GetFloatAttribute(key, "time", 0.0f),
                   GetFloatAttribute(key, "value", 0.0f));
        }
    }
    if (const TiXmlElement* repeater = element->FirstChildElement("repeater")) {
        if (mRepeater) {
            // The old repeater is told to forget this effector before it is replaced.
            mRepeater->ForgetEffector(this);
        }
        mRepeater = TRepeater::Create(repeater, this);
    }
    // With a repeater, starting is left to the repeater.
    if (mPlaying && !mRepeater) {
        Start();
    }
}

void TEffector::SaveState(TBaseBuffer& buffer) {
    buffer.WriteBool(mPlaying);
    for (const auto& c : mChannels) {
        buffer.WriteBool(c.active);
        buffer.WriteBool(c.hasKeys);
        c.track.SaveState(buffer);
    }
    if (mRepeater) {
        mRepeater->SaveState(buffer);
    }
}

void TEffector::LoadState(TBaseBuffer& buffer) {
    mPlaying = buffer.ReadBool();
    for (auto& c : mChannels) {
        c.active = buffer.ReadBool();
        c.hasKeys = buffer.ReadBool();
        // The track bounds its counts by the bytes left; a damaged record leaves it empty.
        c.track.LoadState(buffer);
    }
    if (mRepeater) {
        mRepeater->LoadState(buffer);
    }
}

// Signals the owner's parent, not the owner; nothing happens for a parentless or non-object owner
// except the listener call.
void TParentSignalEffector::SignalOwner(int channel) {
    if (auto* object = dynamic_cast<TObject*>(mOwner)) {
        if (object->mParent != nullptr) {
            object->mParent->OnEffectorSignal(channel);
        }
    }
    if (mListener != nullptr) {
        mListener->OnEffectorSignal(this, channel);
    }
}
