#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/graphics/MoveObj.h"
#include "engine/graphics/Trajectory.h"
#include "engine/scene/Effector.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// Carries a point along a trajectory of a private library, read from a
// trajectory file ("trajfile") or made as a closed loop ("ellipse"), each
// trajectory run through in its own time.
class TTrajectoryMover {
public:
    TTrajectoryMover() = default;
    virtual ~TTrajectoryMover() = default;
    TTrajectoryMover(const TTrajectoryMover&) = delete;
    TTrajectoryMover& operator=(const TTrajectoryMover&) = delete;

    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void Update(float dt);
    // Starts from the path's beginning when not moving; an index outside the
    // library or a time of 0 or less refuses with a log line.
    virtual void Start();
    virtual bool IsMoving() { return mMoving; }
    virtual float GetX();
    virtual float GetY();
    // The path angle, negated for the owner.
    virtual float GetAngle();
    virtual void Stop();
    virtual void Clear();
    virtual void Restart() { Start(); }

    // Everything but the motion: the library (an "ellipse" loop included),
    // the index, the file name, the times and the angle setting.
    void CopySettings(const TTrajectoryMover& other);

    const TTrajectoryLibrary& GetLibrary() const { return mLibrary; }
    const std::vector<float>& GetTimes() const { return mTimes; }

    int mIndex = 0;
    std::string mFileName;
    bool mCalcAngle = true;

private:
    TTrajectoryLibrary mLibrary;
    std::unique_ptr<MoveObj_t> mMover;
    std::vector<float> mTimes;
    bool mMoving = false;
};

// Carries its owner along a path, turned with it; loops with loop -1,
// otherwise hides the owner (with "hide") when the single run ends.
class TTrajectoryEffector final : public TEffector {
public:
    TTrajectoryEffector() = default;
    ~TTrajectoryEffector() override = default;

    void Update(float dt) override;
    void LoadFromXml(const TiXmlElement* element) override;
    // Starts the path and shows the owner; the listener is not told.
    void Start() override;
    void Stop() override;
    void ClearKeys() override {}
    std::unique_ptr<TEffector> Clone() override;
    bool HidesOwnerAtEnd() const override { return mHide; }

    TTrajectoryMover mMover;
    bool mHide = true;

private:
    TTrajectoryEffector(const TTrajectoryEffector& other);
};

// Gives a frame-strip object's strip new frames once, when it gets its owner;
// any other owner is only stored.
class TCadrEffector final : public TEffector {
public:
    TCadrEffector() = default;
    ~TCadrEffector() override = default;

    void SetOwner(DrawObject* owner) override;
    void LoadFromXml(const TiXmlElement* element) override;

    int mCadrWidth = 0;
    int mCadrHeight = 0;
    int mFrames = 0;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    float mSpeed = 0.0f;
};

// Shakes its owner around its rest point in rounds of five short segments
// until stopped, then brings it back to rest in 0.2 s. The owner is moved by
// the offset from its drawn left/top, so owners of any draw type stay put.
class TShakeEffector final : public TEffector {
public:
    TShakeEffector() = default;
    ~TShakeEffector() override = default;

    void Update(float dt) override;
    // A start before the owner is bound begins the first round once it is.
    void Start() override;
    void Stop() override;
    void ClearKeys() override {}
    std::unique_ptr<TEffector> Clone() override;

    bool IsShaking() const { return mShaking; }

    TLineMover mPath;
    bool mStopping = false;
    int mRestX = 0;
    int mRestY = 0;

private:
    TShakeEffector(const TShakeEffector& other);
    void MoveOwnerTo(float x, float y);

    bool mShaking = false;
};
