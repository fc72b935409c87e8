/*
 * Tests the executers that RegisterRoomExecuters puts into the program-wide registry. It covers
 * exact-name lookup, the choice of hint text by object state and tool in hand, the loader's
 * default executer, the tool-giving executers and the item executers with and without an owning
 * items room. The fixture empties the registry and the global taken-gifts list before and after
 * each test, so every test starts from the room executers alone and no gifts are taken.
 * FakeItemsRoom answers the room's queries from its public fields and logs each report as a
 * string, so tests can check both which reports were made and their order.
 */
#include "engine/rooms/Executers.h"

#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace scenetest;

// A room with an items list: it records what the executers tell it.
class FakeItemsRoom : public FakeSpace, public TItemsRoom {
public:
    FakeItemsRoom() : FakeSpace("room") {}

    // The queries answer from the public fields below; toFind and inList match by pointer
    // identity, so only that exact object counts.
    bool HasCurrentItemsList() override { return hasList; }
    bool IsObjectOfItemToFind(TObject* object) override { return toFind == object; }
    bool CurrentListContainsObject(TObject* object) override { return inList == object; }
    // Each report appends "verb name" to calls, so a test can compare the whole sequence, e.g.
    // {"drop hint cup", "found cup"}.
    void DropHintOn(TObject* object) override { calls.push_back("drop hint " + object->mName); }
    void ReportItemFound(TObject* object) override { calls.push_back("found " + object->mName); }
    void ReportItemMissed(TObject* object) override { calls.push_back("missed " + object->mName); }
    void ReportItemInteraction(TObject* object) override {
        calls.push_back("interaction " + object->mName);
    }

    // True by default; tests set it to false to see which executers still report without a current
    // list.
    bool hasList = true;
    // Left null, no object is the one to find, so xo reports a miss.
    TObject* toFind = nullptr;
    TObject* inList = nullptr;
    std::vector<std::string> calls;
};

// The real executers in the program-wide registry while the fixture lives.
class ExecutersTest : public testing::Test {
protected:
    // Clear runs first so the registry holds only what RegisterRoomExecuters adds; the taken gifts
    // are global too and ToolGiverHidesOnItsLastClickOnly counts them.
    void SetUp() override {
        TExecutersRegistry::Instance().Clear();
        RegisterRoomExecuters(TExecutersRegistry::Instance());
        TToolsManager::Global().ClearTakenGifts();
    }
    // Emptying again keeps these executers and gifts from leaking into tests that run later in the
    // same program.
    void TearDown() override {
        TExecutersRegistry::Instance().Clear();
        TToolsManager::Global().ClearTakenGifts();
    }

    static TExecuter* Get(const std::string& name) {
        return TExecutersRegistry::Instance().GetExecuter(name);
    }
    // The event sits at 0,0 with the given tool, if any; GetHintText reads the tool from the
    // event.
    static std::string Hint(TObject& object, TTool* tool = nullptr) {
        TObjectMouseEvent event = EventAt(0, 0, tool);
        return object.GetHintText(&event);
    }
    // A click at the centre of a 20 x 20 box at the origin.
    static void Click(TObject& object, TTool* tool = nullptr) {
        // The boxes in these tests are 20 x 20 with cob="1", so this point is inside them.
        TObjectMouseEvent event = EventAt(10, 10, tool);
        object.OnMouseDown(&event);
    }
};

// Lookup is exact: a different case, a trailing space, the spelling "interaction" (the registered
// name is "iteraction") and the empty name all give nullptr.
TEST_F(ExecutersTest, RegistryHoldsTheEightNamesExactly) {
    for (const char* name :
         {"xo", "xomiss", "xodouble", "tool", "toolaftertool", "tooltool", "hint", "iteraction"}) {
        EXPECT_NE(Get(name), nullptr) << name;
    }
    for (const char* name : {"Xo", "hint ", "interaction", ""}) {
        EXPECT_EQ(Get(name), nullptr) << name;
    }
    // Of the registered names, only "hint" is checked to be a THintExecuter, and "tool" is checked
    // not to be one.
    EXPECT_NE(dynamic_cast<THintExecuter*>(Get("hint")), nullptr);
    EXPECT_EQ(dynamic_cast<THintExecuter*>(Get("tool")), nullptr);
}

// The first hint is shown once, after which the rest cycle: "A,B,C" gives A,B,C,B,C,B; a single
// hint repeats; "A,B" stays on B.
TEST_F(ExecutersTest, HintTextsCycleAfterTheFirst) {
    const struct {
        const char* hints;
        std::vector<std::string> expected;
    } cases[] = {
        {"A,B,C", {"A", "B", "C", "B", "C", "B"}},
        {"A", {"A", "A", "A"}},
        {"A,B", {"A", "B", "B", "B"}},
    };
    for (const auto& c : cases) {
        TObject object;
        LoadObject(object, std::string("<object id=\"o\" hint=\"") + c.hints + "\"/>");
        ASSERT_EQ(ExecuterName(object.mHintExecuter), "") << "the real hint executer";
        std::vector<std::string> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            got.push_back(Hint(object));
        }
        EXPECT_EQ(got, c.expected) << c.hints;
    }
}

// A locked object uses its hintlocked list starting at L1; without one it gives an empty text, not
// the plain hint.
TEST_F(ExecutersTest, HintTextsByTheObjectsState) {
    TObject locked;
    LoadObject(locked, R"(<object id="o" hint="A" hintlocked="L1,L2" locked="1"/>)");
    EXPECT_EQ(Hint(locked), "L1");
    TObject lockedWithout;
    LoadObject(lockedWithout, R"(<object id="o" hint="A" locked="1"/>)");
    EXPECT_EQ(Hint(lockedWithout), "");

    // The hinttool text is shown until mToolUsed is set; after that the plain hint returns.
    TObject toolHint;
    LoadObject(toolHint, R"(<object id="o" hint="A" hinttool="T"/>)");
    EXPECT_EQ(Hint(toolHint), "T");
    toolHint.mToolUsed = true;
    EXPECT_EQ(Hint(toolHint), "A");

    // With a tool in hand and mWrongTool not set, the text is empty.
    FakeTool key("key");
    EXPECT_EQ(Hint(toolHint, &key), "");

    // A child without a hint shows its parent's hint while mParentHint is true; clearing it gives
    // an empty text.
    TObject parent;
    LoadObject(parent, R"(<object id="p" hint="P"/>)");
    auto child = std::make_unique<TObject>();
    LoadObject(*child, R"(<object id="c"/>)");
    TObject* childPtr = child.get();
    ASSERT_TRUE(parent.AddChild(std::move(child)));
    // The test sets mParent itself before asking for the hint.
    childPtr->mParent = &parent;
    EXPECT_EQ(Hint(*childPtr), "P");
    childPtr->mParentHint = false;
    EXPECT_EQ(Hint(*childPtr), "");
}

// Each wrongtoolhint entry is keyed by tool name. The test sets mWrongTool before every Hint call,
// so each call sees the flag.
TEST_F(ExecutersTest, WrongToolHints) {
    TObject object;
    LoadObject(object, R"(<object id="o" hint="A"><wrongtoolhint tool="key" hints="Not the key"/>
        <wrongtoolhint tool="rope" hints="R1,R2,R3"/></object>)");
    ASSERT_EQ(object.mWrongToolHints.size(), 2u);
    FakeTool key("key");
    FakeTool rope("rope");
    FakeTool saw("saw");
    FakeTool ghostCatcher("net", true, 3);
    // Seeding makes the random pick repeatable, but the check accepts any of R1, R2 or R3.
    std::srand(3);
    for (int i = 0; i < 10; ++i) {
        object.mWrongTool = true;
        EXPECT_EQ(Hint(object, &key), "Not the key");
        object.mWrongTool = true;
        const std::string r = Hint(object, &rope);
        EXPECT_TRUE(r == "R1" || r == "R2" || r == "R3") << r;
    }
    // A tool with no matching entry gets "WrongTool1".
    object.mWrongTool = true;
    EXPECT_EQ(Hint(object, &saw), "WrongTool1");
    // The tool built with these extra arguments gets an empty text even with the flag set.
    object.mWrongTool = true;
    EXPECT_EQ(Hint(object, &ghostCatcher), "");
}

// Only tools gives "tool"; tools plus tool gives "toolaftertool"; exe names the executer directly
// and must match exactly, so "Tool" gives none. The hint executer is "hint" in every case.
TEST_F(ExecutersTest, LoaderPicksTheDefaultExecuter) {
    const struct {
        const char* xml;
        const char* expected;
    } cases[] = {
        {R"(<object id="o" tools="key"/>)", "tool"},
        {R"(<object id="o" tools="key" tool="saw"/>)", "toolaftertool"},
        {R"(<object id="o" tools="key" exe="tooltool"/>)", "tooltool"},
        {R"(<object id="o"/>)", ""},
        {R"(<object id="o" exe="Tool"/>)", ""},
    };
    for (const auto& c : cases) {
        TObject object;
        LoadObject(object, c.xml);
        const std::string name = c.expected;
        EXPECT_EQ(object.mExecuter, name.empty() ? nullptr : Get(name)) << c.xml;
        EXPECT_EQ(object.mHintExecuter, Get("hint")) << c.xml;
    }
}

// With two gifts, the first click takes key and leaves the box visible; the second takes rope and,
// because of hideaftertaketool, hides it. The global taken list gains both, and the rope record is
// expected to have a null giver.
TEST_F(ExecutersTest, ToolGiverHidesOnItsLastClickOnly) {
    RecordingListener listener;
    TObject object;
    LoadObject(
        object,
        R"(<object id="box" w="20" h="20" cob="1" tools="key;rope" hideaftertaketool="1"/>)");
    object.SetObjectListener(&listener);
    Click(object);
    EXPECT_TRUE(object.IsVisible());
    EXPECT_TRUE(object.mToolGifts[0].taken);
    EXPECT_FALSE(object.mToolGifts[1].taken);
    Click(object);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_TRUE(object.mToolGifts[1].taken);
    ASSERT_EQ(TToolsManager::Global().GetTakenGifts().size(), 2u);
    EXPECT_EQ(TToolsManager::Global().GetTakenGifts()[1].name, "rope");
    EXPECT_EQ(TToolsManager::Global().GetTakenGifts()[1].giver, nullptr);
}

// Using the right key takes the gem at once, leaves mToolClicks at 0 and hides the lock.
TEST_F(ExecutersTest, ToolAfterToolFreezesThenGives) {
    RecordingListener listener;
    TObject object;
    LoadObject(
        object,
        R"(<object id="lock" w="20" h="20" cob="1" tool="key" tools="gem" hideaftertaketool="1"/>)");
    object.SetObjectListener(&listener);
    FakeTool key("key");
    Click(object, &key);
    EXPECT_EQ(object.mToolClicks, 0);
    EXPECT_TRUE(object.mToolGifts[0].taken);
    EXPECT_FALSE(object.IsVisible());

    // Called directly with mToolClicks at 5 and freezetoolclicks of 2, the use leaves the count at
    // 1 and takes gift b; hideaftertaketool="0" keeps the object visible.
    TObject frozen;
    LoadObject(
        frozen,
        R"(<object id="f" tools="a;b;c" tool="key" freezetoolclicks="2" hideaftertaketool="0"/>)");
    frozen.mToolClicks = 5;
    TObjectMouseEvent event = EventAt(0, 0, &key);
    Get("toolaftertool")->OnToolUsed(&frozen, event);
    EXPECT_EQ(frozen.mToolClicks, 1);
    EXPECT_TRUE(frozen.mToolGifts[1].taken);
    EXPECT_TRUE(frozen.IsVisible());
}

// With mClicks 1 a click takes gift b (index 1); with mToolClicks 0 a tool use takes gift a (index
// 0). Nothing hides the object.
TEST_F(ExecutersTest, ToolToolGivesForClicksAndToolUses) {
    TObject object;
    LoadObject(object, R"(<object id="o" tools="a;b" exe="tooltool"/>)");
    object.mClicks = 1;
    object.mToolClicks = 0;
    const TObjectMouseEvent event = EventAt(0, 0);
    Get("tooltool")->OnClicked(&object, event);
    EXPECT_FALSE(object.mToolGifts[0].taken);
    EXPECT_TRUE(object.mToolGifts[1].taken);
    Get("tooltool")->OnToolUsed(&object, event);
    EXPECT_TRUE(object.mToolGifts[0].taken);
    EXPECT_TRUE(object.IsVisible());
}

// Without an owner room only xodouble hides the object and reaches its click limit, and none plays
// a sound. With a room, xo reports a miss for an object that is not the one to find. It reports
// nothing for a locked target. An unlocked target gets a drop hint and then found, and is hidden,
// limited and given the found sound. Without a list, xo and iteraction report nothing and xomiss
// still reports the miss. iteraction acts only on an object in the list.
TEST_F(ExecutersTest, ItemExecutersWithAndWithoutARoom) {
    SoundRecorder sounds;
    const TObjectMouseEvent event = EventAt(0, 0);
    // Without a room: only "xodouble" changes the object.
    for (const char* name : {"xo", "xomiss", "iteraction", "xodouble"}) {
        TObject object;
        LoadObject(object, R"(<object id="cup"/>)");
        Get(name)->OnClicked(&object, event);
        // Only xodouble is expected to hide the object and reach its click limit here.
        const bool changed = std::string(name) == "xodouble";
        EXPECT_EQ(!object.IsVisible(), changed) << name;
        EXPECT_EQ(object.IsClickLimitReached(), changed) << name;
    }
    EXPECT_TRUE(sounds.sounds.empty());

    FakeItemsRoom room;
    TObject cup;
    LoadObject(cup, R"(<object id="cup"/>)");
    cup.mOwner = &room;
    Get("xo")->OnClicked(&cup, event);
    EXPECT_EQ(room.calls, std::vector<std::string>{"missed cup"});
    EXPECT_TRUE(cup.IsVisible());

    room.calls.clear();
    room.toFind = &cup;
    cup.mLocked = true;
    Get("xo")->OnClicked(&cup, event);
    EXPECT_TRUE(room.calls.empty());
    cup.mLocked = false;
    Get("xo")->OnClicked(&cup, event);
    EXPECT_EQ(room.calls, (std::vector<std::string>{"drop hint cup", "found cup"}));
    EXPECT_FALSE(cup.IsVisible());
    EXPECT_TRUE(cup.IsClickLimitReached());
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"play ho_item_found"});

    room.calls.clear();
    room.hasList = false;
    Get("xo")->OnClicked(&cup, event);
    Get("iteraction")->OnClicked(&cup, event);
    EXPECT_TRUE(room.calls.empty());
    Get("xomiss")->OnClicked(&cup, event);
    EXPECT_EQ(room.calls, std::vector<std::string>{"missed cup"});

    room.calls.clear();
    room.hasList = true;
    TObject lever;
    LoadObject(lever, R"(<object id="lever"/>)");
    lever.mOwner = &room;
    Get("iteraction")->OnClicked(&lever, event);
    EXPECT_TRUE(room.calls.empty());
    room.inList = &lever;
    Get("iteraction")->OnClicked(&lever, event);
    EXPECT_EQ(room.calls, (std::vector<std::string>{"drop hint lever", "interaction lever"}));
    EXPECT_FALSE(lever.IsVisible());
}

} // namespace
