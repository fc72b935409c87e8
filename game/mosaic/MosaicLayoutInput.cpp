/*
 * Turns mouse events into strokes on a mosaic board. A press records its starting cell. Each left
 * drag rebuilds mStroke as the straight run of cells from the press and shows counters on them,
 * while a right drag marks the cells it passes. The release applies the stroke by button, checking
 * each cell against the current colour and counting mistakes, then clears the press state and
 * refreshes regions and lines. While a secret board is open, events inside it are passed to it,
 * and events beside it never work the board beneath.
 */
#include "game/mosaic/MosaicLayout.h"

#include "game/mosaic/MosaicLayoutListener.h"

#include <cstdlib>

namespace {

// Compared with event->buttons as a whole, so a press of both buttons matches neither.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The per-colour slot of a colour index, or -1 outside the arrays.
int Slot(int colorIndex) {
    return colorIndex >= 0 && colorIndex < kMosaicMaxColors ? colorIndex : -1;
}

} // namespace

// Fills mStroke with the cells from the press cell to the current cell, both included, in order
// from the press. A diagonal pair gives an empty stroke, and one cell gives just that cell. With
// showCounters each cell shows its 1-based place. Example: press at row 2 and current row 5 in one
// column gives rows 2, 3, 4 and 5, numbered 1 to 4.
void MosaicLayout_t::BuildStroke(bool showCounters, int pressColumn, int pressRow,
                                 int currentColumn, int currentRow) {
    // Emptied first in every case: a press on no cell must not leave the
    // last stroke's cells for its release to walk.
    mStroke.clear();
    if (pressColumn == -1 || pressRow == -1 || currentColumn == -1 || currentRow == -1) {
        return;
    }
    if (pressColumn == currentColumn && pressRow == currentRow) {
        if (MosaicItem_t* item = GetItem(pressColumn, pressRow)) {
            mStroke.push_back(item);
        }
        return;
    }
    if (pressColumn != currentColumn && pressRow != currentRow) {
        return;
    }
    const bool vertical = pressColumn == currentColumn;
    const int from = vertical ? pressRow : pressColumn;
    const int to = vertical ? currentRow : currentColumn;
    // Works in either direction; to is reached exactly, because both ends lie on one axis.
    const int step = to > from ? 1 : -1;
    int k = 1;
    for (int i = from;; i += step, ++k) {
        MosaicItem_t* item = vertical ? GetItem(pressColumn, i) : GetItem(i, pressRow);
        // A missing cell is skipped but still advances k, so each counter shows the distance from
        // the press.
        if (item) {
            mStroke.push_back(item);
            if (showCounters) {
                item->SetStrokeCounter(k);
                MarkBoardChanged();
            }
        }
        if (i == to) {
            break;
        }
    }
}

// Only cells with a counter showing are reset, so the board is marked changed only where something
// was drawn.
void MosaicLayout_t::ClearStrokeCounters() {
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mCounterImage.mVisible) {
                item->SetStrokeCounter(0);
                MarkBoardChanged();
            }
        }
    }
}

// Picks one random open cell of the current colour: active, uncoloured (mColor 0) and of that
// colour in the solution. It appends the cell to out, keeping what out held; false when the colour
// has no record or no such cell is left.
bool MosaicLayout_t::CollectHintCells(std::vector<MosaicItem_t*>& out) {
    mHintCells.clear();
    if (!GetColorRecord(mCurrentColor)) {
        return false;
    }
    const int current = CurrentColorNumber();
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mActive && item->mColor == 0 && item->mSolution == current) {
                mHintCells.push_back(item.get());
            }
        }
    }
    if (mHintCells.empty()) {
        return false;
    }
    // Shuffles the whole list with rand; only the front cell is used, and mHintCells stays
    // shuffled.
    for (size_t i = mHintCells.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(std::rand()) % i;
        std::swap(mHintCells[i - 1], mHintCells[j]);
    }
    out.push_back(mHintCells.front());
    return true;
}

// Completion is handled once: OnSolved runs on the first call that finds the puzzle complete, and
// later calls return true without asking.
bool MosaicLayout_t::IsSolved() {
    if (mSolved) {
        return true;
    }
    if (!mPuzzle.IsComplete()) {
        return false;
    }
    OnSolved();
    mSolved = true;
    return true;
}

void MosaicLayout_t::OnSolved() {
    if (mLayoutListener) {
        mLayoutListener->OnLayoutSolved(this);
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->OnSolved();
        }
    }
}

// Hover changes only when the hit state flips, so the board is marked changed once per enter or
// leave, not on every move.
void MosaicLayout_t::UpdateNumberHover(TObjectMouseEvent* event) {
    MosaicColorRecord* record = GetColorRecord(mCurrentColor);
    if (!record || !event) {
        return;
    }
    for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
        for (auto& line : *lists) {
            for (auto& number : line) {
                const bool hit = number->HitTest(event->x, event->y);
                if (!number->mHover && hit) {
                    number->SetHover();
                    MarkBoardChanged();
                } else if (number->mHover && !hit) {
                    number->ClearHover();
                    MarkBoardChanged();
                }
            }
        }
    }
}

bool MosaicLayout_t::SecretHolds(TObjectMouseEvent* event) {
    return mOpenSecret && mOpenSecret->HitTest(event);
}

// Resets the whole stroke state, the open secret's included, without applying anything.
void MosaicLayout_t::CancelStroke() {
    if (mOpenSecret) {
        mOpenSecret->CancelStroke();
    }
    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mPressClosedSecret = false;
    mStroke.clear();
    ClearStrokeCounters();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mOverNotified = false;
        }
    }
}

// Needs an open secret: mOpenSecret is used without a check.
void MosaicLayout_t::CloseOpenSecret() {
    MosaicLayout_t* secret = mOpenSecret;
    // A stroke begun in the secret and let go outside ends unapplied, and
    // leaves no numbers on it for when it opens again.
    secret->CancelStroke();
    secret->HideFromPocket();
    if (mLayoutListener) {
        mLayoutListener->OnSecretClosed(secret);
    }
    mOpenSecret = nullptr;
}

bool MosaicLayout_t::OnMouseDown(TObjectMouseEvent* event) {
    // The correct count and the over flags start afresh on every press, before any early return,
    // so the release reports only this move.
    mCorrectCount = 0;
    mPressClosedSecret = false;
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mOverNotified = false;
        }
    }
    if (mAppearState != 2 || !event) {
        return true;
    }
    if (mOpenSecret) {
        if (SecretHolds(event)) {
            mOpenSecret->OnMouseDown(event);
            return true;
        }
        // The main board lies under the open secret: a press beside the
        // secret is never one on its cells.
        mPressColumn = mPressRow = -1;
        // mPressClosedSecret makes the drag and release of this click end without working the
        // board.
        if (mCloseSecretOnOutsideClick) {
            CloseOpenSecret();
            mPressClosedSecret = true;
            return false;
        }
        return true;
    }
    MosaicItem_t* item = FindCellAt(event->x, event->y);
    if (!item) {
        // No current cell either: one an earlier stroke left would be worked
        // by this press's release.
        mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
        return true;
    }
    mPressColumn = item->mColumn;
    mPressRow = item->mRow;
    // A right press works its cell at once; a left press waits for the release.
    if (event->buttons == kRightButton) {
        if (!item->mOverNotified) {
            item->mOverNotified = true;
            if (mLayoutListener) {
                mLayoutListener->OnItemOver(item);
            }
        }
        if (item->mSolution == -1) {
            SetItemColor(item, TMosaicColorRef{-1, 0}, true);
        }
    }
    return true;
}

bool MosaicLayout_t::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    if (mAppearState != 2 || !event) {
        return true;
    }
    if (mOpenSecret) {
        if (SecretHolds(event)) {
            mOpenSecret->OnMouseMove(event, handled);
            return true;
        }
        // Moving off the secret hides it from the pocket but leaves it open.
        mOpenSecret->HideFromPocket();
        return false;
    }
    UpdateNumberHover(event);
    MosaicItem_t* item = FindCellAt(event->x, event->y);
    // Off the board both coordinates become -1, which turns off the pointer highlights.
    mCurrentColumn = item ? item->mColumn : -1;
    mCurrentRow = item ? item->mRow : -1;
    return false;
}

// A cell whose solution matches the current colour counts as a mistake and gets that colour; any
// other open cell gets -1. Cells coloured with anything but 0 or -2 are left alone.
void MosaicLayout_t::RightMarkDuringDrag(MosaicItem_t* item) {
    TMosaicColorRef current;
    GetCurrentColorRef(current);
    if (!item->mActive) {
        return;
    }
    if (!item->mOverNotified) {
        item->mOverNotified = true;
        if (mLayoutListener) {
            mLayoutListener->OnItemOver(item);
        }
    }
    if (item->mColor != 0 && item->mColor != -2) {
        return;
    }
    if (IsItemColor(item, current)) {
        ++mMistakes;
        if (mLayoutListener) {
            mLayoutListener->OnMistake(item);
            mLayoutListener->OnMistakes(1);
        }
        SetItemColor(item, current, true);
    } else {
        SetItemColor(item, TMosaicColorRef{-1, 0}, true);
    }
}

bool MosaicLayout_t::OnMouseDrag(TObjectMouseEvent* event) {
    if (mAppearState != 2 || !event) {
        return true;
    }
    if (mPressClosedSecret) {
        // The press that closed the secret is no stroke on the board it lay
        // over, however the hand moves before the release.
        return false;
    }
    if (mOpenSecret) {
        if (SecretHolds(event)) {
            mOpenSecret->OnMouseDrag(event);
            return true;
        }
        return false;
    }
    MosaicItem_t* item = FindCellAt(event->x, event->y);
    if (!item) {
        return false;
    }
    // Each left drag rebuilds the stroke from the press cell, so turning back shortens it; a press
    // on no cell leaves it empty.
    if (event->buttons == kLeftButton) {
        if (item->mActive && !item->mOverNotified) {
            item->mOverNotified = true;
            if (mLayoutListener) {
                mLayoutListener->OnItemOver(item);
            }
        }
        mCurrentColumn = item->mColumn;
        mCurrentRow = item->mRow;
        BuildStroke(true, mPressColumn, mPressRow, mCurrentColumn, mCurrentRow);
    } else if (event->buttons == kRightButton) {
        RightMarkDuringDrag(item);
    }
    return false;
}

// Rebuilds the stroke without counters, clears the drag counters, then walks outward from the
// press. An open cell (mColor 0 or -2) of the current colour is coloured. Any other open cell
// counts a mistake, records the colour in its slot and is set to -2. The walk stops at the first
// cell already holding a mistake for this colour.
void MosaicLayout_t::ApplyLeftStroke() {
    TMosaicColorRef current;
    GetCurrentColorRef(current);
    BuildStroke(false, mPressColumn, mPressRow, mCurrentColumn, mCurrentRow);
    ClearStrokeCounters();
    const int slot = Slot(mCurrentColor);
    int mistakes = 0;
    // A copy: the listener may change the layout's lists while the walk runs.
    const std::vector<MosaicItem_t*> stroke = mStroke;
    for (MosaicItem_t* item : stroke) {
        if (!item->mActive) {
            continue;
        }
        if (mLayoutListener) {
            mLayoutListener->OnItemTouched(item);
        }
        // Checked again because the listener may have deactivated the cell.
        if (!item->mActive) {
            continue;
        }
        if (item->mColor != 0 && item->mColor != -2) {
            continue;
        }
        if (slot >= 0 && item->mMistakes[static_cast<size_t>(slot)].mColor != 0) {
            break;
        }
        if (IsItemColor(item, current)) {
            ++mCorrectCount;
            SetItemColor(item, current, true);
            if (mLayoutListener) {
                mLayoutListener->OnItemColored(item);
            }
        } else {
            ++mistakes;
            if (slot >= 0) {
                item->mMistakes[static_cast<size_t>(slot)] = current;
            }
            if (mLayoutListener) {
                mLayoutListener->OnMistake(item);
            }
            SetItemColor(item, TMosaicColorRef{-2, 0}, false);
        }
    }
    // Mistakes are summed and reported once per stroke.
    mMistakes += mistakes;
    if (mistakes > 0 && mLayoutListener) {
        mLayoutListener->OnMistakes(mistakes);
    }
}

// Works only the current cell. An open cell of the current colour is coloured but counted as a
// mistake, and an open cell of another colour is set to -1. A -2 cell counts as open only for its
// own colour.
void MosaicLayout_t::ApplyRightRelease() {
    TMosaicColorRef current;
    GetCurrentColorRef(current);
    mStroke.clear();
    MosaicItem_t* item = GetItem(mCurrentColumn, mCurrentRow);
    if (item) {
        mStroke.push_back(item);
    }
    ClearStrokeCounters();
    int mistakes = 0;
    if (item && item->mActive) {
        const bool ownColor = IsItemColor(item, current);
        const bool open = item->mColor == 0 || (item->mColor == -2 && ownColor);
        if (open) {
            if (ownColor) {
                ++mistakes;
                if (mLayoutListener) {
                    mLayoutListener->OnMistake(item);
                }
                SetItemColor(item, current, true);
                if (mLayoutListener) {
                    mLayoutListener->OnItemColored(item);
                }
            } else {
                SetItemColor(item, TMosaicColorRef{-1, 0}, true);
            }
        }
    }
    mMistakes += mistakes;
    if (mistakes > 0 && mLayoutListener) {
        mLayoutListener->OnMistakes(mistakes);
    }
}

// Every move ends here. A secret or reward under the pointer is checked first, then the stroke is
// applied by button, and afterwards the press state, regions, lines and over flags are reset.
// OnMoveDone then reports this move's correct cells.
bool MosaicLayout_t::OnMouseUp(TObjectMouseEvent* event) {
    if (mAppearState != 2 || !event) {
        return false;
    }
    if (mPressClosedSecret) {
        // The click that closed the secret ends here: its release works no
        // cell of the board the secret lay over.
        CancelStroke();
        return false;
    }
    if (mOpenSecret) {
        if (SecretHolds(event)) {
            mOpenSecret->OnMouseUp(event);
            return true;
        }
        // Let go beside the secret: its stroke ends unapplied, and the main
        // board under it is not worked.
        if (mCloseSecretOnOutsideClick) {
            CloseOpenSecret();
        }
        CancelStroke();
        return false;
    }
    // Let go off the cells, the current cell stays where the press found
    // it (a right drag does not move it): a right stroke flicked off the
    // board still works the cell it began on.
    if (MosaicItem_t* item = FindCellAt(event->x, event->y)) {
        mCurrentColumn = item->mColumn;
        mCurrentRow = item->mRow;
        const int index = item->mSecretIndex;
        // A secret opens only on a correct cell whose index names one of mSecrets.
        if (item->mSecretState == 1 && item->IsCorrect(false) && index >= 0 &&
            index < static_cast<int>(mSecrets.size())) {
            mOpenSecret = mSecrets[static_cast<size_t>(index)].get();
            mOpenSecret->ShowInPocket();
            if (mLayoutListener) {
                mLayoutListener->OnSecretOpened(mOpenSecret);
            }
        }
        // A reward is claimed once: mReward is cleared before the listener hears of it.
        if (item->mReward && item->mColor != 0 && item->mRecorded.mColor != 0 &&
            item->IsCorrect(false)) {
            item->mReward = false;
            MarkBoardChanged();
            if (mLayoutListener) {
                mLayoutListener->OnRewardFound(item);
            }
        }
    }
    if (event->buttons == kLeftButton) {
        ApplyLeftStroke();
    } else if (event->buttons == kRightButton) {
        ApplyRightRelease();
    }
    // Reset only after applying, since the apply steps read the press and current cells.
    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mStroke.clear();
    UpdateCompletedRegions(false);
    UpdateLineDoneFlags();
    UpdateLines(true);
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mOverNotified = false;
        }
    }
    if (mLayoutListener) {
        mLayoutListener->OnMoveDone(mCorrectCount);
    }
    return false;
}
