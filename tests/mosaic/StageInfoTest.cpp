/*
 * Loads a stages.xml written by the assets fixture and checks the lists it fills: the main and
 * usual campaign stages with their levels, back records, game-type tileset rules, frames, secret
 * records and mosaic layout looks. It also covers the running-index helpers and star-group
 * parsing. Each fixture test writes the file through LoadXml, which calls LoadStages, then reads
 * the results back through the global getters. TearDown clears stages and mosaic looks before the
 * base fixture goes. Sound lists are checked through a recording host that sees each stage's add
 * and release calls.
 */
#include "game/mosaic/StageInfo.h"
#include "engine/core/XmlReader.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/screens/CampaignProgress.h"
#include "tests/mosaic/MosaicFixture.h"
#include "tests/screens/FakeGameHost.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::string>;
using testing::ElementsAre;

class StageInfoTest : public mosaictest::AssetsFixture {
protected:
    // Both clears are needed because stages.xml fills the mosaic looks as well as the stages.
    // These lists are reached through global getters, so without the clears one test's data would
    // reach the next.
    void TearDown() override {
        ClearStages();
        ClearMosaicInfos();
        AssetsFixture::TearDown();
    }

    // LoadStages takes no path; it reads the file under this fixed name, so every test must write
    // through here.
    void LoadXml(const std::string& xml) {
        Write("stages.xml", xml);
        LoadStages();
    }

    // The mosaic level at the running index of the main list.
    TLevelInfoMosaic* Level(int index) {
        // Null both when the index is past the last level and when the level is not a mosaic one,
        // so callers assert on the pointer before using it.
        TLevelInfo* level = GetLevelByIndex(index, GetStages());
        return level ? level->AsMosaic() : nullptr;
    }
};

// No type and "mahjong" both give mahjong levels. Matching is case-sensitive, so "Mahjong" is
// skipped just like "puzzle", and each skipped element logs one line naming its type.
TEST_F(StageInfoTest, LevelTypesMakeMosaicOrPlainRecordsAndUnknownOnesAreSkipped) {
    korvtest::LogCapture log;
    LoadXml(R"(<root><stages><stage>
        <level filename="a.xml"/>
        <level type="mahjong" filename="b.xml"/>
        <level type="m3" filename="c.xml" laytype="5"/>
        <level type="xo" filename="d.xml"/>
        <level type="click" filename="e.xml"/>
        <level type="Mahjong" filename="f.xml"/>
        <level type="puzzle" filename="g.xml"/>
    </stage></stages></root>)");
    // Seven level elements less the two skipped ones leave five, and the running indices close up
    // over the gaps.
    ASSERT_EQ(CountLevels(GetStages()), 5);
    struct Case {
        int index;
        int kind;
        const char* file;
    } cases[] = {
        {0, LevelKindMahjong, "a.xml"}, {1, LevelKindMahjong, "b.xml"}, {2, LevelKindM3, "c.xml"},
        {3, LevelKindXo, "d.xml"},      {4, LevelKindClick, "e.xml"},
    };
    for (const Case& c : cases) {
        TLevelInfo* level = GetLevelByIndex(c.index, GetStages());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->mKind, c.kind) << c.file;
        EXPECT_EQ(level->mFileName, c.file);
        // Only mahjong levels are mosaic records; m3, xo and click are plain records reached
        // through the base type.
        EXPECT_EQ(level->AsMosaic() != nullptr, c.kind == LevelKindMahjong) << c.file;
    }
    EXPECT_TRUE(log.Contains("Mahjong"));
    EXPECT_TRUE(log.Contains("puzzle"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The folder is joined on with no separator, so "extra" and "two.xml" give "extratwo.xml". Leading
// spaces of the file name are dropped, inner ones kept. The picture name is the part after the
// last slash or backslash with its final extension cut: "x/pic.v2.xml" gives "pic.v2". A level
// without a filename still gets the folder alone and an empty picture name.
TEST_F(StageInfoTest, FileNamesTakeTheFolderAsAPlainPrefix) {
    LoadXml(R"(<root>
        <stages folder="layouts/"><stage>
            <level filename="  city1/lv01.xml"/>
            <level filename="x/pic.v2.xml"/>
            <level filename=" a b.xml"/>
            <level filename="back\slash.png"/>
            <level/>
        </stage></stages>
        <stagesusual folder="extra"><stage><level filename="two.xml"/></stage></stagesusual>
    </root>)");
    struct Case {
        int index;
        const char* file;
        const char* picture;
    } cases[] = {
        {0, "layouts/city1/lv01.xml", "lv01"},
        {1, "layouts/x/pic.v2.xml", "pic.v2"},
        {2, "layouts/a b.xml", "a b"},
        {3, "layouts/back\\slash.png", "slash"},
        {4, "layouts/", ""},
    };
    for (const Case& c : cases) {
        TLevelInfoMosaic* level = Level(c.index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->mFileName, c.file);
        EXPECT_EQ(level->mPictureName, c.picture) << c.file;
    }
    // The usual list keeps its own running index, so its first level is index 0 again.
    TLevelInfo* usual = GetLevelByIndex(0, GetStagesUsual());
    ASSERT_NE(usual, nullptr);
    EXPECT_EQ(usual->mFileName, "extratwo.xml");
}

// The bare level shows the defaults: lay type 0, 20 seconds, no error limit, preview type 1,
// hidden cells on, and -1 for both back and secret index. Lists split on commas with spaces
// trimmed; secret points are pairs split on ';' with ',' between the two numbers. Numbers are
// evaluated, so starty "150+5" reads as 155.
TEST_F(StageInfoTest, MosaicLevelAttributesAndTheirDefaults) {
    LoadXml(R"(<root><stages><stage>
        <level filename="full.xml" laytype="7" name="Harbour" time="12.5" tileset="demo"
            secrettileset="demo, night" secrets="s1.xml,s2.xml" secretpoints="2,3;-1,-1"
            maxerrors="4" sound="bell" frame="gold" framepocket="small" startx="300" starty="150+5"
            previewtype="2" hiddencells="0" backidx="3" secretidx="9" info="secret"/>
        <level filename="bare.xml"/>
    </stage></stages></root>)");
    const TLevelInfoMosaic* full = Level(0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->mLayType, 7);
    EXPECT_EQ(full->mName, "Harbour");
    EXPECT_FLOAT_EQ(full->mTime, 12.5f);
    EXPECT_EQ(full->mTileset, "demo");
    EXPECT_THAT(full->mSecretTilesets, ElementsAre("demo", "night"));
    EXPECT_THAT(full->mSecrets, ElementsAre("s1.xml", "s2.xml"));
    EXPECT_THAT(full->mSecretPoints, ElementsAre(std::make_pair(2, 3), std::make_pair(-1, -1)));
    EXPECT_EQ(full->mMaxErrors, 4);
    EXPECT_EQ(full->mSound, "bell");
    EXPECT_EQ(full->mFrame, "gold");
    EXPECT_EQ(full->mFramePocket, "small");
    EXPECT_EQ(full->mStartX, 300);
    EXPECT_EQ(full->mStartY, 155);
    EXPECT_EQ(full->mPreviewType, 2);
    EXPECT_EQ(full->mHiddenCells, 0);
    EXPECT_EQ(full->mBackIdx, 3);
    // An index past the secret list leaves the level's own secrets in force.
    EXPECT_EQ(full->mSecretIdx, 9);
    // No secret records are loaded here, so no secret info is copied in.
    EXPECT_TRUE(full->mSecretInfos.empty());
    EXPECT_EQ(full->mInfo, "secret");

    const TLevelInfoMosaic* bare = Level(1);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->mLayType, 0);
    EXPECT_FLOAT_EQ(bare->mTime, 20.0f);
    EXPECT_EQ(bare->mMaxErrors, 0);
    EXPECT_EQ(bare->mStartX, 0);
    EXPECT_EQ(bare->mPreviewType, 1);
    EXPECT_EQ(bare->mHiddenCells, 1);
    EXPECT_EQ(bare->mBackIdx, -1);
    EXPECT_EQ(bare->mSecretIdx, -1);
    EXPECT_TRUE(bare->mSecrets.empty());
    EXPECT_TRUE(bare->mSecretPoints.empty());
    // The default star list is four empty key groups, the same as ParseStarGroups gives for an
    // empty string.
    EXPECT_EQ(bare->mStars, std::vector<Keys>(4));
}

// Groups split on ';' and keys on ',', trimmed. Empty segments are dropped, so "0hint;;1error" has
// two groups. A segment whose keys are all blank, like " ,", stays as a group and takes the first
// group's keys. The list is padded to four with copies of the first group and never cut, so five
// groups stay five.
TEST(StarGroupsTest, GroupsExpandToAtLeastFourModes) {
    struct Case {
        const char* text;
        std::vector<Keys> expected;
    } cases[] = {
        {"", {{}, {}, {}, {}}},
        {"complete", {{"complete"}, {"complete"}, {"complete"}, {"complete"}}},
        {"complete;complete,0hint",
         {{"complete"}, {"complete", "0hint"}, {"complete"}, {"complete"}}},
        {"0hint;;1error", {{"0hint"}, {"1error"}, {"0hint"}, {"0hint"}}},
        {" complete , 90time ; ,; 2error",
         {{"complete", "90time"}, {"complete", "90time"}, {"2error"}, {"complete", "90time"}}},
        {"a;b;c;d;e", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {";;", {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseStarGroups(c.text), c.expected) << '"' << c.text << '"';
    }
}

// GetLevelIndex counts the levels of earlier stages and adds the level within the stage: stage 2,
// level 2 gives 2 + 0 + 2 = 4. A stage past the end answers the total, 5, whatever the level. The
// empty middle stage adds nothing, so stages 1 and 2 both start at 2.
TEST_F(StageInfoTest, RunningIndexQueriesOverTheCities) {
    LoadXml(R"(<root><stages>
        <stage><level filename="a"/><level filename="b"/></stage>
        <stage/>
        <stage><level filename="c"/><level filename="d"/><level filename="e"/></stage>
    </stages></root>)");
    const TStageList& stages = GetStages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(CountLevels(stages), 5);
    struct Case {
        int stage;
        int level;
        int index;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {2, 0, 2},
                 {2, 2, 4}, {3, 0, 5}, {3, 7, 5}, {9, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetLevelIndex(c.stage, c.level, stages), c.index) << c.stage << "," << c.level;
    }
    // Lookup by running index walks over the empty stage; 5 and -1 are out of range and give null.
    EXPECT_EQ(GetLevelByIndex(4, stages)->mFileName, "e");
    EXPECT_EQ(GetLevelByIndex(2, stages)->mFileName, "c");
    EXPECT_EQ(GetLevelByIndex(5, stages), nullptr);
    EXPECT_EQ(GetLevelByIndex(-1, stages), nullptr);

    // An empty list counts zero, maps every stage and level to index 0 and finds no level.
    TStageList empty;
    EXPECT_EQ(CountLevels(empty), 0);
    EXPECT_EQ(GetLevelIndex(0, 3, empty), 0);
    EXPECT_EQ(GetLevelByIndex(0, empty), nullptr);
}

// Frames keep every element, duplicates included (count 3), but lookup by id is case-sensitive and
// finds the first "gold". A frame with only an id still counts. Backs and tileset rules come only
// from stages, not from stagesusual, so game type 3 has no rule. Of the two rules for game type 7
// the first wins. "true" reads as a set flag, and the tileset list drops its blank trailing entry.
TEST_F(StageInfoTest, StageAttributesFramesBacksAndRules) {
    LoadXml(R"(<root>
        <frames>
            <frame id="gold" frame="textures/frames/gold" x="10" y="20" back="textures/frames/goldback" xback="30" yback="40"/>
            <frame id="gold" frame="textures/frames/other"/>
            <frame id="plain"/>
        </frames>
        <stages>
            <back back="textures/backs/a" hero="hero1"/>
            <back back="textures/backs/b"/>
            <tilesets gametype="7" canchange="0" needreshuffle="true" tilesets="night"/>
            <tilesets gametype="0" canchange="1" tilesets="demo, night ,"/>
            <tilesets gametype="7" canchange="1" tilesets="demo"/>
            <stage mapimage="m.png" slideshow="slides/a.xml" templeinfo="history/a.ini" soundlist="city" frame="gold"/>
        </stages>
        <stagesusual>
            <back back="ignored"/>
            <tilesets gametype="3" tilesets="ignored"/>
            <stage/>
        </stagesusual>
    </root>)");
    const TStageInfo& stage = *GetStages().at(0);
    EXPECT_EQ(stage.mMapImage, "m.png");
    EXPECT_EQ(stage.mSlideshow, "slides/a.xml");
    EXPECT_EQ(stage.mTempleInfo, "history/a.ini");
    EXPECT_EQ(stage.mSoundList, "city");
    EXPECT_EQ(stage.mFrame, "gold");

    EXPECT_EQ(GetStageFrameCount(), 3);
    const StageFrame* gold = FindStageFrame("gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->mFrameImageName, "textures/frames/gold");
    EXPECT_EQ(gold->mBackImageName, "textures/frames/goldback");
    EXPECT_EQ(gold->mX, 10);
    EXPECT_EQ(gold->mY, 20);
    EXPECT_EQ(gold->mBackX, 30);
    EXPECT_EQ(gold->mBackY, 40);
    EXPECT_NE(FindStageFrame("plain"), nullptr);
    EXPECT_EQ(FindStageFrame("Gold"), nullptr);
    EXPECT_EQ(FindStageFrame("missing"), nullptr);

    ASSERT_EQ(GetBackRecords().size(), 2u);
    EXPECT_EQ(GetBackRecords()[0].mBack, "textures/backs/a");
    EXPECT_EQ(GetBackRecords()[0].mHero, "hero1");
    EXPECT_EQ(GetBackRecords()[1].mHero, "");

    ASSERT_EQ(GetGameTypeTilesetRules().size(), 3u);
    const GameTypeTilesetRule* mystery = FindGameTypeTilesets(7);
    ASSERT_NE(mystery, nullptr);
    EXPECT_FALSE(mystery->mCanChange);
    EXPECT_TRUE(mystery->mNeedReshuffle);
    EXPECT_THAT(mystery->mTilesets, ElementsAre("night"));
    const GameTypeTilesetRule* plain = FindGameTypeTilesets(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->mCanChange);
    EXPECT_THAT(plain->mTilesets, ElementsAre("demo", "night"));
    EXPECT_EQ(FindGameTypeTilesets(3), nullptr);
}

// A non-negative back index wraps by the record count: 4 with three records gives 1, "b". With -1
// the level index takes its place: level 4 gives 1, "b". The other negative indices also wrap into
// range, so -2 at level 0 gives "c".
TEST_F(StageInfoTest, BackRecordPickWrapsAndStandsInForTheLevelIndex) {
    LoadXml(R"(<root><stages><back back="a"/><back back="b"/><back back="c"/></stages></root>)");
    struct Case {
        int backIdx;
        int levelIndex;
        const char* back;
    } cases[] = {{0, 5, "a"}, {4, 0, "b"}, {-1, 2, "c"}, {-1, 4, "b"}, {-2, 0, "c"}, {-7, 1, "b"}};
    for (const Case& c : cases) {
        const BackHeroRecord* back = PickBackRecord(c.backIdx, c.levelIndex);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mBack, c.back) << c.backIdx << "/" << c.levelIndex;
    }
    // With no records left every pick is null, whatever the indices.
    ClearStages();
    EXPECT_EQ(PickBackRecord(0, 0), nullptr);
    EXPECT_EQ(PickBackRecord(-1, 3), nullptr);
}

// A main-list level whose secret index names a record takes that record's secret tilesets,
// secrets, points and frame pocket in place of its own, and gains the record's info in
// mSecretInfos. Attributes missing from the record come through as empty values, as "second"
// shows. An index past the records (2 of 2), or no index at all, leaves the level's own values.
// Levels of the usual list ignore the index.
TEST_F(StageInfoTest, SecretRecordsOverrideMainListLevelsOnly) {
    LoadXml(R"(<root>
        <secrets>
            <level secrettileset="night" secrets="sub1.xml" secretpoints="4,2" framepocket="pocket" info="secret"/>
            <level secrets="sub2.xml,sub3.xml"/>
        </secrets>
        <stages><stage>
            <level filename="own" secrets="mine.xml" secretpoints="-1,-1" framepocket="f"/>
            <level filename="byidx" secrets="mine.xml" secretpoints="1,1" framepocket="f" secretidx="0"/>
            <level filename="second" secretidx="1"/>
            <level filename="outside" secrets="mine.xml" secretidx="2"/>
            <level type="xo" filename="plain"/>
        </stage></stages>
        <stagesusual><stage><level filename="usual" secrets="mine.xml" secretidx="0"/></stage></stagesusual>
    </root>)");
    ASSERT_EQ(GetStageSecrets().size(), 2u);

    const TLevelInfoMosaic* own = Level(0);
    EXPECT_THAT(own->mSecrets, ElementsAre("mine.xml"));
    EXPECT_THAT(own->mSecretPoints, ElementsAre(std::make_pair(-1, -1)));
    EXPECT_TRUE(own->mSecretInfos.empty());

    const TLevelInfoMosaic* byIdx = Level(1);
    EXPECT_THAT(byIdx->mSecretTilesets, ElementsAre("night"));
    EXPECT_THAT(byIdx->mSecrets, ElementsAre("sub1.xml"));
    EXPECT_THAT(byIdx->mSecretPoints, ElementsAre(std::make_pair(4, 2)));
    EXPECT_EQ(byIdx->mFramePocket, "pocket");
    EXPECT_THAT(byIdx->mSecretInfos, ElementsAre("secret"));

    const TLevelInfoMosaic* second = Level(2);
    EXPECT_THAT(second->mSecrets, ElementsAre("sub2.xml", "sub3.xml"));
    EXPECT_TRUE(second->mSecretPoints.empty());
    EXPECT_EQ(second->mFramePocket, "");
    EXPECT_THAT(second->mSecretInfos, ElementsAre(""));

    EXPECT_THAT(Level(3)->mSecrets, ElementsAre("mine.xml"));

    const TLevelInfoMosaic* usual = GetLevelByIndex(0, GetStagesUsual())->AsMosaic();
    EXPECT_THAT(usual->mSecrets, ElementsAre("mine.xml"));
    EXPECT_TRUE(usual->mSecretInfos.empty());
}

// The looks come from mosaicinfo elements of stages.xml itself, which is why TearDown clears them
// as well.
TEST_F(StageInfoTest, LooksAreReadFromTheSameFile) {
    LoadXml(
        R"(<root><mosaicinfo id="default"/><mosaicinfo id="secret" collnumbersheight="16"/></root>)");
    EXPECT_EQ(GetMosaicInfoCount(), 2);
    EXPECT_EQ(FindMosaicLayoutInfo("secret")->mCollNumbersHeight, 16);
}

// A null entry writes nothing, so the fixture's folder holds no stages.xml. An empty file, an
// unclosed root and plain text fail the same way, leaving every list, counter and lookup empty.
TEST_F(StageInfoTest, MissingOrBrokenFileLeavesEveryListEmpty) {
    const char* files[] = {nullptr, "", "<root><stages><stage><level filename=\"a\"/></stage>",
                           "not xml at all"};
    for (const char* content : files) {
        if (content) {
            Write("stages.xml", content);
        }
        LoadStages();
        EXPECT_TRUE(GetStages().empty());
        EXPECT_TRUE(GetStagesUsual().empty());
        EXPECT_TRUE(GetBackRecords().empty());
        EXPECT_TRUE(GetGameTypeTilesetRules().empty());
        EXPECT_EQ(GetStageFrameCount(), 0);
        EXPECT_TRUE(GetStageSecrets().empty());
        EXPECT_EQ(CountLevels(GetStages()), 0);
        EXPECT_EQ(GetLevelByIndex(0, GetStages()), nullptr);
    }
}

// Campaign 0 is the main list and 1 the usual one; any other number, such as 5, also gives the
// usual list. A city past the end has zero levels.
TEST_F(StageInfoTest, ProfileSeesTheCitiesAndLevelsOfBothCampaigns) {
    LoadXml(R"(<root>
        <stages><stage><level/><level/></stage><stage><level/></stage></stages>
        <stagesusual><stage><level/><level/><level/></stage></stagesusual>
    </root>)");
    EXPECT_EQ(StageCityCount(0), 2);
    EXPECT_EQ(StageCityLevelCount(0, 0), 2);
    EXPECT_EQ(StageCityLevelCount(0, 1), 1);
    EXPECT_EQ(StageCityLevelCount(0, 2), 0);
    EXPECT_EQ(StageCityCount(1), 1);
    EXPECT_EQ(StageTotalLevelCount(1), 3);
    EXPECT_EQ(&GetCampaignStages(0), &GetStages());
    EXPECT_EQ(&GetCampaignStages(1), &GetStagesUsual());
    EXPECT_EQ(&GetCampaignStages(5), &GetStagesUsual());
}

// The stages' sound-list calls of the game's host, with the sounds each list
// is made of.
class RecordingSink final : public korvtest::FakeGameHost {
public:
    // Each event carries the count of sound children, so a test sees both the call order and which
    // element each list was built from.
    void AddStageSoundList(const std::string& name, TiXmlElement* stageElement) override {
        std::vector<TiXmlElement*> sounds;
        GetChildElements(stageElement, "sound", sounds);
        mEvents.push_back("add " + name + " " + std::to_string(sounds.size()));
    }
    void ReleaseStageSoundList(const std::string& name) override {
        mEvents.push_back("release " + name);
    }

    std::vector<std::string> mEvents;
};

// Only stages with a soundlist make a call; the empty second stage makes none. Adds follow the
// file, main list before usual, and ClearStages releases in that same order.
TEST_F(StageInfoTest, StagesMakeAndReleaseTheirSoundLists) {
    RecordingSink sink;
    LoadXml(R"(<root>
        <stages>
            <stage soundlist="harbour"><sound id="a" file="a.ogg"/><sound id="b" file="b.ogg"/></stage>
            <stage/>
        </stages>
        <stagesusual><stage soundlist="dunes"/></stagesusual>
    </root>)");
    EXPECT_THAT(sink.mEvents, ElementsAre("add harbour 2", "add dunes 0"));
    ClearStages();
    EXPECT_THAT(sink.mEvents,
                ElementsAre("add harbour 2", "add dunes 0", "release harbour", "release dunes"));
}

// With no recording host alive, a stage with a soundlist and a sound child still loads and clears.
TEST_F(StageInfoTest, WithoutASoundSinkStagesStillLoadAndClear) {
    LoadXml(
        R"(<root><stages><stage soundlist="harbour"><sound id="a"/><level/></stage></stages></root>)");
    EXPECT_EQ(CountLevels(GetStages()), 1);
    ClearStages();
    EXPECT_TRUE(GetStages().empty());
}

} // namespace
