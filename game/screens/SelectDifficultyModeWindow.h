#pragma once

#include "engine/gui/FlyWindow.h"
#include "game/screens/RireraVettings.h"

#include <cstdint>
#include <vector>

class TBaseSlider;
class TSimpleTextImage;

// The fly-in dialog in which the player picks casual, normal, expert or a
// custom set of values ("ui/selectdifficultymode.xml", id 11). Apply (-1)
// writes the choice into the profile and saves it before the listener hears;
// cancel (-2) changes nothing. Every control the layout may lack is checked.
class TSelectDifficultyModeWindow final : public TFlyWindow, public TFlyWindowListener {
public:
    explicit TSelectDifficultyModeWindow(TFlyWindowListener* listener);
    ~TSelectDifficultyModeWindow() override;

    int32_t GetSelectedMode() const { return mSelectedMode; }
    void ShowMode(bool custom, int32_t mode);
    void ShowPresetTexts(int32_t mode);
    void ApplySettingsToControls(const TBaseRireraVettings& settings);
    void ReadControlsInto(TBaseRireraVettings& settings) const;
    void ShowValue(TSimpleTextImage* label, float value);

    // The slider position of a value in [min, max]; 0 for an empty range.
    static float SliderPosition(float value, float min, float max);
    // The preset of a mode, or the default settings when the data has fewer.
    static TBaseRireraVettings PresetFor(int32_t mode);

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) override;

private:
    TMyButton* FindButton(const char* name) const;
    void Apply();

    int32_t mSelectedMode = 0;
    std::vector<TMyButton*> mModeBoxes;
    std::vector<TMyWindow*> mPresetGroup;
    std::vector<TMyWindow*> mCustomGroup;
    TMyButton* mUseTimerBox = nullptr;
    TMyButton* mShowBonusTimeBox = nullptr;
    TMyWindow* mPresetCaption = nullptr;
    std::vector<TMyButton*> mSetNumbersBoxes;
    TMyButton* mHintBox = nullptr;
    TSimpleTextImage* mHintLabel = nullptr;
    TBaseSlider* mHintSlider = nullptr;
    TSimpleTextImage* mErrorsLabel = nullptr;
    TBaseSlider* mErrorsSlider = nullptr;
    TBaseRireraVettings mWorking;
};
