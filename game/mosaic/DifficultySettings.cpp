/*
 * Keeps the difficulty presets and the custom-mode ranges in one global object, made on first use,
 * and fills it from the settings XML. LoadSettingsXml makes this object and the over-colour one
 * before the file is opened, then parses the file once for each of them.
 */
#include "game/mosaic/DifficultySettings.h"

#include "engine/core/XmlReader.h"
#include "game/mosaic/OverColorSettings.h"

namespace {
TDifficultySettings* gDifficultySettings = nullptr;
}

void LoadRireraVettingsFromXml(TBaseRireraVettings& settings, const TiXmlElement* element) {
    // Each attribute falls back to the value already in the set, so only the attributes present in
    // the element overwrite it.
    settings.mHintRecharge = GetIntAttribute(element, "hintrecharge", settings.mHintRecharge);
    settings.mUseTimer = GetBoolAttribute(element, "usetimer", settings.mUseTimer);
    settings.mShowBonusTime = GetBoolAttribute(element, "showbonustime", settings.mShowBonusTime);
    settings.mSetNumbersNow = GetIntAttribute(element, "setnumbersnow", settings.mSetNumbersNow);
    settings.mMaxErrorsCount = GetIntAttribute(element, "maxerrorscount", settings.mMaxErrorsCount);
    std::vector<TiXmlElement*> elements;
    GetChildElements(element, "time", elements);
    settings.mTimes.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // Each time child becomes a (time, type) pair. A missing attribute gives 0.0 or 0.
        settings.mTimes[i].first = GetFloatAttribute(elements[i], "time", 0.0f);
        settings.mTimes[i].second = GetIntAttribute(elements[i], "type", 0);
    }
}

TDifficultySettings* TDifficultySettings::Instance() {
    if (!gDifficultySettings) {
        gDifficultySettings = new TDifficultySettings();
    }
    return gDifficultySettings;
}

TDifficultySettings* TDifficultySettings::Get() {
    return gDifficultySettings;
}

void TDifficultySettings::Destroy() {
    // Nulling the pointer makes Get report no object, and a later Instance call builds a new
    // zeroed one.
    delete gDifficultySettings;
    gDifficultySettings = nullptr;
}

void TDifficultySettings::Load(TiXmlElement* root) {
    mHintMin = GetIntAttribute(root, "hintmin", 10);
    mHintMax = GetIntAttribute(root, "hintmax", 120);
    mErrorsMin = GetIntAttribute(root, "errorsmin", 1);
    mErrorsMax = GetIntAttribute(root, "errorsmax", 5);
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "settings", elements);
    // Resize keeps the earlier presets, and the loader keeps their values for absent attributes,
    // so a second Load merges into the set at the same index. Old sets beyond the new count are
    // dropped.
    mPresets.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        LoadRireraVettingsFromXml(mPresets[i], elements[i]);
    }
}

const TBaseRireraVettings* TDifficultySettings::GetPreset(int index) const {
    if (index < 0 || index >= static_cast<int>(mPresets.size())) {
        return nullptr;
    }
    // The pointer is into the vector, so a later Load that resizes it may invalidate the pointer.
    return &mPresets[static_cast<size_t>(index)];
}

void LoadSettingsXml(const std::string& path) {
    TDifficultySettings* difficulty = TDifficultySettings::Instance();
    // Each reads its own copy of the file.
    if (TXmlFile file(path); file.Root()) {
        difficulty->Load(file.Root());
    }
    TOverColorSettings* overColors = TOverColorSettings::Instance();
    if (TXmlFile file(path); file.Root()) {
        overColors->Load(file.Root());
    }
}
