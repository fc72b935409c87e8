/*
 * Pause dialog that draws only its fading background and closes with result 0 when either of two
 * keys comes in as a key press or as text input.
 */
#include "game/screens/PauseWindow.h"

#include <SDL.h>

TPauseWindow::TPauseWindow() : TClassicWindow("ui/pause.xml", true) {
    mId = WINDOW_ID_PAUSE;
    mRunsWhilePaused = true;
    // Every control loaded from the layout is disabled, so the key and text handlers are the only
    // way to close the window.
    SetDisabledRecursive(true);
}

TPauseWindow::~TPauseWindow() = default;

void TPauseWindow::DrawSelf() {
    mBackground.Draw(mAlphaTween.GetValue());
}

void TPauseWindow::OnTextInput(int32_t character) {
    if (character == 32 || character == 27) {
        Close(0);
    }
}

bool TPauseWindow::OnKeyDown(TMyKeyEvent* event) {
    if (event && (event->key == SDLK_SPACE || event->key == SDLK_ESCAPE)) {
        Close(0);
        return true;
    }
    return TClassicWindow::OnKeyDown(event);
}
