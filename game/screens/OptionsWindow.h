#pragma once

#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <string>

class TBaseSlider;

// The fly-in options ("ui/options.xml", id 24): full screen, custom cursor,
// the wide-screen box, and the music (5), sound (6), voice (9) and extra (10)
// volume sliders, which act at once on the sound and the profile in memory.
class TOptionsWindow final : public TFlyWindow {
public:
    TOptionsWindow(const std::string& layout, int32_t unused, TFlyWindowListener* listener);
    ~TOptionsWindow() override;

    // Whether a click on the id-2 button is refused: full screen on a desktop
    // at most 600 pixels high.
    static bool RefusesLowResolution(bool fullscreen, int desktopHeight);
    bool HasStartedMusic() const { return mMusicStartedHere; }

    bool Update(float dt) override;
    void OnButtonBeforeClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button,
                             bool* allow) override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) override;

private:
    TMyButton* mFullscreen = nullptr;
    TMyButton* mWidescreen = nullptr;
    TMyButton* mCustomCursor = nullptr;
    TMyButton* mMenu = nullptr;
    TMyButton* mDifficulty = nullptr;
    TMyButton* mOk = nullptr;
    bool mMusicStartedHere = false;
};
