#pragma once

#include "game/mosaic/MosaicLayoutMysteryLand.h"

#include <memory>

class THiddenObject;
class TLabyrinthObject;

// The mosaic of game type 6: a mystery land with a maze laid over the same
// grid. Once the colour mosaic is solved the maze takes over: presses roll the
// ball along open lines, and the level is solved when the ball reaches the end
// cell. A file without a maze or without a ball ends with the mosaic.
class MosaicLayoutLabyrinth_t final : public MosaicLayoutMysteryLand_t {
public:
    // The separator of an ordinary board.
    static constexpr int kLabyrinthSeparatorSize = 2;

    MosaicLayoutLabyrinth_t();
    ~MosaicLayoutLabyrinth_t() override;

    // After the mosaic: the maze moves, and its arrival is reported every frame
    // as a finished move so the board completes the level.
    bool Update(float dt) override;
    // The scene, and a fresh empty maze.
    void Reset() override;
    // After the mosaic, presses go to the maze; their releases and drags are
    // no painting strokes.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    void Clear() override;
    // The scene, then the maze over it (outside the board's clip) once it is open.
    void DrawItems() override;
    // Its scene moves by itself every frame: drawn live.
    bool CachesBoard() const override { return false; }
    bool ShowsLineHighlight() override { return !mSolved && mLineHighlight; }
    // The mosaic solved and the ball at the end.
    bool IsSolved() override;
    // The base's solve; the markers appear.
    void OnSolved() override;
    void LoadModeData(TiXmlElement* root) override;
    void OnLoaded() override;

    // Whether the ball has reached the end cell (a file without a playable
    // maze counts as arrived).
    bool IsMazeSolved();
    // Whether the file gave a maze with a ball.
    bool HasMaze() const { return mHasMaze; }
    TLabyrinthObject* GetMaze() const { return mMaze.get(); }
    THiddenObject* GetStartMarker() const { return mStartMarker; }
    THiddenObject* GetEndMarker() const { return mEndMarker; }

private:
    std::unique_ptr<TLabyrinthObject> mMaze;
    THiddenObject* mStartMarker = nullptr; // children of the maze
    THiddenObject* mEndMarker = nullptr;
    bool mHasMaze = false;
    int mStartRow = 0;
    int mStartCol = 0;
};
