#include "engine/core/File.h"
#include "engine/core/IniFile.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/core/XmlReader.h"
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
                const std::string caption = GameTypeCaptionKey(type);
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

} // namespace
