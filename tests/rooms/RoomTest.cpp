/*
 * Drives the room engine through gtest by building room XML in memory with the Box and Room
 * helpers, loading it through a RoomEnvironment, and checking what loading, showing, updating,
 * drawing, clicking, saving and closing pockets leave in the room's fields or report to spies.
 * Recorders such as EventRecorder, PairRecorder, SoundSpy, LogCapture and SoftwareCanvas are
 * created before the room they watch, so they catch what the room sends while it loads and runs.
 * Several tests touch process-wide state: the object factory, the global tools manager, the item
 * and tip panels, and the assets root. The tests that set the item or tip panel set it back to
 * null before returning. Many assertions index GetObjects directly, relying on objects keeping the
 * order of their elements.
 */
#include "engine/rooms/Room.h"
#include "engine/core/BufferBin.h"
#include "engine/core/File.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/ObjectsManager.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/Fader.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/ItemsList.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/RoomBackdrop.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ShowPocketEffector.h"
#include "engine/scene/Tool.h"
#include "tests/rooms/RoomsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace roomtest;

// Builds one self-closing object element with id, position and size, always adding cob="1". The
// extra text is pasted in as raw attributes, so it must already be well-formed, such as
// tools="key". For example, Box("a", 1, 2, 3, 4) gives <object id="a" x="1" y="2" w="3" h="4"
// cob="1" />.
std::string Box(const std::string& id, int x, int y, int w, int h, const std::string& extra = "") {
    return "<object id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" cob=\"1\" " + extra +
           "/>";
}

// Builds a pointer event at design coordinates with buttons set to 1, as the presses here need.
// Every other field keeps the value the default-constructed TObjectMouseEvent gives it.
TObjectMouseEvent At(int x, int y) {
    TObjectMouseEvent event;
    event.x = x;
    event.y = y;
    event.buttons = 1;
    return event;
}

// Exact, case-sensitive match against each entry in turn. An empty list gives false.
bool Has(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Each test gets a fresh RoomEnvironment. Room wraps the attributes and body in <room name="r">
// and loads the result as room.xml, so every room made through it is named r. The expected save
// keys and log lines such as "room r: ..." depend on that name.
class RoomTest : public testing::Test {
protected:
    RoomEnvironment env;

    std::unique_ptr<TRoom> Room(const std::string& attributes, const std::string& body = "") {
        return env.Load("room.xml", "<room name=\"r\" " + attributes + ">" + body + "</room>");
    }
};

// Only elements inside <Objects> become objects: the stray top-level object named ignored is not
// counted. With no pockets, lists or globaltools in the body, those members stay empty or null.
TEST_F(RoomTest, MenuLikeRoomHoldsOnlyItsObjects) {
    auto room = Room("folder=\"textures/menu/\"", "<Objects>" + Box("sky", 0, 0, 10, 10) +
                                                      Box("lamp", 0, 0, 10, 10) +
                                                      "</Objects><object id=\"ignored\"/>");
    ASSERT_EQ(room->GetObjects().size(), 2u);
    EXPECT_TRUE(room->GetObjects()[0]->mCheckOnlyBounds);
    EXPECT_TRUE(room->mPockets.empty());
    EXPECT_TRUE(room->mItemsLists.empty());
    EXPECT_EQ(room->mRoomTools, nullptr);
    // The room hooks itself in as both listener and owner of the objects it loads, checked here on
    // the second one.
    EXPECT_EQ(room->GetObjects()[1]->mListener, room.get());
    EXPECT_EQ(room->GetObjects()[1]->mOwner, room.get());
}

// A file that cannot be read still resets mCurrentListIndex from 5 to 0. It leaves the room
// without objects and writes at least one log line.
TEST_F(RoomTest, MissingFileLeavesAnEmptyRoom) {
    korvtest::LogCapture log;
    TRoom room;
    room.mCurrentListIndex = 5;
    room.LoadFromFile("no-such-room.xml");
    EXPECT_TRUE(room.GetObjects().empty());
    EXPECT_EQ(room.mCurrentListIndex, 0);
    EXPECT_FALSE(log.Lines().empty());
}

// Concatenates text the given number of times; zero or a negative count gives an empty string. For
// example, Repeat("<object>", 3) yields three opening tags, which is how the deep nesting below is
// built.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Two loads. The first nests 20000 tags, past kMaxXmlDepth, so the whole file is refused and
// logged. The second nests objects kMaxObjectNesting + 30 deep and pockets kMaxPocketNesting + 4
// deep; the room keeps exactly the limit of each, logs each cut once, and still draws.
TEST_F(RoomTest, DeepNestingLoadsToItsLimitsAndTheRoomPlays) {
    korvtest::SoftwareCanvas canvas(32, 32);
    // One solid 4 x 4 picture, so a single pixel read shows whether the top object drew.
    env.assets.SolidPng("textures/dot.png", 4, 4, 0xFFFF0000u);
    {
        // The room that exhausted the stack: the file is refused, the room stays empty.
        korvtest::LogCapture log;
        auto room = Room("", "<Objects>" + Repeat("<object>", 20000) + Repeat("</object>", 20000) +
                                 "</Objects>");
        EXPECT_TRUE(room->GetObjects().empty());
        EXPECT_TRUE(log.Contains("nested deeper than " + std::to_string(kMaxXmlDepth)));
    }
    korvtest::LogCapture log;
    // Thirty levels past the limit, so the walk below must stop at exactly kMaxObjectNesting
    // rather than at the nesting written.
    const int levels = kMaxObjectNesting + 30;
    auto room = Room("", "<Objects>" + Repeat("<object name=\"dot\" x=\"1\">", levels) +
                             Repeat("</object>", levels) + "</Objects><pockets>" +
                             Repeat("<pocket name=\"p\">", kMaxPocketNesting + 4) +
                             Repeat("</pocket>", kMaxPocketNesting + 4) + "</pockets>");
    // Depth is counted by following only the first child at each level until an object has none.
    // The top object counts as level one.
    int objectLevels = 0;
    for (TObject* object = room->GetObjects().front().get(); object != nullptr;
         object = object->mChildren.empty() ? nullptr : object->mChildren.front().get()) {
        ++objectLevels;
    }
    EXPECT_EQ(objectLevels, kMaxObjectNesting);
    EXPECT_TRUE(log.Contains("room r: objects nested deeper than " +
                             std::to_string(kMaxObjectNesting) + " skipped"));
    int pocketLevels = 0;
    // The same walk over pockets, starting at the room itself. Each space that still has pockets
    // adds one, so a room with one pocket level counts 1. The assignment requires each pocket to
    // be usable as a TRoom.
    for (TRoom* space = room.get(); !space->mPockets.empty();
         space = space->mPockets.front().get()) {
        ++pocketLevels;
    }
    EXPECT_EQ(pocketLevels, kMaxPocketNesting);
    EXPECT_TRUE(log.Contains("room r: pockets nested deeper than " +
                             std::to_string(kMaxPocketNesting) + " skipped"));
    // What loaded plays: the top object draws.
    room->LoadGraphics(false);
    room->Show();
    room->Update(0.1f);
    canvas.Clear();
    room->DrawBackLayer();
    EXPECT_EQ(canvas.At(2, 2), 0xFFFF0000u);
}

// The animation-file placeholder kind, as the object kinds will register it.
class AnimSlot : public TObject {
public:
    // Reporting kObjectAnimFile is all this kind does. It lets the room pick it as a slot that an
    // animation file can fill.
    int GetType() override { return kObjectAnimFile; }
};

TEST_F(RoomTest, AnimationFilesPairWithAnimFileObjectsInTurn) {
    // The factory is shared by the whole process, so the kind is registered only if no earlier
    // test has added it. A second Register call is never made.
    if (!TObjectFactory::Instance().IsRegistered("animfile")) {
        TObjectFactory::Instance().Register("animfile",
                                            [] { return std::make_unique<AnimSlot>(); });
    }
    // Animation files are written before the room loads, because the room reads them while loading
    // its Common element.
    env.assets.Write("anim1.xml", "<a><object id=\"from1\"/></a>");
    env.assets.Write("anim2.xml", "<a><object id=\"from2\"/><effector name=\"fx\"/></a>");
    // This path leads out of the assets folder. The room must not read it, so no object named
    // escaped may appear.
    env.assets.Write("../outside.xml", "<a><object id=\"escaped\"/></a>");
    korvtest::LogCapture log;
    // Files are paired with slots in the order listed. broken.xml is never written, so it fails;
    // ../outside.xml is refused. Each of them still uses up one slot.
    auto room = Room("", "<Common animfiles=\"broken.xml,../outside.xml,anim1.xml,anim2.xml\"/>"
                         "<Objects><object type=\"animfile\" id=\"slot1\"/><object "
                         "type=\"animfile\" id=\"slot2\"/><object type=\"animfile\" "
                         "id=\"slot3\"/><object id=\"plain\" effector=\"fx\"/></Objects>");
    // The broken file and the refused one take the first two slots; the first
    // good file fills the third, the second joins the room.
    ASSERT_EQ(room->GetObjects().size(), 5u);
    // slot1 and slot2, spent on the failing file and the refused one, stay childless.
    EXPECT_TRUE(room->GetObjects()[0]->mChildren.empty());
    EXPECT_TRUE(room->GetObjects()[1]->mChildren.empty());
    ASSERT_EQ(room->GetObjects()[2]->mChildren.size(), 1u);
    EXPECT_EQ(room->GetObjects()[2]->mChildren[0]->mName, "from1");
    // Index 3 is the room's own plain object; anim2's object comes after it at index 4, since no
    // slot was left for that file.
    EXPECT_EQ(room->GetObjects()[4]->mName, "from2");
    EXPECT_EQ(room->FindObject("escaped"), nullptr);
    EXPECT_TRUE(log.Contains("animation file \"../outside.xml\" refused"));
    // Effectors of animation files load and bind after the room's own.
    ASSERT_EQ(room->GetEffectorsCount(), 1);
    EXPECT_EQ(room->GetObjects()[3]->mEffector, room->GetEffector(0));
}

// Tools under a room's own <tools> go to the process-wide TToolsManager, marked global and tagged
// with the owning room's name. Tools inside <globaltools> become that room's mRoomTools. The
// second room lists the same key and rope, yet the global list stays at two and the key's owner
// stays r.
TEST_F(RoomTest, ProgramWideAndRoomTools) {
    const std::string tools =
        "<tools><tool id=\"key\" folder=\"key/\"/><tool id=\"rope\"/></tools>";
    auto first = Room("", tools + "<globaltools><tools><tool id=\"lamp\" parts=\"2\"/>"
                                  "</tools></globaltools>");
    // An empty <globaltools> element gives this room no mRoomTools at all.
    auto second =
        env.Load("other.xml", "<room name=\"o\">" + tools + "<globaltools></globaltools></room>");
    TToolsManager& global = TToolsManager::Global();
    ASSERT_EQ(global.GetTools().size(), 2u);
    EXPECT_EQ(global.FindTool("key")->mOwnerName, "r");
    EXPECT_TRUE(global.FindTool("key")->mGlobal);
    EXPECT_TRUE(global.FindTool("key")->IsComplete());
    ASSERT_NE(first->mRoomTools, nullptr);
    TTool* lamp = first->mRoomTools->FindTool("lamp");
    ASSERT_NE(lamp, nullptr);
    // lamp was declared with parts="2"; the test expects one part counted as taken after loading.
    EXPECT_EQ(lamp->mTakenCount, 1);
    EXPECT_FALSE(lamp->mGlobal);
    EXPECT_EQ(second->mRoomTools, nullptr);
}

// Each entry of vac is resolved into room, pocket and object. box lies in pocket p2, so it becomes
// r.p2.box. r2.x names another room and gets an empty pocket part, giving r2..x. box2 is found
// nowhere, so it is placed in room r with an empty pocket part, giving r..box2.
TEST_F(RoomTest, PathsWithoutARoomResolveToTheRoomAndThePocketHoldingTheObject) {
    auto room = Room("", "<Objects>" + Box("lever", 0, 0, 5, 5, "vac=\"box,r2.x,box2\"") +
                             "</Objects><pockets><pocket name=\"p1\">" + Box("a", 0, 0, 5, 5) +
                             "</pocket><pocket name=\"p2\">" + Box("box", 0, 0, 5, 5) +
                             "</pocket></pockets>");
    // One comma list in vac becomes one group of paths.
    const TObjectPathGroups& lists = room->GetObjects()[0]->mVisibleAfterClick;
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Paths(lists[0], true), "r.p2.box,r2..x,r..box2");
}

// Pocket p has no boxobj, so its rectangle is taken from its first object: 30, 40, 200, 100.
// Pocket q names second as its box object, which supplies y 70, w 80 and h 90. q's own x="5"
// replaces the box's x of 60, giving 5, 70, 80, 90.
TEST_F(RoomTest, PocketRectangleFromItsBoxObject) {
    auto room =
        Room("", "<pockets><pocket name=\"p\">" + Box("first", 30, 40, 200, 100) +
                     Box("second", 0, 0, 10, 10) +
                     "</pocket><pocket name=\"q\" "
                     "x=\"5\" boxobj=\"second\">" +
                     Box("a", 1, 1, 1, 1) + Box("second", 60, 70, 80, 90) + "</pocket></pockets>");
    TPocket* p = room->FindPocket("p");
    EXPECT_EQ((TRect{p->mSpaceX, p->mSpaceY, p->mSpaceW, p->mSpaceH}), (TRect{30, 40, 200, 100}));
    TPocket* q = room->FindPocket("q");
    EXPECT_EQ((TRect{q->mSpaceX, q->mSpaceY, q->mSpaceW, q->mSpaceH}), (TRect{5, 70, 80, 90}));
    // A pocket records the room that holds it and uses that room's folder.
    EXPECT_EQ(q->mOwnerRoom, room.get());
    EXPECT_EQ(q->mFolder, room->mFolder);
}

// From the room, FindPocket reaches a and b but not the third level c. From b, c is one level down
// and is found. The save key joins room and pocket names with dots, so b's key is r.a.b.
TEST_F(RoomTest, FindPocketReachesTwoLevels) {
    auto room = Room("", "<pockets><pocket name=\"a\"><pocket name=\"b\"><pocket name=\"c\"/>"
                         "</pocket></pocket></pockets>");
    ASSERT_NE(room->FindPocket("a"), nullptr);
    ASSERT_NE(room->FindPocket("b"), nullptr);
    EXPECT_EQ(room->FindPocket("c"), nullptr);
    EXPECT_EQ(room->FindPocket("b")->FindPocket("c")->mName, "c");
    EXPECT_EQ(room->FindPocket("b")->MakeSaveKey(), "r.a.b");
}

// Items made by the test factory: "<item objects="a,b" reserve="1" gift="key"/>".
class TestItem : public ItemsListItem {
public:
    // An item counts as found only when its found attribute was set; the elapsed time is ignored.
    bool Update(float dt) override {
        (void)dt;
        return found;
    }
    // Missing attributes fall back to an empty string, false or 0. The objects attribute is split
    // on commas into objectIds, and gift fills only the name of mToolGift.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override {
        (void)folder;
        id = GetStringAttribute(element, "id", "");
        mReserve = GetBoolAttribute(element, "reserve", false);
        mToolGift.name = GetStringAttribute(element, "gift", "");
        found = GetBoolAttribute(element, "found", false);
        mNeededCount = GetIntAttribute(element, "needed", 0);
        GetStringListAttribute(element, "objects", ',', objectIds);
    }
    // Kept only by this test item, so that ListIds can show which items were kept and in what
    // order.
    std::string id;
    bool found = false;
    std::vector<std::string> objectIds;
};

// Joins the ids of mItems with commas, in list order. The static_cast holds because the fixture's
// factory makes only TestItem, for type test.
std::string ListIds(const ItemsList& list) {
    std::string out;
    for (const auto& item : list.mItems) {
        out += (out.empty() ? "" : ",") + static_cast<TestItem*>(item.get())->id;
    }
    return out;
}

class ItemsListTest : public RoomTest {
protected:
    // Installs an item factory that makes a TestItem for type test and returns null for any other
    // type. A list of another type therefore ends up empty.
    void SetUp() override {
        mRooms.mMakeItemsListItem = [](const std::string& type) -> std::unique_ptr<ItemsListItem> {
            return type == "test" ? std::make_unique<TestItem>() : nullptr;
        };
    }
    // Parses the string in memory and loads the list from its root element without any room or
    // file.
    static void Read(ItemsList& list, const std::string& xml) {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        list.LoadFromXml(doc.RootElement());
    }

    // A member of the fixture, so its item factory stays in place for the whole test.
    korvtest::FakeRoomsHost mRooms;
};

// count 7 with five regular items and four reserve ones. All five regular items come first, then
// reserves are taken from the last one backwards until seven are held: r4, then r3.
TEST_F(ItemsListTest, ReserveItemsFillFromTheBack) {
    ItemsList list;
    Read(list, "<list type=\"test\" count=\"7\"><item id=\"1\"/><item id=\"r1\" reserve=\"1\"/>"
               "<item id=\"2\"/><item id=\"r2\" reserve=\"1\"/><item id=\"3\"/><item id=\"r3\" "
               "reserve=\"1\"/><item id=\"4\"/><item id=\"r4\" reserve=\"1\"/><item id=\"5\"/>"
               "</list>");
    EXPECT_EQ(ListIds(list), "1,2,3,4,5,r4,r3");
    EXPECT_EQ(list.mAllItems.size(), 7u);
    // count 3 is smaller than the five regular items. All five are still kept, and the list is
    // marked to close after completion.
    ItemsList small;
    Read(small, "<list type=\"test\" count=\"3\"><item id=\"1\"/><item id=\"2\"/><item "
                "id=\"3\"/><item id=\"4\"/><item id=\"5\"/></list>");
    EXPECT_EQ(ListIds(small), "1,2,3,4,5");
    EXPECT_TRUE(small.mCloseAfterComplete);
    ItemsList none;
    // No item of type other can be made, so the list is empty and counts as completed.
    Read(none, "<list type=\"other\"><item id=\"1\"/></list>");
    EXPECT_TRUE(none.mItems.empty());
    EXPECT_TRUE(none.IsCompleted());
}

// a is found and carries the key gift, b is found without a gift, and c carries a gift but is not
// found. Calling FindTool twice posts a single findtool event, and only a is marked as notified.
TEST_F(ItemsListTest, AFoundGiftIsReportedOnce) {
    EventRecorder events;
    ItemsList list;
    Read(list, "<list type=\"test\"><item id=\"a\" found=\"1\" gift=\"key\"/><item id=\"b\" "
               "found=\"1\"/><item id=\"c\" gift=\"rope\"/></list>");
    TRoom room;
    // A bare room serves as the listener so the list has somewhere to send its report.
    list.mListener = &room;
    list.FindTool(0.1f);
    list.FindTool(0.1f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"findtool  500"}));
    EXPECT_TRUE(list.mItems[0]->mNotified);
    EXPECT_FALSE(list.mItems[1]->mNotified);
}

// Objects a and c ask for 5 clicks and b for 99999999. The list's single item is pointed at a and
// b only, then the click limits are applied again.
TEST_F(ItemsListTest, RoomListsLimitClicksAndCompleteThroughTheRoom) {
    EventRecorder events;
    auto room = Room("", "<Objects>" + Box("a", 0, 0, 5, 5, "maxclicks=\"5\"") +
                             Box("b", 0, 0, 5, 5, "maxclicks=\"99999999\"") +
                             Box("c", 0, 0, 5, 5, "maxclicks=\"5\"") +
                             "</Objects><lists><list type=\"test\" visible=\"x,y\" "
                             "flags=\"done\"><item id=\"i\"/></list></lists>");
    ASSERT_EQ(room->mItemsLists.size(), 1u);
    ItemsList* list = room->mItemsLists[0].get();
    EXPECT_EQ(list->mListener, room.get());
    EXPECT_TRUE(room->mHasLists);
    EXPECT_EQ(room->GetCurrentItemsList(), list);
    // Items name their objects after loading here; limit the clicks again.
    for (auto& object : room->GetObjects()) {
        list->mItems[0]->mObjects.push_back(object.get());
    }
    list->mItems[0]->mObjects.pop_back();
    // After limiting, a goes from 5 to 1 click. b keeps its very large value, and c, not named by
    // any item, keeps 5.
    room->LimitListObjectClicks();
    EXPECT_EQ(room->GetObjects()[0]->mMaxClicks, 1);
    EXPECT_EQ(room->GetObjects()[1]->mMaxClicks, 99999999);
    EXPECT_EQ(room->GetObjects()[2]->mMaxClicks, 5);

    RecordingSpaceListener listener;
    room->SetSpaceListener(&listener);
    // Completion goes through the room: the visible list x,y reaches the space listener as one
    // show call, and the flag done is posted as one event.
    room->OnItemsListCompleted(list);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"show x,y"}));
    EXPECT_EQ(events.events, (std::vector<std::string>{"done  0"}));

    // With a single list, only index 0 is valid. Negative indexes and indexes of 1 or more all
    // give no current list.
    for (const int index : {-1, -7, 1, 100}) {
        room->mCurrentListIndex = index;
        EXPECT_EQ(room->GetCurrentItemsList(), nullptr) << index;
        EXPECT_FALSE(room->HasCurrentItemsList());
    }
    // The index is left at 100 here, so this Update runs with no current list.
    room->Update(0.1f);
}

// SaveState writes the game-space block first, then the room's own fields, then the object states
// a second time, then one buffer for each top-level pocket. Loading the same bytes into a fresh
// room restores the flags and the nested pocket's count. A truncated buffer changes nothing.
TEST_F(RoomTest, RoomStateNestsItsPocketsAndWritesObjectsTwice) {
    const std::string xml = "hint_on_show=\"tip\"";
    const std::string body = "<Objects>" + Box("a", 0, 0, 5, 5) +
                             "</Objects><pockets><pocket "
                             "name=\"p\">" +
                             Box("b", 0, 0, 5, 5) + "<pocket name=\"q\">" + Box("c", 0, 0, 5, 5) +
                             "</pocket></pocket></pockets>";
    auto room = Room(xml, body);
    room->Show();
    room->mMapFlag = true;
    // A count on the inner pocket q, so the test can tell whether nested pockets round-trip.
    room->FindPocket("q")->mShowCount = 4;
    TBufferBin buffer;
    room->SaveState(buffer);

    // Layout: game space block (name, 2 flags, text, time, no effectors, 2 values,
    // one object, tip), then the room fields, the objects again, one nested pocket.
    TBufferBin reader(buffer);
    EXPECT_EQ(reader.ReadString(), "r");
    // The two flag bytes of the game-space block are skipped without being checked.
    reader.ReadByte();
    reader.ReadByte();
    reader.ReadString();
    reader.ReadInt();
    // An IncValue is used only to step over the two value blocks in the layout.
    IncValue skip;
    skip.LoadState(reader);
    skip.LoadState(reader);
    TBufferBin object;
    reader.ReadBuffer(object);
    EXPECT_EQ(reader.ReadString(), "tip");
    // The test pins the room's own fields after one Show with mMapFlag set: byte 1, byte 0, int 1,
    // int 0.
    EXPECT_EQ(reader.ReadByte(), 1);
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_EQ(reader.ReadInt(), 1);
    EXPECT_EQ(reader.ReadInt(), 0);
    TBufferBin objectAgain;
    reader.ReadBuffer(objectAgain);
    // The second copy of the object states must match the first byte for byte.
    EXPECT_EQ(objectAgain.Bytes(), object.Bytes());
    EXPECT_EQ(reader.ReadString(), "tip");
    TBufferBin pocket;
    // Only pocket p is at the top level, so one buffer follows; q is written inside it, and the
    // reader must then be at the end.
    reader.ReadBuffer(pocket);
    EXPECT_TRUE(reader.IsAtEnd());

    auto copy = Room(xml, body);
    TBufferBin again(buffer);
    copy->LoadState(again);
    EXPECT_TRUE(copy->mMapFlag);
    // After loading, the room no longer waits for its first show, and it keeps the single show
    // counted before the save.
    EXPECT_FALSE(copy->mFirstShowPending);
    EXPECT_EQ(copy->mShowCount, 1);
    EXPECT_EQ(copy->FindPocket("q")->mShowCount, 4);

    auto fresh = Room(xml, body);
    // Only the first 12 bytes of the save. The fresh room keeps its defaults rather than taking
    // part of the state: mMapFlag stays false and q's count stays 0.
    TBufferBin shortBuffer;
    for (size_t i = 0; i < 12; ++i) {
        shortBuffer.WriteByte(buffer.Bytes()[i]);
    }
    fresh->LoadState(shortBuffer);
    EXPECT_FALSE(fresh->mMapFlag);
    EXPECT_EQ(fresh->FindPocket("q")->mShowCount, 0);
}

// Each case saves a show count, loads it into a new room and shows that room twice. At 2147483647,
// the count loads unchanged and stays there after two shows without overflowing. At -5, the count
// loads as 0, and two shows bring it to 2.
TEST_F(RoomTest, ALoadedShowCountIsHeldToRange) {
    // An edited save: a count at the int limit stays there on the next shows,
    // one below zero starts the room afresh.
    struct Case {
        int saved;
        int loaded;
        int afterTwoShows;
    };
    const std::string body = "<Objects>" + Box("a", 0, 0, 5, 5) + "</Objects>";
    for (const Case& c : {Case{2147483647, 2147483647, 2147483647}, Case{-5, 0, 2}}) {
        SCOPED_TRACE(c.saved);
        auto room = Room("", body);
        room->mShowCount = c.saved;
        TBufferBin buffer;
        room->SaveState(buffer);
        auto copy = Room("", body);
        copy->LoadState(buffer);
        EXPECT_EQ(copy->mShowCount, c.loaded);
        copy->Show();
        copy->Hide();
        copy->Show();
        EXPECT_EQ(copy->mShowCount, c.afterTwoShows);
    }
}

TEST_F(RoomTest, HintPicksAmongCandidatesAndFallsBackToTheBackArrow) {
    SoundSpy sound;
    std::vector<TObject*> targets;
    // The hook records which object each hint points at and returns a plain DrawObject as the
    // effect, so nothing real is drawn.
    sound.rooms.mMakeHintEffect = [&targets](int x, int y, TObject* target) {
        (void)x;
        (void)y;
        targets.push_back(target);
        return std::make_unique<DrawObject>();
    };
    auto three = Room("", "<Objects>" + Box("a", 0, 0, 5, 5, "hint_mod=\"show_hint\"") +
                              Box("b", 0, 0, 5, 5, "hint_mod=\"show_hint\"") +
                              Box("c", 0, 0, 5, 5, "hint_mod=\"show_hint\"") + "</Objects>");
    std::set<std::string> drawn;
    // rand is reseeded with each of 59 seeds before a hint. Across those runs, each of the three
    // hint_mod objects must be chosen at least once.
    for (unsigned seed = 1; seed < 60; ++seed) {
        srand(seed);
        targets.clear();
        ASSERT_TRUE(three->ShowHint());
        ASSERT_EQ(targets.size(), 1u);
        drawn.insert(targets[0]->mName);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(three->IsHintActive());
    EXPECT_TRUE(Has(sound.calls, "play hint"));

    // With no candidates, ShowHint falls back to a TEffectBackHint and returns true, but
    // IsHintActive stays false. When canshowbackhint="0" forbids the fallback, ShowHint returns
    // false and mObjectHint stays null.
    auto empty = Room("");
    EXPECT_TRUE(empty->ShowHint());
    EXPECT_NE(dynamic_cast<TEffectBackHint*>(empty->mObjectHint.get()), nullptr);
    EXPECT_FALSE(empty->IsHintActive());
    auto noBack = Room("canshowbackhint=\"0\"");
    EXPECT_FALSE(noBack->ShowHint());
    EXPECT_EQ(noBack->mObjectHint, nullptr);
}

// The pocket lists key and rope as the tools that close it. After only the key is taken, nothing
// is posted and the pair T=key is recorded. Once the rope is taken too, a forced closepocket event
// follows.
TEST_F(RoomTest, TakingTheListedToolsClosesThePocket) {
    EventRecorder events;
    PairRecorder pairs;
    auto room = Room("", "<pockets><pocket name=\"p\" toolstoclosepocket=\"key,rope\">" +
                             Box("k", 0, 0, 5, 5, "tools=\"key\"") +
                             Box("r", 0, 0, 5, 5, "tools=\"rope\"") +
                             "</pocket></pockets><tools><tool id=\"key\"/></tools>");
    TPocket* pocket = room->FindPocket("p");
    TObject* keyGiver = pocket->FindObject("k");
    TObject* ropeGiver = pocket->FindObject("r");
    // The gift is marked as taken before OnToolsTaken is called, which is how a taken gift reaches
    // the pocket.
    keyGiver->mToolGifts[0].taken = true;
    pocket->OnToolsTaken(keyGiver->mToolGifts, keyGiver, 0.1f);
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(pairs.pairs, (std::vector<std::string>{"T=key"}));
    ropeGiver->mToolGifts[0].taken = true;
    pocket->OnToolsTaken(ropeGiver->mToolGifts, ropeGiver, 0.1f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"closepocket  150 forced"}));
}

TEST_F(RoomTest, ARoomWithEverythingTakenAndLockedGoesBack) {
    EventRecorder events;
    // missing names no object, so only door is kept in the list of objects that must be locked.
    // The room goes back only when every tool has been taken and door is locked.
    auto room = Room("closeafteralltoolstaken=\"1\" objneedlockedtoclose=\"door,missing\"",
                     "<Objects>" + Box("giver", 0, 0, 5, 5, "tools=\"key\"") +
                         Box("door", 0, 0, 5, 5) + "</Objects>");
    room->LoadGraphics(false);
    ASSERT_EQ(room->mResolvedObjectsNeededLocked.size(), 1u);
    // Unloading and reloading graphics must rebuild the resolved list, not grow it to two.
    room->UnloadGraphics();
    room->LoadGraphics(false);
    EXPECT_EQ(room->mResolvedObjectsNeededLocked.size(), 1u) << "rebuilt, not appended to";
    TObject* giver = room->FindObject("giver");
    giver->mToolGifts[0].taken = true;
    room->OnToolsTaken(giver->mToolGifts, giver, 0.1f);
    // The key is taken but door is still unlocked, so no event is posted yet.
    EXPECT_TRUE(events.events.empty());
    room->FindObject("door")->Lock();
    room->OnToolsTaken(giver->mToolGifts, giver, 0.1f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"goback  800 forced"}));

    // A room with nothing in it counts as complete and has no hint objects for the map.
    auto empty = Room("");
    EXPECT_TRUE(empty->IsComplete());
    EXPECT_FALSE(empty->HasHintObjectsForMap());
}

// The chest opens pocket p. Its tooltoopenpocket value old is replaced by the tools of the
// pocket's objects: lock needs key, and bolt, already locked, leaves its bar out, so the result is
// key alone.
TEST_F(RoomTest, OpeningToolsComeFromThePocket) {
    auto room = Room(
        "", "<Objects>" + Box("chest", 0, 0, 5, 5, "pocket=\"p\" tooltoopenpocket=\"old\"") +
                "</Objects><pockets><pocket name=\"p\">" + Box("lock", 0, 0, 5, 5, "tool=\"key\"") +
                Box("bolt", 0, 0, 5, 5, "tool=\"bar\" locked=\"1\"") + "</pocket></pockets>");
    EXPECT_EQ(room->FindObject("chest")->mToolsToOpenPocket, (std::vector<std::string>{"key"}));
}

// Each room lists the other as connected for the map, and each has a show_hint door leading to the
// other. Neither reports hint objects for the map. The host's mSpaces is pointed at the local
// registry for the test and cleared at the end.
TEST_F(RoomTest, RoomsThatListEachOtherAnswerTheMapQuery) {
    TSpacesRegistry registry;
    korvtest::FakeRoomsHost rooms;
    rooms.mSpaces = &registry;
    auto a = env.Load("a.xml", "<room name=\"a\" connectedroomsformap=\"b\"><Objects>" +
                                   Box("door", 0, 0, 5, 5, "hint_mod=\"show_hint\" room=\"b\"") +
                                   "</Objects></room>");
    auto b = env.Load("b.xml", "<room name=\"b\" connectedroomsformap=\"a\"><Objects>" +
                                   Box("door", 0, 0, 5, 5, "hint_mod=\"show_hint\" room=\"a\"") +
                                   "</Objects></room>");
    registry.Register(a.get());
    registry.Register(b.get());
    EXPECT_FALSE(a->HasHintObjectsForMap());
    EXPECT_FALSE(b->HasHintObjectsForMap());
    rooms.mSpaces = nullptr;
}

TEST_F(RoomTest, MusicByKind) {
    struct Case {
        const char* attributes;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // Each row gives a room's music attributes, the music calls on the first show, and those on a
    // show after a hide. A named track plays each time. No music attribute stops the music each
    // time. StopPrevMusic="0" makes no music call at all. When the start is delayed until the
    // second show, the first show stops the music and the second plays m.
    const Case cases[] = {
        {"music=\"m\"", {"music m"}, {"music m"}},
        {"", {"stop music"}, {"stop music"}},
        {"StopPrevMusic=\"0\"", {}, {}},
        {"music=\"m\" StartMusicNow=\"0\" AnywayStartMusicAfterShowCount=\"2\"",
         {"stop music"},
         {"music m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        SoundSpy spy;
        auto room = Room(c.attributes);
        std::vector<std::string> music;
        // Keeps only the sound calls that mention music and then clears the spy, so each show is
        // judged on its own calls.
        const auto take = [&spy]() {
            std::vector<std::string> out;
            for (const std::string& call : spy.calls) {
                if (call.find("music") != std::string::npos) {
                    out.push_back(call);
                }
            }
            spy.calls.clear();
            return out;
        };
        room->Show();
        EXPECT_EQ(take(), c.first);
        room->Hide();
        room->Show();
        EXPECT_EQ(take(), c.second);
    }
    SoundSpy spy;
    // Showing a pocket that names its own music must not stop the room's music. The next check
    // allows either no calls at all or calls that do not include music x.
    auto room = Room("music=\"m\"", "<pockets><pocket name=\"p\" music=\"x\"/></pockets>");
    room->FindPocket("p")->Show();
    EXPECT_TRUE(spy.calls.empty() || !Has(spy.calls, "music x"));
    EXPECT_FALSE(Has(spy.calls, "stop music"));
}

TEST_F(RoomTest, PointerRefusals) {
    auto room = Room("cliprect=\"0.0.40.40\"",
                     "<Objects>" + Box("o", 0, 0, 100, 100, "hint=\"O\"") + "</Objects>");
    TObjectMouseEvent inside = At(10, 10);
    TObjectMouseEvent outside = At(60, 10);
    EXPECT_FALSE(room->OnMouseDown(&outside));
    EXPECT_TRUE(room->OnMouseDown(&inside));
    EXPECT_EQ(room->GetTransientName(), "O");
    room->LockInput();
    room->mTransientName = "kept";
    EXPECT_FALSE(room->OnMouseDown(&inside));
    EXPECT_EQ(room->GetTransientName(), "kept");
    std::string cursor;
    EXPECT_FALSE(room->GetCursorAt(10, 10, cursor));
    room->UnlockInput();
    room->mClipRect.w = 0;
    EXPECT_TRUE(room->OnMouseDown(&outside));
}

TEST_F(RoomTest, ClickLinksInOrder) {
    EventRecorder events;
    PairRecorder pairs;
    auto room = Room("", "<Objects>" + Box("both", 0, 0, 5, 5, "pocket=\"p\" dialog=\"d\"") +
                             Box("d2", 0, 0, 5, 5, "dialog2=\"anna\"") +
                             Box("game", 0, 0, 5, 5, "minigame=\"mg\"") +
                             Box("door", 0, 0, 5, 5, "room=\"hall\"") +
                             "</Objects><pockets><pocket name=\"p\" canbeopened=\"1\"/></pockets>");
    RecordingSpaceListener listener;
    room->SetSpaceListener(&listener);
    // both links to a pocket and to a dialog. The pocket opens, and no plain dialog event appears
    // among the events collected below.
    EXPECT_TRUE(room->OnObjectClicked(room->FindObject("both")));
    EXPECT_EQ(room->mOpenPocket, room->FindPocket("p"));
    EXPECT_TRUE(room->FindPocket("p")->mOpen);
    const int showsBefore = room->FindPocket("p")->mShowCount;
    // Clicking again while p is open leaves its show count unchanged.
    room->OnObjectClicked(room->FindObject("both"));
    EXPECT_EQ(room->FindPocket("p")->mShowCount, showsBefore) << "an open pocket is not reopened";
    room->OnObjectClicked(room->FindObject("d2"));
    room->OnObjectClicked(room->FindObject("game"));
    room->OnObjectClicked(room->FindObject("door"));
    std::vector<std::string> posted;
    for (const std::string& event : events.events) {
        // rfind with a start position of 0 matches only at position 0, so these are prefix tests
        // on dialog and runminigame.
        if (event.rfind("dialog", 0) == 0 || event.rfind("runminigame", 0) == 0) {
            posted.push_back(event);
        }
    }
    EXPECT_EQ(posted,
              (std::vector<std::string>{"dialog2 personages/anna 300", "runminigame mg 0"}));
    // Opening the pocket and leaving by the door each record an IHelpShown pair, and the door also
    // makes the listener go to hall.
    EXPECT_TRUE(Has(pairs.pairs, "IHelpShown=WAS_SHOW_POCKET"));
    EXPECT_TRUE(Has(pairs.pairs, "IHelpShown=WAS_ENTER_ROOM"));
    EXPECT_TRUE(Has(listener.calls, "go to hall"));
}

class PocketTest : public RoomTest {
protected:
    // A shown room whose pocket "p" holds a green 8 x 8 dot "d" at 20, 20.
    std::unique_ptr<TRoom> ShownRoomWithADotPocket(const std::string& body = "") {
        env.assets.SolidPng("textures/dot.png", 8, 8, 0xFF00FF00u);
        // The dot object is named dot, so it uses the 8 x 8 picture written just above. Graphics
        // are loaded and the room is shown before the room is returned.
        auto room = Room("", body + "<pockets><pocket name=\"p\"><object id=\"d\" "
                                    "name=\"dot\" x=\"20\" y=\"20\"/></pocket></pockets>");
        room->LoadGraphics(false);
        room->Show();
        return room;
    }

    // The room's opener at 100, 100 opens pocket outer. Inside outer, inside at 200, 200 opens
    // inner, which holds deep. The attributes are added to each pocket's element as written.
    std::unique_ptr<TRoom> Nested(const std::string& outerAttributes = "",
                                  const std::string& innerAttributes = "") {
        return Room("", "<Objects>" + Box("opener", 100, 100, 20, 20, "pocket=\"outer\"") +
                            "</Objects><pockets><pocket name=\"outer\" " + outerAttributes + ">" +
                            Box("inside", 200, 200, 50, 50, "pocket=\"inner\"") +
                            "<pocket name=\"inner\" " + innerAttributes + ">" +
                            Box("deep", 10, 10, 5, 5) + "</pocket></pocket></pockets>");
    }
};

// The first ShowPocket records the start point 110, 120. Reopening from 500, 500 keeps it. The
// last check compares two null tests, so exactly one of the pocket and the room holds a shadow.
TEST_F(PocketTest, StartPointComesFromTheFirstClick) {
    auto room = Nested();
    TPocket* outer = room->FindPocket("outer");
    room->ShowPocket(outer, 110, 120);
    EXPECT_EQ(outer->mStartX, 110);
    EXPECT_EQ(outer->mStartY, 120);
    room->ClosePocket(true);
    room->ShowPocket(outer, 500, 500);
    EXPECT_EQ(outer->mStartX, 110);
    ASSERT_TRUE(outer->HasFlyEffector());
    EXPECT_NE(outer->mShadow == nullptr, room->mShadow == nullptr);
}

TEST_F(PocketTest, NestedPocketsCloseOneOrAllLevels) {
    // With disappeartime 0 on both pockets, a close finishes at once and the checks need no Update
    // calls.
    auto room = Nested("disappeartime=\"0\"", "disappeartime=\"0\"");
    TPocket* outer = room->FindPocket("outer");
    TPocket* inner = room->FindPocket("inner");
    room->ShowPocket(outer, 0, 0);
    outer->ShowPocket(inner, 0, 0);
    EXPECT_EQ(outer->mShadow, nullptr) << "no second shadow under the room's";
    EXPECT_NE(room->mShadow, nullptr);
    // Closing one level closes only inner. It returns true here while outer stays open, and false
    // later once nothing is left open.
    EXPECT_TRUE(room->ClosePocket(false));
    EXPECT_EQ(outer->mOpenPocket, nullptr);
    EXPECT_EQ(room->mOpenPocket, outer);
    outer->ShowPocket(inner, 0, 0);
    EXPECT_FALSE(room->ClosePocket(true));
    EXPECT_EQ(room->mOpenPocket, nullptr);
    EXPECT_FALSE(inner->mOpen);
    EXPECT_FALSE(outer->mOpen);
}

TEST_F(PocketTest, FlyOutKeepsThePocketOpenUntilItEnds) {
    env.assets.SolidPng("textures/dot.png", 4, 4, 0xFFFF0000u);
    // p has the default disappear time and an object to load. never sets disappeartime to -1, and
    // plain empties its effector; neither of those two starts a fly-out.
    auto room = Room("", "<pockets><pocket name=\"p\"><object id=\"d\" name=\"dot\"/></pocket>"
                         "<pocket name=\"never\" disappeartime=\"-1\"/><pocket name=\"plain\" "
                         "effector=\"\"/></pockets>");
    TPocket* pocket = room->FindPocket("p");
    room->ShowPocket(pocket, 0, 0);
    EXPECT_TRUE(pocket->mGraphicsLoaded);
    room->ClosePocket(true);
    EXPECT_EQ(room->mOpenPocket, pocket);
    // The close is not done after 0.2 s but is done after 0.4 s. At that point the room drops the
    // pocket and its graphics are unloaded.
    room->Update(0.2f);
    EXPECT_EQ(room->mOpenPocket, pocket);
    room->Update(0.2f);
    EXPECT_EQ(room->mOpenPocket, nullptr);
    EXPECT_FALSE(pocket->mGraphicsLoaded);

    // No fly-out starts: the room forgets the pocket at once.
    for (const char* name : {"never", "plain"}) {
        SCOPED_TRACE(name);
        room->ShowPocket(room->FindPocket(name), 0, 0);
        room->ClosePocket(true);
        EXPECT_EQ(room->mOpenPocket, nullptr);
    }
}

TEST_F(PocketTest, AHotspotLinkingToItsOwnPocketLoadsAndItsPressesWork) {
    // The input that overflowed the stack at load: the pocket answered its own
    // name, and the search for the tools that open it recursed on it.
    auto first = Room("", "<Objects><object id=\"o\" pocket=\"p\"/></Objects><pockets>"
                          "<pocket name=\"p\"><object id=\"i\" pocket=\"p\"/></pocket></pockets>");
    ASSERT_NE(first->FindPocket("p"), nullptr);
    EXPECT_TRUE(first->FindObject("o")->mToolsToOpenPocket.empty());

    // In play: a "close" hotspot inside the pocket that names the pocket and
    // unlocks a lamp; the lid needs the key. The press reaches the game, the
    // pocket stays open, and the chest still asks for the key.
    auto room = Room("", "<Objects>" + Box("chest", 0, 0, 20, 20, "pocket=\"p\"") +
                             "</Objects><pockets><pocket name=\"p\" appeartime=\"0\">" +
                             Box("close", 100, 100, 20, 20, "pocket=\"p\" uac=\"lamp\"") +
                             Box("lid", 200, 200, 20, 20, "tool=\"key\"") + "</pocket></pockets>");
    RecordingSpaceListener game;
    room->SetSpaceListener(&game);
    TObject* chest = room->FindObject("chest");
    TPocket* pocket = room->FindPocket("p");
    // The lid needs key, so the chest is given key as the tool to open p.
    EXPECT_EQ(chest->mToolsToOpenPocket, std::vector<std::string>{"key"});
    room->Show();
    TObjectMouseEvent press = At(10, 10);
    // A press and release at 10, 10 hits the chest. With appeartime 0, p is open at once.
    room->OnMouseDown(&press);
    room->OnMouseUp(&press);
    ASSERT_EQ(room->mOpenPocket, pocket);
    press = At(110, 110);
    room->OnMouseDown(&press);
    room->OnMouseUp(&press);
    EXPECT_TRUE(Has(game.calls, "unlock lamp"));
    EXPECT_EQ(chest->mToolsToOpenPocket, std::vector<std::string>{"key"});
    // The press on close reaches the game as unlock lamp, p stays open, and the chest's tool list
    // is unchanged.
    EXPECT_EQ(room->mOpenPocket, pocket);
    // Pressed again while the pocket flies out, the hotspot does not open
    // the pocket inside itself: the pointer and the close go on.
    room->ClosePocket(true);
    room->OnMouseDown(&press);
    room->OnMouseUp(&press);
    EXPECT_EQ(pocket->mOpenPocket, nullptr);
    // Three Update calls of 0.2 s after the close are enough for the fly-out to finish.
    room->OnMouseMove(&press);
    for (int i = 0; i < 3; ++i) {
        room->Update(0.2f);
    }
    EXPECT_EQ(room->mOpenPocket, nullptr);
}

TEST_F(PocketTest, APocketThatClosesLeavesTheRoomsToolPictures) {
    korvtest::SoftwareCanvas canvas(16, 16);
    env.assets.SolidPng("textures/tools/key/inv.png", 4, 4, 0xFFFF0000u);
    auto room = ShownRoomWithADotPocket("<tools><tool id=\"key\" folder=\"key\"/></tools>");
    TPocket* pocket = room->FindPocket("p");
    room->ShowPocket(pocket, 0, 0);
    room->ClosePocket(true);
    // Updates stop as soon as the pocket is gone, with at most four steps of 0.2 s.
    for (int i = 0; i < 4 && room->mOpenPocket != nullptr; ++i) {
        room->Update(0.2f);
    }
    ASSERT_EQ(room->mOpenPocket, nullptr);
    EXPECT_FALSE(pocket->mGraphicsLoaded);
    // The key in the inventory still shows.
    StaticImage* key = TToolsManager::Global().FindTool("key")->GetInventoryImage("");
    ASSERT_NE(key, nullptr);
    canvas.Clear();
    key->SetPosition(0.0f, 0.0f, false);
    key->Draw(1.0f);
    // The 4 x 4 inventory picture drawn at the origin must still cover all 16 pixels after the
    // pocket released its own graphics.
    EXPECT_EQ(canvas.CountAll(0xFFFF0000u), 16);
}

TEST_F(PocketTest, HidingTheRoomWhileAPocketFliesOutReleasesThePocketsPictures) {
    korvtest::SoftwareCanvas canvas(64, 64);
    auto room = ShownRoomWithADotPocket();
    TPocket* pocket = room->FindPocket("p");
    TObject* dot = pocket->FindObject("d");
    // The first pass hides the room during the fly-out, the second while the pocket is fully open.
    // Both passes use the same room and pocket, so the second one starts after the first has
    // closed.
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "hidden during the fly-out" : "hidden while open");
        room->ShowPocket(pocket, 0, 0);
        // Half a second lets the pocket load and place the dot's sprite, which the checks that
        // follow require.
        room->Update(0.5f);
        ASSERT_NE(dot->mSprite, nullptr);
        ASSERT_NE(dot->mSprite->GetTexturePtr(), nullptr);
        if (closeFirst) {
            room->ClosePocket(true);
            room->Update(0.1f);
        }
        room->Hide();
        EXPECT_EQ(room->mOpenPocket, nullptr);
        EXPECT_FALSE(pocket->mGraphicsLoaded);
        EXPECT_TRUE(dot->mSprite == nullptr || dot->mSprite->GetTexturePtr() == nullptr);
        // Shown again, the pocket opens and flies in as before.
        room->Show();
        room->ShowPocket(pocket, 0, 0);
        for (int i = 0; i < 3; ++i) {
            room->Update(0.2f);
        }
        canvas.Clear();
        room->DrawBackLayer();
        // Reshown, the 8 x 8 dot at 20, 20 must fill all 64 pixels of the region from 20, 20 to
        // 28, 28.
        EXPECT_EQ(canvas.Count(0xFF00FF00u, 20, 20, 28, 28), 64);
        room->ClosePocket(true);
        for (int i = 0; i < 3; ++i) {
            room->Update(0.2f);
        }
    }
}

TEST_F(PocketTest, BoundsFromVisibleObjects) {
    // The box object (the first) has no size, so its rectangle counts for nothing.
    auto room = Room("", "<pockets><pocket name=\"p\">" + Box("a", 0, 0, 0, 0) +
                             Box("b", 50, 5, 30, 30) + Box("c", 300, 300, 10, 10, "v=\"0\"") +
                             Box("d", 20, 40, 10, 10) + "</pocket></pockets>");
    TPocket* pocket = room->FindPocket("p");
    pocket->LoadGraphics(false);
    EXPECT_EQ((TRect{pocket->mSpaceX, pocket->mSpaceY, pocket->mSpaceW, pocket->mSpaceH}),
              (TRect{20, 5, 60, 45}));
}

TEST_F(RoomTest, AShownRoomStopsItsRunSoundsWhenItGoes) {
    SoundSpy spy;
    {
        // The list is split on commas with the space dropped, so rain is a sound name of its own.
        auto room = Room("runsounds=\"wind, rain\"");
        room->Show();
        EXPECT_TRUE(Has(spy.calls, "play wind"));
        spy.calls.clear();
    }
    // The calls are cleared while the room is still alive, so the only calls left are those made
    // when the room was destroyed: a stop for each run sound, in listed order.
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"stop wind", "stop rain"}));
}

TEST_F(RoomTest, ShowRemovesAndDeletesTheMarkerEffect) {
    int alive = 0;
    // Counts the live instances through the shared counter, so the test can see whether an effect
    // was deleted and not only removed.
    struct Counted : DrawObject {
        explicit Counted(int* counter) : count(counter) { ++*count; }
        ~Counted() override { --*count; }
        int* count;
    };
    auto room = Room("");
    auto* marker = new Counted(&alive);
    marker->mName = "909090";
    room->mRoomEffects.Add(marker, 0.0f);
    room->mRoomEffects.Add(new Counted(&alive), 0.0f);
    // Show removes the effect that carries the marker name and deletes it. The unnamed effect
    // remains, so one effect is listed and one instance is alive.
    room->Show();
    EXPECT_EQ(room->mRoomEffects.Count(), 1);
    EXPECT_EQ(alive, 1);
}

TEST_F(RoomTest, BackdropUpdatesItsEffectorAndDrawsTheBackLayerOnly) {
    korvtest::SoftwareCanvas canvas(64, 64);
    env.assets.SolidPng("textures/menu/red.png", 8, 8, 0xFFFF0000u);
    env.assets.SolidPng("textures/menu/green.png", 8, 8, 0xFF00FF00u);
    // The drift effector moves x from 0 at time 0 to 20 at time 1. The front object has drawz 1.
    env.assets.Write("mainmenu.xml",
                     "<room name=\"mainmenu\" folder=\"textures/menu/\" music=\"m\"><Objects>"
                     "<object id=\"back\" name=\"red\" effector=\"drift\"/>"
                     "<object id=\"front\" name=\"green\" x=\"40\" drawz=\"1\"/></Objects>"
                     "<effector name=\"drift\"><key id=\"x\" time=\"0\" value=\"0\"/>"
                     "<key id=\"x\" time=\"1\" value=\"20\"/></effector></room>");
    std::unique_ptr<TRoom> room = LoadRoom("mainmenu.xml");
    ASSERT_TRUE(room->mGraphicsLoaded);
    room->mOpen = true;
    room->Show();
    // Thirty steps of 1/60 s are half a second, so back's x should be near 10. The check allows
    // anything from 5 to 15.
    for (int i = 0; i < 30; ++i) {
        room->Update(1.0f / 60.0f);
    }
    TObject* back = room->FindObject("back");
    EXPECT_GT(back->mX, 5.0f);
    EXPECT_LT(back->mX, 15.0f);
    canvas.Clear();
    room->DrawBackLayer();
    // The pixel 2 right of back's current x lies inside its 8-pixel picture. The front object,
    // drawn at z 1, must leave no pixel of its colour on the back layer.
    EXPECT_EQ(canvas.At(TruncateToInt(back->mX) + 2, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.Count(0xFF00FF00u, 0, 0, 64, 64), 0);
}

// A room naming an object kind and an effector kind that nobody registered:
// each is skipped with one line giving the file and row of the first element
// that asked, and the other objects load and draw.
TEST_F(RoomTest, UnknownObjectAndEffectorTypesAreSkippedWithTheirPlaceAndTheRestDraws) {
    korvtest::SoftwareCanvas canvas(64, 64);
    env.assets.SolidPng("textures/menu/red.png", 8, 8, 0xFFFF0000u);
    env.assets.SolidPng("textures/menu/green.png", 8, 8, 0xFF00FF00u);
    // The text counts its rows from 1: the room and Objects are on row 1, back on 2, gate on 3,
    // gate2 on 4, front on 5 and the effector on 6. That is where odd.xml:3 and odd.xml:6 come
    // from.
    env.assets.Write("odd.xml", "<room name=\"odd\" folder=\"textures/menu/\"><Objects>\n"
                                "<object id=\"back\" name=\"red\"/>\n"
                                "<object id=\"gate\" type=\"teleporter\" name=\"green\"/>\n"
                                "<object id=\"gate2\" type=\"teleporter\" name=\"green\"/>\n"
                                "<object id=\"front\" name=\"green\" x=\"40\"/></Objects>\n"
                                "<effector name=\"sway\" type=\"wobbler\"/></room>");
    korvtest::LogCapture log;
    std::unique_ptr<TRoom> room = LoadRoom("odd.xml");
    std::vector<std::string> ids;
    // mName holds each object's id attribute here, not its name attribute.
    for (const auto& object : room->GetObjects()) {
        ids.push_back(object->mName);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"back", "front"}));
    int objectLines = 0;
    int effectorLines = 0;
    for (const std::string& line : log.Lines()) {
        objectLines +=
            line.find("Object type teleporter has no registered kind") != std::string::npos;
        effectorLines +=
            line.find("Effector type wobbler has no registered kind") != std::string::npos;
    }
    // gate2 asks for the same unknown kind as gate, yet only one log line names it.
    EXPECT_EQ(objectLines, 1);
    EXPECT_EQ(effectorLines, 1);
    EXPECT_TRUE(log.Contains("Object type teleporter has no registered kind; its elements are "
                             "skipped (odd.xml:3)"));
    EXPECT_TRUE(log.Contains("Effector type wobbler has no registered kind; its elements are "
                             "skipped (odd.xml:6)"));
    ASSERT_TRUE(room->mGraphicsLoaded);
    room->mOpen = true;
    room->Show();
    canvas.Clear();
    room->DrawBackLayer();
    // back at x 0 covers 2, 2, and front at x 40 covers 42, 2. Each shows its own picture's
    // colour.
    EXPECT_EQ(canvas.At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(42, 2), 0xFF00FF00u);
}

} // namespace

namespace {

TEST(RoomDemoDataTest, MainMenuRoomLoadsWithEveryPictureItNames) {
    roomtest::RoomEnvironment env;
    // Reads the demo assets instead of the files written by the environment. The test therefore
    // depends on the demo mainmenu.xml and the pictures it names.
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    korvtest::SoftwareCanvas canvas(64, 64);
    roomtest::SoundSpy sound;
    korvtest::LogCapture log;
    std::unique_ptr<TRoom> room = LoadRoom("mainmenu.xml");
    ASSERT_GE(room->GetObjects().size(), 3u);
    EXPECT_EQ(room->mSpaceName, "mainmenu");
    // Each object must have a sprite with a loaded texture, and each is drawn on z 0.
    for (const auto& object : room->GetObjects()) {
        SCOPED_TRACE(object->mName);
        ASSERT_NE(object->mSprite, nullptr);
        EXPECT_NE(object->mSprite->GetTexturePtr(), nullptr);
        EXPECT_EQ(object->mDrawZ, 0);
    }
    EXPECT_TRUE(room->GetObjects()[0]->mCheckOnlyBounds);
    ASSERT_NE(room->FindObject("cloud")->mEffector, nullptr);
    room->mOpen = true;
    room->Show();
    // The room keeps the menu's music rather than stopping it.
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "stop music"), 0);
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "music mainmenu"), 1);
    const float startX = room->FindObject("cloud")->mX;
    // 120 steps of 1/60 s make two seconds, during which the cloud's effector must move it to the
    // right.
    for (int i = 0; i < 120; ++i) {
        room->Update(1.0f / 60.0f);
    }
    EXPECT_GT(room->FindObject("cloud")->mX, startX);
    room->DrawBackLayer();
    room->Hide();
    EXPECT_FALSE(log.Contains("failed"));
}

} // namespace

namespace {

// An item of the current list standing for one object.
class OneObjectItem : public ItemsListItem {
public:
    // Never reports completion by itself, and loads nothing from its element. The item exists only
    // for the objects attached to it.
    bool Update(float dt) override {
        (void)dt;
        return false;
    }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override {
        (void)element;
        (void)folder;
    }
};

// Turns each found or missed report into text that names the object and the room.
class ItemReports : public TGameSpaceListener {
public:
    void OnItemFound(TObject* object, TGameSpace* room) override {
        calls.push_back("found " + object->mName + " in " + room->mSpaceName);
    }
    void OnItemMissed(TObject* object, TGameSpace* room) override {
        calls.push_back("missed " + object->mName + " in " + room->mSpaceName);
    }
    std::vector<std::string> calls;
};

TEST(RoomExecutersTest, HiddenObjectExecutersReachTheRoomAndItsList) {
    roomtest::RoomEnvironment env;
    korvtest::FakeRoomsHost rooms;
    // The factory makes a OneObjectItem for any type, so even a list with no type attribute gets
    // its one item.
    rooms.mMakeItemsListItem = [](const std::string&) { return std::make_unique<OneObjectItem>(); };
    std::unique_ptr<TRoom> room =
        env.Load("xo.xml", "<room name=\"r\"><Objects>" + Box("cup", 0, 0, 10, 10, "exe=\"xo\"") +
                               Box("vase", 20, 0, 10, 10, "exe=\"xo\"") +
                               "</Objects><lists><list><item/></list></lists></room>");
    ItemsList* list = room->GetCurrentItemsList();
    ASSERT_NE(list, nullptr);
    // Only cup belongs to the list's item. vase shares the executer xo but is not listed.
    list->mItems[0]->mObjects.push_back(room->FindObject("cup"));
    ItemReports reports;
    room->SetSpaceListener(&reports);
    TObjectMouseEvent onVase = At(25, 5);
    TObjectMouseEvent onCup = At(5, 5);
    // The press at 25, 5 lies on vase, which spans 20 to 30, and is reported as missed. The press
    // at 5, 5 lies on cup and is reported as found. Only cup is hidden afterwards.
    room->OnMouseDown(&onVase);
    room->OnMouseDown(&onCup);
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"missed vase in r", "found cup in r"}));
    EXPECT_FALSE(room->FindObject("cup")->IsVisible());
    EXPECT_TRUE(room->FindObject("vase")->IsVisible());
}

} // namespace

namespace {

// A ghost kind as the object kinds will make it: records its tool marks and updates.
class FakeGhost : public TObject, public TToolMarkTarget {
public:
    // Counts its updates and draws before handing them on to TObject. Each tool mark is recorded
    // as "dx,dy", and each clear as "clear".
    int GetType() override { return kObjectGhost; }
    bool Update(float dt) override {
        ++updates;
        return TObject::Update(dt);
    }
    void Draw(float parentAlpha) override {
        ++draws;
        TObject::Draw(parentAlpha);
    }
    void SetToolMark(int dx, int dy, const RefHandle<TTexture>& lens) override {
        (void)lens;
        marks.push_back(std::to_string(dx) + "," + std::to_string(dy));
    }
    void ClearToolMark() override { marks.push_back("clear"); }
    int updates = 0;
    int draws = 0;
    std::vector<std::string> marks;
};

class Catcher : public TTool {
public:
    // Differs from a plain TTool only in its kind, 3. In the ghost test, holding a tool of this
    // kind is what brings marks and updates to the ghost.
    int GetToolKind() override { return 3; }
};

TEST(RoomGhostTest, AGhostLivesOnlyUnderTheCatchersLens) {
    roomtest::RoomEnvironment env;
    env.assets.SolidPng("textures/lens.png", 40, 30, 0xFFFFFFFFu);
    // Registered without checking whether ghost already exists in the shared factory.
    TObjectFactory::Instance().Register("ghost", [] { return std::make_unique<FakeGhost>(); });
    std::unique_ptr<TRoom> room = env.Load(
        "ghost.xml",
        "<room name=\"r\"><Objects><object type=\"ghost\" id=\"g\" x=\"100\" y=\"100\" w=\"20\" "
        "h=\"20\"/></Objects></room>");
    auto* ghost = dynamic_cast<FakeGhost*>(room->GetObjects()[0].get());
    ASSERT_NE(ghost, nullptr);
    room->Update(0.1f);
    room->DrawBackLayer();
    // With no catcher held, the room neither updates nor draws the ghost and sends it one clear
    // mark.
    EXPECT_EQ(ghost->updates, 0);
    EXPECT_EQ(ghost->draws, 0);
    EXPECT_EQ(ghost->marks, (std::vector<std::string>{"clear"}));

    korvtest::SoftwareCanvas canvas(8, 8);
    Catcher catcher;
    // The lens picture comes from a single fly image, and LoadImages loads it so the room can take
    // its 40 x 30 size.
    catcher.mFlyImageNames = {"textures/lens"};
    catcher.mFlyImages.push_back(std::make_unique<StaticImage>());
    catcher.LoadImages();
    TItemPanel panel;
    panel.mEntries.resize(1);
    panel.mEntries[0].item = &catcher;
    panel.mEntries[0].x = 110;
    panel.mEntries[0].y = 105;
    SetItemPanel(&panel);
    TObjectMouseEvent move;
    move.x = 500;
    move.y = 500;
    // The pointer is far away at 500, 500. The mark follows the catcher's panel entry, not the
    // pointer.
    move.tool = &catcher;
    room->OnMouseMove(&move);
    ghost->marks.clear();
    // The ghost is at 100, 100 and the lens starts at 90, 90, so the mark offset is 100 - 90 = 10
    // on each axis. The ghost gets one update and is flagged as shown through the tool.
    room->Update(0.1f);
    // The lens (40 x 30) is centred on the entry: left 90, top 90.
    EXPECT_EQ(ghost->marks, (std::vector<std::string>{"10,10"}));
    EXPECT_EQ(ghost->updates, 1);
    EXPECT_TRUE(ghost->mShownThroughTool);
    // Centred on x 300, the lens spans 280 to 320 and misses the ghost's 100 to 120. The ghost
    // gets a clear mark and no further update.
    panel.mEntries[0].x = 300;
    room->Update(0.1f);
    EXPECT_EQ(ghost->marks.back(), "clear");
    EXPECT_EQ(ghost->updates, 1);
    SetItemPanel(nullptr);
}

} // namespace

namespace {

TEST(RoomLoadTest, LoadingARoomLeavesAnOpenDocumentAlone) {
    roomtest::RoomEnvironment env;
    env.assets.Write("layout.xml", "<layout><child/></layout>");
    env.assets.Write("r.xml", "<room name=\"r\"><Objects><object id=\"a\"/></Objects></room>");
    // The layout document stays open while the room loads another file. Its child element must
    // still be reachable afterwards.
    TXmlFile layoutFile("layout.xml");
    TiXmlElement* layout = layoutFile.Root();
    ASSERT_NE(layout, nullptr);
    TRoom room;
    room.LoadFromFile("r.xml");
    EXPECT_EQ(room.GetObjects().size(), 1u);
    ASSERT_NE(layout->FirstChildElement("child"), nullptr);
}

TEST(RoomLoadTest, ABadObjectIsLoggedWithItsFileAndRow) {
    roomtest::RoomEnvironment env;
    korvtest::LogCapture log;
    // Row 1 holds the room, row 2 Objects, row 3 the cloud and row 4 the labyrinth. Those are the
    // rows quoted in the expected log lines.
    auto room = env.Load("bad.xml", "<room name=\"r\">\n"
                                    "<Objects>\n"
                                    "  <object type=\"cloud\" id=\"sky\" rect=\"1,2,x\"/>\n"
                                    "  <object type=\"labyrinth_object\" id=\"maze\" rows=\"1000\" "
                                    "cols=\"1000\"/>\n"
                                    "</Objects></room>");
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("Clouds", 0) == 0 || line.rfind("Labyrinth", 0) == 0) {
            lines.push_back(line);
        }
    }
    // Only lines starting with Clouds or Labyrinth are kept, so other log output does not affect
    // the comparison.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Clouds sky: rect '1,2,x' is not four integers (bad.xml:3)",
                                        "Labyrinth maze: 1000x1000 grid refused (bad.xml:4)"}));
    // The room still loads what it can.
    EXPECT_EQ(room->GetObjects().size(), 2u);
}

TEST(RoomLoadTest, ReadHeaderTakesNameAndFolderFromCommon) {
    roomtest::RoomEnvironment env;
    // ReadHeader reads name and folder from the Common element and records the path it was given.
    env.assets.Write("h.xml", "<room><Common name=\"cave\" folder=\"textures/cave/\"/></room>");
    TRoom room;
    room.ReadHeader("h.xml");
    EXPECT_EQ(room.mSpaceName, "cave");
    EXPECT_EQ(room.mFolder, "textures/cave/");
    EXPECT_EQ(room.mFilePath, "h.xml");
}

} // namespace

namespace {

using namespace roomtest;

class TipPanelSpy : public TTipPanel {
public:
    // Always claims to be showing. Each call is recorded, with the delay cut to a whole number,
    // and the current tip key is kept so that hide clears it.
    bool IsShowing() const override { return true; }
    const std::string& GetTipKey() const override { return key; }
    void HideTip() override {
        calls.push_back("hide");
        key.clear();
    }
    void ShowTip(const std::string& tipKey, const std::string& text, float delay) override {
        (void)text;
        calls.push_back("show " + tipKey + " " + std::to_string(static_cast<int>(delay)));
        key = tipKey;
    }
    std::string key;
    std::vector<std::string> calls;
};

TEST(RoomAdventureTest, TipsAndTheFirstHideLineNeedTheAdventureProfile) {
    RoomEnvironment env;
    SoundSpy sound;
    TipPanelSpy tips;
    SetTipPanel(&tips);
    korvtest::LogCapture log;
    // With no user profile on the host, showing a room with hint_on_show calls the tip panel for
    // nothing, and hiding it logs no First Hide line.
    auto room = env.Load("t.xml", "<room name=\"t\" hint_on_show=\"tip_t\"/>");
    room->Show();
    room->Hide();
    EXPECT_TRUE(tips.calls.empty());
    EXPECT_FALSE(log.Contains("First Hide"));

    THopaBaseUserInfo profile;
    // A profile with this play time is set on the host, and the next rooms are judged with it.
    profile.mPlayTime[0] = 61.0f;
    sound.rooms.mUserInfo = &profile;
    auto second = env.Load("t2.xml", "<room name=\"t2\" hint_on_show=\"tip_t\"/>");
    second->Show();
    // Two shows produce a single tip call with delay 0 and a single tip sound.
    second->Show();
    EXPECT_EQ(tips.calls, (std::vector<std::string>{"show tip_t 0"}));
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "play tip"), 1);
    auto third = env.Load("t3.xml", "<room name=\"t3\"/>");
    // A room without hint_on_show hides the tip that is still showing. Its first hide is logged
    // with a count of 0.
    third->Show();
    EXPECT_EQ(tips.calls.back(), "hide");
    third->Hide();
    EXPECT_TRUE(log.Contains("t3 First Hide : 0 "));
    SetTipPanel(nullptr);
    sound.rooms.mUserInfo = nullptr;
}

TEST(RoomToolTest, AToolUseFollowsTheAfterToolLinks) {
    RoomEnvironment env;
    EventRecorder events;
    auto room = env.Load(
        "u.xml", "<room name=\"u\"><Objects>" +
                     Box("box", 300, 300, 10, 10, "pocketaftertool=\"p\" dialogaftertool=\"d\"") +
                     Box("talk", 0, 0, 5, 5, "dialogaftertool2=\"bo\"") +
                     "</Objects><pockets><pocket name=\"p\"/></pockets></room>");
    // A plain tool is enough here, since the box and talk objects only need the after-tool links
    // to be followed.
    TTool tool;
    // OnToolApplied returns false here, yet it opens pocket p. The start point stays at 0, 0
    // instead of taking the box's position of 300, 300.
    EXPECT_FALSE(room->OnToolApplied(room->FindObject("box"), &tool, true));
    TPocket* pocket = room->FindPocket("p");
    EXPECT_EQ(room->mOpenPocket, pocket);
    EXPECT_EQ(pocket->mStartX, 0.0f);
    EXPECT_EQ(pocket->mStartY, 0.0f);
    room->OnToolApplied(room->FindObject("talk"), &tool, true);
    // dialogaftertool2 posts a dialog2 event for personages/bo, in the same form as the dialog2
    // click earlier.
    EXPECT_EQ(events.events.back(), "dialog2 personages/bo 300");
}

TEST(RoomHintTest, AGiftedToolPointsTheSecondHintAtItsUser) {
    RoomEnvironment env;
    std::vector<std::string> marks;
    korvtest::FakeRoomsHost rooms;
    // Records each hint's target name, or - when there is none, and its position, so the order of
    // the two hint marks can be checked.
    rooms.mMakeHintEffect = [&marks](int x, int y, TObject* target) {
        marks.push_back((target ? target->mName : std::string("-")) + "@" + std::to_string(x) +
                        "," + std::to_string(y));
        return std::make_unique<DrawObject>();
    };
    auto room =
        env.Load("h.xml", "<room name=\"h\"><tools><tool id=\"key\"/></tools><Objects>" +
                              Box("giver", 10, 20, 5, 5, "tools=\"key\" hpx=\"3\"") +
                              Box("door", 100, 200, 5, 5, "tool=\"key\"") + "</Objects></room>");
    // The door needs the key that giver hands out. The first hint lands on door and the second on
    // giver, and giver becomes the hint target.
    ASSERT_TRUE(room->ShowHint());
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].substr(0, 5), "door@");
    EXPECT_EQ(marks[1].substr(0, 6), "giver@");
    EXPECT_NE(room->mSecondHint, nullptr);
    EXPECT_EQ(room->mObjectHintTarget, room->FindObject("giver"));
    // Finding the object takes the hint off it.
    room->DropHintOn(room->FindObject("door"));
    EXPECT_NE(room->mObjectHint, nullptr);
    room->DropHintOn(room->FindObject("giver"));
    EXPECT_EQ(room->mObjectHint, nullptr);
}

TEST(RoomCompletionTest, APocketAppliesItsCompletionGroupsOnce) {
    RoomEnvironment env;
    PairRecorder pairs;
    auto room = env.Load("c.xml", "<room name=\"c\"><pockets><pocket name=\"p\" visible=\"x\" "
                                  "states=\"k.v\"/></pockets></room>");
    RecordingSpaceListener listener;
    room->SetSpaceListener(&listener);
    // Completion shows x once and records the state k=v and then PD=c.p, c.p being the pocket's
    // save key.
    room->FindPocket("p")->ApplyCompleteActions();
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "show x"), 1);
    EXPECT_EQ(pairs.pairs, (std::vector<std::string>{"k=v", "PD=c.p"}));
    room->SetSpaceListener(nullptr);
    // With no pocket open, CloseOpenPocket returns false. Once p is open, it returns true and
    // applies the same completion actions again.
    EXPECT_FALSE(room->CloseOpenPocket(false));
    room->ShowPocket(room->FindPocket("p"), 0, 0);
    pairs.pairs.clear();
    EXPECT_TRUE(room->CloseOpenPocket(false));
    EXPECT_EQ(pairs.pairs, (std::vector<std::string>{"k=v", "PD=c.p"}));
}

} // namespace

namespace {

TEST(RoomBackdropTest, AScreenHostsARoomThroughFiveCalls) {
    roomtest::RoomEnvironment env;
    roomtest::SoundSpy sound;
    korvtest::LogCapture log;
    env.assets.Write("empty.xml", "<room name=\"e\"/>");
    env.assets.Write("bd.xml", "<room name=\"bd\" music=\"m\" runsounds=\"wind\"><Objects>" +
                                   Box("lamp", 0, 0, 10, 10, "hint=\"lamp\"") +
                                   "</Objects></room>");
    {
        // A missing file and a room with no objects both fail to load and leave no room. Show,
        // Update, Draw and a press then run without a room, and the press returns false.
        TRoomBackdrop none;
        EXPECT_FALSE(none.Load("missing.xml"));
        EXPECT_FALSE(none.Load("empty.xml"));
        EXPECT_EQ(none.GetRoom(), nullptr);
        none.Show();
        none.Update(0.1f);
        none.Draw();
        EXPECT_FALSE(none.OnMouseDown(1, 1));
    }
    {
        TRoomBackdrop backdrop;
        ASSERT_TRUE(backdrop.Load("bd.xml"));
        EXPECT_TRUE(backdrop.GetRoom()->mGraphicsLoaded);
        backdrop.Show();
        EXPECT_TRUE(backdrop.GetRoom()->mOpen);
        backdrop.Update(0.1f);
        backdrop.Draw();
        // The press at 5, 5 falls on the lamp, so the transient name becomes its hint.
        EXPECT_TRUE(backdrop.OnMouseDown(5, 5));
        EXPECT_EQ(backdrop.GetRoom()->GetTransientName(), "lamp");
        EXPECT_TRUE(backdrop.OnMouseMove(6, 6));
        // Calls are cleared just before the backdrop goes out of scope, so the count below sees
        // only what its destruction sent.
        sound.calls.clear();
    }
    // Going away with its screen stops the room's ambient loop.
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "stop wind"), 1);
}

} // namespace

namespace {

TEST(PocketZoomTest, AnOwnerWithAMotionOfItsOwnZoomsTowardsTheStartPoint) {
    roomtest::RoomEnvironment env;
    auto room = env.Load("z.xml", "<room name=\"z\"><pockets><pocket name=\"p\" startx=\"1000\" "
                                  "starty=\"100\"/></pockets></room>");
    // The room is given its own show effector, and the raw pointer is kept for reading its end
    // values after the room takes ownership.
    auto zoom = std::make_unique<TShowPocketEffector>();
    TShowPocketEffector* raw = zoom.get();
    room->mShowEffector = std::move(zoom);
    room->ShowPocket(room->FindPocket("p"), 0, 0);
    EXPECT_EQ(raw->mOwner, room.get());
    // The expected x scale is the design width divided by the start x minus half the design width.
    // For example, a design width of 800 gives 800 / (1000 - 400), about 1.33. The y scale stays 1
    // and the end y stays 0.
    const float expected =
        static_cast<float>(mDesignWidth) / (1000.0f - static_cast<float>(mDesignWidth) * 0.5f);
    EXPECT_NEAR(raw->mEndScaleX, expected, 0.05f);
    EXPECT_EQ(raw->mEndScaleY, 1.0f);
    EXPECT_EQ(raw->mEndY, 0.0f);
    // Detaches the effector from the room before both go out of scope.
    raw->SetOwner(nullptr);
}

} // namespace
