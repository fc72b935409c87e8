#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

// A maze on a grid of rectangular cells with a ball object that rolls in a
// straight line, along a row or a column, to a clicked cell when no wall lies
// on the way. A move that ends on the end cell solves it. The ball is a child
// (or a descendant) of the object; the labyrinth only points at it.
class TLabyrinthObject : public TObject {
public:
    static constexpr int kType = 26;
    // Seconds per cell crossed.
    static constexpr float kCellTime = 0.1f;
    // A grid with more cells is a damaged file and loads empty.
    static constexpr long long kMaxCells = 65536;

    struct Cell {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    TLabyrinthObject();
    ~TLabyrinthObject() override;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Left presses move the ball; a locked maze answers false and does nothing.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnLoaded() override;
    // Puts the ball on the centre of its cell.
    void OnShow() override;

    // The object's sprite, the ball and the other children.
    virtual void DrawMaze();
    // The first hint text while the last press was refused, else empty.
    virtual std::string GetStateHint();

    bool CanMoveTo(int row, int col) const;
    void MoveTo(int row, int col);

    int GetRows() const { return mRows; }
    int GetCols() const { return mCols; }
    bool IsWall(int row, int col) const;
    bool IsInside(int row, int col) const {
        return row >= 0 && row < mRows && col >= 0 && col < mCols;
    }
    // Null outside the grid.
    Cell* GetCell(int row, int col);
    void SetBall(TObject* ball) { mBall = ball; }
    TObject* GetBall() const { return mBall; }
    int GetBallRow() const { return mBallRow; }
    int GetBallCol() const { return mBallCol; }
    bool IsMoveRefused() const { return mMoveRefused; }
    bool IsMoving() const { return mMover.mRunning; }

    std::vector<std::vector<Cell>> mCells;
    std::vector<std::vector<unsigned char>> mWalls;
    int mRows = 0;
    int mCols = 0;
    int mBallRow = 0;
    int mBallCol = 0;
    int mEndRow = 0;
    int mEndCol = 0;
    std::string mBallId;
    TObject* mBall = nullptr; // not owned
    TLineMover mMover;
    bool mMoveRefused = false;

private:
    void CellCentre(int row, int col, float& x, float& y) const;
    void PlayMoveSound();
};
