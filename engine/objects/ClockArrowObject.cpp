/*
 * Turns a clock hand with the pointer. A counted press starts a drag, pointer moves rotate the
 * hand about its position, and the next press ends the drag. Ending within 15 degrees of the right
 * angle snaps to it, marks it solved and runs reactions 0. The limited hand turns on drag events
 * instead, stops on release and holds its angle between two bounds. Angles are saved in
 * thousandths of a radian.
 */
#include "engine/objects/ClockArrowObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/SlideSound.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectListener.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr float kToRadians = 0.017453292f;
constexpr float kToDegrees = 57.295776f;
// Tolerance, in degrees, for snapping to the right angle.
constexpr float kSnapDegrees = 15.0f;

} // namespace

void TClockArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // "rightangle" is given in degrees; otherwise the angle points from the pivot toward rx, ry:
    // pivot (100, 100) and point (100, 200) give atan2(100, 0), a quarter turn.
    if (element != nullptr && element->Attribute("rightangle") != nullptr) {
        mRightAngle = GetFloatAttribute(element, "rightangle", 0.0f) * kToRadians;
    } else {
        const float rx = GetFloatAttribute(element, "rx", 0.0f);
        const float ry = GetFloatAttribute(element, "ry", 0.0f);
        const float px = static_cast<float>(mTexCenterX + GetIntX());
        const float py = static_cast<float>(mTexCenterY + GetIntY());
        mRightAngle = std::atan2(ry - py, rx - px);
    }
    mSlideSound = GetStringAttribute(element, "slide_sound", "");
}

void TClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Truncated to thousandths: 1.5708 is stored as 1570 and reloads as 1.570.
    buffer.WriteInt(TruncateToInt(GetAngle() * 1000.0f));
    buffer.WriteInt(TruncateToInt(mRightAngle * 1000.0f));
}

void TClockArrowObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    SetAngle(static_cast<float>(buffer.ReadInt()) / 1000.0f);
    mRightAngle = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    // A loaded state never resumes a drag.
    mDragging = false;
}

bool TClockArrowObject::HitTest(int x, int y, bool respectLocked) {
    if (mDragging) {
        // While dragging, every point hits, so the ending press lands wherever the pointer is.
        return true;
    }
    return TObject::HitTest(x, y, respectLocked);
}

bool TClockArrowObject::IsNearRightAngle() {
    // The difference is taken as is, not around the circle.
    return std::fabs(GetAngle() - mRightAngle) * kToDegrees <= kSnapDegrees;
}

void TClockArrowObject::SnapToRightAngle() {
    SetAngle(mRightAngle);
    // mSolved stops later presses from starting a drag.
    mSolved = true;
    ApplyEventReactions(0);
}

void TClockArrowObject::BeginDrag(int x, int y) {
    mDragStartAngle = GetAngle();
    mDragStartX = x;
    mDragStartY = y;
}

int TClockArrowObject::DragAngleDegrees(int x, int y) {
    const double gx = GetIntX();
    const double gy = GetIntY();
    // The new angle is the start angle plus the turn of the pointer's bearing around the position:
    // start 0 and pointer moving from (x+10, y) to (x, y+10) give 90 degrees.
    const double a0 = std::atan2(mDragStartY - gy, mDragStartX - gx);
    const double a1 = std::atan2(y - gy, x - gx);
    const float d = static_cast<float>((mDragStartAngle - a0 + a1)) * kToDegrees;
    // Whole degrees; an exact negative multiple of 360 gives 360.
    if (d >= 0.0f) {
        // 450 degrees gives 90; -90 gives 270.
        return TruncateToInt(d) % 360;
    }
    return 360 - TruncateToInt(std::fabs(d)) % 360;
}

void TClockArrowObject::DragTo(int x, int y) {
    SetAngle(static_cast<float>(DragAngleDegrees(x, y)) * kToRadians);
}

bool TClockArrowObject::OnMouseDown(TObjectMouseEvent* event) {
    // Cleared on every press and set only when a tool is refused.
    mWrongTool = false;
    TTool* tool = event->tool;
    if (mDragging) {
        if (tool != nullptr) {
            // A tool the hand cannot take leaves it taken.
            if (!AcceptsTools() || !CanUseTool(tool)) {
                return true;
            }
            mDragging = false;
            if (IsNearRightAngle()) {
                SnapToRightAngle();
                // OnToolUsed runs only when the hand snaps; a press with a usable tool always ends
                // the drag and is taken.
                OnToolUsed(event);
            }
            return true;
        }
        mDragging = false;
        if (IsNearRightAngle()) {
            SnapToRightAngle();
            OnClicked(event);
        }
        // The drag has ended, so this is the ordinary test, now respecting the lock.
        return HitTest(event->x, event->y, true);
    }
    // The ordinary hit test, with or without a tool: a solved hand does not
    // swallow presses meant for other tool targets.
    bool hit = HitTest(event->x, event->y, false);
    if (!hit) {
        return false;
    }
    // The executer can veto the press.
    if (mExecuter != nullptr && !mExecuter->ReturnsTrueB(this, *event)) {
        return false;
    }
    // Presses are refused while a delay remains.
    if (mDelayLeft > 0.0f) {
        return false;
    }
    bool advanced = false;
    if (tool != nullptr) {
        if (!AcceptsTools()) {
            return hit;
        }
        if (!CanUseTool(tool)) {
            mWrongTool = true;
            return hit;
        }
        // With pocket tools configured, the listener is told and no drag starts.
        if (!mToolsToOpenPocket.empty()) {
            if (mListener != nullptr) {
                mListener->OnObjectClicked(this);
            }
            return true;
        }
        // Tool presses and plain presses use separate counters; a drag starts only when the
        // counter advances.
        advanced = AdvanceCounter(mToolClicks, mMaxClicksTool);
    } else {
        advanced = AdvanceCounter(mClicks, mMaxClicks);
    }
    if (advanced && !mDragging && !mSolved) {
        mDragging = true;
        BeginDrag(event->x, event->y);
    }
    return hit;
}

bool TClockArrowObject::TurnWithPointer(TObjectMouseEvent* event, bool* handled) {
    if (!mDragging) {
        return false;
    }
    // The slide sound is asked for on every move while dragging.
    PlaySlideSound(mSlideSound);
    DragTo(event->x, event->y);
    // The handled flag is optional and set only while turning.
    if (handled != nullptr) {
        *handled = true;
    }
    return true;
}

bool TClockArrowObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    if (!mDragging) {
        return TObject::OnMouseMove(event, handled);
    }
    return TurnWithPointer(event, handled);
}

bool TClockArrowObject::OnMouseUp(TObjectMouseEvent* event) {
    (void)event;
    // Releases never end this hand's drag; that takes the next press.
    return false;
}

void TLimitedArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TDragClockArrowObject::LoadFromXml(element, folder);
    // Defaults to the whole circle, 0 to 359 degrees.
    mLowerBound = GetIntAttribute(element, "lbound", 0);
    mUpperBound = GetIntAttribute(element, "ubound", 359);
}

bool TLimitedArrowObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    // Plain moves do not turn this hand; OnMouseDrag feeds the turning path of
    // TClockArrowObject::OnMouseMove instead, with a local handled flag.
    return TObject::OnMouseMove(event, handled);
}

bool TLimitedArrowObject::OnMouseDrag(TObjectMouseEvent* event) {
    bool handled = false;
    return TClockArrowObject::OnMouseMove(event, &handled);
}

bool TLimitedArrowObject::OnMouseUp(TObjectMouseEvent* event) {
    (void)event;
    // Release ends the drag without any snap check.
    mDragging = false;
    return false;
}

void TLimitedArrowObject::DragTo(int x, int y) {
    // The dragged angle is bounded before it is set.
    SetAngle(static_cast<float>(KeepInBounds(DragAngleDegrees(x, y))) * kToRadians);
}

int TLimitedArrowObject::KeepInBounds(int a) {
    const int lb = mLowerBound;
    const int ub = mUpperBound;
    bool accepted = false;
    // lb below ub is a plain range; lb above ub wraps through 0, so lb 300 and ub 60 accept 350
    // and 30; equal bounds accept nothing.
    if (lb < ub) {
        accepted = lb <= a && a <= ub;
    } else if (lb > ub) {
        accepted = (lb <= a && a < 360) || (0 <= a && a <= ub);
    }
    if (accepted) {
        return a;
    }
    // Plain signed differences, not taken around the circle.
    const int64_t c = TruncateToInt(GetAngle() * kToDegrees);
    // The fallback depends on the current angle, not the requested one: with bounds 0 and 90,
    // current 80 gives 90 and current 20 gives 0; a tie gives ub.
    return c - lb < int64_t{ub} - c ? lb : ub;
}
