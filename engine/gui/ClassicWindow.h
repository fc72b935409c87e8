#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

class TUIBaseBox;
class TUIClassicWindow;
class TUIInfoHolder;

// A screen or dialog built from a ui layout file: its frame from the layout's
// "window" object, a control for every button, image-text, slider, edit and
// image record, a fade-in when shown and a fade-out when hidden, and a result
// when it closes. It listens to its own controls with do-nothing answers.
//
// A window that supplies its own layout holder or controls (overrides of
// CreateInfoHolder/CreateControl) must be constructed with load false and call
// Load afterwards: inside a constructor the overrides are not reached.
class TClassicWindow : public TMyWindow,
                       public TMyButtonListener,
                       public TBaseSliderListener,
                       public TMyEditListener {
public:
    // With load set the layout is read before the constructor returns.
    TClassicWindow(const std::string& fileName, bool load);
    // The bare window of a named record of the program-wide layout: no
    // layout, no controls, not owned (the room window).
    explicit TClassicWindow(const std::string& recordName);
    ~TClassicWindow() override;
    TClassicWindow(const TClassicWindow&) = delete;
    TClassicWindow& operator=(const TClassicWindow&) = delete;

    TUIInfoHolder* GetLayout() const { return mLayout.get(); }
    TUIClassicWindow* GetDescription() const { return mDescription; }
    int32_t GetResult() const { return mResult; }
    float GetFadeValue() const { return mAlphaTween.GetValue(); }
    StaticImage& GetBackground() { return mBackground; }

    // Reads the layout file and builds the window. The flag matters only to
    // the fly-in dialog; here the file is always read.
    virtual void Load(const std::string& fileName, bool loadLayout);
    // Builds the control of one record (null for kinds that make none).
    virtual TMyWindow* CreateControl(TUIBaseBox* record);
    // Drops the current layout and answers a new empty one.
    virtual TUIInfoHolder* CreateInfoHolder();
    virtual void LoadBackground(TUIClassicWindow* record);
    // Every direct child button gets the listener.
    virtual void SetButtonsListener(TMyButtonListener* listener);
    // Result := the argument; the window manager removes the window at its next update.
    virtual void Close(int32_t result);

    TMyWindowType GetType() override { return WINDOW_TYPE_CLASSIC; }
    int32_t GetListenerType() override { return GetType(); }
    bool Update(float dt) override;
    void DrawSelf() override;
    // The background is opaque, at full strength and covers the design area.
    bool CoversScreen() override;
    void OnShow() override;
    void OnHide() override;
    void MoveTo(int32_t x, int32_t y) override;

protected:
    // Width and height from the record, else the background, else the design
    // size; the record's position is the window's centre.
    void ApplyFrame(const TUIBaseBox* record);

    IncValue mAlphaTween;
    TUIClassicWindow* mDescription = nullptr;
    StaticImage mBackground;
    int32_t mResult = -1;
    std::unique_ptr<TUIInfoHolder> mLayout;
};
