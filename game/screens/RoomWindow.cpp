/*
 * Hosts a game scene inside a full-screen window; by default the scene is the mahjong board
 * singleton. Show attaches the scene, Hide deactivates it, and every frame, draw and input call is
 * passed on to it. The scene's mInitialised flag decides whether AttachGame runs Init before
 * Activate and whether teardown runs Deactivate. A next-level request advances and saves the
 * campaign progress, then attaches the scene again.
 */
#include "game/screens/RoomWindow.h"

#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

namespace {

TGameBase* BoardSource() {
    return TBoardMahjong::Instance();
}

// A single process-wide source shared by every room window; AttachGame reads it again on each
// call, so a replaced source takes effect at the next Show or next level.
TRoomWindow::TGameSource gSource = &BoardSource;

} // namespace

void TRoomWindow::SetGameSource(TGameSource source) {
    // A null source restores the board rather than leaving the window without a scene.
    gSource = source ? source : &BoardSource;
}

TRoomWindow::TRoomWindow() : TClassicWindow(std::string("board")) {
    mId = kRoomWindowId;
    mOwned = true;
    mX = 0;
    mY = 0;
}

TRoomWindow::~TRoomWindow() {
    // Deleted without a hide (shutdown): the scene lets go of this window first.
    if (mGame && mGame->GetListener() == this) {
        if (mGame->mInitialised) {
            mGame->mInitialised = false;
            mGame->Deactivate();
        }
        mGame->SetListener(nullptr);
    }
    RemoveChildren(true, false);
}

void TRoomWindow::AttachGame() {
    TGameBase* previous = mGame;
    // When the source returns the same scene as before, it is neither deactivated nor initialised
    // again; it is only activated once more.
    mGame = gSource();
    if (previous && previous != mGame && previous->mInitialised) {
        previous->mInitialised = false;
        previous->Deactivate();
    }
    // A null scene leaves the window empty; every forwarding method checks mGame before use.
    if (!mGame) {
        return;
    }
    mGame->SetListener(this);
    if (!mGame->mInitialised) {
        mGame->mInitialised = true;
        mGame->Init();
    }
    mGame->Activate();
    // A level that starts while the game is paused starts paused: its
    // start clears the pause of the level before.
    if (TMyWindowManager* manager = TMyWindowManager::Peek(); manager && manager->IsPaused()) {
        mGame->SetPaused(true);
    }
}

bool TRoomWindow::Update(float dt) {
    if (mGame) {
        mGame->Update(dt);
    }
    // While the scene reports itself paused, the window's own children stop updating, but the
    // scene still gets every frame's dt.
    if (!mGame || !mGame->IsPaused()) {
        TClassicWindow::Update(dt);
    }
    return false;
}

void TRoomWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    if (mGame) {
        mGame->Draw();
    }
}

void TRoomWindow::DrawOver() {
    if (mGame) {
        mGame->DrawOver();
    }
}

void TRoomWindow::OnMouseDown(TMyMouseEvent* event) {
    if (mGame) {
        mGame->OnMouseDown(event);
    }
}

void TRoomWindow::OnMouseMove(TMyMouseEvent* event) {
    if (mGame) {
        mGame->OnMouseMove(event);
    }
}

void TRoomWindow::OnMouseUp(TMyMouseEvent* event) {
    if (mGame) {
        mGame->OnMouseUp(event);
    }
}

void TRoomWindow::OnMouseDrag(TMyMouseEvent* event) {
    if (mGame) {
        mGame->OnMouseDrag(event);
    }
}

void TRoomWindow::OnPressLost() {
    if (mGame) {
        mGame->OnPressLost();
    }
}

void TRoomWindow::Show() {
    mVisible = true;
    OnShow();
    AttachGame();
}

void TRoomWindow::Hide() {
    if (mGame) {
        // Clearing the flag makes the next Show run Init again, because AttachGame initialises any
        // scene whose flag is false.
        mGame->mInitialised = false;
        mGame->Deactivate();
    }
    mVisible = false;
    mHover = false;
    OnHide();
}

bool TRoomWindow::OnKeyUp(TMyKeyEvent* event) {
    if (mGame) {
        mGame->OnKeyUp(event);
    }
    // Key releases count as handled even when no scene is attached.
    return true;
}

void TRoomWindow::SetPaused(bool paused) {
    if (mGame) {
        mGame->SetPaused(paused);
    }
}

void TRoomWindow::OnNextLevel(TGameBase* game) {
    (void)game;
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    // A city of -1 is moved to 0 before the level is advanced, so the first next-level request
    // from that state lands on city 0.
    if (progress.mCity == -1) {
        progress.mCity = 0;
    }
    progress.mLevel += 1;
    if (TSettings* settings = TSettings::Instance()) {
        settings->SaveCurrentUser();
    }
    // Attaching again after the save activates the scene once more and reapplies the pause if the
    // window manager is paused.
    AttachGame();
}

void ShowBoardForCurrentLevel() {
    TMyWindowManager::Get()->ShowScreen(new TRoomWindow(), true, 1);
}
