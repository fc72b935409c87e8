/*
 * Decides whether a screen point lies on an object and routes mouse events to it. ContainsPoint
 * tests the drawn box and, when an alpha threshold is set, the texture's opacity at that point.
 * HitTest runs that test on the object and then its children, storing mHit and the hit child.
 * WasHit and GetHitObject only read what the last HitTest stored, so HitTest must come first. Each
 * mouse handler begins with HitTest and then consults the executer, the tool in hand and the
 * listener.
 */
#include "engine/scene/Object.h"

#include "engine/core/Logger.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"

#include <cstdint>
#include <limits>

bool TObject::ContainsPoint(int x, int y) {
    // Invisible or fully transparent objects are never hit.
    if (!mVisible || mAlpha <= 0.0f) {
        return false;
    }
    if (mAngle != 0.0f) {
        // Rotated objects use the sprite's own test with its fixed threshold.
        return mSprite && mSprite->HitTest(x, y);
    }
    const float left = GetX();
    const float top = GetY();
    const float scaleX = GetScaleX();
    const float scaleY = GetScaleY();
    // The box is the scaled size: width 50 at scale 2 covers left up to left + 100, with the right
    // edge excluded.
    const float width = mWidth * scaleX;
    const float height = mHeight * scaleY;
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    const bool inBox = left <= px && px < left + width && top <= py && py < top + height;
    // The box answer stands when only bounds are checked, when no alpha threshold is set or when
    // the point is outside.
    if (mCheckOnlyBounds || mTestAlpha == 0 || !inBox) {
        return inBox;
    }
    if (!mSprite) {
        return false;
    }
    // Wide sums: a tiny scale or a far frame from a data file can pass the
    // int range, and such a point lies outside the texture anyway.
    int64_t texX = TruncateToInt((1.0f / scaleX) * (px - static_cast<float>(TruncateToInt(left))));
    int64_t texY = TruncateToInt((1.0f / scaleY) * (py - static_cast<float>(TruncateToInt(top))));
    // A frame sheet shows one frame: test the pixels of that frame.
    if (const TFrameRect* frame = CurrentFrame()) {
        texX += frame->left;
        texY += frame->top;
    }
    // Example: left 100, scale 2, x 110 gives texture column 5; with the frame's left at 64 it
    // becomes 69.
    constexpr int64_t kIntMax = std::numeric_limits<int>::max();
    if (texX < 0 || texY < 0 || texX > kIntMax || texY > kIntMax) {
        return false;
    }
    return mSprite->IsOpaqueAt(static_cast<int>(texX), static_cast<int>(texY), mTestAlpha);
}

bool TObject::HitTest(int x, int y, bool respectLocked) {
    // Clearing first keeps an earlier result from surviving a refusal below.
    mHitChild = nullptr;
    mHit = false;
    // An invisible bounds-only object goes on, but ContainsPoint fails it, so only its children
    // can answer.
    if (!mVisible && !mCheckOnlyBounds) {
        return false;
    }
    if (respectLocked && mLocked) {
        return false;
    }
    mHit = ContainsPoint(x, y);
    if (mHit) {
        return true;
    }
    // Children are tried from last to first; the first hit ends the search and records its deepest
    // hit object.
    for (std::size_t i = mChildren.size(); i-- > 0;) {
        TObject* child = mChildren[i].get();
        if (child != nullptr && child->HitTest(x, y, respectLocked)) {
            mHitChild = child->GetHitObject();
            return true;
        }
    }
    return false;
}

bool TObject::WasHit(int x, int y, bool respectLocked) {
    (void)x;
    (void)y;
    // The coordinates are ignored: this reports mHit from the last HitTest, so it only means
    // something after HitTest ran for the same point.
    if (!mVisible && !mCheckOnlyBounds) {
        return false;
    }
    if (respectLocked && mLocked) {
        return false;
    }
    return mHit;
}

TObject* TObject::GetHitObject() {
    TObject* object = this;
    // Each step resolves the child's own chain by recursion; the check stops if that gives back
    // the object it began from.
    while (object->mHitChild != nullptr) {
        TObject* next = object->mHitChild->GetHitObject();
        if (next == object) {
            break;
        }
        object = next;
    }
    return object;
}

TObject* TObject::FindObjectAt(int x, int y, bool respectLocked) {
    // The deepest match wins, with children in index order; this object itself is never tested, so
    // a childless object gives null.
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        TObject* child = mChildren[i].get();
        if (child == nullptr) {
            continue;
        }
        if (TObject* found = child->FindObjectAt(x, y, respectLocked)) {
            return found;
        }
        if (child->HitTest(x, y, respectLocked)) {
            return child;
        }
    }
    return nullptr;
}

bool TObject::OnMouseDown(TObjectMouseEvent* event) {
    // Cleared at each press and set only when the tool is refused.
    mWrongTool = false;
    const bool hit = HitTest(event->x, event->y, true);
    if (mExecuter != nullptr) {
        // The executer can veto a press that hit.
        if (!hit || !mExecuter->ReturnsTrueB(this, *event)) {
            return false;
        }
    } else if (!hit) {
        return false;
    }
    if (mDelayLeft > 0.0f) {
        return false;
    }
    TTool* tool = event->tool;
    DebugTrace("Click on object %s tool %s %d", mName.c_str(),
               tool != nullptr ? tool->GetCurrentId().c_str() : "",
               tool != nullptr ? tool->GetUseState() : -1);
    if (tool != nullptr) {
        if (!AcceptsTools() || !CanUseTool(tool)) {
            mWrongTool = true;
        } else {
            DebugTrace("Apply tool = %s  foundedwithtool = %d", tool->GetCurrentId().c_str(),
                       mToolClicks);
            if (tool->IsComplete()) {
                // Objects that open a pocket or minigame only notify the listener and return
                // early, so OnObjectClickedAt is not sent twice.
                if (!mToolsToOpenPocket.empty() || !mToolsToOpenMinigame.empty()) {
                    if (mListener != nullptr) {
                        mListener->OnObjectClicked(this);
                        mListener->OnObjectClickedAt(this, *event);
                    }
                    return true;
                }
                // OnToolUsed runs only when AdvanceCounter accepts another tool click against
                // mMaxClicksTool.
                if (AdvanceCounter(mToolClicks, mMaxClicksTool)) {
                    OnToolUsed(event);
                }
            }
        }
    } else {
        // A plain click counts only when no tools are needed or clicks with a tool are allowed.
        if (mOnClick && (mAllowClickWithTool || mNeededTools.empty()) &&
            AdvanceCounter(mClicks, mMaxClicks)) {
            OnClicked(event);
        }
        // The need-tool sound plays while tools are still needed and the click limit is not
        // reached.
        if (!mNeededTools.empty() && !IsClickLimitReached()) {
            PlayThroughRootSpace(*this, mSoundNeedTool);
        }
    }
    // Every press that gets this far returns true, a refused tool included.
    if (mListener != nullptr) {
        mListener->OnObjectClickedAt(this, *event);
    }
    return true;
}

bool TObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    const bool hit = HitTest(event->x, event->y, true);
    if (hit && mExecuter != nullptr) {
        mExecuter->OnMouseMove(this, *event);
    }
    // Enter and leave compare against mMouseOver from the previous move and fire only with a
    // listener, so the enter and leave sounds need one too.
    if (!mMouseOver && hit && mListener != nullptr) {
        mListener->OnObjectMouseEnter(this, *event);
        OnMouseEnter(event->x, event->y);
    }
    if (mMouseOver && !hit && mListener != nullptr) {
        mListener->OnObjectMouseLeave(this, *event);
        OnMouseLeave(event->x, event->y);
    }
    // mMouseOver ends true only for the object that takes the handled flag; a later object that is
    // also hit counts as not over.
    mMouseOver = false;
    if (handled != nullptr && !*handled && hit) {
        if (mListener != nullptr) {
            mListener->OnObjectMouseOver(this, *event);
        }
        mMouseOver = true;
        *handled = true;
    }
    return hit;
}

bool TObject::OnMouseUp(TObjectMouseEvent* event) {
    const bool hit = HitTest(event->x, event->y, true);
    if (hit && mExecuter != nullptr) {
        mExecuter->OnMouseUp(this, *event);
    }
    // The listener hears every release, hit or not.
    if (mListener != nullptr) {
        mListener->OnObjectMouseUp(this, *event);
    }
    return hit;
}

bool TObject::OnMouseDrag(TObjectMouseEvent* event) {
    (void)event;
    // A plain object does not handle dragging.
    return false;
}

void TObject::OnMouseEnter(int x, int y) {
    (void)x;
    (void)y;
    PlayThroughRootSpace(*this, mSoundMouseEnter);
}

void TObject::OnMouseLeave(int x, int y) {
    (void)x;
    (void)y;
    PlayThroughRootSpace(*this, mSoundMouseLeave);
}
