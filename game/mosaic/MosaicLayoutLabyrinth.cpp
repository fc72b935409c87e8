/*
 * Adds a maze to the mystery-land mosaic that takes over once the colour mosaic is solved.
 * LoadModeData reads the "objectlab" element into the maze, with its first "object" child as the
 * ball and the next two as start and end markers; the maze owns all three. OnLoaded must come
 * after the board's cells are laid out: it copies each cell's rectangle into the matching maze
 * cell and places the markers. While mSolved and mHasMaze hold, presses, updates and drawing go to
 * the maze, and IsSolved needs both the mosaic and the maze finished.
 */
#include "game/mosaic/MosaicLayoutLabyrinth.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/CadrImage2.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/CloudsObject.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/LabyrinthObject.h"
#include "game/mosaic/MosaicLayoutListener.h"

#include <tinyxml.h>

namespace {

// A maze marker: read with no folder prefix and its pictures loaded.
std::unique_ptr<THiddenObject> MakeMarker(const TiXmlElement* element) {
    auto marker = std::make_unique<THiddenObject>();
    marker->LoadFromXml(element, "");
    marker->LoadGraphics();
    return marker;
}

} // namespace

// The maze exists from construction, so every method dereferences mMaze without a null test. Both
// separator sizes are set because the base load copies mDefaultSeparatorSize into mSeparatorSize.
MosaicLayoutLabyrinth_t::MosaicLayoutLabyrinth_t() : mMaze(std::make_unique<TLabyrinthObject>()) {
    mDefaultSeparatorSize = kLabyrinthSeparatorSize;
    mSeparatorSize = kLabyrinthSeparatorSize;
}

MosaicLayoutLabyrinth_t::~MosaicLayoutLabyrinth_t() = default;

void MosaicLayoutLabyrinth_t::Reset() {
    MosaicLayoutMysteryLand_t::Reset();
    // The markers are children of the old maze, which is freed when mMaze is replaced below, so
    // these pointers are cleared first.
    mStartMarker = nullptr;
    mEndMarker = nullptr;
    mHasMaze = false;
    mStartRow = mStartCol = 0;
    mMaze = std::make_unique<TLabyrinthObject>();
}

void MosaicLayoutLabyrinth_t::LoadModeData(TiXmlElement* root) {
    MosaicLayoutMysteryLand_t::LoadModeData(root);
    TiXmlElement* description = root ? root->FirstChildElement("objectlab") : nullptr;
    if (!description) {
        LogLine("Layout %s has no maze; the level ends with the mosaic", mFileName.c_str());
        return;
    }
    mMaze->LoadFromXml(description, "");
    // The ball's start cell is known only after the maze has read its element; OnLoaded later puts
    // the start marker there.
    mStartRow = mMaze->GetBallRow();
    mStartCol = mMaze->GetBallCol();
    TiXmlElement* element = description->FirstChildElement("object");
    std::unique_ptr<TCadrObject> ball;
    if (element) {
        // Only the first "object" child can be the ball, and only when its type is "cadrobj";
        // otherwise there is no ball, but the following elements still become markers.
        if (GetStringAttribute(element, "type", "") == "cadrobj") {
            ball = std::make_unique<TCadrObject>();
            ball->LoadFromXml(element, "");
            ball->Activate();
        }
        // The second object is the start marker and the third the end marker; with no second there
        // is no end marker either.
        if (TiXmlElement* start = element->NextSiblingElement("object")) {
            auto marker = MakeMarker(start);
            mStartMarker = marker.get();
            mMaze->AddChild(std::move(marker));
            if (TiXmlElement* end = start->NextSiblingElement("object")) {
                auto endMarker = MakeMarker(end);
                mEndMarker = endMarker.get();
                mMaze->AddChild(std::move(endMarker));
            }
        }
    }
    if (ball) {
        // The pointer is kept before ownership moves to the maze, because `ball` is empty after
        // the move.
        TCadrObject* shown = ball.get();
        mMaze->AddChild(std::move(ball));
        mMaze->SetBall(shown);
    } else {
        LogLine("Layout %s: the maze has no ball; the level ends with the mosaic",
                mFileName.c_str());
    }
    mMaze->LoadGraphics();
    // A maze counts as playable only with a ball and at least one row and one column.
    mHasMaze = mMaze->GetBall() != nullptr && mMaze->GetRows() > 0 && mMaze->GetCols() > 0;
}

void MosaicLayoutLabyrinth_t::OnLoaded() {
    MosaicLayoutMysteryLand_t::OnLoaded();
    if (mMaze->GetRows() < mRows || mMaze->GetCols() < mColumns) {
        LogLine("Layout %s: the %dx%d maze is smaller than the %dx%d board; outer cells skipped",
                mFileName.c_str(), mMaze->GetRows(), mMaze->GetCols(), mRows, mColumns);
    }
    // Each board cell's screen rectangle becomes the maze cell at the same row and column. For
    // example, a cell at x=40, y=60 of size 32x32 gives maze cell {40, 60, 32, 32}. Cells for
    // which GetCell returns null are skipped.
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (TLabyrinthObject::Cell* cell = mMaze->GetCell(item->mRow, item->mColumn)) {
                *cell = TLabyrinthObject::Cell{item->mX, item->mY, item->mW, item->mH};
            }
        }
    }
    // OnShow runs after the cell rectangles are filled, and the markers are placed after it, at
    // the top-left corner of their cells.
    mMaze->OnShow();
    if (mStartMarker) {
        if (const TLabyrinthObject::Cell* cell = mMaze->GetCell(mStartRow, mStartCol)) {
            mStartMarker->SetPosition(static_cast<float>(cell->x), static_cast<float>(cell->y),
                                      true);
        }
    }
    if (mEndMarker) {
        if (const TLabyrinthObject::Cell* cell = mMaze->GetCell(mMaze->mEndRow, mMaze->mEndCol)) {
            mEndMarker->SetPosition(static_cast<float>(cell->x), static_cast<float>(cell->y), true);
        }
    }
}

bool MosaicLayoutLabyrinth_t::IsMazeSolved() {
    // Without a playable maze this is true, so IsSolved then depends on the mosaic alone.
    return !mHasMaze || mMaze->IsSolved();
}

bool MosaicLayoutLabyrinth_t::Update(float dt) {
    if (mSolved && mHasMaze) {
        mMaze->Update(dt);
        // While the ball stays at the end cell, OnMoveDone(0) is raised on every frame, not just
        // once.
        if (mMaze->IsSolved() && mLayoutListener) {
            mLayoutListener->OnMoveDone(0);
        }
    }
    // The markers follow the layout's fade alpha.
    for (THiddenObject* marker : {mStartMarker, mEndMarker}) {
        if (marker) {
            marker->SetAlpha(mAlpha);
        }
    }
    return MosaicLayoutMysteryLand_t::Update(dt);
}

bool MosaicLayoutLabyrinth_t::OnMouseDown(TObjectMouseEvent* event) {
    // While the maze is open, releases and drags below return true without reaching the base, so
    // they never become painting strokes.
    if (mSolved && mHasMaze) {
        return mMaze->OnMouseDown(event);
    }
    return MosaicLayoutMysteryLand_t::OnMouseDown(event);
}

bool MosaicLayoutLabyrinth_t::OnMouseUp(TObjectMouseEvent* event) {
    if (mSolved && mHasMaze) {
        return true;
    }
    return MosaicLayoutMysteryLand_t::OnMouseUp(event);
}

bool MosaicLayoutLabyrinth_t::OnMouseDrag(TObjectMouseEvent* event) {
    if (mSolved && mHasMaze) {
        return true;
    }
    return MosaicLayoutMysteryLand_t::OnMouseDrag(event);
}

void MosaicLayoutLabyrinth_t::Clear() {
    // This calls MosaicLayout_t::Clear directly and then releases the graphics of the backdrop,
    // the clouds and the maze; those objects themselves are kept.
    MosaicLayout_t::Clear();
    if (mBackdrop) {
        mBackdrop->ReleaseImages();
    }
    if (mClouds) {
        mClouds->ReleaseGraphics();
    }
    mMaze->ReleaseGraphics();
}

void MosaicLayoutLabyrinth_t::DrawItems() {
    if (!mVisible) {
        return;
    }
    MosaicLayoutMysteryLand_t::DrawItems();
    // The maze is drawn after the base DrawItems has ended its clip scope, so it is not clipped to
    // the board.
    if (mSolved && mHasMaze) {
        mMaze->DrawMaze();
    }
}

bool MosaicLayoutLabyrinth_t::IsSolved() {
    return MosaicLayout_t::IsSolved() && IsMazeSolved();
}

void MosaicLayoutLabyrinth_t::OnSolved() {
    MosaicLayout_t::OnSolved();
    for (THiddenObject* marker : {mStartMarker, mEndMarker}) {
        if (marker) {
            // Markers stay hidden until the mosaic is solved.
            marker->ActivateAt(0, 0, 0);
        }
    }
}
