#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

#include <vector>

// "mover": walks from point to point of its "poss" list, one step per counted
// click or activation, or on its own with "continuesteps". Event 0 reports
// every arrival, event 1 the arrival at the last point.
class TMoverObject : public TObject {
public:
    static constexpr int kType = 0;

    struct TPoint {
        int x = 0;
        int y = 0;
    };

    TMoverObject() = default;
    ~TMoverObject() override = default;

    bool Update(float dt) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    void OnClickAction(int number, int x, int y) override;
    void MoveBy(int dx, int dy) override;
    bool IsMovable() override { return true; }

    // Starts the step that leaves the current point. Asked again while a step
    // runs, it does nothing: the target has already moved on, and a second
    // start would skip a point (an active mover is started by its loader and
    // again by the space's first show).
    void StartStep();
    // The point after the target, by the walk's kind.
    int NextIndex();
    bool IsMoving() const { return mMoving == 1; }

    int mAnimType = 0;
    std::vector<TPoint> mPoints;
    TLineMover mMover;
    int mMoving = 0;
    int mCurrentIndex = 0;
    int mTargetIndex = 0;
    int mPointCount = 0;
    bool mStepOnClick = true;
    bool mContinueSteps = false;
    // Nothing sets it; the reverse walk is never taken.
    bool mReversing = false;
    std::vector<float> mTimes;

protected:
    // The point at index, or null outside the list.
    const TPoint* PointAt(int index) const;
    void PlaceAt(int index);
};

// "target": a mover that wobbles on a cross of eight points around its home
// and counts as solved while it stays within "targetradius" of it.
class TTargetObject final : public TMoverObject {
public:
    static constexpr int kType = 85;

    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    bool IsSolved() override;

    int mTargetRadius = 25;
    int mMaxRadius = 45;
};
