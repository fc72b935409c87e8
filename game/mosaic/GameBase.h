#pragma once

#include <cstdint>

class TGameBase;
struct TMyMouseEvent;
struct TMyKeyEvent;

// The window that hosts a game scene; the scene asks it for the next level.
// Every operation has an empty default.
class TGameBaseListener {
public:
    virtual ~TGameBaseListener() = default;
    // The scene has finished a level and the player goes on within the city.
    virtual void OnNextLevel(TGameBase* game) { (void)game; }
    // Kept for hosts that listen to scene events; nothing raises them.
    virtual void OnGameEventA(int32_t value) { (void)value; }
    virtual void OnGameEventB(int32_t value) { (void)value; }
};

// A game scene inside a full-screen host window. The host owns nothing of the
// scene: it sets mInitialised and calls Init once per attach cycle, Activate
// on every attach, Deactivate when it hides, and forwards drawing, the frame
// update and the pointer. mModalCount above 0 freezes the scene and the
// host's own widgets.
class TGameBase {
public:
    TGameBase() = default;
    virtual ~TGameBase() = default;
    TGameBase(const TGameBase&) = delete;
    TGameBase& operator=(const TGameBase&) = delete;

    // 0 for a plain scene, 1 for the mosaic board.
    virtual int GetKind() { return 0; }
    virtual void Init() { ++mInitCount; }
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void Draw() {}
    // Drawn above the host's widgets.
    virtual void DrawOver() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnMouseMove(TMyMouseEvent* event) { (void)event; }
    virtual void OnMouseDown(TMyMouseEvent* event) { (void)event; }
    virtual void OnMouseUp(TMyMouseEvent* event) { (void)event; }
    virtual void OnMouseDrag(TMyMouseEvent* event) { (void)event; }
    // The press the game took is over without a release (the host window
    // heard so from the window manager): whatever it began ends unapplied.
    virtual void OnPressLost() {}
    virtual void OnKeyUp(TMyKeyEvent* event) { (void)event; }
    virtual void SetPaused(bool paused) { mModalCount = paused ? 1 : 0; }
    // First-time work a scene may defer; the base does nothing.
    virtual void InitOnce() {}
    // Ends the running level as solved.
    virtual void Complete() { mCompleted = true; }

    void SetListener(TGameBaseListener* listener) { mListener = listener; }
    TGameBaseListener* GetListener() const { return mListener; }
    bool IsPaused() const { return mModalCount != 0; }

    bool mInitialised = false;
    bool mCompleted = false;
    int32_t mInitCount = 0;
    int32_t mModalCount = 0;

protected:
    TGameBaseListener* mListener = nullptr; // the host, not owned
};
