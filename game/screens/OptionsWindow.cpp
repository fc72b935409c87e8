/*
 * Runs the fly-in options panel. The constructor finds its buttons and seeds their checks and the
 * volume sliders from the settings, the cursors and the user profile. Update keeps the full-screen
 * check in step with the settings each frame. OnButtonBeforeClick may refuse the id-2 button on a
 * short desktop, while OnButtonClick saves, closes or toggles. Slider moves write straight into
 * the profile and the sound host, and music started by the music slider is stopped again when the
 * panel is destroyed.
 */
#include "game/screens/OptionsWindow.h"

#include "engine/gui/Button.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/Slider.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/GameHost.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

#include <SDL.h>

namespace {

// Child ids in the layout; OnSliderChanged matches on the same ids.
constexpr int32_t kMusicSlider = 5;
constexpr int32_t kSoundSlider = 6;
constexpr int32_t kVoiceSlider = 9;
constexpr int32_t kExtraSlider = 10;
// The one button that OnButtonBeforeClick can refuse.
constexpr int32_t kGuardedButton = 2;

// Returns display 0's desktop height, or 0 when SDL cannot report it. A height of 0 passes the "at
// most 600" test, so a failed query in full screen also refuses the guarded button.
int DesktopHeight() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    return mode.h;
}

// The voice and extra sliders are a layout's choice; music and sound are not.
void ShowVolume(TMyWindow& window, int32_t id, float volume) {
    const bool mustExist = id == kMusicSlider || id == kSoundSlider;
    if (auto* slider = window.FindChildAs<TBaseSlider>(id, mustExist)) {
        slider->SetNormalizedValue(volume);
    }
}

} // namespace

TOptionsWindow::TOptionsWindow(const std::string& layout, int32_t unused,
                               TFlyWindowListener* listener)
    : TFlyWindow(listener, true, layout) {
    (void)unused;
    mId = WINDOW_ID_OPTIONS;
    mFullscreen = FindChildAs<TMyButton>("fullscreen");
    mWidescreen = FindChildAs<TMyButton>("widescreen");
    mCustomCursor = FindChildAs<TMyButton>("customcursor");
    mMenu = FindChildAs<TMyButton>("menu");
    // A layout may leave the difficulty button out.
    mDifficulty = FindChildAs<TMyButton>("difficulty", false);
    mOk = FindChildAs<TMyButton>("ok");
    TSettings* settings = TSettings::Instance();
    // Without a settings object, full screen shows unchecked and wide screen shows checked.
    // Without a cursor object, the custom cursor shows checked.
    if (mFullscreen) {
        mFullscreen->mChecked = settings && settings->IsFullscreen();
    }
    if (mWidescreen) {
        // The wide-screen check is the inverse of the settings' "off" flag.
        mWidescreen->mChecked = !(settings && settings->IsWidescreenOff());
    }
    if (mCustomCursor) {
        TGameCursors* cursors = TGameCursors::Peek();
        mCustomCursor->mChecked = cursors ? cursors->mCustom : true;
    }
    const TUserInfo* user = TUserInfo::Instance();
    ShowVolume(*this, kMusicSlider, user->mMusicVolume);
    ShowVolume(*this, kSoundSlider, user->mSoundVolume);
    ShowVolume(*this, kVoiceSlider, user->mVoiceVolume);
    ShowVolume(*this, kExtraSlider, user->mExtraVolume);
}

// Music that was already playing when the panel opened is left running; only music the music
// slider started here is stopped.
TOptionsWindow::~TOptionsWindow() {
    if (mMusicStartedHere) {
        TGameHost::Get().StopMusic();
    }
}

// For example, full screen on a 600-pixel desktop refuses and on a 601-pixel desktop allows; a
// windowed game always allows.
bool TOptionsWindow::RefusesLowResolution(bool fullscreen, int desktopHeight) {
    return fullscreen && desktopHeight <= 600;
}

bool TOptionsWindow::Update(float dt) {
    // The base update's result is passed on unchanged; the check is refreshed after it has run.
    const bool closed = TFlyWindow::Update(dt);
    if (mFullscreen) {
        // Follows the display, also when the shortcut switched it.
        TSettings* settings = TSettings::Instance();
        mFullscreen->mChecked = settings && settings->IsFullscreen();
    }
    return closed;
}

void TOptionsWindow::OnButtonBeforeClick(int32_t parentId, TMyWindow* parent, int32_t id,
                                         TMyButton* button, bool* allow) {
    (void)parentId;
    (void)parent;
    (void)button;
    *allow = true;
    // The id is recorded before the check, so a refused press still leaves its id in mResult.
    mResult = id;
    TSettings* settings = TSettings::Instance();
    // On refusal the caller is told not to go on, and a message box with the "wrongresolution"
    // text key is queued as a popup.
    if (id == kGuardedButton &&
        RefusesLowResolution(settings && settings->IsFullscreen(), DesktopHeight())) {
        *allow = false;
        TMyWindowManager::Get()->AddPopup(
            new TMessageBoxOkWindow(nullptr, "", "wrongresolution", -1));
    }
}

void TOptionsWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                   TMyButton* button) {
    (void)parentId;
    (void)parent;
    // Clicks while the panel is not fully shown are dropped, and so are clicks without a button.
    if (GetState() != FLY_STATE_SHOWN || !button) {
        return;
    }
    mResult = buttonId;
    TSettings* settings = TSettings::Instance();
    // Buttons are told apart by pointer against those found in the constructor. A member that was
    // not found stays null and never matches a non-null button.
    if (button == mMenu) {
        Close(buttonId);
    } else if (button == mOk) {
        // The volumes live in the profile, the switches in the settings file:
        // OK keeps both now rather than at shutdown.
        if (settings) {
            settings->SaveProgress();
            settings->SaveSettings();
        }
        Close(buttonId);
    } else if (button == mFullscreen) {
        // The check mark is not set here. Update copies it from the settings on the next frame.
        if (settings) {
            settings->ToggleFullscreen();
        }
    } else if (button == mCustomCursor) {
        // The button's check state at click time becomes the cursor choice. It is applied to the
        // live cursors and stored in the settings.
        const bool on = mCustomCursor->mChecked;
        TGameCursors::Get()->SetCustomCursor(on);
        if (settings) {
            settings->SetCustomCursor(on);
        }
    }
}

// Each slider writes its value to the profile first and then to the sound host. Sound uses channel
// group 0 and voice uses group 1.
void TOptionsWindow::OnSliderChanged(int32_t id, float value, TBaseSlider* slider) {
    (void)slider;
    TUserInfo* user = TUserInfo::Instance();
    TGameHost& sound = TGameHost::Get();
    switch (id) {
    case kMusicSlider:
        user->mMusicVolume = value;
        // Moving the music slider in silence starts the main menu music and flags it so the
        // destructor stops it.
        if (!sound.IsAnyMusicPlaying()) {
            mMusicStartedHere = true;
            sound.PlayMusic("mainmenu");
        }
        // The volume is set after any start, so freshly started music gets the new value.
        sound.SetMusicVolume(value);
        break;
    case kSoundSlider:
        user->mSoundVolume = value;
        sound.SetSoundVolume(0, value);
        break;
    case kVoiceSlider:
        user->mVoiceVolume = value;
        sound.SetSoundVolume(1, value);
        break;
    case kExtraSlider:
        // No playlist has this kind: the value lives in the profile only and
        // never overwrites the manager's voice volume.
        user->mExtraVolume = value;
        break;
    default:
        break;
    }
}
