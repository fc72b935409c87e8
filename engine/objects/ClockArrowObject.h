#pragma once

#include "engine/scene/Object.h"

#include <string>

// "clockarrow": a hand turned about its pivot. A counted press takes it, it
// follows the pointer in whole degrees keeping the offset it had when taken,
// and the next press lets it go; let go within 15 degrees of its right angle
// it snaps there, is solved for good and runs its event reactions 0.
class TClockArrowObject : public TObject {
public:
    static constexpr int kType = 20;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // While taken the hand turns with the pointer and claims the move.
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    // Releases do nothing: the next press lets the hand go.
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // While taken, every point hits the hand.
    bool HitTest(int x, int y, bool respectLocked) override;
    bool IsMovable() override { return true; }
    virtual void SnapToRightAngle();
    // Remembers the angle and the point the turn starts from.
    virtual void BeginDrag(int x, int y);
    virtual void DragTo(int x, int y);

    bool IsDragging() const { return mDragging; }
    // The angle in whole degrees (0..360) that a point turns the hand to.
    int DragAngleDegrees(int x, int y);
    // Whether the hand points within 15 degrees of its right angle.
    bool IsNearRightAngle();

    float mRightAngle = 0.0f;
    bool mDragging = false;
    float mDragStartAngle = 0.0f;
    int mDragStartX = 0;
    int mDragStartY = 0;
    std::string mSlideSound;

protected:
    // The turn while taken: the slide sound and DragTo; false when not taken.
    bool TurnWithPointer(TObjectMouseEvent* event, bool* handled);
};

// The step between the clock hand and the limited hand; adds nothing.
class TDragClockArrowObject : public TClockArrowObject {};

// "limitedarrow": a hand turned only while the button is held, its angle kept
// within "lbound".."ubound" degrees (a range may wrap across 0).
class TLimitedArrowObject final : public TDragClockArrowObject {
public:
    static constexpr int kType = 29;

    int GetType() override { return kType; }
    // Hover only.
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    // Lets the hand go; no snap.
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void DragTo(int x, int y) override;

    // The angle a drag to that many whole degrees leaves: itself inside the
    // bounds, else the bound nearer the current angle.
    int KeepInBounds(int degrees);

    int mLowerBound = 0;
    int mUpperBound = 359;
};
