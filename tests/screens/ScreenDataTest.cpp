/*
 * Checks the shipped game data against what the screens use. The layouts, help, slideshows, temple
 * pages and levels may name only pictures and text keys that exist. The texts must agree with the
 * difficulty presets, and shipped texts must have a glyph for each character and fit the box they
 * are drawn in. ScreenDataTest loads termins.xml before each test and destroys it after.
 * ShippedTextsFitTest loads fonts, the interface layout and the stars on top of that and tears
 * them down in reverse order. The HUD font test draws a glyph and probes the pixels around it in
 * the fixture's 64x64 software canvas.
 */
#include "engine/core/File.h"
#include "engine/core/IniFile.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ImageFont.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/GameTypes.h"
#include "game/mosaic/LevelStats.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/MapWindow.h"
#include "game/screens/PagedDocument.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A picture counts as shipped when the name exists as given or with ".png" or ".jpg" appended, so
// the data may name pictures without their extension.
bool PictureShips(const std::string& name) {
    return FileExists(name) || FileExists(name + ".png") || FileExists(name + ".jpg");
}

// Every picture and text key the screens' shipped data names is shipped too.
class ScreenDataTest : public ::testing::Test {
protected:
    // Each test looks text keys up through this singleton, so it is loaded first; TearDown
    // destroys it so that the next test loads afresh.
    void SetUp() override { TTermins::Instance()->Load("termins.xml"); }
    void TearDown() override { TTermins::Destroy(); }

    // An ASSERT here returns only from CheckXml, so a file that fails to load is reported and the
    // caller goes on with the next path.
    void CheckXml(const std::string& path) {
        SCOPED_TRACE(path);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(ResolvePath(path).c_str())) << document.ErrorDesc();
        // The lambda is held in a std::function so that it can call itself for each child element.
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
        // RootElement is not null here, because the ASSERT above already stopped on a file that
        // did not load.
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
    // LoadStages fills both stage lists that the loop walks; ClearStages below releases them
    // before the fixed key checks.
    LoadStages("stages.xml");
    for (TStageList* list : {&GetStages(), &GetStagesUsual()}) {
        for (const auto& stage : *list) {
            CheckXml(stage->mSlideshow);
            // This ASSERT stops the whole test at the first stage without its temple info file,
            // since the page checks below would read nothing.
            ASSERT_TRUE(FileExists(stage->mTempleInfo)) << stage->mTempleInfo;
            IniFile_t ini;
            ini.Load(stage->mTempleInfo, true);
            // PagesCount defaults to 0, so a file without it fails the EXPECT_GT below and its
            // page loop does not run.
            const int pages = ini.GetSection("Main").GetInt("PagesCount", 0);
            EXPECT_GT(pages, 0) << stage->mTempleInfo;
            for (int p = 0; p < pages; ++p) {
                const IniSection_t& page = ini.GetSection(FormatString("Page%d", p));
                // Text entries are numbered from 0 and read until the first missing or empty one,
                // so a gap in the numbering ends the scan. Each entry must have at least seven
                // comma-separated fields, and the fifth (index 4) is the text key.
                for (int i = 0; !page.GetString(FormatString("Text%d", i), "").empty(); ++i) {
                    std::vector<std::string> pieces;
                    SplitString(page.GetString(FormatString("Text%d", i), ""), ',', pieces);
                    ASSERT_GE(pieces.size(), 7u);
                    EXPECT_TRUE(TTermins::Instance()->HasText(pieces[4])) << pieces[4];
                }
                // Image entries are scanned the same way; each needs at least three fields, and
                // the third (index 2) names the picture.
                for (int i = 0; !page.GetString(FormatString("Image%d", i), "").empty(); ++i) {
                    std::vector<std::string> pieces;
                    SplitString(page.GetString(FormatString("Image%d", i), ""), ',', pieces);
                    ASSERT_GE(pieces.size(), 3u);
                    EXPECT_TRUE(PictureShips(pieces[2])) << pieces[2];
                }
            }
            // Every level's solved picture and its game type's preview.
            for (const auto& level : stage->mLevels) {
                // Levels that are not mosaics use game type 0 for their preview and caption.
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                const int type = mosaic ? mosaic->mLayType : 0;
                // Both preview pictures that MarkerPreviewTexture names, for the flag 1 and for 0,
                // must be shipped.
                EXPECT_TRUE(PictureShips(MarkerPreviewTexture(type, 1, level->mFileName)))
                    << level->mFileName;
                EXPECT_TRUE(PictureShips(MarkerPreviewTexture(type, 0, level->mFileName)));
                const std::string caption = TBoardMahjong::GetGameTypeCaption(type);
                // A game type may have no caption; only a caption that is not empty must be a
                // known key.
                EXPECT_TRUE(caption.empty() || TTermins::Instance()->HasText(caption)) << caption;
            }
        }
    }
    ClearStages();
    // These are text keys that the screens look up by name in code rather than through their
    // layouts.
    for (const char* key :
         {"quit", "sureexit", "changedifficultytext", "defaultname", "NoMorePlayersAvalible",
          "DeleteWarning", "EnterCorrectName", "off_txt", "wrongresolution", "TipMapClickToPlay",
          "TipMapClickToNextStage", "TipMapLockedCities"}) {
        EXPECT_TRUE(TTermins::Instance()->HasText(key)) << key;
    }
    for (const char* mode : {"casual", "normal", "expert"}) {
        for (int i = 1; i <= 3; ++i) {
            // Each difficulty mode needs three description lines, dif_<mode>1 to dif_<mode>3.
            EXPECT_TRUE(TTermins::Instance()->HasText(FormatString("dif_%s%d", mode, i)));
        }
    }
    for (const char* picture : {"level", "goldstar", "graystar", "plashka_mini"}) {
        // These are the map marker pictures, looked up under textures/map/ with the same extension
        // rule.
        EXPECT_TRUE(PictureShips(std::string("textures/map/") + picture)) << picture;
    }
}

// What the texts tell a new player matches the game: the difficulty is
// changed from the board's menu, the map's markers are pictures, each
// preset's lines say whether a clock runs and how many mistakes are allowed,
// and the help on crossed clues names every difficulty that crosses a clue
// only once its whole line is done (and Custom's choice to), and no other.
TEST_F(ScreenDataTest, TextsTellANewPlayerWhatTheGameDoes) {
    TTermins* texts = TTermins::Instance();
    // The lambda is true when the key's wide text contains the part anywhere, as a plain substring
    // search.
    auto says = [texts](const char* key, const std::wstring& part) {
        return texts->GetWText(key).find(part) != std::wstring::npos;
    };
    // The difficulty help must name the menu button's label and the difficulty label as they are
    // shown, and must not send the player to the options.
    EXPECT_TRUE(says("changedifficultytext", texts->GetWText("menubtn")));
    EXPECT_TRUE(says("changedifficultytext", texts->GetWText("difficulty")));
    EXPECT_FALSE(says("changedifficultytext", texts->GetWText("options")));
    EXPECT_TRUE(says("TipMapClickToPlay", L"picture"));
    EXPECT_FALSE(says("TipMapClickToPlay", L"city"));
    // The tip's box closes the one tip; the tips after it still come.
    EXPECT_TRUE(says("TipSkip", L"this tip"));
    EXPECT_FALSE(says("TipSkip", L"tips"));

    // LoadSettingsXml fills the TDifficultySettings singleton that the presets are read from;
    // Destroy at the end releases it.
    LoadSettingsXml("settings.xml");
    // This array is indexed by mMaxErrorsCount: a preset allowing 3 mistakes must say "three", and
    // one allowing 1 must say "second mistake". Index 0 is never used, because of the 1 to 5
    // asserts below.
    const wchar_t* counts[] = {L"", L"second mistake", L"two", L"three", L"four", L"five"};
    const std::wstring crossing = texts->GetWText("help_text2");
    // The help on crossed clues must name the Custom difficulty together with the option label
    // that Custom uses to choose crossing.
    EXPECT_TRUE(crossing.find(texts->GetWText("custom")) != std::wstring::npos &&
                crossing.find(texts->GetWText("mosaicadvanced")) != std::wstring::npos)
        << "Custom's own choice of crossing";
    const struct {
        int preset;
        const char* prefix;
        const char* name;
    } presets[] = {{TDifficultySettings::PresetCasual, "dif_casual", "casual"},
                   {TDifficultySettings::PresetNormal, "dif_normal", "normal"},
                   {TDifficultySettings::PresetExpert, "dif_expert", "expert"}};
    for (const auto& p : presets) {
        SCOPED_TRACE(p.prefix);
        const TBaseRireraVettings* preset = TDifficultySettings::Instance()->GetPreset(p.preset);
        ASSERT_NE(preset, nullptr);
        std::wstring lines;
        for (int i = 1; i <= 3; ++i) {
            // The three lines are joined with '|' so that a phrase cannot be found across the join
            // of two lines.
            lines += texts->GetWText(FormatString("%s%d", p.prefix, i)) + L"|";
        }
        // "No clock" must appear exactly when the preset runs no timer.
        EXPECT_EQ(lines.find(L"No clock") != std::wstring::npos, !preset->mUseTimer) << lines;
        ASSERT_GE(preset->mMaxErrorsCount, 1);
        ASSERT_LE(preset->mMaxErrorsCount, 5);
        EXPECT_NE(lines.find(counts[preset->mMaxErrorsCount]), std::wstring::npos) << lines;
        // A difficulty's name appears in the crossing help exactly when its mSetNumbersNow is 0.
        EXPECT_EQ(crossing.find(texts->GetWText(p.name)) != std::wstring::npos,
                  preset->mSetNumbersNow == 0)
            << "crossing clues per line: " << preset->mSetNumbersNow;
    }
    TDifficultySettings::Destroy();
}

// The keys of "termins.xml" that begin with the prefix, in file order.
std::vector<std::string> TextKeysStartingWith(const std::string& prefix) {
    std::vector<std::string> keys;
    TiXmlDocument document;
    // A file that does not load gives an empty list, which the caller's size assertion then
    // rejects.
    if (!document.LoadFile(ResolvePath("termins.xml").c_str())) {
        return keys;
    }
    std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* element) {
        // A Row's key is the text of its first Cell's Data; the walk returns after each Row and
        // does not look inside it. rfind(prefix, 0) == 0 is a starts-with test.
        if (element->ValueStr() == "Row") {
            const TiXmlElement* cell = element->FirstChildElement("Cell");
            const TiXmlElement* data = cell ? cell->FirstChildElement("Data") : nullptr;
            const char* key = data ? data->GetText() : nullptr;
            if (key && std::string(key).rfind(prefix, 0) == 0) {
                keys.emplace_back(key);
            }
            return;
        }
        for (const TiXmlElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            walk(child);
        }
    };
    walk(document.RootElement());
    return keys;
}

// What the help pages, the tips, the star goals and the game-type captions
// say is drawn whole: every character has a glyph in the font that draws it,
// and the text stays inside its box (a help text taller than its box runs
// over the page's title).
class ShippedTextsFitTest : public ScreenDataTest {
protected:
    // The base SetUp loads the texts first; fonts, the layout and the stars come after, and
    // TearDown releases the layout and fonts before the texts.
    void SetUp() override {
        ScreenDataTest::SetUp();
        LoadFontsFromXml("fonts.xml");
        LoadInterfaceLayout();
        RireraVtarsInit();
    }
    void TearDown() override {
        InterfaceLayout.Clear();
        TFontManager::Destroy();
        ScreenDataTest::TearDown();
    }

    // The text in the font of that id, wrapped to w (or on one line), inside w x h.
    void ExpectFits(const std::string& what, const std::string& fontId, const std::wstring& text,
                    int32_t w, int32_t h, bool wrapped) {
        SCOPED_TRACE(what);
        TSimpleTextImage label;
        label.SetFont(fontId);
        ASSERT_NE(label.mFont, nullptr) << fontId;
        ASSERT_FALSE(text.empty());
        // Each character except '\n' must have a positive width in the font, which the test takes
        // to mean the font has its glyph.
        for (wchar_t c : text) {
            if (c != L'\n') {
                EXPECT_GT(label.mFont->CharWidthW(c), 0)
                    << "no glyph for U+" << std::hex << static_cast<unsigned>(c) << " in "
                    << fontId;
            }
        }
        label.SetWText(text);
        // Wrapped text must wrap within width w to a height of at most h. One-line text must have
        // no '\n', be no wider than w, and the font's height must fit within h.
        if (wrapped) {
            EXPECT_LE(label.MeasureWrapped(w), h) << "taller than its box";
        } else {
            EXPECT_EQ(text.find(L'\n'), std::wstring::npos);
            EXPECT_LE(label.mFont->StringWidthW(text), w) << "wider than its box";
            EXPECT_LE(label.mFont->GetHeight(), h);
        }
    }

    static const TUIText* Record(const TUIInfoHolder& layout, const std::string& name) {
        // The cast gives null for a missing object or one that is not a text record; the EXPECT
        // records that and the callers assert on the result.
        const auto* record = dynamic_cast<const TUIText*>(layout.FindObject(name));
        EXPECT_NE(record, nullptr) << name;
        return record;
    }

    // The HUD font test scans exactly this 64x64 area for the drawn glyph.
    korvtest::SoftwareCanvas mCanvas{64, 64};
};

TEST_F(ShippedTextsFitTest, HelpTipsStarsAndCaptionsHaveTheirGlyphsAndFitTheirBoxes) {
    TTermins* texts = TTermins::Instance();

    TPagedDocument help;
    help.LoadFromXml("help.xml", false);
    // At least seven pages guards against a help file that loads with too few pages; a text with
    // no font is drawn in "default".
    ASSERT_GE(help.GetPageCount(), 7);
    for (int32_t p = 0; p < help.GetPageCount(); ++p) {
        for (const TDocumentText& text : help.GetPage(p)->texts) {
            ExpectFits(FormatString("help page %d", p + 1),
                       text.font.empty() ? "default" : text.font, text.text, text.w, text.h, true);
        }
    }

    TUIInfoHolder tutorial;
    ASSERT_TRUE(tutorial.LoadFile("ui/tutorial.xml"));
    const TUIText* tipBox = Record(tutorial, "tutorialtext1");
    ASSERT_NE(tipBox, nullptr);
    // The tip keys are read from termins.xml itself, so each new tip is checked, and at least ten
    // guards against a load that found none.
    const std::vector<std::string> tips = TextKeysStartingWith("Tip");
    ASSERT_GE(tips.size(), 10u);
    for (const std::string& key : tips) {
        // The tip box's own two lines have boxes of their own.
        if (key != "TipClickToContinue" && key != "TipSkip") {
            ExpectFits(key, tipBox->mFont, texts->GetWText(key), tipBox->mWidth, tipBox->mHeight,
                       true);
        }
    }

    TUIInfoHolder card;
    ASSERT_TRUE(card.LoadFile("ui/levelname.xml"));
    const TUIText* goal = Record(card, "star1_desc");
    const TUIText* cardCaption = Record(card, "levelname_gametype");
    const TUIText* hudCaption = Record(InterfaceLayout, "GameTypeLbl");
    ASSERT_TRUE(goal && cardCaption && hudCaption);
    // Every star key and game type the shipped levels name, and every row of
    // the game-type table, read from the data itself.
    std::set<std::string> starKeys;
    // The sets drop duplicates, so each star and game type is checked once, whether it comes from
    // the table or from a level.
    std::set<int32_t> types;
    for (const TGameTypeInfo& row : GameTypeRows()) {
        types.insert(static_cast<int32_t>(row.mType));
    }
    LoadStages("stages.xml");
    for (TStageList* list : {&GetStages(), &GetStagesUsual()}) {
        for (const auto& stage : *list) {
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                if (!mosaic) {
                    continue;
                }
                types.insert(mosaic->mLayType);
                for (const std::vector<std::string>& group : mosaic->mStars) {
                    starKeys.insert(group.begin(), group.end());
                }
            }
        }
    }
    ClearStages();
    ASSERT_FALSE(starKeys.empty()) << "no star keys in stages.xml";
    // One fixed TLevelStats supplies the numbers that every star's text is formatted with.
    const TLevelStats stats{0, 0, 0.0f, 725.0f};
    for (const std::string& key : starKeys) {
        const TRireraVtar* star = FindRireraVtar(key);
        // This ASSERT stops at the first star a level names that FindRireraVtar does not know.
        ASSERT_NE(star, nullptr) << "a level names star " << key << ", which is not registered";
        ExpectFits("star " + key, goal->mFont, star->GetText(stats), goal->mWidth, goal->mHeight,
                   false);
    }
    for (const int32_t type : types) {
        const std::string key = GameTypeInfo(type).mCaptionKey;
        // Game types without a caption key show no caption and are skipped.
        if (key.empty()) {
            continue;
        }
        // Each caption must fit on one line both in the level card's box and in the HUD's game
        // type label.
        ExpectFits("card " + key, cardCaption->mFont, texts->GetWText(key), cardCaption->mWidth,
                   cardCaption->mHeight, false);
        ExpectFits("HUD " + key, hudCaption->mFont, texts->GetWText(key), hudCaption->mWidth,
                   hudCaption->mHeight, false);
    }
}

// The HUD labels' font draws a light face with a dark edge two pixels all
// round it, each glyph in two copies at most (edge, then face), so that a
// label costs about what a plain one does.
TEST_F(ShippedTextsFitTest, TheHudFontDrawsItsEdgeAllRoundInTwoCopiesAGlyph) {
    // The cast requires the "hud" font to be an ImageFont, because the test uses its
    // DrawStringExW.
    auto* font = dynamic_cast<ImageFont*>(TFontManager::Instance()->GetFont("hud"));
    ASSERT_NE(font, nullptr);
    const std::wstring countdown = L"12:34";
    std::vector<TRect> copies;
    int width = 0;
    // DrawStringExW reports a rect for each copy it draws and the width it advances. That width
    // must equal StringWidthW, and "12:34" may take at most 10 copies.
    font->DrawStringExW(0, 30, countdown, TColor(), TRect{}, &copies, &width, false);
    EXPECT_EQ(width, font->StringWidthW(countdown));
    EXPECT_LE(copies.size(), 2 * countdown.size());

    // An H on grey: its face's box, then the edge beside each side of it.
    constexpr uint32_t kGrey = 0xFF808080u;
    // Filling with grey makes every pixel the glyph leaves untouched equal kGrey.
    mCanvas.Clear(kGrey);
    // The face colour 255,246,222 with full alpha is 0xFFFFF6DE when packed, the value the scan
    // below looks for.
    font->DrawStringW(20, 45, L"H", TColor(255, 246, 222, 255), TRect{}, true);
    // The box starts inverted, so the first face pixel found sets all four bounds.
    int x0 = 64;
    int y0 = 64;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (mCanvas.At(x, y) == 0xFFFFF6DEu) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // The face must span more than 8 pixels each way, so that the probes land beside a real glyph
    // and not a speck.
    ASSERT_GT(x1 - x0, 8);
    ASSERT_GT(y1 - y0, 8);
    auto dark = [this](int x, int y) {
        const uint32_t pixel = mCanvas.At(x, y);
        // A pixel is dark when each of its red, green and blue parts is below 0x40.
        return ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 &&
               (pixel & 0xFF) < 0x40;
    };
    const int middle = (y0 + y1) / 2;
    // The top and bottom probes use a column inside the left stem, because the H's middle columns
    // have no face at the top or bottom row.
    const int stem = x0 + 1; // inside the left stem
    const struct {
        const char* side;
        int x, y, dx, dy;
    } sides[] = {{"left", x0, middle, -1, 0},
                 {"right", x1, middle, 1, 0},
                 {"top", stem, y0, 0, -1},
                 {"bottom", stem, y1, 0, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        // Two pixels out from the face's outermost pixel must be dark and four out must be the
        // untouched grey; on the left this means x0-2 is dark and x0-4 is grey.
        EXPECT_TRUE(dark(side.x + 2 * side.dx, side.y + 2 * side.dy));
        EXPECT_EQ(mCanvas.At(side.x + 4 * side.dx, side.y + 4 * side.dy), kGrey);
    }
}

} // namespace
