/*
 * Draws a mosaic board, either live each frame or through a render cache. The board is the clue
 * backgrounds and numbers, the cells with their colour guide and marks, and the pointer
 * highlights. DrawBoard compares a key of display settings with the one the cache was built from;
 * a new key rebuilds the whole picture over BoardBounds, and TakeBoardLooks then records per-cell
 * and per-clue looks. When only the puzzle's change count moved, FindChangedParts finds the
 * rectangles whose looks differ and only those are redrawn. Pointer highlights are drawn over the
 * cache, never into it. RenderPictureToTexture separately draws the solution into its own texture.
 */
#include "game/mosaic/MosaicLayout.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "game/screens/UserInfo.h"

#include <SDL.h>

namespace {

// Multiplies the layout's alpha for the row and column highlight.
constexpr float kHighlightFactor = 0.3f;
// Fixed alpha of the highlight image laid over the cells the guide points at.
constexpr float kGuideAlpha = 0.3f;

// Moves the shared image onto the cell before each draw, so one image serves every cell; the last
// position stays set afterwards.
void DrawAt(StaticImage& image, const MosaicItem_t& item, float alpha) {
    image.SetPosition(static_cast<float>(item.mX), static_cast<float>(item.mY), false);
    image.Draw(alpha);
}

} // namespace

// Live order is cells, then highlights, then marks, so the marks end on top.
void MosaicLayout_t::DrawItems() {
    if (!mVisible) {
        return;
    }
    DrawCells();
    DrawPointerHighlights();
    if (mColorGuide) {
        DrawItemMarks();
    }
}

void MosaicLayout_t::DrawCells() {
    const float alpha = mAlpha;
    // The guide is drawn only when the current colour has a record.
    const bool guide = mColorGuide && GetColorRecord(mCurrentColor) != nullptr;
    const int current = CurrentColorNumber();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->Draw(alpha);
            // Guided cells are active, of the current colour in the solution, and not coloured yet
            // (mColor 0 or below).
            if (guide && item->mActive && item->mSolution == current && item->mColor <= 0) {
                DrawAt(mHighlightImage, *item, kGuideAlpha);
            }
        }
    }
}

// Needs both coordinates; -1 in either means the pointer is on no cell.
void MosaicLayout_t::DrawPointerHighlights() {
    if (mCurrentColumn == -1 || mCurrentRow == -1) {
        return;
    }
    if (ShowsLineHighlight()) {
        DrawLineHighlight(mCurrentRow, mCurrentColumn, mHighlightImage, kHighlightFactor);
    }
    if (ShowsCellHighlight()) {
        if (MosaicItem_t* item = GetItem(mCurrentColumn, mCurrentRow)) {
            DrawAt(mOverImage, *item, mAlpha);
        }
    }
}

// When any condition fails, DrawBoard draws everything live that frame and leaves the cache as it
// was.
bool MosaicLayout_t::BoardCacheUsable() {
    // Fading, appearing or zooming boards change every frame: drawn live.
    return CachesBoard() && mAlpha == 1.0f && mAppearState == 2 && !mPocketEffector &&
           TRenderCache::CanCache();
}

// Gathers the settings that change how clues or cells look without moving the puzzle's change
// count; any difference from the stored key rebuilds the whole cache.
MosaicLayout_t::TBoardCacheKey MosaicLayout_t::CurrentBoardCacheKey() {
    TBoardCacheKey key;
    key.color = mCurrentColor;
    key.guide = mColorGuide;
    key.clueArea = mShowClueArea;
    key.visible = mVisible;
    // Crossed clues and their hint texts follow the settings and the difficulty.
    TUserInfo* user = TUserInfo::Instance();
    key.setNumbersNow = user->GetRireraVettings().mSetNumbersNow;
    key.difficulty = user->mDifficultyMode;
    return key;
}

namespace {

// Room for anything drawn a little past its rectangle (guide and hover
// pictures, mark outlines).
constexpr int kReachMargin = 8;

// An empty area takes rect as it is, and an empty rect changes nothing, so zero-size rectangles
// never pull the union toward the origin.
void AddTo(TRect& area, const TRect& rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    area = area.w > 0 && area.h > 0 ? UnionRect(area, rect) : rect;
}

TRect ImageRect(StaticImage& image) {
    return TRect{static_cast<int>(image.mX), static_cast<int>(image.mY), image.GetWidth(),
                 image.GetHeight()};
}

// Example: {100, 50, 40, 40} grows to {92, 42, 56, 56}.
TRect Grown(const TRect& rect) {
    return TRect{rect.x - kReachMargin, rect.y - kReachMargin, rect.w + 2 * kReachMargin,
                 rect.h + 2 * kReachMargin};
}

// Strict comparisons: rectangles that only touch along an edge do not overlap.
bool Overlap(const TRect& a, const TRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A clue's strip, its crossed mark and its hint text box, which lies back by
// the look's offsets (Roman numerals use 10 and 22 whatever the look).
TRect ClueReach(TMosaicNumberItem& number) {
    // Starts 2 pixels higher than the strip, and is 2 pixels taller.
    TRect reach{number.mX, number.mY - 2, number.mW, number.mH + 2};
    AddTo(reach, ImageRect(number.mCrossImage));
    AddTo(reach, TRect{number.mX - number.mHintX, number.mY - number.mHintY, number.mW, number.mH});
    AddTo(reach, TRect{number.mX - 10, number.mY - 22, number.mW, number.mH});
    return reach;
}

} // namespace

// Union of everything the cache can hold, grown by the margin. That is the clue area, all the
// backgrounds, every cell with its tile, reward, chain and counter images, and the clues of every
// colour record, not only the current one.
TRect MosaicLayout_t::BoardBounds() {
    TRect area = mClueArea;
    for (const auto* list : {&mRowBacks, &mColBacks, &mRowBackLines, &mColBackLines}) {
        for (const auto& sprite : *list) {
            AddTo(area, ImageRect(*sprite));
        }
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            AddTo(area, TRect{item->mX, item->mY, item->mW, item->mH});
            for (StaticImage* image : {&item->mTileImage, &item->mRewardImage, &item->mChainImage,
                                       &item->mCounterImage}) {
                AddTo(area, ImageRect(*image));
            }
        }
    }
    for (auto& record : mColors) {
        for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
            for (auto& numbers : *lists) {
                for (auto& number : numbers) {
                    AddTo(area, ClueReach(*number));
                }
            }
        }
    }
    return Grown(area);
}

// Snapshot of each state that changes how a cell is drawn, compared by FindChangedParts; reach is
// where the cell's drawing can land.
MosaicLayout_t::TCellLook MosaicLayout_t::CellLook(MosaicItem_t& item, bool guide, int current) {
    TCellLook look;
    look.tile = item.mTileImage.mVisible ? item.mTileImage.mTexture.Get() : nullptr;
    look.fade = item.mFade.GetValue();
    // The counter's source y stands for the frame shown; -1 when the counter is hidden.
    look.counter = item.mCounterImage.mVisible ? item.mCounterImage.mDrawParams.srcRect.y : -1.0f;
    look.active = item.mActive;
    look.reward = item.mReward && item.IsCorrect(false);
    look.chain = item.mSecretState == 1 && item.IsCorrect(false);
    look.mark = item.mMark;
    // Same test as in DrawCells, so the cached and live pictures show the same guide.
    look.guide = guide && item.mActive && item.mSolution == current && item.mColor <= 0;
    // Only the pictures drawn: a hidden counter strip is all its frames tall.
    TRect reach{item.mX, item.mY, item.mW, item.mH};
    AddTo(reach, ImageRect(item.mTileImage));
    if (look.reward) {
        AddTo(reach, ImageRect(item.mRewardImage));
    }
    if (look.chain) {
        AddTo(reach, ImageRect(item.mChainImage));
    }
    if (look.counter >= 0.0f) {
        AddTo(reach, ImageRect(item.mCounterImage));
    }
    look.reach = Grown(reach);
    return look;
}

MosaicLayout_t::TClueLook MosaicLayout_t::ClueLook(TMosaicNumberItem& number) {
    TClueLook look;
    look.number = &number;
    look.done = number.IsDone();
    look.hover = number.mHover;
    look.reach = Grown(ClueReach(number));
    return look;
}

// Records the looks in the order FindChangedParts and DrawBoardPart walk mItems and the current
// colour's clues; both index the lists by that walk.
void MosaicLayout_t::TakeBoardLooks() {
    const bool guide = mColorGuide && GetColorRecord(mCurrentColor) != nullptr;
    const int current = CurrentColorNumber();
    mCellLooks.clear();
    bool marks = false;
    for (auto& line : mItems) {
        for (auto& item : line) {
            mCellLooks.push_back(CellLook(*item, guide, current));
            marks = marks || mCellLooks.back().mark;
        }
    }
    // Marks count only with the guide on, since only then are they drawn.
    mBoardHasMarks = mColorGuide && marks;
    mClueLooks.clear();
    if (MosaicColorRecord* record = GetColorRecord(mCurrentColor)) {
        for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
            for (auto& line : *lists) {
                for (auto& number : line) {
                    mClueLooks.push_back(ClueLook(*number));
                }
            }
        }
    }
}

// Returns how many rectangles to redraw, held at the front of mBoardParts, or -1 for a whole
// redraw. A whole redraw is needed when the grid or clue list no longer matches the recorded
// looks, when mBoardParts is full, or when the changed area passes a quarter of the board. Changed
// looks are written back, so the next call compares with them.
int MosaicLayout_t::FindChangedParts() {
    int count = 0;
    long long area = 0;
    // Example: a 400x300 board allows 30000 changed pixels before a full rebuild is taken.
    const long long most = static_cast<long long>(mBoardArea.w) * mBoardArea.h / 4;
    bool whole = false;
    auto size = [](const TRect& rect) { return static_cast<long long>(rect.w) * rect.h; };
    auto add = [&](const TRect& was, const TRect& now) {
        const TRect part = UnionRect(was, now);
        // Neighbours (a stroke along a line) join into one part when that
        // draws no more than the two apart.
        for (int i = 0; i < count; ++i) {
            TRect& other = mBoardParts[static_cast<size_t>(i)];
            const TRect both = UnionRect(other, part);
            // Example: {0,0,40,40} and {30,0,40,40} overlap and join into {0,0,70,40}: 2800 pixels
            // against 3200 apart, so they merge.
            if (Overlap(other, part) && size(both) <= size(other) + size(part)) {
                // Only the growth is added; the other part's area is already counted.
                area += size(both) - size(other);
                other = both;
                whole = whole || area > most;
                return;
            }
        }
        // No free slot is left, so the whole board is redrawn.
        if (count == static_cast<int>(mBoardParts.size())) {
            whole = true;
            return;
        }
        mBoardParts[static_cast<size_t>(count++)] = part;
        area += size(part);
        whole = whole || area > most;
    };
    const bool guide = mColorGuide && GetColorRecord(mCurrentColor) != nullptr;
    const int current = CurrentColorNumber();
    bool marks = false;
    size_t index = 0;
    for (auto& line : mItems) {
        for (auto& item : line) {
            // More cells than recorded looks means the grid changed since the last build.
            if (whole || index == mCellLooks.size()) {
                return -1;
            }
            const TCellLook look = CellLook(*item, guide, current);
            TCellLook& was = mCellLooks[index++];
            marks = marks || look.mark;
            if (!(look == was)) {
                // Both the old and the new reach are redrawn, so a picture that shrank or moved is
                // covered where it was.
                add(was.reach, look.reach);
                was = look;
            }
        }
    }
    if (index != mCellLooks.size()) {
        return -1;
    }
    index = 0;
    if (MosaicColorRecord* record = GetColorRecord(mCurrentColor)) {
        for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
            for (auto& numbers : *lists) {
                for (auto& number : numbers) {
                    // The clue pointer must match too: a different clue in the same place means
                    // the lists were rebuilt.
                    if (whole || index == mClueLooks.size() ||
                        mClueLooks[index].number != number.get()) {
                        return -1;
                    }
                    const TClueLook look = ClueLook(*number);
                    TClueLook& was = mClueLooks[index++];
                    if (!(look == was)) {
                        add(was.reach, look.reach);
                        was = look;
                    }
                }
            }
        }
    }
    if (whole || index != mClueLooks.size()) {
        return -1;
    }
    mBoardHasMarks = mColorGuide && marks;
    return count;
}

// True when the cache is up to date, with nothing or some parts redrawn; false when DrawBoard must
// rebuild it whole. The change count is read before comparing, so a change made later shows up on
// the next frame.
bool MosaicLayout_t::UpdateBoardCache() {
    mBoardCacheChanges = mPuzzle.GetChanges();
    const int count = FindChangedParts();
    if (count <= 0) {
        return count == 0;
    }
    if (!mBoardCache.BeginUpdate()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const TRect& part = mBoardParts[static_cast<size_t>(i)];
        // A part the cache refuses is skipped; only the result of EndUpdate decides success.
        if (mBoardCache.BeginPart(part)) {
            DrawBoardPart(part);
        }
    }
    return mBoardCache.EndUpdate();
}

// Draws whatever reaches into part, in the full build's order: backgrounds, clues, cells with
// guide, then marks. It uses the recorded looks that FindChangedParts has just refreshed.
void MosaicLayout_t::DrawBoardPart(const TRect& part) {
    if (mShowClueArea) {
        for (const auto* list : {&mRowBacks, &mColBacks, &mRowBackLines, &mColBackLines}) {
            for (const auto& sprite : *list) {
                if (Overlap(Grown(ImageRect(*sprite)), part)) {
                    sprite->Draw(1.0f);
                }
            }
        }
    }
    for (const TClueLook& look : mClueLooks) {
        if (Overlap(look.reach, part)) {
            look.number->Draw(1.0f);
        }
    }
    // Clues are drawn even when the board is hidden, as in the full build.
    if (!mVisible) {
        return;
    }
    const float alpha = mAlpha;
    size_t index = 0;
    for (auto& line : mItems) {
        for (auto& item : line) {
            // index follows the same walk as TakeBoardLooks, so each look pairs with its cell.
            const TCellLook& look = mCellLooks[index++];
            if (Overlap(look.reach, part)) {
                item->Draw(alpha);
                if (look.guide) {
                    DrawAt(mHighlightImage, *item, kGuideAlpha);
                }
            }
        }
    }
    if (mColorGuide) {
        index = 0;
        for (auto& line : mItems) {
            for (auto& item : line) {
                if (Overlap(mCellLooks[index++].reach, part)) {
                    item->DrawMark(mAlpha);
                }
            }
        }
    }
}

// Falls back to DrawNumbers and DrawItems whenever the cache cannot be used or could not be built.
void MosaicLayout_t::DrawBoard() {
    if (!BoardCacheUsable()) {
        DrawNumbers();
        DrawItems();
        return;
    }
    const TBoardCacheKey key = CurrentBoardCacheKey();
    // A new key, or a cache that does not match mBoardArea, forces a full build.
    bool whole = !(key == mBoardCacheKey) || !mBoardCache.IsCurrent(mBoardArea);
    if (!whole && mPuzzle.GetChanges() != mBoardCacheChanges) {
        // Only what changed is drawn again; too much, or a failure, and the
        // whole picture is.
        whole = !UpdateBoardCache();
    }
    if (whole) {
        mBoardCacheKey = key;
        mBoardArea = BoardBounds();
        mBoardCacheChanges = mPuzzle.GetChanges();
        // Cleared for the build; TakeBoardLooks sets it again once the looks are recorded.
        mBoardHasMarks = false;
        if (mBoardCache.BeginBuild(mBoardArea)) {
            DrawNumbers();
            if (mVisible) {
                DrawCells();
                if (mColorGuide) {
                    DrawItemMarks();
                }
            }
            mBoardCache.EndBuild();
            // Taken after the build, so the looks describe what was drawn into the cache.
            TakeBoardLooks();
        }
        // A failed build leaves the cache stale, so this frame is drawn live.
        if (!mBoardCache.IsCurrent(mBoardArea)) {
            DrawNumbers();
            DrawItems();
            return;
        }
    }
    mBoardCache.Draw();
    if (mVisible) {
        DrawPointerHighlights();
        // Marks lie over the highlights: drawn again on top (opaque outlines).
        if (mColorGuide && mBoardHasMarks && mCurrentColumn != -1 && mCurrentRow != -1) {
            DrawItemMarks();
        }
    }
}

// Covers the whole given row, and the given column's cell in every other row, so the crossing cell
// is drawn once.
void MosaicLayout_t::DrawLineHighlight(int row, int column, StaticImage& image, float factor) {
    const float alpha = mAlpha * factor;
    for (size_t r = 0; r < mItems.size(); ++r) {
        if (static_cast<int>(r) == row) {
            for (auto& item : mItems[r]) {
                DrawAt(image, *item, alpha);
            }
        } else if (MosaicItem_t* item = GetItem(column, static_cast<int>(r))) {
            DrawAt(image, *item, alpha);
        }
    }
}

void MosaicLayout_t::DrawItemMarks() {
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->DrawMark(mAlpha);
        }
    }
}

void MosaicLayout_t::DrawNumbers() {
    if (mShowClueArea) {
        DrawClueBackgrounds(1.0f);
    }
    DrawColorNumbers(mCurrentColor, mAlpha);
}

void MosaicLayout_t::DrawClueBackgrounds(float alpha) {
    for (const auto* list : {&mRowBacks, &mColBacks, &mRowBackLines, &mColBackLines}) {
        for (const auto& sprite : *list) {
            sprite->Draw(alpha);
        }
    }
}

void MosaicLayout_t::DrawColorNumbers(int colorIndex, float alpha) {
    (void)alpha; // numbers set their own alpha from their crossed state
    MosaicColorRecord* record = GetColorRecord(colorIndex);
    if (!record) {
        return;
    }
    for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
        for (auto& line : *lists) {
            for (auto& number : line) {
                number->Draw(1.0f);
            }
        }
    }
}

// Draws each active cell's solution colour at its grid place into a blank texture for
// mPictureImage. The old texture is dropped first, so mPictureImage holds none when a size is
// zero, there is no renderer, or the texture or target fails.
void MosaicLayout_t::RenderPictureToTexture() {
    mPictureImage.mTexture = RefHandle<TTexture>();
    // Example: 10 columns of 40 and 8 rows of 40 give a 400x320 texture.
    const int width = mColumns * mCellWidth;
    const int height = mRows * mCellHeight;
    SDL_Renderer* renderer = TRenderer::Get();
    if (width <= 0 || height <= 0 || !renderer) {
        return;
    }
    RefHandle<TTexture> texture = TTexture::CreateBlank(width, height, 2);
    if (!texture.Get() || !texture->GetSdlTexture()) {
        LogLine("Layout %s: no picture texture of %dx%d", mFileName.c_str(), width, height);
        return;
    }
    // Kept so the renderer gets its earlier target back when done.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture->GetSdlTexture()) != 0) {
        LogLine("Layout %s: cannot draw into the picture: %s", mFileName.c_str(), SDL_GetError());
        return;
    }
    // A transparent start: the picture's empty cells stay see-through.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (!item->mActive || item->mSolution <= 0) {
                continue;
            }
            // Sets the cell to its solution colour so the tile shows it.
            SetItemColor(item.get(), TMosaicColorRef{item->mSolution, item->mSolutionExtra}, false);
            // The tile is moved to the cell's place inside the texture, drawn, then moved back to
            // its board place.
            item->mTileImage.SetPosition(static_cast<float>(mCellWidth * item->mColumn),
                                         static_cast<float>(mCellHeight * item->mRow), false);
            item->mTileImage.Draw(1.0f);
            item->mTileImage.SetPosition(static_cast<float>(item->mX), static_cast<float>(item->mY),
                                         false);
        }
    }
    // A target texture is finished by flushing; presenting would show the window.
    SDL_RenderFlush(renderer);
    SDL_SetRenderTarget(renderer, previous);
    // Set only after the target is restored; each early return above leaves mPictureImage with no
    // texture.
    mPictureImage.mTexture = texture;
}
