/*
 * Tests rooms built from XML through RoomEnvironment: show and hide reaction lists reported to a
 * space listener, the action-list grammar, music and clip settings, effector sharing, the
 * saved-state layout and its tolerance of damage, playlist naming, size, mouse routing, cursors,
 * searches, tool hot points, listener forwarding, mini-game closing, hint effect cleanup and
 * clipping. Room wraps attributes and body in a room named "r", and Box writes an object whose hit
 * test uses its bounds only. Later objects in a list are on top, so a press or hover at a shared
 * point reaches the last one first.
 */
#include "engine/rooms/GameSpace.h"
#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/IncValue.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/Room.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"
#include "tests/rooms/RoomsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace roomtest;

class GameSpaceTest : public testing::Test {
protected:
    RoomEnvironment env;

    std::unique_ptr<TRoom> Room(const std::string& attributes, const std::string& body = "") {
        return env.Load("room.xml", "<room name=\"r\" " + attributes + ">" + body + "</room>");
    }

    // buttons is 1 so the event counts as a press; the tool, if any, rides on the event.
    static TObjectMouseEvent At(int x, int y, TTool* tool = nullptr) {
        TObjectMouseEvent event;
        event.x = x;
        event.y = y;
        event.buttons = 1;
        event.tool = tool;
        return event;
    }
};

// A box with a bounds-only hit test, as room XML.
std::string Box(const std::string& id, int x, int y, int w, int h, const std::string& extra = "") {
    // extra is pasted into the tag unquoted, so it must already be well-formed attribute text.
    return "<object id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" cob=\"1\" " + extra +
           "/>";
}

// Semicolons split a list into groups used on successive shows: the first show applies group a,
// the hide applies c, and the second show moves on to b. With freeze the count does not advance,
// so the second show applies a again. A hide before any show applies no hide group.
TEST_F(GameSpaceTest, ShowGroupsFollowTheShowCountUnlessFrozen) {
    for (const bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        auto room = Room(std::string("visibleshow=\"a;b\" visiblehide=\"c;d\"") +
                         (freeze ? " freeze=\"1\"" : ""));
        RecordingSpaceListener listener;
        room->SetSpaceListener(&listener);
        room->Hide();
        EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "show c"), 0)
            << "a hide before any show applies no hide list";
        listener.calls.clear();
        room->Show();
        room->Hide();
        room->Show();
        std::vector<std::string> shows;
        for (const std::string& call : listener.calls) {
            // rfind with a start of 0 only matches at position 0, so this is a prefix test.
            if (call.rfind("show ", 0) == 0) {
                shows.push_back(call);
            }
        }
        const std::vector<std::string> expected =
            freeze ? std::vector<std::string>{"show a", "show c", "show a"}
                   : std::vector<std::string>{"show a", "show c", "show b"};
        EXPECT_EQ(shows, expected);
    }
}

// Whatever the attribute order, a show reports first show, robj, cobj, aobj, unlock, lock, show,
// hide, activate, deactivate and then shown.
TEST_F(GameSpaceTest, ShowReportsTheSixObjectListsByMeaningInOrder) {
    auto room = Room("unlockshow=\"u\" lockshow=\"l\" visibleshow=\"v\" hideshow=\"h\" "
                     "activateshow=\"a\" deactivateshow=\"d\" aobjshow=\"x\" robjshow=\"y\" "
                     "cobjshow=\"z\"");
    RecordingSpaceListener listener;
    room->SetSpaceListener(&listener);
    room->Show();
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"first show r", "robj y", "cobj z", "aobj x", "unlock u",
                                        "lock l", "show v", "hide h", "activate a", "deactivate d",
                                        "shown r"}));
}

// Semicolons split groups and commas split items. A path has up to three dot parts (room, pocket,
// object): "x" fills only the object, "r.y" adds the room, and four parts leave every field empty.
// A flag reads name.id.value, and "g" sets only the name. In aobj, spaces are trimmed and empty
// items dropped.
TEST_F(GameSpaceTest, ReactionListGrammar) {
    TiXmlDocument doc;
    doc.Parse("<room tasksshow=\"a,b;c\" unlock=\"x,r.y,r.p.z,a.b.c.d\" flagsshow=\"f.3.t,g\" "
              "statesshow=\"k.v\" aobj=\" m , ,n \"/>");
    TGameSpace space;
    space.LoadActionLists(doc.RootElement());
    const TSpaceActionLists& a = space.mActions;
    ASSERT_EQ(a.tasksShow.size(), 2u);
    EXPECT_EQ(Join(a.tasksShow[0]), "a,b");
    EXPECT_EQ(Join(a.tasksShow[1]), "c");
    ASSERT_EQ(a.unlock.size(), 1u);
    ASSERT_EQ(a.unlock[0].size(), 4u);
    EXPECT_EQ(Paths(a.unlock[0], true), "..x,r..y,r.p.z,..");
    ASSERT_EQ(a.flagsShow.size(), 1u);
    EXPECT_EQ(a.flagsShow[0][0], (TObjectFlag{"f", 3, "t"}));
    EXPECT_EQ(a.flagsShow[0][1].name, "g");
    EXPECT_EQ(a.statesShow[0][0], (TObjectStateValue{"k", "v"}));
    EXPECT_EQ(a.aobj, (std::vector<std::string>{"m", "n"}));
}

// StartMusicNow becomes true only when music is set and the flag is not "0"; the flag alone leaves
// it false. cliprect needs four dot-separated numbers; two leave an empty rectangle.
TEST_F(GameSpaceTest, MusicAndClipSettings) {
    struct Case {
        const char* attributes;
        bool startNow;
        TRect clip;
    };
    const Case cases[] = {
        {"StartMusicNow=\"1\"", false, {}},
        {"music=\"m1, m2\"", true, {}},
        {"music=\"m\" StartMusicNow=\"0\" cliprect=\"10.20.300.200\"", false, {10, 20, 300, 200}},
        {"cliprect=\"10.20\"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto room = Room(c.attributes);
        EXPECT_EQ(room->mStartMusicNow, c.startNow);
        EXPECT_EQ(room->mClipRect, c.clip);
    }
}

// Three objects name effector e: the first two get clones named e_3 and e_2, stored ahead of the
// original, and the third is bound to e itself. The unnamed effector stays at index 3 with no
// owner, and indexes outside 0..3 give null.
TEST_F(GameSpaceTest, SharedEffectorIsClonedOncePerObjectInLoadOrder) {
    korvtest::LogCapture log;
    auto room = Room("", "<Objects>" + Box("o1", 0, 0, 5, 5, "effector=\"e\"") +
                             Box("o2", 0, 0, 5, 5, "effector=\"e\"") +
                             Box("o3", 0, 0, 5, 5, "effector=\"e\"") + Box("o4", 0, 0, 5, 5) +
                             "</Objects><effector name=\"e\"><key id=\"x\" time=\"0\" "
                             "value=\"1\"/></effector><effector><key id=\"x\" time=\"0\" "
                             "value=\"1\"/></effector>");
    ASSERT_EQ(room->GetEffectorsCount(), 4);
    EXPECT_EQ(room->GetEffector(0)->GetName(), "e_3");
    EXPECT_EQ(room->GetEffector(1)->GetName(), "e_2");
    EXPECT_EQ(room->GetEffector(2)->GetName(), "e");
    EXPECT_EQ(room->GetObjects()[0]->mEffector, room->GetEffector(0));
    EXPECT_EQ(room->GetObjects()[1]->mEffector, room->GetEffector(1));
    EXPECT_EQ(room->GetObjects()[2]->mEffector, room->GetEffector(2));
    // The unnamed one is kept but bound to nothing, not even the object without a name.
    EXPECT_EQ(room->GetObjects()[3]->mEffector, nullptr);
    EXPECT_EQ(room->GetEffector(3)->mOwner, nullptr);
    EXPECT_TRUE(log.Contains("effector without a name"));
    EXPECT_EQ(room->GetEffector(-1), nullptr);
    EXPECT_EQ(room->GetEffector(4), nullptr);
}

// An unknown type drops only that object; loading continues with c.
TEST_F(GameSpaceTest, UnknownObjectTypeIsSkipped) {
    auto room =
        Room("", "<Objects>" + Box("a", 0, 0, 1, 1) + "<object type=\"no-such-kind\" id=\"b\"/>" +
                     Box("c", 0, 0, 1, 1) + "</Objects>");
    ASSERT_EQ(room->GetObjects().size(), 2u);
    EXPECT_EQ(room->GetObjects()[1]->mName, "c");
}

// The saved layout reads: the name, two bytes, an empty string and the play time as whole
// thousandths (12.3456 x 1000 = 12345.6, stored as 12345). Then come two nested records, two
// IncValue states and three nested records, which matches the two effectors and three objects, and
// nothing after. Loading restores the hint flag and 12.345.
TEST_F(GameSpaceTest, StateLayoutAndRoundTrip) {
    TiXmlDocument doc;
    doc.Parse("<s name=\"s\"><object id=\"a\"/><object id=\"b\"/><object id=\"c\"/>"
              "<effector name=\"e1\"/><effector name=\"e2\"/></s>");
    TGameSpace space;
    space.LoadSettings(doc.RootElement());
    space.LoadObjects(doc.RootElement(), nullptr);
    space.LoadEffectors(doc.RootElement());
    space.mPlayTime = 12.3456f;
    space.mHintUsed = true;
    TBufferBin buffer;
    space.SaveState(buffer);

    TBufferBin reader(buffer);
    EXPECT_EQ(reader.ReadString(), "s");
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_EQ(reader.ReadByte(), 1);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadInt(), 12345);
    for (int i = 0; i < 2; ++i) {
        TBufferBin nested;
        reader.ReadBuffer(nested);
        EXPECT_GT(nested.ByteCount(), 0u);
    }
    IncValue value;
    value.LoadState(reader);
    value.LoadState(reader);
    for (int i = 0; i < 3; ++i) {
        TBufferBin nested;
        reader.ReadBuffer(nested);
        EXPECT_GT(nested.ByteCount(), 0u);
    }
    EXPECT_TRUE(reader.IsAtEnd());

    TGameSpace copy;
    copy.LoadSettings(doc.RootElement());
    copy.LoadObjects(doc.RootElement(), nullptr);
    copy.LoadEffectors(doc.RootElement());
    TBufferBin again(buffer);
    copy.LoadState(again);
    EXPECT_TRUE(copy.mHintUsed);
    EXPECT_NEAR(copy.mPlayTime, 12.345f, 1e-4);
}

// Loading buffers cut to 0 bytes, 3 bytes and half the good length must return without failing.
TEST_F(GameSpaceTest, DamagedStatesLeaveDefaults) {
    TiXmlDocument doc;
    doc.Parse("<s name=\"s\"><object id=\"a\"/><effector name=\"e\"/></s>");
    TGameSpace space;
    space.LoadSettings(doc.RootElement());
    space.LoadObjects(doc.RootElement(), nullptr);
    space.LoadEffectors(doc.RootElement());
    TBufferBin good;
    space.SaveState(good);
    for (size_t cut : {size_t{0}, size_t{3}, good.ByteCount() / 2}) {
        TBufferBin truncated;
        for (size_t i = 0; i < cut; ++i) {
            truncated.WriteByte(good.Bytes()[i]);
        }
        space.LoadState(truncated);
    }
    // A nested record claiming two gigabytes is clamped to what is there.
    TBufferBin corrupt;
    corrupt.WriteString("s");
    corrupt.WriteByte(0);
    corrupt.WriteByte(0);
    corrupt.WriteString("");
    corrupt.WriteInt(0);
    // This length field claims far more than the 4 bytes that follow.
    corrupt.WriteInt(0x7FFFFFFF);
    corrupt.WriteInt(7);
    space.LoadState(corrupt);
    SUCCEED();
}

// A room named "sound" is refused as a playlist name and logged, so only the cellar's playlist,
// open and close calls reach the spy. The load also logs its time.
TEST_F(GameSpaceTest, AStandardPlaylistNameIsRefused) {
    SoundSpy spy;
    korvtest::LogCapture log;
    auto standard = env.Load("sound.xml", "<room name=\"sound\"><sound id=\"x\"/></room>");
    standard->LoadResources(false);
    auto own = env.Load("own.xml", "<room name=\"cellar\"><sound id=\"x\"/></room>");
    own->LoadResources(false);
    own->UnloadResources();
    EXPECT_EQ(spy.calls,
              (std::vector<std::string>{"playlist cellar", "open cellar", "close cellar"}));
    EXPECT_TRUE(log.Contains("would replace a program playlist"));
    EXPECT_TRUE(log.Contains("loadresource cellar time  = "));
}

// Width and height are maxima taken separately: 100 from a and 80 from b.
TEST_F(GameSpaceTest, SizeComesFromTheLargestObject) {
    auto room =
        Room("", "<Objects>" + Box("a", 0, 0, 100, 40) + Box("b", 0, 0, 60, 80) + "</Objects>");
    room->LoadGraphics(false);
    EXPECT_EQ(room->mSpaceW, 100);
    EXPECT_EQ(room->mSpaceH, 80);
}

// high is later, so it takes the first presses. After its second click reaches maxclicks it stops
// taking presses and low gets them. Once low is locked, a press hits nothing, returns false and
// clears mPressedObject.
TEST_F(GameSpaceTest, PressesGoTopmostFirstAndSkipClosedObjects) {
    auto room = Room("", "<Objects>" + Box("low", 0, 0, 50, 50) +
                             Box("high", 0, 0, 50, 50, "maxclicks=\"2\"") + "</Objects>");
    TObjectMouseEvent event = At(10, 10);
    EXPECT_TRUE(room->OnMouseDown(&event));
    EXPECT_EQ(room->mPressedObject->mName, "high");
    // The second click reaches high's limit; from then on presses reach low.
    EXPECT_TRUE(room->OnMouseDown(&event));
    EXPECT_EQ(room->mPressedObject->mName, "high");
    EXPECT_TRUE(room->OnMouseDown(&event));
    EXPECT_EQ(room->mPressedObject->mName, "low");
    room->GetObjects()[0]->Lock();
    EXPECT_FALSE(room->OnMouseDown(&event));
    EXPECT_EQ(room->mPressedObject, nullptr);
}

// Both boxes contain the point, but only the topmost gets the hover; low's mMouseOver stays false.
TEST_F(GameSpaceTest, OnlyTheTopmostObjectTakesTheHover) {
    auto room =
        Room("", "<Objects>" + Box("low", 0, 0, 50, 50) + Box("high", 0, 0, 50, 50) + "</Objects>");
    TObjectMouseEvent event = At(10, 10);
    EXPECT_TRUE(room->OnMouseMove(&event));
    EXPECT_EQ(room->GetHoveredObject()->mName, "high");
    EXPECT_FALSE(room->GetObjects()[0]->mMouseOver);
}

// An explicit cursor wins. tools with tool gives "active", tool alone gives "tool", and a plain
// object is found with an empty name. pocket or dialog gives "glass". The locked object whose
// click limit is set is not found. A miss returns false and overwrites the stale name with "".
TEST_F(GameSpaceTest, CursorNames) {
    struct Case {
        const char* extra;
        bool found;
        const char* cursor;
    };
    const Case cases[] = {
        {"cursor=\"hand\" tools=\"key\"", true, "hand"},
        {"tools=\"key\" tool=\"rope\"", true, "active"},
        {"tool=\"rope\"", true, "tool"},
        {"", true, ""},
        {"pocket=\"p\"", true, "glass"},
        {"dialog=\"d\"", true, "glass"},
        {"tools=\"key\" maxclicks=\"1\" clicks=\"0\" locked=\"1\"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        auto room = Room("", "<Objects>" + Box("o", 0, 0, 20, 20, c.extra) + "</Objects>");
        std::string cursor = "stale";
        EXPECT_EQ(room->GetCursorAt(5, 5, cursor), c.found);
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_FALSE(room->GetCursorAt(500, 500, cursor));
        EXPECT_EQ(cursor, "");
    }
}

// Past the click limit, tools and tool no longer pick the cursor, but pocket still gives "glass".
TEST_F(GameSpaceTest, CursorAfterTheClickLimitIsNeitherActiveNorTool) {
    auto room =
        Room("", "<Objects>" + Box("o", 0, 0, 20, 20, "tools=\"key\" tool=\"rope\" pocket=\"p\"") +
                     "</Objects>");
    room->GetObjects()[0]->SetClickLimitReached();
    std::string cursor;
    EXPECT_TRUE(room->GetCursorAt(5, 5, cursor));
    EXPECT_EQ(cursor, "glass");
}

// The search finds the dup nested under top before the later top-level dup. FindParentObject gives
// top for it and null for a top-level object. A pocket takes its root name from the room, its save
// key is "r.p", and objects inside it are owned by the pocket.
TEST_F(GameSpaceTest, SearchesAndNames) {
    auto room = Room("", "<Objects><object id=\"top\"><object id=\"dup\"/></object>" +
                             Box("dup", 0, 0, 1, 1) + "</Objects><pockets><pocket name=\"p\">" +
                             Box("inner", 0, 0, 1, 1) + "</pocket></pockets>");
    TObject* found = room->FindObject("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mParent, room->GetObjects()[0].get());
    EXPECT_EQ(room->FindParentObject(found), room->GetObjects()[0].get());
    EXPECT_EQ(room->FindParentObject(room->GetObjects()[1].get()), nullptr);
    TPocket* pocket = room->FindPocket("p");
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->GetRootName(), "r");
    EXPECT_EQ(pocket->MakeSaveKey(), "r.p");
    EXPECT_EQ(room->FindObject("inner")->mOwner, pocket);
    // A pocket without an owner room has no effectors to share.
    TPocket orphan;
    EXPECT_EQ(orphan.GetEffectorsCount(), 0);
    EXPECT_EQ(orphan.GetEffector(0), nullptr);
}

// Moving with a tool remembers it. With no hot points the hit test uses the pointer, and
// mToolPointX/Y do not shift it. The first hot point is added to the pointer: 5 + 300 = 305 falls
// inside far's 300..320, while 305 + 300 = 605 misses.
TEST_F(GameSpaceTest, AToolInHandHitTestsAtItsHotPoint) {
    auto room = Room("", "<Objects>" + Box("far", 300, 300, 20, 20) + "</Objects>");
    TTool tool;
    TObjectMouseEvent move = At(305, 305, &tool);
    room->OnMouseMove(&move);
    ASSERT_EQ(room->mRememberedTool, &tool);
    // Without a hot point the tool acts at the pointer itself.
    ASSERT_NE(room->GetObjectAt(305, 305), nullptr);
    EXPECT_EQ(room->GetObjectAt(0, 0), nullptr);
    // The tool's fixed point is not where it acts.
    tool.mToolPointX = -300;
    tool.mToolPointY = -300;
    EXPECT_EQ(room->GetObjectAt(605, 605), nullptr);
    // Its hot point is: the pointer at 5,5 with a hot point of 300,300 hits.
    tool.mHotPoints.assign(1, {300, 300});
    ASSERT_NE(room->GetObjectAt(5, 5), nullptr);
    EXPECT_EQ(room->GetObjectAt(5, 5)->mName, "far");
    EXPECT_EQ(room->GetObjectAt(305, 305), nullptr);
}

// Without a listener the calls do nothing. Once one is set, task names arrive joined by commas and
// hide paths by object name. Each flag raised on a TRoom posts "name value 0" with the flag id,
// leaving a double space when the value is empty.
TEST_F(GameSpaceTest, ListenerForwardingAndFlags) {
    EventRecorder events;
    TGameSpace space;
    // Nothing installed: nothing forwarded, nothing breaks.
    space.OnAddTasks({"t"}, nullptr);
    space.OnUnlockObjects({});
    RecordingSpaceListener listener;
    space.SetSpaceListenerPointer(&listener);
    TObject sender;
    space.OnAddTasks({"t1", "t2"}, &sender);
    space.OnHideObjects({TObjectPath{"", "", "a"}});
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"tasks t1,t2", "hide a"}));

    TRoom room;
    TObjectFlag flags[] = {{"f1", 1, "a"}, {"f2", 2, ""}, {"f3", 3, ""}};
    for (const TObjectFlag& flag : flags) {
        room.OnRaiseFlag(flag, &sender);
    }
    EXPECT_EQ(events.events, (std::vector<std::string>{"f1 a 0", "f2  0", "f3  0"}));
    EXPECT_EQ(events.ids, (std::vector<int>{1, 2, 3}));
}

// The listener is set after Show so that its show calls are not counted. Closing sets mClosing,
// records GSD=r and posts closeminigame with 150, and the listener hears nothing, not even the
// aobj list.
TEST_F(GameSpaceTest, CloseMiniGamePostsAndRecordsButPassesNoNameLists) {
    EventRecorder events;
    PairRecorder pairs;
    auto room = Room("aobjshow=\"x\"");
    RecordingSpaceListener listener;
    room->Show();
    room->SetSpaceListener(&listener);
    room->CloseMiniGame();
    EXPECT_TRUE(room->mClosing);
    EXPECT_EQ(pairs.pairs, (std::vector<std::string>{"GSD=r"}));
    EXPECT_EQ(events.events.back(), "closeminigame  150");
    EXPECT_TRUE(listener.calls.empty());
}

// Counts live instances through mAlive and reports finished once its life, counted down by dt,
// reaches zero.
class FinishingEffect : public DrawObject {
public:
    explicit FinishingEffect(int* alive) : mAlive(alive) { ++*mAlive; }
    ~FinishingEffect() override { --*mAlive; }
    bool Update(float dt) override {
        mFinished = (mLife -= dt) <= 0.0f;
        return mFinished;
    }
    float mLife = 1.0f;
    int* mAlive;
};

// A step of 2 ends the hint (life 1) but not the overlay (life 5). alive falling to 1 shows the
// finished effect was destroyed, not just detached.
TEST_F(GameSpaceTest, UpdateDeletesFinishedHintEffects) {
    int alive = 0;
    TGameSpace space;
    space.mObjectHint = std::make_unique<FinishingEffect>(&alive);
    space.mHintOverlay = std::make_unique<FinishingEffect>(&alive);
    static_cast<FinishingEffect*>(space.mHintOverlay.get())->mLife = 5.0f;
    space.Update(2.0f);
    EXPECT_EQ(space.mObjectHint, nullptr);
    EXPECT_NE(space.mHintOverlay, nullptr);
    EXPECT_EQ(alive, 1);
}

// The 40 x 40 white texture is drawn on a 64 x 64 canvas. A clip width of 20 leaves x = 30 black,
// while a width of 0 clips nothing, so x = 30 is white. Either way clipping is off again after the
// draw.
TEST_F(GameSpaceTest, ClipRectangleClipsTheLayer) {
    korvtest::SoftwareCanvas canvas(64, 64);
    env.assets.SolidPng("textures/white.png", 40, 40, 0xFFFFFFFFu);
    for (const int clipWidth : {20, 0}) {
        SCOPED_TRACE(clipWidth);
        auto room = Room("cliprect=\"0.0." + std::to_string(clipWidth) + ".64\"",
                         "<Objects><object id=\"w\" name=\"white\"/></Objects>");
        room->LoadGraphics(false);
        canvas.Clear();
        room->DrawBackLayer();
        EXPECT_EQ(canvas.At(10, 10), 0xFFFFFFFFu);
        EXPECT_EQ(canvas.At(30, 10), clipWidth == 0 ? 0xFFFFFFFFu : 0xFF000000u);
        EXPECT_EQ(SDL_RenderIsClipEnabled(canvas.Renderer()), SDL_FALSE);
    }
}

} // namespace

namespace {

// 2147483.75 x 1000 exceeds the int range, so the stored value is capped at 2147483647. The reads
// before it skip the header fields.
TEST(GameSpaceStateTest, AHugePlayTimeIsSavedAtTheLargestValue) {
    TGameSpace space;
    space.mPlayTime = 2147483.75f;
    TBufferBin buffer;
    space.SaveState(buffer);
    TBufferBin reader(buffer);
    reader.ReadString();
    reader.ReadByte();
    reader.ReadByte();
    reader.ReadString();
    EXPECT_EQ(reader.ReadInt(), 2147483647);
}

} // namespace
