#pragma once

#include "engine/gui/ClassicWindow.h"
#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <functional>

// A stand-in first screen ("ui/mbdemo.xml") that lets the controls be tried
// with the mouse until the game's own screens exist: its buttons open the OK
// and the OK/Cancel message box and the tutorial pop-up, and the answer of a
// box is shown under them. Owned by the window manager once shown.
class TMessageBoxDemoScreen final : public TClassicWindow, public TFlyWindowListener {
public:
    static constexpr int32_t kScreenId = 900;
    static constexpr int32_t kMessageId = 901;
    static constexpr int32_t kQuestionId = 902;

    TMessageBoxDemoScreen();

    // What the "play" button does; the game installs a way into its board.
    static void SetPlayHook(std::function<void()> hook);

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override;
};
