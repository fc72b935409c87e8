#pragma once

#include "engine/gui/ClassicWindow.h"

#include <cstdint>

// Shown while the game window has lost the input focus ("ui/pause.xml", id
// 304). Its controls are disabled; Space or Escape closes it. The frame loop
// opens and removes it (at most one at a time).
class TPauseWindow final : public TClassicWindow {
public:
    TPauseWindow();
    ~TPauseWindow() override;

    void DrawSelf() override;
    bool FreezesBelow() const override { return true; }
    bool IsSettled() const override { return mAlphaTween.IsDone(); }
    void OnTextInput(int32_t character) override;
    // Escape never arrives as text, and Space only while text input is on.
    bool OnKeyDown(TMyKeyEvent* event) override;
};
