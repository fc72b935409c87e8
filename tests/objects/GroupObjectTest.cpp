/*
 * Tests objects that hold children. A group passes visibility, locking, activation, hints and
 * cursor down to its children and offers only its first child as hint target. A found-group adds
 * its tasks once every child has used up its clicks, and again on each later press. An
 * animation-file slot hands mouse events to the first child they hit and is filled by the room
 * from its animation files.
 */
#include "engine/objects/GroupObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::AddBox;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// Showing the group shows every child, including one that was hidden on its own. Lock, Unlock and
// ActivateAt reach both children.
TEST(GroupObject, ShowHideLockUnlockAndActivateCascade) {
    auto group = LoadKind<TGroupObject>("<o id=\"g\"/>");
    TObject* a = AddBox(*group, "a", 0, 0, 10, 10);
    TObject* b = AddBox(*group, "b", 0, 0, 10, 10);
    b->SetVisible(false);
    group->SetVisible(false);
    EXPECT_FALSE(a->mVisible);
    group->SetVisible(true);
    EXPECT_TRUE(a->mVisible);
    EXPECT_TRUE(b->mVisible); // hidden on its own before, shown with the group
    group->Lock();
    EXPECT_TRUE(group->mLocked && a->mLocked && b->mLocked);
    group->Unlock();
    EXPECT_FALSE(group->mLocked || a->mLocked || b->mLocked);
    group->ActivateAt(2, 3, 4);
    EXPECT_TRUE(group->mActive && a->mActive && b->mActive);
}

TEST(GroupObject, ChildrenTakeOverHintsAndCursor) {
    auto group = LoadKind<TGroupObject>(
        "<o id=\"g\" hint=\"h1;h2\" hintlocked=\"l\" hinttool=\"t\" cursor=\"hand\"/>");
    TObject* a = AddBox(*group, "a", 0, 0, 10, 10);
    // InitChildren copies the group's hint lists and cursor into the child, and each single-entry
    // attribute becomes a one-item list.
    group->InitChildren();
    EXPECT_EQ(a->mHints, group->mHints);
    EXPECT_EQ(a->mHintsLocked, (std::vector<std::string>{"l"}));
    EXPECT_EQ(a->mHintsTool, (std::vector<std::string>{"t"}));
    EXPECT_EQ(a->mCursor, "hand");
    // Copies: changing the group later leaves the child's lists alone.
    group->mHints.clear();
    EXPECT_FALSE(a->mHints.empty());

    // A group that needs a tool and has no cursor gives its children "tool";
    // once its tool clicks are used up a press with a tool clears them.
    auto tooled = LoadKind<TGroupObject>(
        "<o id=\"g\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" checkonlybounds=\"1\" tool=\"key\" "
        "maxclickstool=\"1\"/>");
    // checkonlybounds makes the 50 x 50 box take the press at (5, 5), and maxclickstool="1" lets a
    // single key press use up the tool clicks.
    TObject* child = AddBox(*tooled, "c", 0, 0, 10, 10);
    tooled->InitChildren();
    EXPECT_EQ(child->mCursor, "tool");
    scenetest::FakeTool key("key");
    TObjectMouseEvent withKey = EventAt(5, 5, &key);
    TObjectMouseEvent bare = EventAt(5, 5);
    // A bare press is still taken but uses no tool click.
    EXPECT_TRUE(tooled->OnMouseDown(&bare));
    EXPECT_EQ(child->mCursor, "tool"); // no tool in hand
    EXPECT_TRUE(tooled->OnMouseDown(&withKey));
    EXPECT_EQ(child->mCursor, "");
}

// CollectHintObjects appends the first child only, even when a later child has kHintAlways. It
// appends nothing when the group has no children or is locked.
TEST(GroupObject, HintTargetIsTheFirstChild) {
    auto group = LoadKind<TGroupObject>("<o id=\"g\" hint_mod=\"show_hint\"/>");
    std::vector<TObject*> list;
    group->CollectHintObjects(list);
    EXPECT_TRUE(list.empty()); // no children
    TObject* first = AddBox(*group, "a", 0, 0, 10, 10);
    AddBox(*group, "b", 0, 0, 10, 10)->mHintMode = kHintAlways;
    group->CollectHintObjects(list);
    EXPECT_EQ(list, (std::vector<TObject*>{first}));
    list.clear();
    group->mLocked = true;
    group->CollectHintObjects(list);
    EXPECT_TRUE(list.empty());
}

TEST(FoundGroup, FiresOnceEveryChildIsUsedUpAndOnEveryLaterPress) {
    auto group = LoadKind<TFoudedGroupObject>("<o id=\"fg\" etasks=\"found\" eflags=\"seen\"/>");
    EXPECT_EQ(group->GetType(), 42);
    TObject* a = AddBox(*group, "a", 0, 0, 10, 10);
    a->mMaxClicks = 1;
    TObject* b = AddBox(*group, "b", 20, 0, 10, 10);
    b->mMaxClicks = 2;
    RecordingListener listener;
    group->SetObjectListener(&listener);
    // Counts the listener calls that begin with "addtasks found", then clears the log, so each
    // call reports only the firings since the previous check.
    auto fired = [&listener] {
        int count = 0;
        for (const std::string& call : listener.calls) {
            count += call.rfind("addtasks found", 0) == 0 ? 1 : 0;
        }
        listener.Clear();
        return count;
    };
    TObjectMouseEvent onA = EventAt(5, 5);
    TObjectMouseEvent onB = EventAt(25, 5);
    EXPECT_TRUE(group->OnMouseDown(&onA)); // a used up (0 of limit 1)
    EXPECT_EQ(fired(), 0);
    EXPECT_TRUE(group->OnMouseDown(&onB)); // b at 0 of 1 needed
    EXPECT_EQ(fired(), 0);
    EXPECT_TRUE(group->OnMouseDown(&onB));
    // Both children are now used up, so the second press on b fires the tasks.
    EXPECT_EQ(fired(), 1);
    TObjectMouseEvent away = EventAt(200, 200);
    EXPECT_FALSE(group->OnMouseDown(&away)); // the check runs after any press
    EXPECT_EQ(fired(), 1);

    // Tool-needing children count their tool clicks.
    auto tools = LoadKind<TFoudedGroupObject>("<o id=\"fg\" etasks=\"found\"/>");
    // A child that needs the key counts only key presses: the bare press fires nothing, and the
    // key press uses its single tool click.
    TObject* lock = AddBox(*tools, "lock", 0, 0, 10, 10);
    lock->mNeededTools = {"key"};
    lock->mMaxClicksTool = 1;
    tools->SetObjectListener(&listener);
    EXPECT_TRUE(tools->OnMouseDown(&onA));
    EXPECT_EQ(fired(), 0);
    scenetest::FakeTool key("key");
    TObjectMouseEvent withKey = EventAt(5, 5, &key);
    EXPECT_TRUE(tools->OnMouseDown(&withKey));
    EXPECT_EQ(fired(), 1);

    TFoudedGroupObject empty;
    // With no children, the group already counts as used up.
    EXPECT_TRUE(empty.AreChildrenUsedUp());
}

// The point (20, 20) lies in both child boxes; the first child in the list takes it and reports
// "clicked first". A release at (55, 55), inside only the second child, is taken as well.
TEST(AnimFileObject, GivesThePressToTheFirstChildInTheList) {
    TAnimFileObject slot;
    slot.mX = 0;
    slot.mY = 0;
    slot.mWidth = 100;
    slot.mHeight = 100;
    slot.mCheckOnlyBounds = true;
    AddBox(slot, "first", 0, 0, 50, 50);
    AddBox(slot, "second", 10, 10, 50, 50);
    RecordingListener listener;
    slot.SetObjectListener(&listener);
    TObjectMouseEvent overlap = EventAt(20, 20);
    EXPECT_TRUE(slot.OnMouseDown(&overlap));
    EXPECT_EQ(listener.calls[0], "clicked first");
    TObjectMouseEvent second = EventAt(55, 55);
    EXPECT_TRUE(slot.OnMouseUp(&second));
    bool handled = false;
    EXPECT_TRUE(slot.OnMouseMove(&overlap, &handled));
    // Its own box is never tested.
    TObjectMouseEvent ownOnly = EventAt(90, 90);
    EXPECT_FALSE(slot.OnMouseDown(&ownOnly));
    // Drags are not taken even over a child, and a slot with no children takes nothing.
    EXPECT_FALSE(slot.OnMouseDrag(&overlap));
    TAnimFileObject empty;
    EXPECT_FALSE(empty.OnMouseDown(&overlap));
}

TEST(AnimFileObject, TheRoomFillsItsSlotsFromItsAnimationFiles) {
    roomtest::RoomEnvironment env;
    RegisterObjectKinds(TObjectFactory::Instance());
    env.assets.Write("anim1.xml",
                     "<r><object id=\"spark\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></r>");
    // The room reads anim1.xml, named by Common's animfiles, and adds its object as the slot's
    // only child.
    auto room = env.Load("room.xml", "<room name=\"r\"><Common animfiles=\"anim1.xml\"/><Objects>"
                                     "<object type=\"animfile\" id=\"slot\"/></Objects></room>");
    ASSERT_EQ(room->GetObjects().size(), 1u);
    TObject* slot = room->GetObjects()[0].get();
    EXPECT_EQ(slot->GetType(), TAnimFileObject::kType);
    ASSERT_EQ(slot->mChildren.size(), 1u);
    EXPECT_EQ(slot->mChildren[0]->mName, "spark");
}

} // namespace
