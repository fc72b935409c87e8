/*
 * Loads TObjects from XML snippets through MakeObject and LoadObject and checks the fields the
 * loader fills. These include defaults for an empty element, texture names built from a folder,
 * precedence between long and short keys, tool gifts, reaction lists split into paths, flags and
 * states, numeric conversions, frame sheets and clip rects. Two tests compare the shared
 * reaction-list table, read through ReactionLists and FindReactionList, with a list written out
 * here. Loading onto an existing object shows which keys keep current values and that children are
 * dropped. The last test feeds malformed and out-of-range values.
 */
#include "engine/scene/Object.h"
#include "engine/scene/ObjectReactions.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace scenetest;

namespace {

class ObjectXml : public testing::Test {
protected:
    // A fresh StubExecuters is created for every test and held for its whole run, around every
    // MakeObject and LoadObject call.
    StubExecuters executers;
};

} // namespace

TEST_F(ObjectXml, EmptyElementGivesTheLoaderDefaults) {
    // Nothing is set, so every field shows the loader's default. That includes a hint executer and
    // tool sounds, which are filled even without keys.
    auto object = MakeObject("<object/>");
    EXPECT_TRUE(object->mVisible);
    EXPECT_FLOAT_EQ(object->mAlpha, 1.0f);
    EXPECT_FLOAT_EQ(object->mObjScaleX, 1.0f);
    EXPECT_FLOAT_EQ(object->mObjScaleY, 1.0f);
    EXPECT_FLOAT_EQ(object->mAngle, 0.0f);
    EXPECT_FLOAT_EQ(object->mX, 0.0f);
    EXPECT_FLOAT_EQ(object->mWidth, 0.0f);
    EXPECT_EQ(object->mBlendMode, 1);
    EXPECT_EQ(object->mTestAlpha, 63);
    EXPECT_EQ(object->mMaxClicks, 99999999);
    EXPECT_EQ(object->mMaxClicksTool, 99999999);
    EXPECT_EQ(object->mFreezeClicks, 99999999);
    EXPECT_EQ(object->mFreezeToolClicks, 1);
    EXPECT_FLOAT_EQ(object->mToolPower, -1.0f);
    EXPECT_EQ(object->mSoundTool, "drop_tool");
    EXPECT_EQ(object->mSoundNeedTool, "need_tool");
    EXPECT_EQ(ExecuterName(object->mHintExecuter), "hint");
    EXPECT_EQ(object->mExecuter, nullptr);
    EXPECT_EQ(object->mTextureName, "");
    EXPECT_FLOAT_EQ(object->mBlink, 0.0f);
    EXPECT_TRUE(object->mOnClick);
    EXPECT_FALSE(object->mSolved);
    EXPECT_TRUE(object->mFrames.empty());
}

TEST_F(ObjectXml, TextureNameTakesTheFolderOrTexturesPrefix) {
    struct Case {
        const char* xml;
        const char* folder;
        const char* expected;
    };
    // Without udf, or with udf true, a non-empty folder is put in front of the name as it stands.
    // udf false or an empty folder gives the textures/ prefix, and an empty or missing name leaves
    // no texture name.
    const Case cases[] = {
        {R"(<o name="lamp"/>)", "rooms/hall/", "rooms/hall/lamp"},
        {R"(<o name="lamp" udf="true"/>)", "rooms/hall", "rooms/halllamp"}, // no separator is added
        {R"(<o name="lamp" udf="false"/>)", "rooms/hall/", "textures/lamp"},
        {R"(<o name="lamp"/>)", "", "textures/lamp"},
        {R"(<o name=""/>)", "rooms/hall/", ""},
        {R"(<o/>)", "rooms/hall/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeObject(c.xml, c.folder)->mTextureName, c.expected)
            << c.xml << " in " << c.folder;
    }
}

TEST_F(ObjectXml, PrimaryKeysWinOverTheirAlternates) {
    // Every key appears in both forms. The short form wins for cursor, visible, dummy,
    // checkonlybounds and alpha. The long form wins for locked, freezeclicks and freezetoolclicks,
    // as the expected values show.
    auto both =
        MakeObject(R"(<o c="hand" cursor="eye" v="0" visible="1" d="1" dummy="0" l="0" locked="1"
        fc="4" freezeclicks="2" ftc="5" freezetoolclicks="3" cob="1" checkonlybounds="0" a="0.5" alpha="0.25"
        uac="x" unlockafterclick="y" esat="p" effsaftertool="q"/>)");
    EXPECT_EQ(both->mCursor, "hand");
    EXPECT_FALSE(both->mVisible);
    EXPECT_TRUE(both->mDummy);
    EXPECT_TRUE(both->mLocked);
    EXPECT_EQ(both->mFreezeClicks, 2);
    EXPECT_EQ(both->mFreezeToolClicks, 3);
    EXPECT_TRUE(both->mCheckOnlyBounds);
    EXPECT_FLOAT_EQ(both->mAlpha, 0.5f);
    // Reaction lists are the other way round: the long key wins.
    ASSERT_EQ(both->mUnlockAfterClick.size(), 1u);
    EXPECT_EQ(Ids(both->mUnlockAfterClick[0]), "y");
    EXPECT_EQ(Ids(both->mEffsAfterTool[0]), "q");

    // Each key alone, in either form, is still read.
    auto alternates = MakeObject(R"(<o cursor="eye" visible="0" dummy="1" l="1" fc="4" ftc="5"
        checkonlybounds="1" alpha="0.25" uac="x"/>)");
    EXPECT_EQ(alternates->mCursor, "eye");
    EXPECT_FALSE(alternates->mVisible);
    EXPECT_TRUE(alternates->mDummy);
    EXPECT_TRUE(alternates->mLocked);
    EXPECT_EQ(alternates->mFreezeClicks, 4);
    EXPECT_EQ(alternates->mFreezeToolClicks, 5);
    EXPECT_TRUE(alternates->mCheckOnlyBounds);
    EXPECT_FLOAT_EQ(alternates->mAlpha, 0.25f);
    EXPECT_EQ(Ids(alternates->mUnlockAfterClick[0]), "x");
}

TEST_F(ObjectXml, ScaleAxesOverrideOnlyWhenNotOne) {
    struct Case {
        const char* xml;
        float sx;
        float sy;
    };
    // scale sets both axes, and scalex or scaley replaces its axis only when it is not 1. So
    // scalex="1" leaves the 2 from scale, while scalex="2" overrides scale="0.5".
    const Case cases[] = {
        {R"(<o scale="2" scalex="1"/>)", 2.0f, 2.0f},
        {R"(<o scale="2" scalex="0.5"/>)", 0.5f, 2.0f},
        {R"(<o scaley="3"/>)", 1.0f, 3.0f},
        {R"(<o scale="0.5" scalex="2" scaley="4"/>)", 2.0f, 4.0f},
    };
    for (const auto& c : cases) {
        auto object = MakeObject(c.xml);
        EXPECT_FLOAT_EQ(object->mObjScaleX, c.sx) << c.xml;
        EXPECT_FLOAT_EQ(object->mObjScaleY, c.sy) << c.xml;
    }
}

TEST_F(ObjectXml, GiftsAndNeededToolsSetLimitsGlintAndExecuter) {
    struct Case {
        const char* xml;
        int maxClicks;
        int maxClicksTool;
        float blink;
        const char* executer;
    };
    // Without maxclicks the click limit is the number of gifts: key;coin gives 2. A needed tool
    // sets the tool click limit to 1 unless maxclickstool is given. Gifts pick the tool executer,
    // and gifts plus a needed tool pick toolaftertool. An exe key replaces that choice, and an
    // unknown name leaves no executer.
    const Case cases[] = {
        {R"(<o tools="key;coin"/>)", 2, 99999999, 3.0f, "tool"},
        {R"(<o tools="key;coin" tool="hammer"/>)", 2, 1, 3.0f, "toolaftertool"},
        {R"(<o tools="key" maxclicks="5" blink="1.5"/>)", 5, 99999999, 1.5f, "tool"},
        {R"(<o tool="hammer"/>)", 99999999, 1, 0.0f, ""},
        {R"(<o tool="hammer" maxclickstool="3"/>)", 99999999, 3, 0.0f, ""},
        {R"(<o tools="key" exe="hint"/>)", 1, 99999999, 3.0f, "hint"},
        {R"(<o tools="key" exe="nosuchexecuter"/>)", 1, 99999999, 3.0f, ""},
        {R"(<o cursor="hand"/>)", 99999999, 99999999, 3.0f, ""},
    };
    for (const auto& c : cases) {
        auto object = MakeObject(c.xml);
        EXPECT_EQ(object->mMaxClicks, c.maxClicks) << c.xml;
        EXPECT_EQ(object->mMaxClicksTool, c.maxClicksTool) << c.xml;
        EXPECT_FLOAT_EQ(object->mBlink, c.blink) << c.xml;
        EXPECT_EQ(ExecuterName(object->mExecuter), c.executer) << c.xml;
    }
    // An unknown hintexe leaves no hint executer, replacing the default "hint" one.
    EXPECT_EQ(MakeObject(R"(<o hintexe="nosuch"/>)")->mHintExecuter, nullptr);
}

TEST_F(ObjectXml, ToolGiftEntriesGiveModesSecondNamesAndGivers) {
    // Gifts are separated by semicolons and their parts by commas: name, mode word, second name.
    // Parts past the third, like "extra", are ignored.
    auto object =
        MakeObject(R"(<o id="chest" tools="key,false,brass key;coin;gem,maybe;ring,true,gold,extra"
        toolsae="map,true;lens,false;alone;a,b,c"/>)");
    ASSERT_EQ(object->mToolGifts.size(), 4u);
    const struct {
        const char* name;
        int mode;
        const char* second;
    } gifts[] = {{"key", 1, "brass key"}, {"coin", 0, ""}, {"gem", 2, ""}, {"ring", 0, "gold"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(object->mToolGifts[i].name, gifts[i].name);
        EXPECT_EQ(object->mToolGifts[i].mode, gifts[i].mode) << gifts[i].name;
        EXPECT_EQ(object->mToolGifts[i].second, gifts[i].second);
        EXPECT_FALSE(object->mToolGifts[i].taken);
        EXPECT_EQ(object->mToolGifts[i].giver, object.get());
    }
    // For toolsae the words map the other way, true to 1 and false to 0. Entries whose second part
    // is neither word, such as alone and a,b,c, are dropped, and these gifts have no giver.
    ASSERT_EQ(object->mToolGiftsAfterEvent.size(), 2u);
    EXPECT_EQ(object->mToolGiftsAfterEvent[0].name, "map");
    EXPECT_EQ(object->mToolGiftsAfterEvent[0].mode, 1);
    EXPECT_EQ(object->mToolGiftsAfterEvent[1].name, "lens");
    EXPECT_EQ(object->mToolGiftsAfterEvent[1].mode, 0);
    EXPECT_EQ(object->mToolGiftsAfterEvent[1].giver, nullptr);
    EXPECT_EQ(object->mToolGiftsAfterEvent[1].second, "");
}

TEST_F(ObjectXml, ReactionGroupsSplitIntoPaths) {
    // Semicolons split groups and commas split items, with surrounding spaces trimmed. One name
    // fills only the id, two fill the first part and the id, and three fill all parts. Four names,
    // or only dots, give an empty path that keeps item positions aligned, and a blank group is
    // dropped.
    auto object = MakeObject(R"(<o hac="lamp, hall.door ;  outer.inner.key,a.b.c.d ; ; ...,x"/>)");
    const auto& groups = object->mHideAfterClick;
    ASSERT_EQ(groups.size(), 3u); // empty groups are dropped
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0], (TObjectPath{"", "", "lamp"}));
    EXPECT_EQ(groups[0][1], (TObjectPath{"hall", "", "door"}));
    ASSERT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(groups[1][0], (TObjectPath{"outer", "inner", "key"}));
    EXPECT_EQ(groups[1][1], TObjectPath{}); // four names: an empty path keeps the length
    ASSERT_EQ(groups[2].size(), 2u);
    EXPECT_EQ(groups[2][0], TObjectPath{}); // dots only
    EXPECT_EQ(groups[2][1].id, "x");
}

TEST_F(ObjectXml, EveryReactionListReadsItsOwnLongAndShortKey) {
    // Written out independently of the shared table, in the loader's order.
    const struct {
        const char* longKey;
        const char* shortKey;
        TObjectPathGroups TObject::*field;
    } expected[] = {
        {"unlockafterevent", "uae", &TObject::mUnlockAfterEvent},
        {"unlockaftertool", "uat", &TObject::mUnlockAfterTool},
        {"unlockafterclick", "uac", &TObject::mUnlockAfterClick},
        {"deactivateafterevent", "dae", &TObject::mDeactivateAfterEvent},
        {"deactivateaftertool", "dat", &TObject::mDeactivateAfterTool},
        {"deactivateafterclick", "dac", &TObject::mDeactivateAfterClick},
        {"activateafterevent", "aae", &TObject::mActivateAfterEvent},
        {"activateaftertool", "aat", &TObject::mActivateAfterTool},
        {"activateafterclick", "aac", &TObject::mActivateAfterClick},
        {"visibleafterevent", "vae", &TObject::mVisibleAfterEvent},
        {"visibleaftertool", "vat", &TObject::mVisibleAfterTool},
        {"visibleafterclick", "vac", &TObject::mVisibleAfterClick},
        {"hideafterevent", "hae", &TObject::mHideAfterEvent},
        {"hideaftertool", "hat", &TObject::mHideAfterTool},
        {"hideafterclick", "hac", &TObject::mHideAfterClick},
        {"visibleaftertoolcf", "vatcf", &TObject::mVisibleAfterToolCf},
        {"visibleafterclickcf", "vaccf", &TObject::mVisibleAfterClickCf},
        {"hideaftertoolcf", "hatcf", &TObject::mHideAfterToolCf},
        {"hideafterclickcf", "haccf", &TObject::mHideAfterClickCf},
        {"lockafterevent", "lae", &TObject::mLockAfterEvent},
        {"lockaftertool", "lat", &TObject::mLockAfterTool},
        {"lockafterclick", "lac", &TObject::mLockAfterClick},
        {"effaftertool", "eat", &TObject::mEffAfterTool},
        {"effafterclick", "eac", &TObject::mEffAfterClick},
        {"effafterevent", "eae", &TObject::mEffAfterEvent},
        {"effsafterevent", "esae", &TObject::mEffsAfterEvent},
        {"effsaftertool", "esat", &TObject::mEffsAfterTool},
        {"effsafterclick", "esac", &TObject::mEffsAfterClick},
    };
    // The count check keeps the list written out here in step with kReactionListCount.
    ASSERT_EQ(std::size(expected), kReactionListCount);
    std::string longXml = "<o";
    std::string shortXml = "<o";
    // Every value carries its own key with an L or S prefix, so a key read into the wrong list
    // shows up as a wrong id.
    for (const auto& e : expected) {
        longXml += std::string(" ") + e.longKey + "=\"L" + e.longKey + "\"";
        shortXml += std::string(" ") + e.shortKey + "=\"S" + e.shortKey + "\"";
    }
    auto longObject = MakeObject(longXml + "/>");
    auto shortObject = MakeObject(shortXml + "/>");
    std::set<std::string> fieldsSeen;
    for (std::size_t i = 0; i < kReactionListCount; ++i) {
        const auto& e = expected[i];
        const auto& fromLong = (*longObject).*e.field;
        const auto& fromShort = (*shortObject).*e.field;
        ASSERT_EQ(fromLong.size(), 1u) << e.longKey;
        ASSERT_EQ(fromShort.size(), 1u) << e.shortKey;
        EXPECT_EQ(Ids(fromLong[0]), std::string("L") + e.longKey);
        EXPECT_EQ(Ids(fromShort[0]), std::string("S") + e.shortKey);
        // The shared table lists the same lists in the same order.
        EXPECT_STREQ(ReactionLists()[i].longKey, e.longKey);
        EXPECT_STREQ(ReactionLists()[i].shortKey, e.shortKey);
        EXPECT_TRUE(ReactionLists()[i].field == e.field) << e.longKey;
        fieldsSeen.insert(e.longKey);
    }
    // Each row has a distinct long key: a duplicate in the list above would shrink the set below
    // the count.
    EXPECT_EQ(fieldsSeen.size(), kReactionListCount);
}

TEST_F(ObjectXml, ReactionTableClassifiesActionsAndCounters) {
    using A = TReactionAction;
    using C = TReactionCounter;
    // Chained selects the cf lists. Each lookup by action, counter and chained flag must return
    // the table row for the expected field.
    const struct {
        A action;
        C counter;
        bool chained;
        TObjectPathGroups TObject::*field;
    } lookups[] = {
        {A::Lock, C::Click, false, &TObject::mLockAfterClick},
        {A::Show, C::Tool, true, &TObject::mVisibleAfterToolCf},
        {A::Hide, C::Click, true, &TObject::mHideAfterClickCf},
        {A::Effs, C::Event, false, &TObject::mEffsAfterEvent},
        {A::Eff, C::Tool, false, &TObject::mEffAfterTool},
        {A::Deactivate, C::Event, false, &TObject::mDeactivateAfterEvent},
    };
    for (const auto& l : lookups) {
        const TReactionListInfo* info = FindReactionList(l.action, l.counter, l.chained);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->field == l.field) << info->longKey;
    }
    // There are no event forms of the chained lists.
    EXPECT_EQ(FindReactionList(A::Show, C::Event, true), nullptr);
    // Lock has no chained list either, so the search returns null rather than falling back to the
    // unchained lock-after-click row.
    EXPECT_EQ(FindReactionList(A::Lock, C::Click, true), nullptr);
}

TEST_F(ObjectXml, FlagAndStateItemsFollowTheirPartRules) {
    // Flags use the same group and item separators, with parts split by dots. door.2 fills the
    // number, while door.open and door.0 both put their second part in the text. Three parts fill
    // name, number and text, four give an empty flag, and a bare name has number 0 and no text.
    auto object = MakeObject(R"(<o flags="door.2,door.open,door.0,door.1.open,a.b.c.d;lamp"
        states="k.v,lonely,a.b.c;x.y"/>)");
    ASSERT_EQ(object->mFlags.size(), 2u);
    const auto& flags = object->mFlags[0];
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[0], (TObjectFlag{"door", 2, ""}));
    EXPECT_EQ(flags[1], (TObjectFlag{"door", 0, "open"}));
    EXPECT_EQ(flags[2], (TObjectFlag{"door", 0, "0"}));
    EXPECT_EQ(flags[3], (TObjectFlag{"door", 1, "open"}));
    EXPECT_EQ(flags[4], TObjectFlag{});
    EXPECT_EQ(object->mFlags[1][0], (TObjectFlag{"lamp", 0, ""}));
    // A state needs exactly two parts, key and value. One or three parts give an empty state that
    // still holds its place in the group.
    ASSERT_EQ(object->mStates.size(), 2u);
    ASSERT_EQ(object->mStates[0].size(), 3u);
    EXPECT_EQ(object->mStates[0][0], (TObjectStateValue{"k", "v"}));
    EXPECT_EQ(object->mStates[0][1], TObjectStateValue{});
    EXPECT_EQ(object->mStates[0][2], TObjectStateValue{});
    EXPECT_EQ(object->mStates[1][0], (TObjectStateValue{"x", "y"}));
}

TEST_F(ObjectXml, EmptyTextsKeepNameFlagAndStateListsButEmptyPathLists) {
    // An empty text leaves name lists unchanged, while a non-empty one replaces the old groups
    // entirely.
    TNameGroups names{{"kept"}};
    TObject::ParseNameLists(names, "");
    EXPECT_EQ(names, (TNameGroups{{"kept"}}));
    TObject::ParseNameLists(names, "a,b;c");
    EXPECT_EQ(names, (TNameGroups{{"a", "b"}, {"c"}}));

    // Flag and state lists likewise survive an empty text.
    TFlagGroups flags{{TObjectFlag{"kept", 1, ""}}};
    TObject::ParseFlagLists(flags, "");
    EXPECT_EQ(flags.size(), 1u);
    TStateGroups states{{TObjectStateValue{"k", "v"}}};
    TObject::ParseStateLists(states, "");
    EXPECT_EQ(states.size(), 1u);

    // Path lists behave differently: with both texts empty the old groups are cleared, and with
    // only the first text set its items are read.
    TObjectPathGroups paths{{TObjectPath{"", "", "old"}}};
    TObject::ParseObjectLists(paths, "", "");
    EXPECT_TRUE(paths.empty());
    TObject::ParseObjectLists(paths, "short", "");
    EXPECT_EQ(Ids(paths[0]), "short");
}

TEST_F(ObjectXml, TaskAndObjectNameListsReachTheirFields) {
    // tasks takes semicolon groups of comma-separated names. The object and sound keys here give
    // flat lists, and the space in "s1, s2" is trimmed.
    auto object = MakeObject(
        R"(<o tasks="t0;t1a,t1b" ttasks="tt" tasksr="r" ttasksr="tr" etasks="e" etasksr="er"
        aobjafterclick="a1,a2" robjaftertool="r1" cobjafterevent="c1" sounda="s1, s2"/>)");
    EXPECT_EQ(object->mTasks, (TNameGroups{{"t0"}, {"t1a", "t1b"}}));
    EXPECT_EQ(object->mToolTasks, (TNameGroups{{"tt"}}));
    EXPECT_EQ(object->mTasksRemoved, (TNameGroups{{"r"}}));
    EXPECT_EQ(object->mToolTasksRemoved, (TNameGroups{{"tr"}}));
    EXPECT_EQ(object->mEventTasks, (TNameGroups{{"e"}}));
    EXPECT_EQ(object->mEventTasksRemoved, (TNameGroups{{"er"}}));
    EXPECT_EQ(object->mAddObjAfterClick, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(object->mRemoveObjAfterTool, (std::vector<std::string>{"r1"}));
    EXPECT_EQ(object->mCheckObjAfterEvent, (std::vector<std::string>{"c1"}));
    EXPECT_EQ(object->mSoundsOnActivate, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(ObjectXml, NumericKeysConvertAsDocumented) {
    const struct {
        const char* xml;
        int testAlpha;
    } alphas[] = {{"<o testalpha=\"25\"/>", 63},
                  {"<o testalpha=\"100\"/>", 255},
                  {"<o testalpha=\"0\"/>", 0},
                  {"<o testalpha=\"50\"/>", 127}};
    // The expected values match a percentage scaled to 0..255 with the fraction dropped: 25 × 255
    // / 100 = 63.75 gives 63, and 50 gives 127.5, so 127.
    for (const auto& c : alphas) {
        EXPECT_EQ(MakeObject(c.xml)->mTestAlpha, c.testAlpha) << c.xml;
    }
    const struct {
        const char* xml;
        int mode;
    } hintModes[] = {{"<o hint_mod=\"show_hint\"/>", 2},
                     {"<o hint_mod=\"no_hint\"/>", 1},
                     {"<o hint_mod=\"default\"/>", 0},
                     {"<o hint_mod=\"Show_Hint\"/>", 0}};
    // hint_mod words are matched case-sensitively: Show_Hint is not show_hint and falls back to 0,
    // like default.
    for (const auto& c : hintModes) {
        EXPECT_EQ(MakeObject(c.xml)->mHintMode, c.mode) << c.xml;
    }
    const struct {
        const char* xml;
        int blend;
    } blends[] = {{"<o blendmode=\"additive\"/>", 2},
                  {"<o blendmode=\"multiplicative\"/>", 3},
                  {"<o blendmode=\"none\"/>", 1}};
    // none gives 1, the same value an element without blendmode gets.
    for (const auto& c : blends) {
        EXPECT_EQ(MakeObject(c.xml)->mBlendMode, c.blend) << c.xml;
    }
    auto object =
        MakeObject(R"(<o angle="90" x="10+5" y="20-5" w="8" h="6" tag="2.5" toolpower="1.5"
        delayclick="0.5" bx="3" by="4" hpx="7" hpy="8" drawz="2" param1="p" param2="q"/>)");
    // angle is given in degrees and stored in radians, so 90 gives pi/2. x and y accept a sum or a
    // difference, so 10+5 and 20-5 both give 15.
    EXPECT_NEAR(object->mAngle, 1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(object->mX, 15.0f);
    EXPECT_FLOAT_EQ(object->mY, 15.0f);
    EXPECT_FLOAT_EQ(object->mTagValue, 2.5f);
    EXPECT_FLOAT_EQ(object->mToolPower, 1.5f);
    EXPECT_FLOAT_EQ(object->mDelayClick, 0.5f);
    EXPECT_EQ(object->mBlinkX, 3);
    EXPECT_EQ(object->mBlinkY, 4);
    EXPECT_EQ(object->mHintPointX, 7);
    EXPECT_EQ(object->mHintPointY, 8);
    EXPECT_EQ(object->mDrawZ, 2);
    EXPECT_EQ(object->mParam1, "p");
    EXPECT_EQ(object->mParam2, "q");
}

TEST_F(ObjectXml, FrameSheetLayout) {
    auto sheet =
        MakeObject(R"(<o texrects="0.0.64.32" frames="5" texw="128" startframe="1" framedelay="0.25"
        animmode="loop"/>)");
    // Frames are laid out row by row across a texture texw wide: 128 / 64 gives two frames of 64 ×
    // 32 per row. Frame 3 is row 1, column 1, so left 64, top 32, right 128, bottom 64. Frame 4
    // starts row 2 at top 64.
    ASSERT_EQ(sheet->mFrames.size(), 5u);
    EXPECT_EQ(sheet->mFrames[3], (TFrameRect{64, 32, 128, 64}));
    EXPECT_EQ(sheet->mFrames[4], (TFrameRect{0, 64, 64, 96}));
    EXPECT_EQ(sheet->mStartFrame, 1);
    EXPECT_FLOAT_EQ(sheet->mFrameDelay, 0.25f);
    EXPECT_EQ(sheet->mAnimMode, 1);

    EXPECT_EQ(
        MakeObject(R"(<o texrects="0.0.8.8" frames="2" texw="8" animmode="noloop"/>)")->mAnimMode,
        2);
    // No whole frame fits a row: no frames instead of a division by zero.
    EXPECT_TRUE(MakeObject(R"(<o texrects="0.0.64.32" frames="5" texw="32"/>)")->mFrames.empty());
    // A zero frame width likewise yields no frames.
    EXPECT_TRUE(MakeObject(R"(<o texrects="0.0.0.32" frames="5" texw="128"/>)")->mFrames.empty());
    // An absurd count is capped.
    EXPECT_EQ(MakeObject(R"(<o texrects="0.0.1.1" frames="100000000" texw="64"/>)")->mFrames.size(),
              4096u);
    // Rows of a frame as tall as the int range are held at its end.
    auto tall = MakeObject(R"(<o texrects="0.0.8.2147483647" frames="3" texw="8"/>)");
    // With texw equal to the frame width there is one frame per row. Frame 1 would start at
    // 2147483647 and frame 2 beyond it, so their top and bottom are clamped to that value.
    ASSERT_EQ(tall->mFrames.size(), 3u);
    EXPECT_EQ(tall->mFrames[0], (TFrameRect{0, 0, 8, 2147483647}));
    EXPECT_EQ(tall->mFrames[1], (TFrameRect{0, 2147483647, 8, 2147483647}));
    EXPECT_EQ(tall->mFrames[2], (TFrameRect{0, 2147483647, 8, 2147483647}));
    // With fewer than four numbers the frame keys are not read at all.
    auto partial = MakeObject(
        R"(<o texrects="0.0.64" frames="5" texw="128" startframe="3" animmode="loop"/>)");
    EXPECT_TRUE(partial->mFrames.empty());
    // Because the frame keys were skipped, startframe and animmode keep their zero defaults.
    EXPECT_EQ(partial->mStartFrame, 0);
    EXPECT_EQ(partial->mAnimMode, 0);
}

TEST_F(ObjectXml, ClipRectKeepsTheNumbersThatCouldBeRead) {
    EXPECT_EQ(MakeObject(R"(<o cliprect="1.2.3.4"/>)")->mClipRect, (TRect{1, 2, 3, 4}));
    TObject object;
    object.mClipRect = TRect{9, 9, 9, 9};
    LoadObject(object, R"(<o cliprect="5.6"/>)");
    // Only 5 and 6 could be read, so the last two numbers keep the 9s already in the object.
    EXPECT_EQ(object.mClipRect, (TRect{5, 6, 9, 9}));
}

TEST_F(ObjectXml, IntegerPositionIsTakenBeforeTheTextureCentreIsRead) {
    // The expected integer position is x minus half the width and y minus half the height: 100 −
    // 40/2 = 80 and 50 − 20/2 = 40. tcx and tcy do not shift it.
    auto object = MakeObject(R"(<o drawtype="1" x="100" y="50" w="40" h="20" tcx="5" tcy="7"/>)");
    EXPECT_EQ(object->mIntPosX, 80);
    EXPECT_EQ(object->mIntPosY, 40);
    EXPECT_EQ(object->mTexCenterX, 5);
    EXPECT_EQ(object->mTexCenterY, 7);
}

TEST_F(ObjectXml, CurrentValuesAreTheDefaultsOfSomeKeys) {
    // When absent, active, drawtype and drawchildsfirst take the object's current value, so values
    // set before loading survive an empty element. Given keys still overwrite them.
    TObject object;
    object.mActive = true; // a kind built active
    object.mDrawType = 1;
    object.mDrawChildsFirst = true;
    LoadObject(object, "<o/>");
    EXPECT_TRUE(object.mActive);
    EXPECT_EQ(object.mDrawType, 1);
    EXPECT_TRUE(object.mDrawChildsFirst);
    LoadObject(object, R"(<o active="0" drawtype="4"/>)");
    EXPECT_FALSE(object.mActive);
    EXPECT_EQ(object.mDrawType, 4);
}

TEST_F(ObjectXml, WrongToolHintChildrenAndHintTexts) {
    // Only child elements named wrongtoolhint are read, in document order. The other element is
    // skipped, and a wrongtoolhint without hints gets an empty list. tool lists the needed tools,
    // and phint="0" clears the parent-hint flag.
    auto object =
        MakeObject(R"(<o hint="h1, h2" hintlocked="locked" hinttool="use it" phint="0" tool="a,b">
        <wrongtoolhint tool="saw" hints="no,never"/>
        <other tool="x"/>
        <wrongtoolhint tool="axe"/>
    </o>)");
    EXPECT_EQ(object->mHints, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(object->mHintsLocked, (std::vector<std::string>{"locked"}));
    EXPECT_EQ(object->mHintsTool, (std::vector<std::string>{"use it"}));
    EXPECT_FALSE(object->mParentHint);
    EXPECT_EQ(object->mNeededTools, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(object->mWrongToolHints.size(), 2u);
    EXPECT_EQ(object->mWrongToolHints[0].tool, "saw");
    EXPECT_EQ(object->mWrongToolHints[0].hints, (std::vector<std::string>{"no", "never"}));
    EXPECT_EQ(object->mWrongToolHints[1].tool, "axe");
    EXPECT_TRUE(object->mWrongToolHints[1].hints.empty());
}

TEST_F(ObjectXml, LoadingDropsTheObjectsChildrenAndSetsUnsolved) {
    TObject object;
    // Loading drops the existing child and puts mSolved back to false.
    object.AddChild(MakeBox("old", 0, 0, 1, 1));
    object.mSolved = true;
    LoadObject(object, R"(<o id="fresh"/>)");
    EXPECT_TRUE(object.mChildren.empty());
    EXPECT_FALSE(object.mSolved);
    EXPECT_EQ(object.mName, "fresh");
}

TEST_F(ObjectXml, BadDataLoadsWithoutHarm) {
    TObject fromNothing;
    // A null element still sets the defaults that the empty element gets.
    fromNothing.LoadFromXml(nullptr, "rooms/");
    EXPECT_EQ(fromNothing.mTestAlpha, 63);
    EXPECT_EQ(fromNothing.mTextureName, "");
    EXPECT_EQ(ExecuterName(fromNothing.mHintExecuter), "hint");

    auto huge = MakeObject(R"(<o x="1e30" y="-1e30" w="1e30" h="nan" drawtype="77" startframe="-5"
        texrects="a.b.c.d" frames="-3" tools=";;,;" flags="...;.,." states=";" hac=",;,"/>)");
    // Positions beyond the int range clamp to its ends in the integer position. The other bad
    // values, such as a NaN height, an unknown drawtype, negative counts, unreadable numbers and
    // separators with no items, are expected to load without failing.
    EXPECT_EQ(huge->mIntPosX, 2147483647);
    EXPECT_EQ(huge->mIntPosY, -2147483647 - 1);
    EXPECT_TRUE(huge->mToolGifts.empty());
    ASSERT_EQ(huge->mHideAfterClick.size(), 2u); // two pieces of no items: two empty groups
    EXPECT_TRUE(huge->mHideAfterClick[1].empty());
    // The resulting object contains no point, ignores a click, and survives an Update in loop mode
    // with no frames.
    EXPECT_FALSE(huge->ContainsPoint(0, 0));
    huge->mAnimMode = 1;
    huge->Update(0.1f);
    TObjectMouseEvent event = EventAt(1, 1);
    EXPECT_FALSE(huge->OnMouseDown(&event));
}
