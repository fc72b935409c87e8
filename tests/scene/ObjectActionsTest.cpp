/*
 * Tests how a TObject turns a mouse press, a tool use or an event number into listener reports,
 * executer calls, sounds and counters. The fixture wires each object to a fake space and a
 * recording listener, then presses it at the centre of a 10 by 10 box. Each test loads the object
 * from an inline XML element, presses it or calls a reaction method directly, and compares the
 * recorded strings in order. The executers and sound recorder are fixture members, so they outlive
 * every object a test creates. Tool gifts go into a program-wide list, which the gift test clears
 * both before and after it runs.
 */
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

using Calls = std::vector<std::string>;

// Records the number handed to each OnClickAction call, so tests can see which click count the
// object reported; the first counted click reports 1.
class ClickKind : public TObject {
public:
    std::vector<int> numbers;
    void OnClickAction(int number, int, int) override { numbers.push_back(number); }
};

class ObjectActions : public testing::Test {
protected:
    // Bounds-only hit testing with a 10 by 10 size lets the press at (5,5) hit without any
    // texture. Owner and listener point at fixture members, which outlive the test's local
    // objects.
    void Prepare(TObject& object, const std::string& xml) {
        LoadObject(object, xml);
        object.mOwner = &space;
        object.mListener = &listener;
        object.mCheckOnlyBounds = true;
        object.mWidth = 10;
        object.mHeight = 10;
    }
    // Returns whether the object took the press; (5,5) lies inside the box that Prepare gives the
    // object.
    bool Press(TObject& object, TTool* tool = nullptr) {
        TObjectMouseEvent event = EventAt(5, 5, tool);
        return object.OnMouseDown(&event);
    }

    StubExecuters executers;
    RecordingListener listener;
    FakeSpace space{"room"};
    SoundRecorder sounds;
};

} // namespace

// The uat and uae values belong to tool and event reactions, so their absence from the list below
// shows that a click applies only click reactions.
TEST_F(ObjectActions, CountedClickReportsEverythingInOrder) {
    ClickKind object;
    Prepare(object,
            R"(<o id="lever" exe="hint" lac="l0" uac="u0" vac="v0" hac="h0" vaccf="vc0" haccf="hc0"
        aac="a0" dac="d0" tasks="t0" tasksr="r0" esac="es0" eac="e0" robjafterclick="r1,r2" cobjafterclick="c1"
        aobjafterclick="a1" flags="f1,f2.7" sound="clack" uat="never" uae="never"/>)");
    EXPECT_TRUE(Press(object));
    // A flag entry such as "f2.7" is reported with the number after the dot, here 7, and a bare
    // "f1" is reported with 0. The pressed position is always reported last.
    EXPECT_EQ(listener.calls, (Calls{"lock l0",
                                     "unlock u0",
                                     "show v0",
                                     "hide h0",
                                     "show vc0",
                                     "hide hc0",
                                     "activate a0",
                                     "deactivate d0",
                                     "addtasks t0 by lever",
                                     "removetasks r0 by lever",
                                     "effs es0 by lever",
                                     "eff e0 by lever",
                                     "robj r1,r2 by lever",
                                     "cobj c1 by lever",
                                     "aobj a1 by lever",
                                     "clicked lever",
                                     "flag f1 0  by lever",
                                     "flag f2 7  by lever",
                                     "flagsraised",
                                     "clickedat lever 5,5"}));
    // The executer named by "exe" receives the click as well as the listener.
    EXPECT_EQ(executers.Get("hint")->calls, (Calls{"clicked lever"}));
    EXPECT_EQ(sounds.sounds, (Calls{"play clack"}));
    EXPECT_EQ(object.numbers, (std::vector<int>{1}));
}

// With fc="2" the reported number stops rising at 2. The hide groups are picked by that number
// from group 0, so g1 repeats and g2 is never used.
TEST_F(ObjectActions, FreezeClicksRepeatsTheLastGroup) {
    ClickKind object;
    Prepare(object, R"(<o id="dial" fc="2" hac="g0;g1;g2"/>)");
    for (int i = 0; i < 4; ++i) {
        Press(object);
    }
    EXPECT_EQ(object.numbers, (std::vector<int>{1, 2, 2, 2}));
    Calls hides;
    for (const auto& call : listener.calls) {
        // rfind with start position 0 only matches at the front, so this is a prefix test for
        // "hide".
        if (call.rfind("hide", 0) == 0) {
            hides.push_back(call);
        }
    }
    EXPECT_EQ(hides, (Calls{"hide g0", "hide g1", "hide g1", "hide g1"}));
}

// The click counter starts at -1, so after the single allowed press it is 0 and the limit of one
// is reached.
TEST_F(ObjectActions, ClickLimitAndHideOnClick) {
    TObject object;
    Prepare(object, R"(<o id="once" maxclicks="1" hideonclick="1"/>)");
    EXPECT_FALSE(object.IsClickLimitReached());
    EXPECT_TRUE(Press(object));
    EXPECT_EQ(object.mClicks, 0);
    EXPECT_TRUE(object.IsClickLimitReached());
    EXPECT_FALSE(object.mVisible);
    // Resetting restores both the counter to -1 and the visibility that hideonclick took away.
    object.ResetClicks();
    EXPECT_TRUE(object.mVisible);
    EXPECT_EQ(object.mClicks, -1);
    // Marking the limit reached sets the counter to the limit itself, here 1, which is not the 0
    // that a real press leaves.
    object.SetClickLimitReached();
    EXPECT_EQ(object.mClicks, 1);
    listener.Clear();
    EXPECT_TRUE(Press(object)); // still taken, but not counted
    EXPECT_EQ(listener.calls, (Calls{"clickedat once 5,5"}));
}

// uac is a click reaction, so "unlock never" is missing from the reports while the tool's own
// lists appear.
TEST_F(ObjectActions, ToolUseStartsTheToolAndReportsTheToolLists) {
    TObject object;
    Prepare(object, R"(<o id="lock" tool="key" toolpower="0.5" sounda="hum" uat="door" hat="lock"
        robjaftertool="a" tflags="opened" uac="never"/>)");
    FakeTool key("key");
    EXPECT_TRUE(Press(object, &key));
    // The key receives the toolpower value, then an apply call at the pressed point.
    EXPECT_EQ(key.calls, (Calls{"effect 0.5", "apply 5,5 0"}));
    EXPECT_TRUE(object.mToolUsed);
    // The press leaves the object active, and its activation sound "hum" is recorded after the
    // tool sound.
    EXPECT_TRUE(object.IsActive());
    // The tool sound goes straight to the scene's host; the activation sound through the space.
    EXPECT_EQ(sounds.sounds, (Calls{"play drop_tool", "play hum"}));
    // n = 0 is below the one-name list's length, so the name list is handed too.
    EXPECT_EQ(listener.calls,
              (Calls{"unlock door", "hide lock", "robj a by lock", "toolapplied lock key true",
                     "flag opened 0  by lock", "flagsraised", "clickedat lock 5,5"}));
}

// Event reactions run in their own order, unlike clicks: activation comes before locking, and a
// single effect before an effect set.
TEST_F(ObjectActions, EventReactionsFollowTheirOwnOrderAndIgnoreNegativeNumbers) {
    TObject object;
    Prepare(object,
            R"(<o id="bell" aae="a" dae="d" lae="l" uae="u" vae="v" hae="h" eae="e" esae="es"
        etasks="t" etasksr="r" robjafterevent="x" eflags="rang"/>)");
    // The XML gives each list one entry, so only index 0 selects anything; -1 and 5 report
    // nothing.
    object.ApplyEventReactions(-1);
    object.ApplyEventReactions(5);
    EXPECT_TRUE(listener.calls.empty());
    object.ApplyEventReactions(0);
    EXPECT_EQ(listener.calls, (Calls{"activate a", "deactivate d", "lock l", "unlock u", "show v",
                                     "hide h", "eff e by bell", "effs es by bell",
                                     "addtasks t by bell", "removetasks r by bell",
                                     "robj x by bell", "flag rang 0  by bell", "flagsraised"}));
}

// tools="key;coin,false" gives two gifts. The second, loaded with the extra ",false" field, is
// reported only as a click and not as "toolstaken".
TEST_F(ObjectActions, TakeToolMarksRecordsAndReportsByMode) {
    TToolsManager::Global().ClearTakenGifts();
    TObject object;
    Prepare(object, R"(<o id="chest" tools="key;coin,false"/>)");
    // An index below 0 or past the gift count is refused before anything is marked or reported.
    EXPECT_FALSE(object.TakeTool(-1, object.mToolGifts));
    EXPECT_FALSE(object.TakeTool(2, object.mToolGifts));
    EXPECT_TRUE(listener.calls.empty());

    EXPECT_TRUE(object.TakeTool(1, object.mToolGifts));
    EXPECT_TRUE(object.mToolGifts[1].taken);
    EXPECT_EQ(listener.calls, (Calls{"clicked chest"}));
    // The key gift reports "toolstaken" with a 0.1 value, followed by the same click report that
    // the coin gift gave.
    EXPECT_TRUE(object.TakeTool(0, object.mToolGifts));
    EXPECT_EQ(listener.calls,
              (Calls{"clicked chest", "toolstaken key by chest after 0.1", "clicked chest"}));

    // The program-wide list keeps gifts in the order they were taken, so the coin comes first.
    const auto& taken = TToolsManager::Global().GetTakenGifts();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].name, "coin");
    EXPECT_EQ(taken[0].giver, nullptr); // the program-wide list outlives the giver
    EXPECT_TRUE(object.IsToolTaken("key"));
    EXPECT_TRUE(object.AreAllToolsTaken());
    // The list is global, so it is cleared again to keep later tests from seeing these gifts.
    TToolsManager::Global().ClearTakenGifts();
}

// The tree is root, then a locked object needing "saw", then under it an object needing "key" that
// also names "pick" as the tool to open its pocket.
TEST_F(ObjectActions, ToolQueriesOverTheTree) {
    TObject root;
    Prepare(root, R"(<o id="root"/>)");
    auto locked = std::make_unique<TObject>();
    Prepare(*locked, R"(<o id="locked" tool="saw" locked="1"/>)");
    auto inner = std::make_unique<TObject>();
    Prepare(*inner, R"(<o id="inner" tool="key" tooltoopenpocket="pick"/>)");
    locked->AddChild(std::move(inner));
    root.AddChild(std::move(locked));

    FakeTool key("key");
    FakeTool pick("pick");
    FakeTool ghost("net", true, 3);
    // The search reaches "inner" under a locked parent, and "pick" matches through
    // tooltoopenpocket as well as "key" through tool.
    EXPECT_EQ(root.FindObjectForTool(&key)->mName, "inner");
    EXPECT_EQ(root.FindObjectForTool(&pick)->mName, "inner");
    EXPECT_EQ(root.FindObjectNeedingTool("key")->mName, "inner");
    EXPECT_EQ(root.FindObjectNeedingTool("hammer"), nullptr);
    std::set<std::string> tools;
    // With true the locked object's "saw" is left out; with false it is added, giving both names.
    root.CollectNeededTools(tools, true);
    EXPECT_EQ(tools, (std::set<std::string>{"key"}));
    root.CollectNeededTools(tools, false);
    EXPECT_EQ(tools, (std::set<std::string>{"key", "saw"}));
    EXPECT_TRUE(root.AreAllToolsTaken()); // no gifts anywhere

    // An unmatched tool returns an empty hint and leaves mWrongTool set. A matching key returns
    // "WrongTool1" and clears the flag.
    root.mWrongTool = true;
    EXPECT_EQ(root.GetWrongToolHint(&ghost), "");
    EXPECT_TRUE(root.mWrongTool);
    EXPECT_EQ(root.GetWrongToolHint(&key), "WrongTool1");
    EXPECT_FALSE(root.mWrongTool);
    TObjectMouseEvent event = EventAt(0, 0);
    EXPECT_EQ(root.GetHintText(&event), "hint text for root");
}
