#include "engine/core/File.h"
#include "engine/core/IniFile.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/core/XmlReader.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/MapWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

bool PictureShips(const std::string& name) {
    return FileExists(name) || FileExists(name + ".png") || FileExists(name + ".jpg");
}

// Every picture and text key the screens' shipped data names is shipped too.
class ScreenDataTest : public ::testing::Test {
protected:
    void SetUp() override { TTermins::Instance()->Load("termins.xml"); }
    void TearDown() override { TTermins::Destroy(); }

    void CheckXml(const std::string& path) {
        SCOPED_TRACE(path);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(ResolvePath(path).c_str())) << document.ErrorDesc();
        std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* element) {
            for (const char* attribute : {"image", "tumb", "filename"}) {
                if (const char* value = element->Attribute(attribute)) {
                    EXPECT_TRUE(PictureShips(value)) << value;
                }
            }
            for (const char* attribute : {"text", "id"}) {
                const char* value = element->Attribute(attribute);
                // Numeric ids are button ids, not text keys.
                const bool key =
                    value &&
                    (std::string(attribute) == "text" ||
                     (!std::isdigit(static_cast<unsigned char>(value[0])) && value[0] != '-'));
                if (key) {
                    EXPECT_TRUE(TTermins::Instance()->HasText(value)) << value;
                }
            }
            for (const TiXmlElement* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                walk(child);
            }
        };
        walk(document.RootElement());
    }
};

TEST_F(ScreenDataTest, LayoutsHelpAndSlideshowsNameOnlyShippedData) {
    for (const char* path :
         {"ui/mainmenu.xml", "ui/map.xml", "ui/username.xml", "ui/selectuser.xml",
          "ui/selectdifficultymode.xml", "ui/gamemenu.xml", "ui/quitgame.xml", "ui/help.xml",
          "ui/options.xml", "ui/pause.xml", "ui/moregames.xml", "help.xml"}) {
        CheckXml(path);
    }
    LoadStages("stages.xml");
    for (TStageList* list : {&GetStages(), &GetStagesUsual()}) {
        for (const auto& stage : *list) {
            CheckXml(stage->mSlideshow);
            ASSERT_TRUE(FileExists(stage->mTempleInfo)) << stage->mTempleInfo;
            IniFile_t ini;
            ini.Load(stage->mTempleInfo, true);
            const int pages = ini.GetSection("Main").GetInt("PagesCount", 0);
            EXPECT_GT(pages, 0) << stage->mTempleInfo;
            for (int p = 0; p < pages; ++p) {
                const IniSection_t& page = ini.GetSection(FormatString("Page%d", p));
                for (int i = 0; !page.GetString(FormatString("Text%d", i), "").empty(); ++i) {
                    std::vector<std::string> pieces;
                    SplitString(page.GetString(FormatString("Text%d", i), ""), ',', pieces);
                    ASSERT_GE(pieces.size(), 7u);
                    EXPECT_TRUE(TTermins::Instance()->HasText(pieces[4])) << pieces[4];
                }
                for (int i = 0; !page.GetString(FormatString("Image%d", i), "").empty(); ++i) {
                    std::vector<std::string> pieces;
                    SplitString(page.GetString(FormatString("Image%d", i), ""), ',', pieces);
                    ASSERT_GE(pieces.size(), 3u);
                    EXPECT_TRUE(PictureShips(pieces[2])) << pieces[2];
                }
            }
            // Every level's solved picture and its game type's preview.
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                const int type = mosaic ? mosaic->mLayType : 0;
                EXPECT_TRUE(PictureShips(MarkerPreviewTexture(type, 1, level->mFileName)))
                    << level->mFileName;
                EXPECT_TRUE(PictureShips(MarkerPreviewTexture(type, 0, level->mFileName)));
                const std::string caption = TBoardMahjong::GetGameTypeCaption(type);
                EXPECT_TRUE(caption.empty() || TTermins::Instance()->HasText(caption)) << caption;
            }
        }
    }
    ClearStages();
    for (const char* key :
         {"quit", "sureexit", "changedifficultytext", "defaultname", "NoMorePlayersAvalible",
          "DeleteWarning", "EnterCorrectName", "off_txt", "wrongresolution", "TipMapClickToPlay",
          "TipMapClickToNextStage", "TipMapLockedCities"}) {
        EXPECT_TRUE(TTermins::Instance()->HasText(key)) << key;
    }
    for (const char* mode : {"casual", "normal", "expert"}) {
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(TTermins::Instance()->HasText(FormatString("dif_%s%d", mode, i)));
        }
    }
    for (const char* picture : {"level", "goldstar", "graystar", "plashka_mini"}) {
        EXPECT_TRUE(PictureShips(std::string("textures/map/") + picture)) << picture;
    }
}

// What the texts tell a new player matches the game: the difficulty is
// changed from the board's menu, the map's markers are pictures, and each
// preset's lines say whether a clock runs and how many mistakes are allowed.
TEST_F(ScreenDataTest, TextsTellANewPlayerWhatTheGameDoes) {
    TTermins* texts = TTermins::Instance();
    auto says = [texts](const char* key, const std::wstring& part) {
        return texts->GetWText(key).find(part) != std::wstring::npos;
    };
    EXPECT_TRUE(says("changedifficultytext", texts->GetWText("menubtn")));
    EXPECT_TRUE(says("changedifficultytext", texts->GetWText("difficulty")));
    EXPECT_FALSE(says("changedifficultytext", texts->GetWText("options")));
    EXPECT_TRUE(says("TipMapClickToPlay", L"picture"));
    EXPECT_FALSE(says("TipMapClickToPlay", L"city"));

    LoadSettingsXml("settings.xml");
    const wchar_t* counts[] = {L"", L"second mistake", L"two", L"three", L"four", L"five"};
    const struct {
        int preset;
        const char* prefix;
    } presets[] = {{TDifficultySettings::PresetCasual, "dif_casual"},
                   {TDifficultySettings::PresetNormal, "dif_normal"},
                   {TDifficultySettings::PresetExpert, "dif_expert"}};
    for (const auto& p : presets) {
        SCOPED_TRACE(p.prefix);
        const TBaseRireraVettings* preset = TDifficultySettings::Instance()->GetPreset(p.preset);
        ASSERT_NE(preset, nullptr);
        std::wstring lines;
        for (int i = 1; i <= 3; ++i) {
            lines += texts->GetWText(FormatString("%s%d", p.prefix, i)) + L"|";
        }
        EXPECT_EQ(lines.find(L"No clock") != std::wstring::npos, !preset->mUseTimer) << lines;
        ASSERT_GE(preset->mMaxErrorsCount, 1);
        ASSERT_LE(preset->mMaxErrorsCount, 5);
        EXPECT_NE(lines.find(counts[preset->mMaxErrorsCount]), std::wstring::npos) << lines;
    }
    TDifficultySettings::Destroy();
}

} // namespace
