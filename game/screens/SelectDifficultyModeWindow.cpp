/*
 * Builds the difficulty dialog from its layout and sorts the controls it finds into groups. It
 * then switches between the preset text lines and the custom controls as the mode boxes are
 * clicked; mode numbers are the box ids minus one. ApplySettingsToControls and ReadControlsInto
 * convert between a settings set and the controls, with slider bounds taken from
 * TDifficultySettings. Nothing reaches the profile until the apply button: Apply then stores
 * either the custom values read from the controls or the chosen preset, records the mode and saves
 * the player.
 */
#include "game/screens/SelectDifficultyModeWindow.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/Button.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/Slider.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/screens/GameHost.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t ClampMode(int32_t mode) {
    // Forces a stored mode into 0..kModeNotChosen: a negative value becomes 0, and a value past
    // the top becomes not-chosen.
    return std::clamp(mode, 0, static_cast<int32_t>(TUserInfo::kModeNotChosen));
}

} // namespace

TSelectDifficultyModeWindow::TSelectDifficultyModeWindow(TFlyWindowListener* listener)
    : TFlyWindow(listener, true, "ui/selectdifficultymode.xml") {
    mId = WINDOW_ID_DIFFICULTY;
    TUserInfo* user = TUserInfo::Instance();
    // A crafted profile may hold any number here.
    mSelectedMode = ClampMode(user->mDifficultyMode);
    // A copy of the profile's settings, used to fill the controls when a mode has been chosen
    // before.
    mWorking = user->GetRireraVettings();

    // Only the boxes that exist are kept, so there may be fewer than four; ShowMode matches them
    // by id, not by position.
    for (const char* name : {"casualcb", "normalcb", "expertcb", "customcb"}) {
        if (TMyButton* box = FindButton(name)) {
            mModeBoxes.push_back(box);
        }
    }
    TMyButton* advanced = FindButton("mosaicadvanced");
    TMyButton* casual = FindButton("mosaiccasual");
    // The set-numbers pair is kept only when both boxes exist. A box's index in the pair is its
    // mSetNumbersNow value: advanced is 0 and casual is 1.
    if (advanced && casual) {
        mSetNumbersBoxes = {advanced, casual};
    }
    // Either box on its own still joins the custom group, so its visibility follows the mode.
    for (TMyButton* box : {advanced, casual}) {
        if (box) {
            mCustomGroup.push_back(box);
        }
    }
    // Collects usual1, usual2 and so on up to the first missing name; a gap ends the list even if
    // later names exist.
    for (int i = 1;; ++i) {
        TMyWindow* line = FindChildByName(FormatString("usual%d", i));
        if (!line) {
            break;
        }
        mPresetGroup.push_back(line);
    }
    mPresetCaption = FindChildByName("usualcaption");

    mHintBox = FindButton("hintbtn");
    mUseTimerBox = FindButton("usetimerbtn");
    mShowBonusTimeBox = FindButton("showbonustimebtn");
    mHintLabel = FindChildAs<TSimpleTextImage>("hintlbl");
    mHintSlider = FindChildAs<TBaseSlider>("hintsld");
    mErrorsLabel = FindChildAs<TSimpleTextImage>("errorlblvle");
    mErrorsSlider = FindChildAs<TBaseSlider>("errorssld");
    const TDifficultySettings* ranges = TDifficultySettings::Instance();
    // Slider bounds come from the range data, so slider positions map to the settings' own units.
    if (mHintSlider) {
        mHintSlider->mMin = static_cast<float>(ranges->mHintMin);
        mHintSlider->mMax = static_cast<float>(ranges->mHintMax);
    }
    if (mErrorsSlider) {
        mErrorsSlider->mMin = static_cast<float>(ranges->mErrorsMin);
        mErrorsSlider->mMax = static_cast<float>(ranges->mErrorsMax);
    }
    // Null entries are skipped, so the custom group holds only the controls the layout actually
    // has.
    for (TMyWindow* control :
         {static_cast<TMyWindow*>(mHintBox), static_cast<TMyWindow*>(mHintLabel),
          static_cast<TMyWindow*>(mHintSlider), static_cast<TMyWindow*>(mErrorsSlider),
          static_cast<TMyWindow*>(mErrorsLabel), FindChildByName("errorlbl"),
          static_cast<TMyWindow*>(mUseTimerBox), static_cast<TMyWindow*>(mShowBonusTimeBox)}) {
        if (control) {
            mCustomGroup.push_back(control);
        }
    }

    if (mSelectedMode == TUserInfo::kModeNotChosen) {
        // A player who never chose sees casual, with the custom controls
        // prepared from the custom preset.
        mSelectedMode = TUserInfo::kModeCasual;
        ApplySettingsToControls(PresetFor(TUserInfo::kModeCustom));
    } else {
        ApplySettingsToControls(mWorking);
    }
    ShowMode(mSelectedMode == TUserInfo::kModeCustom, mSelectedMode);
}

TSelectDifficultyModeWindow::~TSelectDifficultyModeWindow() = default;

TMyButton* TSelectDifficultyModeWindow::FindButton(const char* name) const {
    return FindChildAs<TMyButton>(name);
}

float TSelectDifficultyModeWindow::SliderPosition(float value, float min, float max) {
    // Also returns 0 for NaN bounds, because any comparison with NaN is false. Example: the value
    // 45 in [15, 60] gives 30/45, about 0.667; a value below min clamps to 0.
    if (!(max > min)) {
        return 0.0f;
    }
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

TBaseRireraVettings TSelectDifficultyModeWindow::PresetFor(int32_t mode) {
    // A missing settings object or a missing preset for the mode both yield the struct's defaults:
    // hint 30, set-numbers 1, three errors and an empty time list.
    if (const TDifficultySettings* settings = TDifficultySettings::Get()) {
        if (const TBaseRireraVettings* preset = settings->GetPreset(mode)) {
            return *preset;
        }
    }
    return TBaseRireraVettings();
}

void TSelectDifficultyModeWindow::ShowMode(bool custom, int32_t mode) {
    for (TMyButton* box : mModeBoxes) {
        // A box is checked when its id is the mode plus one; mode 2, for example, checks the box
        // with id 3.
        box->mChecked = box->mId == mode + 1;
    }
    for (TMyWindow* control : mCustomGroup) {
        SetVisibleFlag(control, custom);
    }
    for (TMyWindow* line : mPresetGroup) {
        SetVisibleFlag(line, !custom);
    }
    SetVisibleFlag(mPresetCaption, !custom);
    if (!custom) {
        ShowPresetTexts(mode);
    }
}

void TSelectDifficultyModeWindow::ShowPresetTexts(int32_t mode) {
    const char* prefix = nullptr;
    switch (mode) {
    case 0:
        prefix = "dif_casual";
        break;
    case 1:
        prefix = "dif_normal";
        break;
    case 2:
        prefix = "dif_expert";
        break;
    // Custom and any other mode leave the lines' current text untouched.
    default:
        return;
    }
    // Suffixes follow position in mPresetGroup and count non-text entries too, so the third line
    // always gets suffix 3.
    int i = 1;
    for (TMyWindow* line : mPresetGroup) {
        if (auto* text = dynamic_cast<TSimpleTextImage*>(line)) {
            text->SetTextKey(FormatString("%s%d", prefix, i));
            text->Refresh();
        }
        ++i;
    }
}

void TSelectDifficultyModeWindow::ShowValue(TSimpleTextImage* label, float value) {
    if (!label) {
        return;
    }
    // Fractions are cut toward zero for display, so 29.8 shows as 29. Exactly 0 shows the off text
    // instead of a number, while 0.4 shows as 0.
    const int32_t whole = static_cast<int32_t>(value);
    if (value == 0.0f) {
        label->SetTextKey("off_txt");
        label->Refresh();
    } else {
        // The text key is cleared so that the label shows the plain number.
        label->ClearTextKey();
        label->SetText(FormatString("%d", whole));
    }
}

void TSelectDifficultyModeWindow::ApplySettingsToControls(const TBaseRireraVettings& settings) {
    if (mHintSlider) {
        mHintSlider->SetNormalizedValue(SliderPosition(static_cast<float>(settings.mHintRecharge),
                                                       mHintSlider->mMin, mHintSlider->mMax));
    }
    ShowValue(mHintLabel, static_cast<float>(settings.mHintRecharge));
    if (mHintBox) {
        // The hint box is checked whenever the recharge is above zero; 0 means hints are off, the
        // same rule ReadControlsInto writes back.
        mHintBox->mChecked = settings.mHintRecharge > 0;
    }
    if (mUseTimerBox) {
        mUseTimerBox->mChecked = settings.mUseTimer;
    }
    if (mShowBonusTimeBox) {
        mShowBonusTimeBox->mChecked = settings.mShowBonusTime;
    }
    // Exactly one box is checked when mSetNumbersNow is 0 or 1; any other value leaves both boxes
    // unchecked.
    for (size_t i = 0; i < mSetNumbersBoxes.size(); ++i) {
        mSetNumbersBoxes[i]->mChecked = static_cast<int32_t>(i) == settings.mSetNumbersNow;
    }
    if (mErrorsSlider) {
        mErrorsSlider->SetNormalizedValue(
            SliderPosition(static_cast<float>(settings.mMaxErrorsCount), mErrorsSlider->mMin,
                           mErrorsSlider->mMax));
    }
    ShowValue(mErrorsLabel, static_cast<float>(settings.mMaxErrorsCount));
}

void TSelectDifficultyModeWindow::ReadControlsInto(TBaseRireraVettings& settings) const {
    const bool hints = mHintBox && mHintBox->mChecked;
    // An unchecked hint box saves 0 whatever the slider shows; otherwise the slider value is cut
    // toward zero, so 42.9 becomes 42.
    settings.mHintRecharge =
        hints && mHintSlider ? static_cast<int32_t>(std::trunc(mHintSlider->GetValue())) : 0;
    // A missing control leaves its field as the caller passed it in, which is why Apply reads into
    // a copy of the profile settings.
    if (mErrorsSlider) {
        settings.mMaxErrorsCount = static_cast<int32_t>(std::trunc(mErrorsSlider->GetValue()));
    }
    if (mUseTimerBox) {
        settings.mUseTimer = mUseTimerBox->mChecked;
    }
    if (mShowBonusTimeBox) {
        settings.mShowBonusTime = mShowBonusTimeBox->mChecked;
    }
    // The first checked box wins; with neither checked, the old value stays.
    for (size_t i = 0; i < mSetNumbersBoxes.size(); ++i) {
        if (mSetNumbersBoxes[i]->mChecked) {
            settings.mSetNumbersNow = static_cast<int32_t>(i);
            break;
        }
    }
}

void TSelectDifficultyModeWindow::Apply() {
    TUserInfo* user = TUserInfo::Instance();
    if (mSelectedMode == TUserInfo::kModeCustom) {
        // The time list stays the player's own.
        TBaseRireraVettings settings = user->GetRireraVettings();
        ReadControlsInto(settings);
        user->SetRireraVettings(settings);
        // Only the custom path notifies the host that board settings changed.
        TGameHost::Get().OnBoardSettingsChanged();
    } else {
        // A preset replaces the whole set, time list included.
        user->SetRireraVettings(PresetFor(mSelectedMode));
    }
    // Both paths store the mode after the settings; the profile is saved only when a settings
    // object exists.
    user->mDifficultyMode = mSelectedMode;
    if (TSettings* settings = TSettings::Instance()) {
        settings->SaveCurrentUser();
    }
}

void TSelectDifficultyModeWindow::OnButtonClick(int32_t parentId, TMyWindow* parent,
                                                int32_t buttonId, TMyButton* button) {
    (void)parentId;
    (void)parent;
    // Clicks are ignored unless the dialog is fully shown.
    if (GetState() != FLY_STATE_SHOWN) {
        return;
    }
    // Records the id of every accepted click, not only the clicks that close the dialog.
    mResult = buttonId;
    switch (buttonId) {
    case -2:
        Close(-2);
        break;
    case -1:
        Close(-1);
        Apply();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        // Box ids 1 to 4 map to modes 0 to 3; only the on-screen mode changes, and the profile
        // waits for apply.
        mSelectedMode = buttonId - 1;
        ShowMode(mSelectedMode == TUserInfo::kModeCustom, mSelectedMode);
        break;
    // Id 101 toggles hints: unchecking hides the slider and shows the off text, and checking shows
    // the slider with its current value.
    case 101: {
        const bool on = mHintBox && mHintBox->mChecked;
        SetVisibleFlag(mHintSlider, on);
        ShowValue(mHintLabel, on && mHintSlider ? mHintSlider->GetValue() : 0.0f);
        break;
    }
    default:
        break;
    }
    // Runs whatever the id was: the two set-numbers boxes act as a radio pair, with the clicked
    // box checked and the other cleared.
    if (mSetNumbersBoxes.size() == 2 &&
        (button == mSetNumbersBoxes[0] || button == mSetNumbersBoxes[1])) {
        for (TMyButton* box : mSetNumbersBoxes) {
            box->mChecked = box == button;
        }
    }
}

void TSelectDifficultyModeWindow::OnSliderChanged(int32_t id, float value, TBaseSlider* slider) {
    (void)id;
    // Labels follow the sliders live; the values reach a settings set only through
    // ReadControlsInto.
    if (slider && slider == mHintSlider) {
        ShowValue(mHintLabel, value);
    } else if (slider && slider == mErrorsSlider) {
        ShowValue(mErrorsLabel, value);
    }
}
