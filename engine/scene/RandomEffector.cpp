/*
 * Generates random keyframes for chosen owner channels and hands them to the base effector through
 * AddKey. SetOwner first captures each track's start value and then builds one sequence. The
 * sequence alternates a random transition time with a hold, and ends with a longer rest. Start
 * arms a timer for the sequence's total time; when it fires, Update stops, clears, regenerates and
 * restarts. TRandomEffectorOwnSV replaces the start-value capture with draws from ranges of its
 * own, redrawn at every regeneration.
 */
#include "engine/scene/RandomEffector.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/Object.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxChanges = 10000;

} // namespace

float TRandomEffector::DrawInRange(float lo, float hi) {
    // The result lies in [lo, hi) when lo < hi; reversed bounds draw from (hi, lo].
    const float r = static_cast<float>(std::rand() % 32767) / 32767.0f;
    return lo + r * (hi - lo);
}

float TRandomEffector::OwnerValue(int channel) const {
    DrawObject* owner = mOwner;
    if (owner == nullptr) {
        return 0.0f;
    }
    auto* object = dynamic_cast<TObject*>(owner);
    switch (channel) {
    case kX:
        // Scene objects report their anchor fields; other draw objects report their drawn
        // position.
        return object != nullptr ? object->mX : owner->GetX();
    case kY:
        return object != nullptr ? object->mY : owner->GetY();
    case kAngle:
        return owner->mAngle;
    case kAlpha:
        return owner->mAlpha;
    case kScale:
    // A uniform scale reads the X scale. Unknown channels read 0.
    case kScaleX:
        return owner->GetScaleX();
    case kScaleY:
        return owner->GetScaleY();
    default:
        return 0.0f;
    }
}

bool TRandomEffector::HasRange(size_t track) const {
    return track < mRanges.size() && std::isfinite(mRanges[track].first) &&
           std::isfinite(mRanges[track].second);
}

void TRandomEffector::ReadRandomSettings(const TiXmlElement* element) {
    std::vector<std::string> names;
    // Unknown channel names are dropped. Ranges then pair by position with the accepted tracks, so
    // a dropped name shifts them.
    GetStringListAttribute(element, "tracks", ',', names);
    for (const auto& name : names) {
        const int channel = ChannelOf(name);
        if (channel >= 0) {
            mTracks.push_back(channel);
        }
    }
    GetFloatPairListAttribute(element, "minmax", mRanges);
    mChanges = GetIntAttribute(element, "changes", mChanges);
    if (mChanges > kMaxChanges) {
        // Each change makes two keys per track: a damaged count would take all memory.
        LogLine("Random effector %s: %d changes, kept %d (%s)", mName.c_str(), mChanges,
                kMaxChanges, XmlPlace(element).c_str());
        mChanges = kMaxChanges;
    }
    mRegen = GetBoolAttribute(element, "regen", true);
    mRts = GetBoolAttribute(element, "rts", false);
    mRelative = GetBoolAttribute(element, "relative", false);
    mRst = GetBoolAttribute(element, "rst", false);
    mDt = GetFloatAttribute(element, "dt", 0.0f);
    mDtd = GetFloatAttribute(element, "dtd", 0.0f);
    mTbc = GetFloatAttribute(element, "tbc", 0.0f);
    mTbcd = GetFloatAttribute(element, "tbcd", 0.0f);
    // The rest times default to the hold values read just above, so they must be read after them.
    mTbr = GetFloatAttribute(element, "tbr", mTbc);
    mTbrd = GetFloatAttribute(element, "tbrd", mTbcd);
    if (mRanges.size() < mTracks.size()) {
        LogLine(
            "Random effector %s: %d tracks but %d ranges; the others hold their start value (%s)",
            mName.c_str(), static_cast<int>(mTracks.size()), static_cast<int>(mRanges.size()),
            XmlPlace(element).c_str());
    }
}

void TRandomEffector::LoadFromXml(const TiXmlElement* element) {
    TEffector::LoadFromXml(element);
    if (element != nullptr) {
        ReadRandomSettings(element);
    }
}

void TRandomEffector::SetOwner(DrawObject* owner) {
    mOwner = owner;
    // A null owner is stored without capturing values or generating keys.
    if (owner == nullptr) {
        return;
    }
    CaptureStartValues();
    GenerateKeys();
    if (mPlaying) {
        Start();
    }
}

void TRandomEffector::CaptureStartValues() {
    for (int channel : mTracks) {
        mStartValues.push_back(OwnerValue(channel));
    }
}

void TRandomEffector::GenerateKeys() {
    // One hold and one rest are drawn per sequence and shared by every change.
    const float hold = DrawInRange(mTbc, mTbc + mTbcd);
    const float rest = DrawInRange(mTbr, mTbr + mTbrd);
    // For example, with one track, 2 changes, tbc 1, tbr 3 and dt 0.5 (the "d" spreads and rst all
    // off), the keys fall at 0, 0.5, 1.5, 2.0 and 5.0, and the total is 5.
    mTotal = mRst ? rest : 0.0f;
    const size_t tracks = mTracks.size();
    // Before any capture, the owner's current value stands in for the start value.
    auto startValue = [this](size_t i) {
        return i < mStartValues.size() ? mStartValues[i] : OwnerValue(mTracks[i]);
    };
    for (size_t i = 0; i < tracks; ++i) {
        AddKey(mTracks[i], mTotal, startValue(i));
    }
    for (int k = 0; k < mChanges; ++k) {
        const bool last = k == mChanges - 1;
        mTotal += DrawInRange(mDt, mDt + mDtd);
        const float h = last ? rest : hold;
        for (size_t i = 0; i < tracks; ++i) {
            float v = startValue(i);
            // With "rts" the last change returns to the start value. A track without a range keeps
            // its start value in every change.
            if (!(last && mRts) && HasRange(i)) {
                const auto& range = mRanges[i];
                // A relative range is centred on the owner's value at generation time, not on the
                // captured start value.
                const float base = mRelative ? OwnerValue(mTracks[i]) : 0.0f;
                v = DrawInRange(base + range.first, base + range.second);
            }
            AddKey(mTracks[i], mTotal, v);
            // Two keys with the same value hold it for h seconds.
            AddKey(mTracks[i], mTotal + h, v);
        }
        mTotal += h;
    }
}

void TRandomEffector::Start() {
    TEffector::Start();
    // With no changes and no rest offset the total is 0, and no regeneration is armed.
    if (mRegen && mTotal > 0.0f) {
        mRegenTimer.Start(mTotal);
    }
}

void TRandomEffector::Update(float dt) {
    TEffector::Update(dt);
    if (mOwner == nullptr || !mRegenTimer.IsActive()) {
        return;
    }
    // Start runs again after the new keys exist and rearms the timer with the new total.
    if (mRegenTimer.Update(dt)) {
        OnRegenerate();
        Stop();
        ClearKeys();
        GenerateKeys();
        Start();
    }
}

std::unique_ptr<TEffector> TRandomEffector::Clone() {
    // The copy keeps the keys, start values and timer state.
    return std::unique_ptr<TEffector>(new TRandomEffector(*this));
}

void TRandomEffectorOwnSV::LoadFromXml(const TiXmlElement* element) {
    TEffector::LoadFromXml(element);
    if (element == nullptr) {
        return;
    }
    ReadRandomSettings(element);
    GetFloatPairListAttribute(element, "sminmax", mStartRanges);
    if (mStartRanges.size() < mTracks.size()) {
        LogLine("Random effector %s: %d tracks but %d start ranges (%s)", mName.c_str(),
                static_cast<int>(mTracks.size()), static_cast<int>(mStartRanges.size()),
                XmlPlace(element).c_str());
    }
}

void TRandomEffectorOwnSV::CaptureStartValues() {
    // Unlike the base capture, this clears first, so each regeneration uses new start values.
    mStartValues.clear();
    for (size_t i = 0; i < mTracks.size(); ++i) {
        const bool ranged = i < mStartRanges.size() && std::isfinite(mStartRanges[i].first) &&
                            std::isfinite(mStartRanges[i].second);
        // A start range that is missing or not finite falls back to the owner's current value.
        mStartValues.push_back(ranged ? DrawInRange(mStartRanges[i].first, mStartRanges[i].second)
                                      : OwnerValue(mTracks[i]));
    }
}

std::unique_ptr<TEffector> TRandomEffectorOwnSV::Clone() {
    return std::unique_ptr<TEffector>(new TRandomEffectorOwnSV(*this));
}
