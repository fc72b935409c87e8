/*
 * Checks how LoadSettingsXml and the readers behind it turn settings.xml into the
 * TDifficultySettings and TOverColorSettings singletons. These hold the global ranges, four
 * difficulty presets, base colours and named over colours. The shared XML mixes full, partial and
 * odd records, arithmetic in numbers, dotted and hex colours, and repeated types and ids, so one
 * file covers the defaults and the override rules. The fixture destroys both singletons after each
 * test so the next load starts fresh. The last two tests call the readers directly on parsed
 * elements, with no file.
 */
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/OverColorSettings.h"
#include "tests/mosaic/MosaicFixture.h"

#include <tinyxml.h>

namespace {

// The settings elements map in order to the casual, normal, expert and custom presets. hintmax is
// written as 90+10 and is expected to read as 100.
const char* const kSettingsXml =
    R"(<difficulty hintmin="15" hintmax="90+10" errorsmin="2" errorsmax="6">
    <settings hintrecharge="15" usetimer="0" showbonustime="1" setnumbersnow="1" maxerrorscount="5">
        <time time="8" type="0"/><time time="2.5" type="5"/><time time="6" type="5"/><time time="4"/>
    </settings>
    <settings hintrecharge="40"/>
    <settings usetimer="true" showbonustime="0" setnumbersnow="0" maxerrorscount="1"><time type="3"/></settings>
    <settings hintrecharge="60" usetimer="1"/>
    <baseovercolor color="255.255.255.128"/>
    <baseovercolor color="80FF0000"/>
    <baseovercolor/>
    <overcolor id="hover" color="00FF00"/>
    <overcolor id="pressed" color="1.2.3.4"/>
    <overcolor id="hover" color="0.0.255.255"/>
</difficulty>)";

class DifficultySettingsTest : public mosaictest::AssetsFixture {
protected:
    // Both singletons are destroyed before the base fixture's teardown, so no test sees settings
    // left by another.
    void TearDown() override {
        TDifficultySettings::Destroy();
        TOverColorSettings::Destroy();
        AssetsFixture::TearDown();
    }
};

TEST_F(DifficultySettingsTest, RangesAndPresetsAreRead) {
    Write("settings.xml", kSettingsXml);
    LoadSettingsXml();
    const TDifficultySettings* settings = TDifficultySettings::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->mHintMin, 15);
    EXPECT_EQ(settings->mHintMax, 100);
    EXPECT_EQ(settings->mErrorsMin, 2);
    EXPECT_EQ(settings->mErrorsMax, 6);
    ASSERT_EQ(settings->mPresets.size(), 4u);

    const TBaseRireraVettings& casual = *settings->GetPreset(TDifficultySettings::PresetCasual);
    EXPECT_EQ(casual.mHintRecharge, 15);
    EXPECT_FALSE(casual.mUseTimer);
    EXPECT_TRUE(casual.mShowBonusTime);
    EXPECT_EQ(casual.mMaxErrorsCount, 5);
    ASSERT_EQ(casual.mTimes.size(), 4u);
    EXPECT_FLOAT_EQ(casual.GetTime(0), 8.0f);
    // A type listed twice gives the first entry; a time without type counts for type 0.
    EXPECT_FLOAT_EQ(casual.GetTime(5), 2.5f);
    EXPECT_FLOAT_EQ(casual.mTimes[3].first, 4.0f);
    EXPECT_EQ(casual.mTimes[3].second, 0);
    // Type 7 has no entry and gets 5.0, the same as a preset with an empty list.
    EXPECT_FLOAT_EQ(casual.GetTime(7), 5.0f);

    // Only hintrecharge given: every other field is that of a new record.
    const TBaseRireraVettings& normal = *settings->GetPreset(TDifficultySettings::PresetNormal);
    TBaseRireraVettings fresh;
    EXPECT_EQ(normal.mHintRecharge, 40);
    EXPECT_EQ(normal.mUseTimer, fresh.mUseTimer);
    EXPECT_EQ(normal.mShowBonusTime, fresh.mShowBonusTime);
    EXPECT_EQ(normal.mSetNumbersNow, fresh.mSetNumbersNow);
    EXPECT_EQ(normal.mMaxErrorsCount, fresh.mMaxErrorsCount);
    EXPECT_TRUE(normal.mTimes.empty());
    EXPECT_FLOAT_EQ(normal.GetTime(0), 5.0f);

    const TBaseRireraVettings& expert = *settings->GetPreset(TDifficultySettings::PresetExpert);
    EXPECT_TRUE(expert.mUseTimer);
    EXPECT_FALSE(expert.mShowBonusTime);
    EXPECT_EQ(expert.mSetNumbersNow, 0);
    EXPECT_EQ(expert.mMaxErrorsCount, 1);
    ASSERT_EQ(expert.mTimes.size(), 1u);
    // The expert's time element gives a type but no time, and it reads as 0.
    EXPECT_FLOAT_EQ(expert.GetTime(3), 0.0f);

    EXPECT_EQ(settings->GetPreset(TDifficultySettings::PresetCustom)->mHintRecharge, 60);
    // Only indices 0 to 3 exist, so 4 and -1 give null.
    EXPECT_EQ(settings->GetPreset(4), nullptr);
    EXPECT_EQ(settings->GetPreset(-1), nullptr);
}

TEST_F(DifficultySettingsTest, OverColoursAreReadAndALaterIdWins) {
    Write("settings.xml", kSettingsXml);
    LoadSettingsXml();
    const TOverColorSettings* colours = TOverColorSettings::Get();
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->mBaseColors.size(), 3u);
    EXPECT_FLOAT_EQ(colours->mBaseColors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[0].a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[1].r, 1.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[1].g, 0.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[1].a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[2].r, 0.0f);
    EXPECT_FLOAT_EQ(colours->mBaseColors[2].a, 0.0f);
    ASSERT_EQ(colours->mColors.size(), 2u);
    const TColorF& hover = colours->mColors.at("hover");
    EXPECT_FLOAT_EQ(hover.g, 0.0f);
    EXPECT_FLOAT_EQ(hover.b, 1.0f);
    EXPECT_FLOAT_EQ(colours->mColors.at("pressed").a, 4.0f / 255.0f);
}

TEST_F(DifficultySettingsTest, MissingOrBrokenFileLeavesZeroedSettings) {
    // nullptr writes no file, so the first pass runs without one. The empty string writes an empty
    // file, and the third entry is XML left unclosed.
    const char* files[] = {nullptr, "", "<difficulty hintmin=\"15\"><settings hintrecharge=\"3\">"};
    for (const char* content : files) {
        if (content) {
            Write("settings.xml", content);
        }
        LoadSettingsXml();
        const TDifficultySettings* settings = TDifficultySettings::Get();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->mHintMin, 0);
        EXPECT_EQ(settings->mHintMax, 0);
        EXPECT_EQ(settings->mErrorsMin, 0);
        EXPECT_EQ(settings->mErrorsMax, 0);
        EXPECT_TRUE(settings->mPresets.empty());
        EXPECT_EQ(settings->GetPreset(0), nullptr);
        ASSERT_NE(TOverColorSettings::Get(), nullptr);
        EXPECT_TRUE(TOverColorSettings::Get()->mBaseColors.empty());
        EXPECT_TRUE(TOverColorSettings::Get()->mColors.empty());
        // Destroyed at the end of each pass, so every pass loads into new singletons.
        TDifficultySettings::Destroy();
        TOverColorSettings::Destroy();
    }
}

TEST(RireraVettingsXmlTest, RangesDefaultWhenTheRootGivesNone) {
    TiXmlDocument document;
    document.Parse("<difficulty><settings/></difficulty>");
    TDifficultySettings settings;
    settings.Load(document.RootElement());
    // Ranges missing from the root take these defaults. An empty settings element still adds one
    // preset, with a hint recharge of 30.
    EXPECT_EQ(settings.mHintMin, 10);
    EXPECT_EQ(settings.mHintMax, 120);
    EXPECT_EQ(settings.mErrorsMin, 1);
    EXPECT_EQ(settings.mErrorsMax, 5);
    ASSERT_EQ(settings.mPresets.size(), 1u);
    EXPECT_EQ(settings.mPresets[0].mHintRecharge, 30);
}

TEST(RireraVettingsXmlTest, ReadingKeepsCurrentValuesAndReplacesTheTimeList) {
    TiXmlDocument document;
    // The empty maxerrorscount keeps the current 9, and 1.5-0.5 evaluates to 1.0. The time list is
    // replaced, not appended to.
    document.Parse(R"(<settings maxerrorscount=""><time time="1.5-0.5" type="2"/></settings>)");
    TBaseRireraVettings settings;
    settings.mHintRecharge = 77;
    settings.mMaxErrorsCount = 9;
    settings.mTimes.assign(3, {9.0f, 9});
    LoadRireraVettingsFromXml(settings, document.RootElement());
    EXPECT_EQ(settings.mHintRecharge, 77);
    EXPECT_EQ(settings.mMaxErrorsCount, 9);
    ASSERT_EQ(settings.mTimes.size(), 1u);
    EXPECT_FLOAT_EQ(settings.GetTime(2), 1.0f);
}

} // namespace
