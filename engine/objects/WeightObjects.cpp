/*
 * Runs two kinds of scale objects: plates that hold weights as children and lay them out along a
 * base line, and a beam that tilts toward the heavier plate. A weight placed by a tool is removed
 * from its old parent, added to the plate under the click, and a rebalance message is posted.
 * Every subscribed beam then recomputes its target angle from the plates' visible tag sums and
 * animates toward it. Each update places the arrow and cover at the pivot and the plates at the
 * ends of the shoulder. Once the beam rests with the plates' total equal to the complete value,
 * the puzzle is marked solved once.
 */
#include "engine/objects/WeightObjects.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/rooms/GameSpace.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Sums of fractional weights are compared with this tolerance.
constexpr float kWeightTolerance = 1e-4f;

// Null when the object is missing or is not a plate, so a "left" or "right" of another kind leaves
// that side unset.
TWeightPartObject* AsPlate(TObject* object) {
    return dynamic_cast<TWeightPartObject*>(object);
}

} // namespace

// ---- Scale plate -----------------------------------------------------------

void TWeightPartObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // A missing "maxobj" keeps the current limit; zero means no limit in PlaceWeight.
    mMaxWeights = GetIntAttribute(element, "maxobj", mMaxWeights);
    mPlateX = static_cast<float>(GetIntAttribute(element, "platex", 0));
    mPlateY = static_cast<float>(GetIntAttribute(element, "platey", 0));
    mPlateW = static_cast<float>(GetIntAttribute(element, "platew", 0));
}

void TWeightPartObject::SetPosition(float x, float y, bool moveChildren) {
    // Weights are re-placed after the move so they follow the plate, using layout slots already
    // set by ArrangeWeights.
    TObject::SetPosition(x, y, moveChildren);
    PlaceWeights();
    if (mCover != nullptr) {
        // Lines up the cover's texture centre with the plate's texture centre, so covers with
        // different centres still overlap the plate.
        mCover->SetPosition(
            x + static_cast<float>(mTexCenterX) - static_cast<float>(mCover->mTexCenterX),
            y + static_cast<float>(mTexCenterY) - static_cast<float>(mCover->mTexCenterY), true);
    }
}

void TWeightPartObject::OnShow() {
    // The first-show shift would move a free-standing plate on every show.
    TObject::OnShow();
    // Recomputes layout slots only; the weights' screen positions are updated at the next
    // SetPosition.
    ArrangeWeights();
}

bool TWeightPartObject::InOwnRect(int x, int y) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // Half-open: a plate at x 10 with width 20 covers 10 to 29, so neighbouring rectangles never
    // both claim a point.
    return px >= mX && px < mX + mWidth && py >= mY && py < mY + mHeight;
}

bool TWeightPartObject::ContainsPoint(int x, int y) {
    // A hidden or fully transparent plate refuses points, so it is never chosen as a target in
    // PlaceWeight.
    if (!mVisible || mAlpha <= 0.0f) {
        return false;
    }
    return InOwnRect(x, y);
}

bool TWeightPartObject::HitTest(int x, int y, bool respectLocked) {
    mHitChild = nullptr;
    // Children are tried from last to first, and the first hit is remembered in mHitChild; the
    // plate's own rectangle is tested without the visibility check.
    for (std::size_t i = mChildren.size(); i-- > 0;) {
        TObject* child = mChildren[i].get();
        if (child != nullptr && child->HitTest(x, y, respectLocked)) {
            mHitChild = child;
            return true;
        }
    }
    return InOwnRect(x, y);
}

bool TWeightPartObject::CanUseTool(TTool* tool) {
    if (TObject::CanUseTool(tool)) {
        return true;
    }
    // The qualified call uses the base test on each child, skipping any child override.
    return OfferToChildren([tool](TObject& child) { return child.TObject::CanUseTool(tool); },
                           false);
}

bool TWeightPartObject::AddChild(std::unique_ptr<TObject> child) {
    const bool added = TObject::AddChild(std::move(child));
    // Layout and placement run even when the add fails, so existing weights are re-spread either
    // way.
    ArrangeWeights();
    PlaceWeights();
    return added;
}

TRectF TWeightPartObject::GetDrawRect() {
    // A plate with no size of its own takes its rectangle from its children.
    if (mWidth != 0.0f || mHeight != 0.0f) {
        return TRectF{mX, mY, mWidth, mHeight};
    }
    return ChildrenDrawRect(*this);
}

float TWeightPartObject::ComputeTotalWeight() {
    float total = 0.0f;
    ForEachChild([&total](TObject& child) {
        // Hidden weights add nothing, so hiding a weight lightens its plate at the next rebalance.
        if (child.mVisible) {
            total += child.mTagValue;
        }
    });
    mTotalWeight = total;
    return total;
}

void TWeightPartObject::ArrangeWeights() {
    // Sizes come from data: sum in 64 bits so that wide weights cannot overflow.
    int64_t sum = 0;
    ForEachChild([&sum](TObject& child) { sum += child.GetWidth(); });
    // Centres the row: plate width 100 with weights 30 and 20 gives offset 25, and with platex 10
    // the weights start at 35 and 65. A row wider than the plate gets a negative offset and
    // overhangs both sides equally.
    const int offset = TruncateToInt((mPlateW - static_cast<float>(sum)) * 0.5f);
    int64_t x = TruncateToInt(static_cast<float>(offset) + mPlateX);
    ForEachChild([&x, this](TObject& child) {
        child.mIntPosX = static_cast<int>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
        // The bottom of each weight sits on platey: height 40 with platey 80 gives 40.
        child.mIntPosY = TruncateToInt(mPlateY - static_cast<float>(child.GetHeight()));
        x += child.GetWidth();
    });
}

void TWeightPartObject::PlaceWeights() {
    // Slots are relative to the plate's left edge minus its texture centre and to its top, so the
    // layout follows the drawn plate.
    const float ox = GetX() - static_cast<float>(mTexCenterX);
    const float oy = GetY();
    ForEachChild([ox, oy](TObject& child) {
        child.mX = static_cast<float>(child.mIntPosX) + ox;
        child.mY = static_cast<float>(child.mIntPosY) + oy;
    });
}

// ---- Scales ----------------------------------------------------------------

TWeightSystemObject::TWeightSystemObject() {
    mBeam.mFinishAtOnce = true;
    // The beam starts level until LoadGraphics rebalances.
    mBeam.SetValue(0.0f);
    TMessageManager::Instance()->Subscribe(this, kBalanceMessage);
}

void TWeightSystemObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mKeepOrder = GetBoolAttribute(element, "keeporder", false);
    mCheckCoords = GetBoolAttribute(element, "checkcoords", true);
    mGroup = GetBoolAttribute(element, "group", false);
    // Degrees to radians: 30 becomes about 0.5236.
    mMaxAngle = GetFloatAttribute(element, "maxangle", 45.0f) * 0.017453292f;
    mMaxWeightDif = GetFloatAttribute(element, "maxweightdif", 45.0f);
    // The data spells it so.
    mShoulder = static_cast<float>(GetIntAttribute(element, "sholder", 45));
    mCompleteValue = GetFloatAttribute(element, "completevalue", 0.0f);
    if (!std::isfinite(mMaxAngle) || !std::isfinite(mMaxWeightDif) ||
        !std::isfinite(mCompleteValue)) {
        LogLine("Scales %s: a beam value is no number; the beam stays level (%s)", mName.c_str(),
                XmlPlace(element).c_str());
        // A zero angle limit makes Rebalance return at once, so the beam never moves.
        mMaxAngle = 0.0f;
    }
}

void TWeightSystemObject::FindParts() {
    mArrow = FindObject("arrow");
    mLeft = AsPlate(FindObject("left"));
    if (mLeft != nullptr) {
        mLeft->mCover = FindObject("coverleft");
    }
    mRight = AsPlate(FindObject("right"));
    if (mRight != nullptr) {
        mRight->mCover = FindObject("coverright");
    }
    mCoverObject = FindObject("cover");
}

void TWeightSystemObject::LoadGraphics() {
    TObject::LoadGraphics();
    // Parts are looked up after the base load, then the beam starts toward the angle of the
    // weights already present.
    FindParts();
    Rebalance();
}

void TWeightSystemObject::OnMessage(SharedPtr<TMyMessage> message) {
    if (message && message->GetName() == kBalanceMessage) {
        Rebalance();
    }
}

void TWeightSystemObject::Rebalance() {
    // Without both plates, or with limits that would divide by zero, the beam keeps its angle.
    if (mLeft == nullptr || mRight == nullptr || mMaxAngle <= 0.0f || mMaxWeightDif <= 0.0f) {
        return;
    }
    const float left = mLeft->ComputeTotalWeight();
    const float right = mRight->ComputeTotalWeight();
    const float current = mBeam.mCurrent;
    float target = 0.0f;
    float duration = 0.3f;
    // Only an exact zero counts as an empty plate; a one-sided load swings to the full limit in
    // 0.3 seconds.
    if (left == 0.0f && right != 0.0f) {
        target = mMaxAngle;
    } else if (left != 0.0f && right == 0.0f) {
        target = -mMaxAngle;
    } else {
        const float difference = std::clamp(left - right, -mMaxWeightDif, mMaxWeightDif);
        // Left heavier gives a negative angle. With limits 45 and 0.785 and weights 10 on the left
        // and 25 on the right, the difference -15 gives 0.2618.
        target = -(difference / mMaxWeightDif * mMaxAngle);
        if (current == target) {
            return;
        }
        // Duration scales with distance: from level to 0.2618 with limit 0.785 takes about 0.333
        // seconds, and a full swing takes one second.
        duration = std::fabs(current - target) / mMaxAngle;
    }
    mBeam.Start(true, current, target, duration);
}

bool TWeightSystemObject::Update(float dt) {
    mBeam.Update(dt);
    mAngle = mBeam.mCurrent;
    const float x = GetX();
    const float y = GetY();
    // The arrow and the cover are centred on the pivot at every update.
    for (TObject* part : {mArrow, mCoverObject}) {
        if (part != nullptr) {
            part->SetPosition(x - static_cast<float>(part->mTexCenterX),
                              y - static_cast<float>(part->mTexCenterY), true);
        }
    }
    const float a = mAngle;
    const double pi = std::numbers::pi;
    // The right plate hangs at the beam angle and the left one half a turn further on; with
    // shoulder 45 and angle 0 they sit 45 to either side of the pivot.
    mRightX = TruncateToInt(x + static_cast<float>(std::cos(a) * mShoulder));
    mRightY = TruncateToInt(y + static_cast<float>(std::sin(a) * mShoulder));
    mLeftX = TruncateToInt(x + static_cast<float>(std::cos(a + pi) * mShoulder));
    mLeftY = TruncateToInt(y + static_cast<float>(std::sin(a + pi) * mShoulder));
    if (mRight != nullptr) {
        mRight->SetPosition(static_cast<float>(mRightX) - static_cast<float>(mRight->mTexCenterX),
                            static_cast<float>(mRightY) - static_cast<float>(mRight->mTexCenterY),
                            true);
    }
    if (mLeft != nullptr) {
        mLeft->SetPosition(static_cast<float>(mLeftX) - static_cast<float>(mLeft->mTexCenterX),
                           static_cast<float>(mLeftY) - static_cast<float>(mLeft->mTexCenterY),
                           true);
    }
    const bool finished = TObject::Update(dt);
    // Checked only once the beam rests, so a weight passing through during a swing cannot solve
    // the puzzle; mSolved stops a second solve.
    if (!mSolved && mBeam.IsDone() && mCompleteValue != 0.0f) {
        if (mLeft == nullptr || mRight == nullptr) {
            FindParts();
        }
        if (mLeft != nullptr && mRight != nullptr) {
            const float sum = mLeft->ComputeTotalWeight() + mRight->ComputeTotalWeight();
            // Compared with a tolerance because fractional tags rarely sum exactly.
            if (std::fabs(sum - mCompleteValue) <= kWeightTolerance) {
                mSolved = true;
                AdvanceCounter(mToolClicks, mMaxClicksTool);
                TObjectMouseEvent none;
                // An empty event stands for the tool use that solved the puzzle.
                OnToolUsed(&none);
            }
        }
    }
    return finished;
}

bool TWeightSystemObject::HitTest(int x, int y, bool respectLocked) {
    mHitChild = nullptr;
    if (TObject::HitTest(x, y, respectLocked)) {
        return true;
    }
    for (std::size_t i = mChildren.size(); i-- > 0;) {
        TObject* child = mChildren[i].get();
        if (child != nullptr && child->HitTest(x, y, respectLocked)) {
            mHitChild = child;
            return true;
        }
    }
    return false;
}

bool TWeightSystemObject::AcceptsTools() {
    return TObject::AcceptsTools() || ChildrenAcceptTools(*this);
}

bool TWeightSystemObject::CanUseTool(TTool* tool) {
    return TObject::CanUseTool(tool) || ChildrenCanUseTool(*this, tool, mKeepOrder);
}

TRectF TWeightSystemObject::GetDrawRect() {
    if (mWidth != 0.0f || mHeight != 0.0f) {
        return TRectF{mX, mY, mWidth, mHeight};
    }
    return ChildrenDrawRect(*this);
}

bool TWeightSystemObject::PlaceWeight(TObjectMouseEvent* event) {
    TTool* tool = event->tool;
    TObject* plateObject = nullptr;
    OfferToChildren(
        [&](TObject& child) {
            // With coordinate checks off, the first child offered is taken whatever the click
            // point.
            if (!mCheckCoords || child.ContainsPoint(event->x, event->y)) {
                plateObject = &child;
                return true;
            }
            return false;
        },
        false);
    TWeightPartObject* plate = AsPlate(plateObject);
    if (plate == nullptr) {
        return false;
    }
    const int toolClicks = plate->mToolClicks;
    // A plate whose tool counter is used up still consumes the click but moves nothing.
    if (!plate->AdvanceCounter(plate->mToolClicks, plate->mMaxClicksTool)) {
        return true;
    }
    auto* space = dynamic_cast<TGameSpace*>(mOwner);
    TObject* weight = space != nullptr ? space->FindObject(tool->GetCurrentId()) : nullptr;
    // The count is read before the add: with limit 2 and two weights held, a third is refused.
    const int held = static_cast<int>(plate->mChildren.size());
    // A tool without its object, or a weight that is this plate or holds it, cannot move.
    const bool movable = weight != nullptr && weight != plate && !weight->HasDescendant(plate) &&
                         (plate->mMaxWeights == 0 || held < plate->mMaxWeights);
    TObject* holder = movable ? space->FindParentObject(weight) : nullptr;
    std::unique_ptr<TObject> moved =
        holder != nullptr && holder != weight ? holder->RemoveChild(weight) : nullptr;
    if (!moved) {
        // A weight that does not go onto the plate leaves the plate's tool uses as they were.
        plate->mToolClicks = toolClicks;
        return false;
    }
    PlayThroughRootSpace(*this, mSoundTool);
    plate->AddChild(std::move(moved));
    if (TMessageManager* manager = TMessageManager::Instance()) {
        // Every subscribed scale rebalances when the message is delivered, not immediately here.
        manager->PostMessage(kBalanceMessage, 0.0f);
    }
    return true;
}

bool TWeightSystemObject::OnMouseDown(TObjectMouseEvent* event) {
    if (event == nullptr) {
        return false;
    }
    TTool* tool = event->tool;
    for (TWeightPartObject* plate : {mLeft, mRight}) {
        if (plate != nullptr) {
            // Set on both plates before the hit test, whatever the click point.
            plate->mCheckOnlyBounds = tool != nullptr;
        }
    }
    if (!HitTest(event->x, event->y, true)) {
        return false;
    }
    DebugTrace("Click on multyobject %s tool %s %d", mName.c_str(),
               tool != nullptr ? tool->GetCurrentId().c_str() : "",
               tool != nullptr ? tool->GetUseState() : -1);
    if (tool != nullptr) {
        if (AcceptsTools()) {
            if (!CanUseTool(tool) || !tool->IsComplete()) {
                // A wrong or incomplete tool is flagged and the click still counts as handled.
                mWrongTool = true;
            } else if (mLeft == nullptr || mRight == nullptr) {
                return false;
            } else {
                DebugTrace("Apply tool %s", tool->GetCurrentId().c_str());
                if (!PlaceWeight(event)) {
                    return false;
                }
            }
        }
    } else {
        TObject* target = FindObjectAt(event->x, event->y, true);
        // Without a hit descendant, the click counts against the scales themselves.
        TObject& clicked = target != nullptr ? *target : *this;
        if (clicked.AdvanceCounter(clicked.mClicks, clicked.mMaxClicks)) {
            clicked.OnClicked(event);
        }
    }
    if (mGroup) {
        // Group scales pass the same event on to their children after their own handling.
        OfferToChildren([event](TObject& child) { return child.OnMouseDown(event); }, true);
    }
    return true;
}
