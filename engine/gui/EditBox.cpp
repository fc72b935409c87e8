/*
 * Implements a single-line text box. Key events and text-input events both lead into HandleInput,
 * which edits mText around a cursor and an optional selection anchor (-1 means none), keeps one
 * undo snapshot, trims the text to the length and pixel-width limits, and lets mEditListener veto
 * the whole change. ScrollToCursor moves mFirstVisible, the first drawn character, so the cursor
 * stays inside the text area, and DrawSelf renders only the text from there on through the owned
 * caption. Mouse press, drag and release set the cursor and anchor through CharIndexAtX, and
 * Update drives the cursor blink.
 */
#include "engine/gui/EditBox.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/core/Termins.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UITextRecords.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace {

// Passed as the character to HandleInput to ask for undo; OnKeyDown turns control-Z into it.
constexpr int32_t kUndoCharacter = 26; // control-Z
constexpr int32_t kTextInset = 4;      // the text starts this far right of the box

} // namespace

TMyEditWindow::TMyEditWindow(TMyWindow* parent) : TMyWindow(parent) {
    mWidth = 300;
    mHeight = 100;
    // The caption does all measuring and drawing of the text. Its alignment and colour here are
    // defaults until ApplyDescription copies the layout record's values over them; mColors[2] is
    // the text colour.
    mCaption = std::make_unique<TSimpleTextImage>(nullptr);
    mCaption->SetFont("default");
    mCaption->mAlignment = -1;
    mCaption->mColor = mColors[2];
    // Typed text arrives as text-input events; SDL starts them on desktops
    // anyway, but nothing here relies on that.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StartTextInput();
    }
}

TMyEditWindow::~TMyEditWindow() = default;

// Returns a new box for the caller to own, or null for a null record; the box is built with
// defaults and then given the record's layout.
TMyEditWindow* TMyEditWindow::CreateFromDescription(const TUIEdit* record, TMyWindow* parent) {
    if (!record) {
        return nullptr;
    }
    auto* box = new TMyEditWindow(parent);
    box->ApplyDescription(record);
    return box;
}

// The caption takes the box's own rectangle, so the text is laid out in the same area. The five
// record colours land in mColors as back, outline, text, highlight, highlight text.
void TMyEditWindow::ApplyDescription(const TUIEdit* record) {
    if (!record) {
        return;
    }
    mX = record->mX;
    mY = record->mY;
    mWidth = record->mWidth;
    mHeight = record->mHeight;
    mCaption->mX = mX;
    mCaption->mY = mY;
    mCaption->SetFont(record->mFont);
    mCaption->mWidth = mWidth;
    mCaption->mHeight = mHeight;
    mCaption->mAlignment = record->mFlags;
    mCaption->mColor = record->mColor;
    mId = record->mId;
    mName = record->mName;
    mHandCursor = record->mFinger;
    mDrawOutline = record->mDrawOutline;
    mColors[0] = record->mBackColor;
    mColors[1] = record->mOutlineColor;
    mColors[2] = record->mColor;
    mColors[3] = record->mHiliteColor;
    mColors[4] = record->mHiliteTextColor;
}

TMyFont* TMyEditWindow::GetFont() const {
    return mCaption->mFont;
}

int32_t TMyEditWindow::TextWidth(const std::wstring& text) const {
    TMyFont* font = GetFont();
    return font ? font->StringWidthW(text) : 0;
}

// Width in pixels of the first count characters, with count clamped into 0..length: -3 measures
// nothing, and 99 on a 5-character text measures all 5. The scratch string is reused for the
// prefix.
int32_t TMyEditWindow::PrefixWidth(int32_t count) const {
    const auto n = static_cast<size_t>(std::clamp(count, 0, static_cast<int32_t>(mText.size())));
    mPrefixScratch.assign(mText, 0, n);
    return TextWidth(mPrefixScratch);
}

// Pixel offset of the cursor from the first visible character, kept inside the text area: in a box
// 100 wide, 120 becomes 92 and a negative value becomes 0.
int32_t TMyEditWindow::GetCursorBarX() const {
    const int32_t cx = PrefixWidth(mCursor) - PrefixWidth(mFirstVisible);
    return std::clamp(cx, 0, std::max(0, mWidth - 8));
}

// Every change is made against a copy of the text, cursor and anchor taken on entry. Limits and
// clamping then run, and the listener's answer either restores that copy or, when keepUndo is set,
// stores it as the undo step. keepUndo stays false while edits continue a run: after typing a at 0
// opens a step, b typed at 1 equals mLastEditPosition + 1, so undo goes back to the text from
// before a.
void TMyEditWindow::HandleInput(int32_t key, int32_t character) {
    const std::wstring savedText = mText;
    const int32_t savedCursor = mCursor;
    const int32_t savedAnchor = mAnchor;
    bool keepUndo = false;
    bool dropSelection = true;
    const auto length = [this]() { return static_cast<int32_t>(mText.size()); };
    // A selection needs an anchor different from the cursor. Its bounds are taken once from the
    // entry state and clamped into the text.
    const bool hasSelection = mAnchor != -1 && mAnchor != mCursor;
    const int32_t selStart = std::clamp(std::min(mAnchor, mCursor), 0, length());
    const int32_t selEnd = std::clamp(std::max(mAnchor, mCursor), 0, length());
    const auto removeSelection = [&]() {
        mText.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
        mCursor = selStart;
        keepUndo = true;
    };

    // Undo swaps rather than copies, so a second undo brings back the state the first one
    // replaced. Setting mLastEditPosition to -1 makes the next deletion open a fresh undo step.
    if (character == kUndoCharacter) {
        mLastEditPosition = -1;
        std::swap(mText, mUndoText);
        std::swap(mCursor, mUndoCursor);
        std::swap(mAnchor, mUndoAnchor);
    } else if (key == SDLK_LEFT) {
        // With an anchor set, Left collapses the selection to its left end instead of moving.
        // Without one the cursor may reach -1 here; it is clamped back to 0 further down.
        mCursor = mAnchor == -1 ? mCursor - 1 : std::min(mAnchor, mCursor);
    } else if (key == SDLK_RIGHT) {
        // Right likewise collapses a selection to its right end. A step past the end is clamped to
        // the length further down.
        mCursor = mAnchor == -1 ? mCursor + 1 : std::max(mAnchor, mCursor);
    } else if (key == SDLK_BACKSPACE) {
        if (!mText.empty()) {
            if (hasSelection) {
                removeSelection();
            } else {
                // Removes the character before the cursor. A run of backspaces shares one undo
                // step, because each press starts where the last one set mLastEditPosition: at 5
                // sets it to 4, and the next press is at 4.
                const int32_t at = mCursor;
                if (at >= 1 && at <= length()) {
                    mText.erase(static_cast<size_t>(at - 1), 1);
                }
                mCursor = at - 1;
                keepUndo = at != mLastEditPosition;
                mLastEditPosition = at - 1;
            }
            mAnchor = -1;
        }
    } else if (key == SDLK_DELETE) {
        if (!mText.empty()) {
            if (hasSelection) {
                removeSelection();
            } else {
                // Delete removes the character under the cursor without moving it, so repeated
                // presses hit the same position and share one undo step.
                if (mCursor >= 0 && mCursor < length()) {
                    mText.erase(static_cast<size_t>(mCursor), 1);
                }
                keepUndo = mCursor != mLastEditPosition;
                mLastEditPosition = mCursor;
            }
            mAnchor = -1;
        }
    } else if (key == SDLK_HOME) {
        mCursor = 0;
    } else if (key == SDLK_END) {
        mCursor = length();
    } else if (key == SDLK_RETURN) {
        if (mEditListener) {
            mEditListener->OnEditEnter(mId, mText);
        }
    } else {
        // Only a real code point the font can draw is typed; a key-down of an
        // ordinary key arrives with character 0.
        bool taken =
            character > 0 && TextWidth(std::wstring(1, static_cast<wchar_t>(character))) > 0;
        // The listener may refuse the character here as well as in OnTextInput, so it is asked
        // twice for one typed character.
        if (taken && mEditListener) {
            taken = mEditListener->OnEditCharAllowed(mId, character);
        }
        if (taken) {
            const wchar_t c = static_cast<wchar_t>(character);
            // Typing over a selection replaces it: the range is erased, the cursor sits at its
            // start, and the character goes in there.
            if (hasSelection) {
                removeSelection();
                mText.insert(static_cast<size_t>(mCursor), 1, c);
                mCursor += 1;
            } else {
                const int32_t at = std::clamp(mCursor, 0, length());
                mText.insert(static_cast<size_t>(at), 1, c);
                keepUndo = at != mLastEditPosition + 1;
                mLastEditPosition = at;
                mCursor = at + 1;
            }
            mAnchor = -1;
            // Scrolls by single characters while typing; the big-step scroll below runs as well.
            ScrollToCursor(false);
        } else {
            // Nothing was typed, so an existing selection survives; a bare key-down of a letter
            // arrives with character 0 and ends here.
            dropSelection = false;
        }
    }

    // Both limits trim from the end, wherever the cursor is: with mMaxLength 10, an 11th character
    // typed in the middle pushes the last character out.
    if (mMaxLength >= 0 && length() > mMaxLength) {
        mText.resize(static_cast<size_t>(mMaxLength));
    }
    if (mMaxWidth > 0) {
        // Drops trailing characters one at a time until the whole text measures no more than
        // mMaxWidth pixels.
        while (!mText.empty() && TextWidth(mText) > mMaxWidth) {
            mText.pop_back();
        }
    }
    // This clamp also repairs cursors moved past either end above. Any cursor move restarts the
    // blink with the bar shown.
    mCursor = std::clamp(mCursor, 0, length());
    if (mCursor != savedCursor) {
        mBlinkTimer = 0.0f;
        mCursorVisible = true;
    }
    ScrollToCursor(true);
    // The selection ends here unless the input left it alone, and an empty selection (anchor on
    // the cursor) never survives.
    if (dropSelection || mAnchor == mCursor) {
        mAnchor = -1;
    }
    // Having no listener counts as acceptance.
    const bool accepted = !mEditListener || mEditListener->OnEditTextChanged(mId, mText);
    if (!accepted) {
        mText = savedText;
        mCursor = savedCursor;
        mAnchor = savedAnchor;
    } else if (keepUndo) {
        mUndoText = savedText;
        mUndoCursor = savedCursor;
        mUndoAnchor = savedAnchor;
    }
}

void TMyEditWindow::SetTextUtf8(const std::string& text, bool fromStart) {
    SetText(TTermins::Instance()->ToWide(text), fromStart);
}

// Puts the cursor at the end and the anchor at 0, selecting everything, so the next typed
// character replaces the whole text. With fromStart the view shows the beginning; otherwise it
// scrolls to the end.
void TMyEditWindow::SetText(const std::wstring& text, bool fromStart) {
    mText = text;
    mCursor = static_cast<int32_t>(mText.size());
    mAnchor = 0;
    if (fromStart) {
        mFirstVisible = 0;
    } else {
        ScrollToCursor(true);
    }
}

// Finds the gap nearest to x among the characters from mFirstVisible on, by comparing x with each
// character's midpoint plus 5 pixels. With first 0 and the first character spanning 0 to 10
// pixels, the threshold is 10: x = 10 gives 1 and x = 9 gives 0. y is ignored.
int32_t TMyEditWindow::CharIndexAtX(int32_t x, int32_t y) {
    (void)y;
    int32_t result = 0;
    const auto length = static_cast<int32_t>(mText.size());
    const int32_t first = std::clamp(mFirstVisible, 0, length);
    for (int32_t i = first; i < length; ++i) {
        const int32_t wa =
            TextWidth(mText.substr(static_cast<size_t>(first), static_cast<size_t>(i - first)));
        const int32_t wb =
            TextWidth(mText.substr(static_cast<size_t>(first), static_cast<size_t>(i + 1 - first)));
        if (x >= (wa + wb) / 2 + 5) {
            result = i + 1;
        }
    }
    return result;
}

// Scrolls in whole characters, one at a time or ten with bigSteps. It first moves left until the
// cursor is not before mFirstVisible, then right until the cursor's pixel offset from the first
// visible character is under the area (width minus 8).
void TMyEditWindow::ScrollToCursor(bool bigSteps) {
    const int32_t step = bigSteps ? 10 : 1;
    const int32_t area = mWidth - 8;
    const auto length = static_cast<int32_t>(mText.size());
    while (mCursor < mFirstVisible) {
        mFirstVisible = std::max(0, mFirstVisible - step);
    }
    while (area > 0) {
        if (PrefixWidth(mCursor) - PrefixWidth(mFirstVisible) < area) {
            break;
        }
        // A character wider than the text area would keep this going for ever:
        // stop where the first visible character cannot move on.
        const int32_t next = std::min(length - 1, mFirstVisible + step);
        if (next <= mFirstVisible || mFirstVisible >= mCursor) {
            break;
        }
        mFirstVisible = next;
    }
}

// Toggles the bar once per mBlinkPeriod seconds; HandleInput resets the timer so the bar shows at
// once after a cursor move. Always returns false.
bool TMyEditWindow::Update(float dt) {
    TMyWindow::Update(dt);
    mBlinkTimer += dt;
    if (mBlinkTimer >= mBlinkPeriod) {
        mBlinkTimer = 0.0f;
        mCursorVisible = !mCursorVisible;
    }
    return false;
}

// Draws the visible part of the text, then the cursor bar, then the text again over the bar, then
// the outline. Every position adds the parent offset and mOffsetX/mOffsetY.
void TMyEditWindow::DrawSelf() {
    const int32_t ox = mParentOffsetX;
    const int32_t oy = mParentOffsetY;
    const int32_t first = std::clamp(mFirstVisible, 0, static_cast<int32_t>(mText.size()));
    mShownScratch.assign(mText, static_cast<size_t>(first));
    const std::wstring& shown = mShownScratch;
    const auto drawText = [&]() {
        mCaption->mColor = mColors[2];
        mCaption->mHoverColor = mColors[2];
        mCaption->SetWText(shown);
        mCaption->mX = mX;
        mCaption->mY = mY;
        mCaption->mParentOffsetX = ox + kTextInset;
        mCaption->mParentOffsetY = oy;
        mCaption->mAlpha = GetParentAlpha() * mAlpha;
        mCaption->DrawSelf();
    };
    drawText();
    // The bar is inset 5 pixels from top and bottom. It is skipped unless its top lies below 0 on
    // screen.
    if (mCursorVisible && mY + oy + 5 > 0) {
        const int32_t cx = GetCursorBarX();
        TRenderer::FillRect(
            TRect{mX + ox + cx + kTextInset + mOffsetX, mY + oy + 5 + mOffsetY, 1, mHeight - 10},
            mColors[1]);
    }
    drawText();
    if (mDrawOutline) {
        const int32_t left = mX + ox;
        const int32_t top = mY + oy;
        // The top, left and right edges need the box's top below 0, and the bottom edge needs its
        // bottom below 0. The right edge sits at left + width.
        if (top > 0) {
            TRenderer::FillRect(TRect{left + mOffsetX, top + mOffsetY, mWidth, 1}, mColors[1]);
            TRenderer::FillRect(TRect{left + mOffsetX, top + mOffsetY, 1, mHeight}, mColors[1]);
            TRenderer::FillRect(TRect{left + mWidth + mOffsetX, top + mOffsetY, 1, mHeight},
                                mColors[1]);
        }
        if (top + mHeight > 0) {
            TRenderer::FillRect(TRect{left + mOffsetX, top + mHeight + mOffsetY, mWidth, 1},
                                mColors[1]);
        }
    }
}

// A press collapses any selection and puts the cursor at the gap under the pointer.
void TMyEditWindow::OnMouseDown(TMyMouseEvent* event) {
    TMyWindow::OnMouseDown(event);
    mAnchor = -1;
    mCursor = CharIndexAtX(event->x, event->y);
    ScrollToCursor(false);
}

// The first drag event fixes the anchor where the press put the cursor, so the selection runs from
// there to the pointer.
void TMyEditWindow::OnMouseDrag(TMyMouseEvent* event) {
    if (mAnchor == -1) {
        mAnchor = mCursor;
    }
    mCursor = CharIndexAtX(event->x, event->y);
    ScrollToCursor(false);
}

// A release with the cursor still on the anchor leaves no selection.
void TMyEditWindow::OnMouseUp(TMyMouseEvent* event) {
    if (TMyWindowListener* listener = GetListener()) {
        listener->OnWindowMouseUp(this, event);
    }
    if (mAnchor == mCursor) {
        mAnchor = -1;
    }
}

void TMyEditWindow::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    TGameCursors::Get()->SelectCursor("text");
}

void TMyEditWindow::OnMouseLeave() {
    TMyWindow::OnMouseLeave();
    TGameCursors::Get()->SetDefaultCursor();
}

// Every key-down is consumed, even one the listener refuses. Control-Z goes straight to undo
// without asking the listener.
bool TMyEditWindow::OnKeyDown(TMyKeyEvent* event) {
    // Control-Z never arrives as a text-input character.
    if (event->key == SDLK_z && (event->mod & KMOD_CTRL) != 0) {
        HandleInput(0, kUndoCharacter);
        return true;
    }
    if (!mEditListener || mEditListener->OnEditKeyAllowed(mId, event->key)) {
        HandleInput(event->key, 0);
    }
    return true;
}

// The character is a code point; HandleInput then checks that the font can draw it.
void TMyEditWindow::OnTextInput(int32_t character) {
    if (!mEditListener || mEditListener->OnEditCharAllowed(mId, character)) {
        HandleInput(0, character);
    }
}
