/*
 * Moves an object along a list of points. XML gives the points, per-point step times and the walk
 * kind. StartStep picks the next index through NextIndex, then either starts mMover along a timed
 * segment or jumps there at once. Update advances the running segment. On arrival it places the
 * object on the point, fires reactions 0, plus 1 at the last point, and with continuesteps starts
 * the next step. SaveState and LoadState write and read indices, points and mover state in the
 * same order. TTargetObject reuses this with an eight-point cross.
 */
#include "engine/objects/MoverObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"
#include "engine/scene/SceneSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace {

// Empty text gives no items. "a;;b" gives three items with an empty middle one, and a trailing ";"
// adds no item.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ';')) {
        items.push_back(item);
    }
    return items;
}

// a + b saturated to int: radii and positions come from room files.
int Shift(int a, int64_t b) {
    // The sum is taken in 64 bits, so it cannot overflow before the clamp.
    return static_cast<int>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

} // namespace

void TMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mPoints.clear();
    for (const std::string& item : SplitItems(GetStringAttribute(element, "poss"))) {
        TPoint point;
        // An entry that is not two integers is logged and dropped, so the points after it move up
        // one index.
        if (std::sscanf(item.c_str(), "%d,%d", &point.x, &point.y) != 2) {
            LogLine("mover %s: skipped the point \"%s\" (%s)", mName.c_str(), item.c_str(),
                    XmlPlace(element).c_str());
            continue;
        }
        mPoints.push_back(point);
    }
    mPointCount = static_cast<int>(mPoints.size());
    // The first point becomes the start position. With no points, the base loader's position
    // stays.
    if (!mPoints.empty()) {
        mX = static_cast<float>(mPoints.front().x);
        mY = static_cast<float>(mPoints.front().y);
        mIntPosX = mPoints.front().x;
        mIntPosY = mPoints.front().y;
    }
    const std::vector<std::string> timeItems = SplitItems(GetStringAttribute(element, "time"));
    // The times list is at least as long as the point list, so every point has a slot. Missing or
    // unparsable entries stay 0.
    mTimes.assign(std::max(mPoints.size(), timeItems.size()), 0.0f);
    for (size_t i = 0; i < timeItems.size(); ++i) {
        float seconds = 0.0f;
        if (std::sscanf(timeItems[i].c_str(), "%f", &seconds) == 1 && std::isfinite(seconds)) {
            mTimes[i] = seconds;
        }
    }
    // A 0 after the first entry takes the first entry's time, so "2;0;3" gives 2, 2, 3. If the
    // first entry is 0, the zeros stay and those steps jump.
    for (size_t i = 1; i < mTimes.size(); ++i) {
        if (mTimes[i] == 0.0f) {
            mTimes[i] = mTimes.front();
        }
    }
    const std::string animType = GetStringAttribute(element, "animtype");
    // A missing animtype or "looped" wraps from the last point back to the first. Any other value
    // stops at the last point.
    mAnimType = animType.empty() || animType == "looped" ? 1 : 0;
    mStepOnClick = GetBoolAttribute(element, "onclick", true);
    mContinueSteps = GetBoolAttribute(element, "continuesteps", false);
    if (mActive) {
        ActivateAt(0, 0, 0);
    }
}

const TMoverObject::TPoint* TMoverObject::PointAt(int index) const {
    // Both bounds are checked because mPointCount and the list size are set separately, for
    // example when LoadState clamps them.
    if (index < 0 || index >= mPointCount || index >= static_cast<int>(mPoints.size())) {
        return nullptr;
    }
    return &mPoints[static_cast<size_t>(index)];
}

void TMoverObject::PlaceAt(int index) {
    if (const TPoint* point = PointAt(index)) {
        SetPosition(static_cast<float>(point->x), static_cast<float>(point->y), true);
    }
}

int TMoverObject::NextIndex() {
    if (mReversing) {
        mTargetIndex -= 1;
        if (mTargetIndex < 1) {
            mTargetIndex = 0;
            mReversing = false;
        }
    } else if (mAnimType == 0) {
        // At the last point of a stop-at-end walk the target stays put, so StartStep finds nothing
        // to move.
        mTargetIndex = std::min(mTargetIndex + 1, mPointCount - 1);
    } else {
        mTargetIndex += 1;
        if (mTargetIndex >= mPointCount) {
            mTargetIndex = 0;
        }
    }
    // Without points the stop-at-end walk would reach -1; no point is ever
    // looked up by it, but keep the index in range all the same.
    mTargetIndex = std::max(mTargetIndex, 0);
    return mTargetIndex;
}

void TMoverObject::StartStep() {
    if (mMoving == 1) {
        return;
    }
    // A step is timed when the point being left has a non-zero time, and that time is the
    // segment's length.
    const bool timed = mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mTimes.size()) &&
                       mTimes[static_cast<size_t>(mCurrentIndex)] != 0.0f;
    if (timed) {
        NextIndex();
        const TPoint* from = PointAt(mCurrentIndex);
        const TPoint* to = PointAt(mTargetIndex);
        // When the target equals the current point, nothing starts and mActive ends false.
        if (mTargetIndex != mCurrentIndex && from != nullptr && to != nullptr) {
            mMover.Move(static_cast<float>(from->x), static_cast<float>(from->y),
                        static_cast<float>(to->x), static_cast<float>(to->y),
                        mTimes[static_cast<size_t>(mCurrentIndex)], 0.0f, 0, false);
            mMoving = 1;
        }
    } else {
        // An untimed step jumps straight to the next point. Update fires no arrival reactions for
        // it.
        mMoving = 0;
        NextIndex();
        mCurrentIndex = mTargetIndex;
        PlaceAt(mCurrentIndex);
    }
    mActive = mMoving == 1;
}

void TMoverObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    StartStep();
}

void TMoverObject::OnClickAction(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    if (!mStepOnClick) {
        return;
    }
    StartStep();
    // The sound plays even when the step starts nothing, such as at the end of a stop-at-end walk
    // or while a step is already running.
    PlayThroughRootSpace(*this, mSound);
}

bool TMoverObject::Update(float dt) {
    // With "continuesteps" a step that ends hands the rest of the update to
    // the next, so a walk keeps its pace at any frame rate.
    float left = dt;
    // kMaxStretchesPerUpdate bounds the loop when segments are very short.
    for (int step = 0; step < kMaxStretchesPerUpdate && mMoving == 1; ++step) {
        // The segment's remaining time is taken before the update because that is what the arrival
        // uses from this frame. With dt 0.1 and 0.04 left, 0.06 goes on to the next step.
        const float stepLeft = TimeLeft(mMover);
        // A mover that stopped without reporting completion also counts as arrived.
        const bool ended = mMover.Update(left) || !mMover.mRunning;
        if (!ended) {
            SetPosition(mMover.GetX(), mMover.GetY(), true);
            break;
        }
        left -= stepLeft;
        mCurrentIndex = mTargetIndex;
        mActive = false;
        mMoving = 0;
        // The object is snapped to the exact point, so rounding in the mover does not leave it
        // short.
        PlaceAt(mCurrentIndex);
        ApplyEventReactions(0);
        if (mCurrentIndex == mPointCount - 1) {
            ApplyEventReactions(1);
        }
        if (mContinueSteps) {
            StartStep();
        }
        // With nothing left of the frame, a step started here runs from the next update. Without
        // continuesteps, mMoving is already 0 and the loop ends anyway.
        if (!(left > 0.0f)) {
            break;
        }
    }
    TObject::Update(dt);
    return false;
}

void TMoverObject::MoveBy(int dx, int dy) {
    TObject::MoveBy(dx, dy);
    for (TPoint& point : mPoints) {
        // Shifting every stored point keeps the walk in the same place relative to the moved
        // object.
        point.x = Shift(point.x, dx);
        point.y = Shift(point.y, dy);
    }
}

void TMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mCurrentIndex);
    buffer.WriteInt(mTargetIndex);
    buffer.WriteInt(mPointCount);
    buffer.WriteByte(static_cast<uint8_t>(mMoving));
    // The list length is written separately from mPointCount so that LoadState can check each
    // against the data.
    buffer.WriteInt(static_cast<int32_t>(mPoints.size()));
    for (const TPoint& point : mPoints) {
        buffer.WriteInt(point.x);
        buffer.WriteInt(point.y);
    }
    mMover.SaveState(buffer);
}

void TMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mCurrentIndex = buffer.ReadInt();
    mTargetIndex = buffer.ReadInt();
    const int pointCount = buffer.ReadInt();
    mMoving = buffer.ReadByte() != 0 ? 1 : 0;
    const int stored = buffer.ReadInt();
    const auto left = static_cast<int64_t>(buffer.ByteCount()) - buffer.GetReadPosition() / 8;
    // The code counts 8 bytes per point and caps the claimed count at the bytes left divided by 8.
    // With 20 bytes left, a claim of 1000 points reads 2.
    const int count =
        static_cast<int>(std::clamp<int64_t>(stored, 0, std::max<int64_t>(left / 8, 0)));
    if (count != stored) {
        LogLine("mover %s: state holds fewer points than it claims", mName.c_str());
    }
    mPoints.assign(static_cast<size_t>(count), TPoint{});
    for (TPoint& point : mPoints) {
        point.x = buffer.ReadInt();
        point.y = buffer.ReadInt();
    }
    // The point count cannot exceed the points read, and a negative stored count becomes 0.
    mPointCount = std::clamp(pointCount, 0, count);
    mMover.LoadState(buffer);
    // If the restored mMoving is 1, StartStep returns at once and the restored mMover carries on.
    // Otherwise a new step starts.
    if (mActive) {
        StartStep();
    }
}

void TTargetObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TMoverObject::LoadFromXml(element, folder);
    mTargetRadius = GetIntAttribute(element, "targetradius", 25);
    mMaxRadius = GetIntAttribute(element, "maxradius", 45);
    // The cross is centred on the position left by the mover loader.
    const int x = GetIntX();
    const int y = GetIntY();
    const int64_t r = mMaxRadius;
    // Every other point returns home, so the walk goes home, right, home, left, home, down, home,
    // up. With r 45 at (100, 100) the outer points are (145, 100), (55, 100), (100, 145) and (100,
    // 55).
    mPoints = {{x, y}, {Shift(x, r), y}, {x, y}, {Shift(x, -r), y},
               {x, y}, {x, Shift(y, r)}, {x, y}, {x, Shift(y, -r)}};
    mPointCount = 8;
    // All eight steps share one time. A time of 0 makes every step jump.
    mTimes.assign(8, GetSecondsAttribute(element, "time", 0.0f));
}

bool TTargetObject::IsSolved() {
    // The distance is taken between GetIntX/GetIntY and mIntPosX/mIntPosY in double, so squaring
    // cannot overflow an int. Offsets of 3 and 4 give 5, which counts as solved with the default
    // radius of 25.
    const auto dx = static_cast<double>(GetIntX()) - static_cast<double>(mIntPosX);
    const auto dy = static_cast<double>(GetIntY()) - static_cast<double>(mIntPosY);
    mSolved = static_cast<double>(mTargetRadius) >= std::sqrt(dx * dx + dy * dy);
    return mSolved;
}
