#include "engine/objects/LightObject.h"

#include "engine/core/XmlReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::function<int()>& RandomSource() {
    static std::function<int()> source;
    return source;
}

// 0..1 in steps of 1/32767.
float UnitRandom() {
    const int value = RandomSource() ? RandomSource()() : std::rand();
    const int step = value % 32767;
    return static_cast<float>(step < 0 ? -step : step) / 32767.0f;
}

} // namespace

void TLightObject::SetRandomSource(std::function<int()> source) {
    RandomSource() = std::move(source);
}

void TLightObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mBand = GetFloatAttribute(element, "da", 0.2f);
    mMinAlpha = GetFloatAttribute(element, "mina", 0.0f);
    mMaxAlpha = GetFloatAttribute(element, "maxa", 1.0f);
    mMinTime = GetFloatAttribute(element, "mint", 0.5f);
    mMaxTime = GetFloatAttribute(element, "maxt", 1.0f);
    StartFlicker();
}

void TLightObject::StartFlicker() {
    // The switch sits at half the range's width, not at its midpoint.
    if (mCurrentAlpha > (mMaxAlpha - mMinAlpha) * 0.5f) {
        mTargetAlpha = mMinAlpha + UnitRandom() * mBand;
    } else {
        mTargetAlpha = (mMaxAlpha - mBand) + UnitRandom() * mBand;
    }
    mDuration = mMinTime + UnitRandom() * (mMaxTime - mMinTime);
    const float k = UnitRandom() * 2.0f + 3.0f;
    mStartAlpha = mAlpha;
    mCurrentAlpha = mAlpha;
    mElapsed = 0.0f;
    mFlickering = true;
    if (!(mDuration > 0.0f)) {
        // A flicker without length reaches its target at once (the ease
        // would divide by zero).
        mStartSpeed = 0.0f;
        mAcceleration = 0.0f;
        return;
    }
    mStartSpeed = 2.0f * (mTargetAlpha - mStartAlpha) / ((k + 1.0f) * mDuration);
    mAcceleration = mStartSpeed * (k - 1.0f) / mDuration;
}

bool TLightObject::Update(float dt) {
    TObject::Update(dt);
    if (!mFlickering) {
        return false;
    }
    mElapsed += dt;
    const float t = mElapsed;
    mCurrentAlpha = mStartAlpha + mStartSpeed * t + mAcceleration * t * t * 0.5f;
    mFlickering = mElapsed < mDuration;
    if (!mFlickering) {
        mCurrentAlpha = mTargetAlpha;
    }
    SetAlpha(mCurrentAlpha);
    if (!mFlickering) {
        // The next flicker starts from the target and counts the time past
        // this one's end (up to its own length), so the light keeps its pace
        // at any frame rate.
        const float over = mElapsed - mDuration;
        StartFlicker();
        if (mFlickering && over > 0.0f) {
            mElapsed = std::min(over, mDuration);
            const float u = mElapsed;
            mCurrentAlpha = mStartAlpha + mStartSpeed * u + mAcceleration * u * u * 0.5f;
            SetAlpha(mCurrentAlpha);
        }
    }
    return false;
}
