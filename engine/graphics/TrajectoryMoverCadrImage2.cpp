/*
 * Plays an animated picture that follows a path, with particles around it, and runs the path again
 * after a delay. LoadFromXml chooses a frame strip or an image sequence and one of two movers,
 * registers this object as that mover's listener and starts everything unless "active" is false.
 * Each Update advances the mover, places particles and picture at the offsets plus the path
 * position, and turns the picture. When a restart delay is set, the mover reaching its end arms
 * the restart timer once, and the timer's end calls Start to run picture and path from the
 * beginning.
 */
#include "engine/graphics/TrajectoryMoverCadrImage2.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Trajectory.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

} // namespace

TrajectoryMoverCadrImage2::TrajectoryMoverCadrImage2() {
    mRestart.SetValue(0.0f);
}

TrajectoryMoverCadrImage2::~TrajectoryMoverCadrImage2() = default;

void TrajectoryMoverCadrImage2::LoadFromXml(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    // An element without "item" children is a single frame strip; with them, an image sequence.
    mUsesStrip = element->FirstChildElement("item") == nullptr;
    if (mUsesStrip) {
        mStrip.LoadFromXml(element, true, "");
    } else {
        mSequence.LoadFromXml(element, true);
    }
    mOffsetY = GetIntAttribute(element, "offy", mOffsetY);
    mOffsetX = GetIntAttribute(element, "offx", mOffsetX);
    mScale = GetFloatAttribute(element, "scale", mScale);
    mId = GetIntAttribute(element, "id", mId);
    const float moveTime = GetFloatAttribute(element, "movetime", 0.0f);
    // The attribute is in degrees; the current value, turned back into degrees, is the default, so
    // an absent attribute leaves mAddAngle unchanged.
    mAddAngle =
        GetFloatAttribute(element, "addangle", mAddAngle / kDegreesToRadians) * kDegreesToRadians;
    mRestartDelay = GetFloatAttribute(element, "startagaintime", mRestartDelay);
    mPathType = GetIntAttribute(element, "trtype", mPathType);
    // Read whatever its value: the pictures above are loaded with the element.
    (void)GetBoolAttribute(element, "loadtex", true);

    if (mPathType == kNamedPath) {
        const std::string name = GetStringAttribute(element, "tr", "");
        if (TTrajectory* path = TTrajectoryLibrary::FindGlobal(name)) {
            mPathMover.SetTrajectory(path);
            mPathMover.mSpeed = moveTime;
        } else {
            // Without a path the picture stands at its offsets.
            LogLine("TrajectoryMoverCadrImage2: no trajectory named '%s' (%s)", name.c_str(),
                    XmlPlace(element).c_str());
        }
        mPathMover.mFixedAngle = !GetBoolAttribute(element, "enablerotate", true);
        // The listener is set even when no path was found.
        mPathMover.mListener = this;
    } else if (mPathType == kSegments) {
        std::vector<std::pair<int, int>> points;
        GetIntPairListAttribute(element, "points", points);
        std::vector<float> times;
        GetFloatListAttribute(element, "movetime", times);
        std::vector<float> pauses;
        GetFloatListAttribute(element, "delayafter", pauses);
        std::vector<TLineMover::Waypoint> segments;
        // Points are taken in pairs, each pair one segment with its own duration and pause: four
        // points give two segments using times[0] and times[1], an odd last point is ignored, and
        // missing times or pauses become 0.
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            const size_t k = i / 2;
            TLineMover::Waypoint w;
            w.fromX = static_cast<float>(points[i].first);
            w.fromY = static_cast<float>(points[i].second);
            w.toX = static_cast<float>(points[i + 1].first);
            w.toY = static_cast<float>(points[i + 1].second);
            w.duration = k < times.size() ? times[k] : 0.0f;
            w.pause = k < pauses.size() ? pauses[k] : 0.0f;
            segments.push_back(w);
        }
        mSegmentMover.SetPath(segments, 0.0f);
        mSegmentMover.mListener = this;
    }
    mParticles.LoadFromXml(element);
    if (GetBoolAttribute(element, "active", true)) {
        Start();
    }
}

void TrajectoryMoverCadrImage2::LoadImages() {
    if (mUsesStrip) {
        mStrip.mSprite.Load(mStrip.mTexturePath);
    } else {
        mSequence.LoadImages();
    }
}

void TrajectoryMoverCadrImage2::ReleaseImages() {
    if (mUsesStrip) {
        mStrip.mSprite.Release();
    } else {
        mSequence.ReleaseImages();
    }
}

void TrajectoryMoverCadrImage2::Start() {
    if (mUsesStrip) {
        mStrip.Play(-1);
    } else {
        mSequence.Start();
    }
    if (mPathType == kNamedPath) {
        mPathMover.Start();
    } else if (mPathType == kSegments) {
        mSegmentMover.Restart();
    }
}

bool TrajectoryMoverCadrImage2::Update(float dt) {
    float x = static_cast<float>(mOffsetX);
    float y = static_cast<float>(mOffsetY);
    float pathAngle = 0.0f;
    bool result = true;
    // Other path types leave the picture at its offsets and return true.
    if (mPathType == kNamedPath) {
        result = mPathMover.Update(dt);
        x += mPathMover.GetX();
        y += mPathMover.GetY();
        pathAngle = mPathMover.GetAngle();
    } else if (mPathType == kSegments) {
        result = mSegmentMover.Update(dt);
        x += mSegmentMover.GetX();
        y += mSegmentMover.GetY();
    }
    mParticles.Update(dt);
    mParticles.SetPosition(x, y, true);
    mPathX = x;
    mPathY = y;
    // The mover's angle enters with the opposite sign, offset by the "addangle" value.
    mPictureAngle = mAddAngle - pathAngle;
    if (mUsesStrip) {
        mStrip.Update(dt);
        // The strip sprite is placed at whole pixels toward zero; the sequence gets the exact
        // position.
        mStrip.mSprite.SetPosition(std::trunc(x), std::trunc(y), true);
        mStrip.SetScale(mScale);
        mStrip.SetAngle(mPictureAngle);
    } else {
        mSequence.Update(dt);
        mSequence.SetPosition(x, y, true);
        mSequence.SetScaleXY(mScale, mScale);
        mSequence.SetAngle(mPictureAngle);
    }
    // The restart timer advances only while EndOfPath has it armed.
    if (mRestart.mRunning) {
        mRestart.Update(dt);
    }
    return result;
}

void TrajectoryMoverCadrImage2::Draw(float parentAlpha) {
    mParticles.DrawLayer(-1, parentAlpha);
    if (mUsesStrip) {
        mStrip.Draw(parentAlpha);
    } else {
        mSequence.Draw(parentAlpha);
    }
    mParticles.DrawLayer(0, parentAlpha);
}

void TrajectoryMoverCadrImage2::SetPosition(float x, float y, bool flag) {
    (void)flag;
    if (mUsesStrip) {
        mStrip.mSprite.SetPosition(std::trunc(x), std::trunc(y), false);
    } else {
        mSequence.SetPosition(x, y, false);
    }
}

void TrajectoryMoverCadrImage2::EndOfPath() {
    // The path mover reports its end on every update once there: arm only once.
    if (mRestartDelay > 0.0f && !mRestart.mRunning) {
        mRestart.mListener = this;
        mRestart.StartUnit(mRestartDelay);
    }
}

void TrajectoryMoverCadrImage2::OnMoveObjDone(MoveObj_t* mover) {
    (void)mover;
    EndOfPath();
}

void TrajectoryMoverCadrImage2::OnLineMoverDone(TLineMover* mover) {
    (void)mover;
    EndOfPath();
}

void TrajectoryMoverCadrImage2::OnIncValueDone(IncValue* value) {
    (void)value;
    // The value goes back to 0 before Start, so the next end of path can arm the timer again.
    mRestart.SetValue(0.0f);
    Start();
}
