#pragma once

#include "game/screens/RireraVettings.h"

#include <string>
#include <vector>

class TiXmlElement;

// Reads one "settings" element into a set: absent attributes keep the current
// values; the "time" children replace the time list (none leaves it empty).
void LoadRireraVettingsFromXml(TBaseRireraVettings& settings, const TiXmlElement* element);

// The difficulty presets and the ranges of the custom mode, from the settings
// file. Zeroed until Load runs (a missing file leaves the ranges at 0).
class TDifficultySettings final {
public:
    enum Preset { PresetCasual = 0, PresetNormal = 1, PresetExpert = 2, PresetCustom = 3 };

    TDifficultySettings() = default;
    TDifficultySettings(const TDifficultySettings&) = delete;
    TDifficultySettings& operator=(const TDifficultySettings&) = delete;

    static TDifficultySettings* Instance(); // made on first use
    static TDifficultySettings* Get();      // null when not made
    static void Destroy();

    void Load(TiXmlElement* root);
    // The preset of that index, or null when the file gave fewer.
    const TBaseRireraVettings* GetPreset(int index) const;

    int mHintMin = 0;
    int mHintMax = 0;
    int mErrorsMin = 0;
    int mErrorsMax = 0;
    std::vector<TBaseRireraVettings> mPresets;
};

// Start-up: reads the settings file ("settings.xml" in the game) into the
// difficulty presets and then, read again, into the over-colours. A missing or
// broken file leaves both singletons made and at their defaults.
void LoadSettingsXml(const std::string& path = "settings.xml");
