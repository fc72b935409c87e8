#pragma once

#include "engine/gui/ClassicWindow.h"
#include "game/mosaic/GameBase.h"

class TGameBase;

// The full-screen window in which a level is played (window id 4). It holds
// no game logic: it attaches the board when shown, forwards frames, drawing
// and input to it, and moves the player to the next level when the board
// asks. Owned by the window manager; the board outlives it.
class TRoomWindow final : public TClassicWindow, public TGameBaseListener {
public:
    // The scene the window hosts: the board unless a test supplies another.
    using TGameSource = TGameBase* (*)();

    TRoomWindow();
    ~TRoomWindow() override;

    // Attaches and activates the hosted game (the board by default).
    void AttachGame();
    TGameBase* GetGame() const { return mGame; }
    static void SetGameSource(TGameSource source);

    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnMouseDrag(TMyMouseEvent* event) override;
    void OnPressLost() override;
    void Show() override;
    void Hide() override;
    bool OnKeyUp(TMyKeyEvent* event) override;
    void SetPaused(bool paused) override;

    void OnNextLevel(TGameBase* game) override;

private:
    TGameBase* mGame = nullptr; // not owned
};

// Shows a new room window for the player's current level, replacing the top
// screen under the screen fader: the way into the board from the map and menus.
void ShowBoardForCurrentLevel();
