#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/gui/ClassicWindow.h"

#include <cstdint>
#include <string>

class TFlyWindow;
class TUIFlyWindow;

// A dialog's stages: 0 created, 1 flying in, 2 shown, 3 flying out, 4 closed.
enum TFlyWindowState : int32_t {
    FLY_STATE_CREATED = 0,
    FLY_STATE_FLYING_IN = 1,
    FLY_STATE_SHOWN = 2,
    FLY_STATE_FLYING_OUT = 3,
    FLY_STATE_CLOSED = 4,
};

// Told of every stage of a dialog; window is the dialog, id its window id.
// Called on the main thread from the window manager's update and input.
class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;

    // The flight in begins (from Load).
    virtual void OnFlyInStart(TFlyWindow* window, int32_t id) {
        (void)window;
        (void)id;
    }
    // The dialog has arrived and is shown.
    virtual void OnFlyInDone(TFlyWindow* window, int32_t id) {
        (void)window;
        (void)id;
    }
    // The flight out has ended; the window manager removes the dialog in the same update.
    virtual void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
        (void)window;
        (void)id;
        (void)result;
    }
    // A button of the dialog was clicked; the dialog then flies out with its id as result.
    virtual void OnFlyWindowButton(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                   TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)buttonId;
        (void)button;
    }
    virtual void OnFlyOutStart(TFlyWindow* window, int32_t id) {
        (void)window;
        (void)id;
    }
    // The window manager showed or hid the dialog.
    virtual void OnFlyWindowShow(TFlyWindow* window, int32_t id) {
        (void)window;
        (void)id;
    }
    virtual void OnFlyWindowHide(TFlyWindow* window, int32_t id) {
        (void)window;
        (void)id;
    }
};

// A layout-built dialog that flies in from (x1, y1) to its resting point,
// horizontally first and then vertically, stays, flies out to (x2, y2)
// (optionally fading) and closes with a result: by default the id of the
// clicked button. It takes no input while it flies.
class TFlyWindow : public TClassicWindow {
public:
    // With load set the layout is read and the controls made.
    TFlyWindow(TFlyWindowListener* listener, bool load, const std::string& fileName);
    ~TFlyWindow() override = default;

    // Starts the flight out from wherever the dialog is.
    void FlyOut();
    TFlyWindowState GetState() const { return mState; }
    TUIFlyWindow* GetFlyDescription() const { return mFlyDescription; }
    float GetCenterXValue() const { return mTweenX.GetValue(); }
    float GetCenterYValue() const { return mTweenY.GetValue(); }
    void SetFlyListener(TFlyWindowListener* listener) { mFlyListener = listener; }

    // Hooks for subclasses, each run before the listener call of the same stage.
    virtual void OnFlyInDone(TFlyWindow* window, int32_t id);
    virtual void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result);
    virtual void OnButtonClicked(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                 TMyButton* button);
    virtual void OnFlyInStart(TFlyWindow* window, int32_t id);
    virtual void OnFlyOutStart(TFlyWindow* window, int32_t id);

    TMyWindowType GetType() override { return WINDOW_TYPE_FLY; }
    bool Update(float dt) override;
    void OnShow() override;
    void OnHide() override;
    bool AcceptsInput() override;
    // With load layout the window is built first; then the flight is read from the layout.
    void Load(const std::string& fileName, bool loadLayout) override;
    // Result := the argument, then the flight out; closed only at its end.
    void Close(int32_t result) override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;

protected:
    // Centres the window and its background on the tweens' point.
    void PlaceOnTweens();

    TFlyWindowListener* mFlyListener = nullptr;
    IncValue mTweenX;
    IncValue mTweenY;
    TUIFlyWindow* mFlyDescription = nullptr;
    TFlyWindowState mState = FLY_STATE_SHOWN;
    std::string mFlyInSound = "flywindow";
    std::string mFlyOutSound = "flywindow";
    float mShownTime = 0.0f;
};
