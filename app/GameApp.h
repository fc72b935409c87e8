#pragma once

#include "engine/gui/Button.h"
#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <memory>

struct SDL_Window;
class TMyAppTask;

// The application object: owns the 16 ms application task. It is never
// registered with a button or a window, so its listener operations keep their
// defaults; while it exists, pointer positions are converted to design units.
class TGameAppBase : public TMyButtonListener {
public:
    // Reads the desktop size (SDL must be initialised) and starts the log.
    TGameAppBase();
    ~TGameAppBase() override;
    TGameAppBase(const TGameAppBase&) = delete;
    TGameAppBase& operator=(const TGameAppBase&) = delete;

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button) override;

    // Called once per frame; runs the application task when it is due. The
    // argument is not read.
    virtual void RunTasks(int unused);

private:
    std::unique_ptr<TMyAppTask> mAppTask;
};

class TGameApp final : public TGameAppBase, public TFlyWindowListener {};

// Program-wide state of the shell.
extern SDL_Window* gMainWindow;
extern TGameApp* gGameApp;
extern uint8_t gQuit;           // set once by the frame loop; never cleared
extern uint32_t gLastFrameTick; // ms
extern int mHasFocus;
extern uint8_t mAppActive;
