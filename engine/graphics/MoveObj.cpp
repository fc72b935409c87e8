/*
 * Moves a drawable along a trajectory at constant speed. SetTrajectory solves one spline per axis
 * over the points. Move turns the total elapsed time into a distance and finds the segment holding
 * that distance by the stored lengths. It places the object on that segment's splines and sets the
 * angle and scale from the two points around it. Start rewinds to the first point.
 */
#include "engine/graphics/MoveObj.h"

#include <cmath>

MoveObj_t::MoveObj_t(TTrajectory* trajectory, float speed) : mSpeed(speed) {
    SetTrajectory(trajectory);
}

void MoveObj_t::SetTrajectory(TTrajectory* trajectory) {
    mTrajectory = trajectory;
    mSplineX.clear();
    mSplineY.clear();
    mPointCount = 0;
    if (!trajectory) {
        return;
    }
    mPointCount = static_cast<int>(trajectory->mPoints.size());
    // With fewer than two points there are no splines, and Move places nothing.
    if (mPointCount >= 2) {
        std::vector<int32_t> xs(static_cast<size_t>(mPointCount));
        std::vector<int32_t> ys(static_cast<size_t>(mPointCount));
        for (size_t i = 0; i < xs.size(); ++i) {
            xs[i] = trajectory->mPoints[i].x;
            ys[i] = trajectory->mPoints[i].y;
        }
        mSplineX = SolveNaturalSpline(mPointCount - 1, xs.data());
        mSplineY = SolveNaturalSpline(mPointCount - 1, ys.data());
    }
    PlaceOnFirstPoint();
}

void MoveObj_t::PlaceOnFirstPoint() {
    if (!mTrajectory || mTrajectory->mPoints.empty()) {
        return;
    }
    const TTrajectoryPoint& first = mTrajectory->mPoints.front();
    DrawObject::SetPosition(static_cast<float>(first.x), static_cast<float>(first.y), false);
}

void MoveObj_t::Start() {
    mTime = 0.0f;
    mAtEnd = false;
    PlaceOnFirstPoint();
}

bool MoveObj_t::Update(float dt) {
    Move(dt);
    return IsAtEnd();
}

void MoveObj_t::Move(float dt) {
    // Without a path there is nowhere to go.
    if (!mTrajectory) {
        return;
    }
    mTime += dt;
    // The distance is speed times the total time since Start; speed 120 at time 0.5 gives 60. Past
    // the length, the distance is clamped and the listener is told on each such update.
    float d = mSpeed * mTime;
    if (d > mTrajectory->mLength) {
        d = mTrajectory->mLength;
        mAtEnd = true;
        if (mListener) {
            mListener->OnMoveObjDone(this);
        }
    }
    const int segments = static_cast<int>(mSplineX.size());
    if (mPointCount < 2 || segments < 1 ||
        static_cast<int>(mTrajectory->mPoints.size()) < segments + 1) {
        return;
    }
    const auto& points = mTrajectory->mPoints;
    int i = 0;
    float r = d;
    // Each point's length is that of the segment after it. With lengths 50 and 30 and d 60, r is
    // 10 after the first and -20 after the second, so i is 1 and t is 1 - 20/30, about 0.33.
    for (i = 0; i < segments; ++i) {
        r -= points[static_cast<size_t>(i)].length;
        if (r <= 0.0f) {
            break;
        }
    }
    float t = 1.0f;
    if (i >= segments) {
        // Rounding walked off the end: the last segment's end.
        i = segments - 1;
    } else {
        const float len = points[static_cast<size_t>(i)].length;
        // A segment of no length is passed at once rather than divided by.
        t = len > 0.0f ? 1.0f - std::fabs(r) / len : 1.0f;
    }
    const CubicSegment& sx = mSplineX[static_cast<size_t>(i)];
    const CubicSegment& sy = mSplineY[static_cast<size_t>(i)];
    const float x = sx.At(t);
    const float y = sy.At(t);
    DrawObject::SetPosition(x, y, false);
    const TTrajectoryPoint& p0 = points[static_cast<size_t>(i)];
    const TTrajectoryPoint& p1 = points[static_cast<size_t>(i + 1)];
    if (!mFixedAngle) {
        // The heading comes from a point 0.1 further along the segment's curve, turned by pi and
        // by the points' angles.
        const float dx = sx.At(t + 0.1f) - x;
        const float dy = sy.At(t + 0.1f) - y;
        mAngle = std::atan2(dx, dy) + static_cast<float>(M_PI) + p0.angle +
                 (p1.angle - p0.angle) * t * p0.angleRate;
    }
    // Scale 1 to 2 at t 0.5 with scaleMul 1 gives 1.5.
    const float scale = (p0.scale + (p1.scale - p0.scale) * t) * p0.scaleMul;
    mObjScaleX = scale;
    mObjScaleY = scale;
}
