/*
 * Tests polygon shapes, transparent containers, mouse events groups, mouse-enter objects and the
 * child routing helpers. A table of ShapeCase entries drives the polygon parsing, each loaded with
 * the element rectangle 5, 6, 7, 8, which some cases fall back to. RoutingTest collects the names
 * from recorded "clicked " calls, so tests can compare which objects got a press and in what
 * order. The transparent container handles a press itself and then passes it to its topmost child
 * only, while the group passes it to itself and then to every child in order.
 */
#include "engine/objects/ChildRouting.h"
#include "engine/objects/MouseEnterObject.h"
#include "engine/objects/MouseEventsGroup.h"
#include "engine/objects/ShapeObject.h"
#include "engine/objects/TransparentObject.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::AddBox;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

struct ShapeCase {
    const char* points;
    // Expected bounding box as x, y, width, height.
    TRectF box;
    // Expected number of stored points, counting the point added to close the ring.
    size_t ringSize;
    std::vector<std::pair<int, int>> hits;
    std::vector<std::pair<int, int>> misses;
};

TEST(ShapeObject, ReadsItsPolygonAndHitsInsideIt) {
    const ShapeCase cases[] = {
        // A square closed by a fifth point; the right edge is outside.
        {"0.0;100.0;100.100;0.100",
         {0, 0, 101, 101},
         5,
         {{50, 50}, {1, 1}},
         {{101, 50}, {50, -1}, {0, 0}}},
        // A triangle: (80, 80) lies in the box but outside the triangle.
        {"0.0;100.0;0.100", {0, 0, 101, 101}, 4, {{10, 10}, {1, 98}}, {{80, 80}, {99, 99}}},
        // Already closed: no extra point.
        {"0.0;10.0;10.10;0.0", {0, 0, 11, 11}, 4, {{9, 2}}, {{1, 9}}},
        // Two points: the bounding box only.
        {"10.10;30.40", {10, 10, 21, 31}, 2, {{30, 40}, {10, 10}}, {{31, 40}, {9, 10}}},
        // One point: the rectangle of the element.
        {"10;20.30", {5, 6, 7, 8}, 1, {{5, 6}, {11, 13}}, {{12, 6}}},
        // Items with no or two '.' are skipped; blanks are trimmed.
        {" 1.2.3 ; x ; 4.5 ;", {5, 6, 7, 8}, 1, {{6, 7}}, {}},
        // Coordinates far outside +-10000 still give the right box.
        {"-20000.0;20000.0;0.30000", {-20000, 0, 40001, 30001}, 4, {{0, 10}}, {{-19999, 29000}}},
    };
    // SCOPED_TRACE labels any failure with the points string of its case.
    for (const ShapeCase& shapeCase : cases) {
        SCOPED_TRACE(shapeCase.points);
        auto shape =
            LoadKind<TShapeObject>(std::string("<o x=\"5\" y=\"6\" w=\"7\" h=\"8\" points=\"") +
                                   shapeCase.points + "\"/>");
        // Every shape loads as a dummy.
        EXPECT_TRUE(shape->mDummy);
        // Box width and height are max minus min plus 1: 0 to 100 gives 101, and 10 to 30 by 10 to
        // 40 gives 21 by 31.
        EXPECT_EQ((TRectF{shape->mX, shape->mY, shape->mWidth, shape->mHeight}), shapeCase.box);
        EXPECT_EQ(shape->mPoints.size(), shapeCase.ringSize);
        for (const auto& [x, y] : shapeCase.hits) {
            EXPECT_TRUE(shape->ContainsPoint(x, y)) << x << "," << y;
        }
        for (const auto& [x, y] : shapeCase.misses) {
            EXPECT_FALSE(shape->ContainsPoint(x, y)) << x << "," << y;
        }
    }
    // The lone number "10" has no '.', so it is skipped and only (20, 30) remains.
    EXPECT_EQ(TShapeObject::ParsePoints("10;20.30"), (std::vector<TShapeObject::TPoint>{{20, 30}}));
}

TEST(ShapeObject, LockedHiddenAndOffsetRules) {
    auto shape = LoadKind<TShapeObject>("<o points=\"0.0;100.0;0.100\"/>");
    EXPECT_TRUE(shape->HitTest(10, 10, true));
    // Once locked, both ContainsPoint and HitTest reject a point inside the triangle; hidden,
    // ContainsPoint rejects it too.
    shape->mLocked = true;
    EXPECT_FALSE(shape->ContainsPoint(10, 10));
    EXPECT_FALSE(shape->HitTest(10, 10, false));
    shape->mLocked = false;
    shape->mVisible = false;
    EXPECT_FALSE(shape->ContainsPoint(10, 10));
    shape->mVisible = true;

    // The owner's translation shifts the box and the ring.
    scenetest::FakeSpace space("room");
    // With the owner translated by 200, 100, the point (210, 110) maps to (10, 10), inside the
    // triangle, and (280, 180) maps to (80, 80), outside it.
    space.translateX = 200.0f;
    space.translateY = 100.0f;
    shape->mOwner = &space;
    EXPECT_FALSE(shape->ContainsPoint(10, 10));
    EXPECT_TRUE(shape->ContainsPoint(210, 110));
    EXPECT_FALSE(shape->ContainsPoint(280, 180));
    // Skipping the owner's offset makes the untranslated point hit again.
    shape->mSkipOwnerOffset = true;
    EXPECT_TRUE(shape->ContainsPoint(10, 10));
}

class RoutingTest : public ::testing::Test {
protected:
    RecordingListener mListener;

    std::vector<std::string> Clicks() {
        std::vector<std::string> clicks;
        for (const std::string& call : mListener.calls) {
            if (call.rfind("clicked ", 0) == 0) {
                // 8 is the length of "clicked ", so only the name is kept.
                clicks.push_back(call.substr(8));
            }
        }
        mListener.Clear();
        return clicks;
    }
};

TEST_F(RoutingTest, TransparentContainerStopsAtTheTopmostChild) {
    TTransparentObject box;
    box.mName = "box";
    // low spans 0 to 50 and high spans 20 to 70, so (30, 30) lies in both.
    AddBox(box, "low", 0, 0, 50, 50);
    AddBox(box, "high", 20, 20, 50, 50);
    box.SetObjectListener(&mListener);

    // The container's own handling comes first; its hit test covers its
    // children, so it counts a click of its own too.
    TObjectMouseEvent overlap = EventAt(30, 30);
    EXPECT_TRUE(box.OnMouseDown(&overlap));
    // high was added last, so it is topmost and low gets nothing.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"box", "high"}));
    TObjectMouseEvent lowOnly = EventAt(5, 5);
    EXPECT_TRUE(box.OnMouseDown(&lowOnly));
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"box", "low"}));
    TObjectMouseEvent none = EventAt(200, 200);
    EXPECT_FALSE(box.OnMouseDown(&none));
    EXPECT_FALSE(box.OnMouseUp(&none));
    bool handled = false;
    EXPECT_TRUE(box.OnMouseMove(&overlap, &handled));
    EXPECT_TRUE(handled);

    // Hidden: nothing reaches the children, whatever their own visibility.
    box.SetVisible(false);
    // Hiding the box leaves the children's own visible flags as they were.
    EXPECT_TRUE(box.mChildren[0]->mVisible);
    EXPECT_FALSE(box.OnMouseDown(&overlap));
    handled = false;
    EXPECT_FALSE(box.OnMouseMove(&overlap, &handled));
    EXPECT_FALSE(handled);
    EXPECT_FALSE(box.OnMouseUp(&overlap));
    EXPECT_FALSE(box.OnMouseDrag(&overlap));
    EXPECT_TRUE(Clicks().empty());
}

// A child that takes drags and records them.
class DragTaker : public TObject {
public:
    // takes sets what OnMouseDrag returns; only child b takes the drag.
    explicit DragTaker(std::vector<std::string>& log, bool takes) : mLog(log), mTakes(takes) {}
    bool OnMouseDrag(TObjectMouseEvent* event) override {
        (void)event;
        mLog.push_back(mName);
        return mTakes;
    }
    std::vector<std::string>& mLog;
    bool mTakes;
};

TEST_F(RoutingTest, DragsGoToChildrenOnly) {
    std::vector<std::string> log;
    TTransparentObject box;
    for (const char* id : {"a", "b", "c"}) {
        auto child = std::make_unique<DragTaker>(log, std::string(id) == "b");
        child->mName = id;
        box.AddChild(std::move(child));
    }
    TObjectMouseEvent event = EventAt(0, 0);
    EXPECT_TRUE(box.OnMouseDrag(&event));
    // The container asks children from the last to the first and stops at the first that takes it:
    // c, then b, and a is never asked.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));

    log.clear();
    TMouseEventsGroup group;
    for (const char* id : {"a", "b", "c"}) {
        auto child = std::make_unique<DragTaker>(log, std::string(id) == "b");
        child->mName = id;
        group.AddChild(std::move(child));
    }
    EXPECT_TRUE(group.OnMouseDrag(&event));
    // The group asks every child in the order added, even after b has taken the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RoutingTest, PointerGroupGivesThePressToItselfAndEveryChild) {
    TMouseEventsGroup group;
    group.mName = "group";
    group.mX = 0;
    group.mY = 0;
    group.mWidth = 100;
    group.mHeight = 100;
    group.mTestAlpha = 0;
    AddBox(group, "low", 0, 0, 50, 50);
    AddBox(group, "high", 20, 20, 50, 50);
    group.SetObjectListener(&mListener);
    TObjectMouseEvent overlap = EventAt(30, 30);
    EXPECT_TRUE(group.OnMouseDown(&overlap));
    // The group counts its own click first, then low and high in the order added.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"group", "low", "high"}));
    // Visibility is not tested by the group itself.
    group.mVisible = false;
    EXPECT_TRUE(group.OnMouseDown(&overlap));
    // Hidden, the group reports no click of its own, but its children still get the press.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"low", "high"}));
    TObjectMouseEvent away = EventAt(300, 300);
    EXPECT_FALSE(group.OnMouseUp(&away));
}

TEST_F(RoutingTest, ChildRemovingItselfDuringTheWalkIsSafe) {
    TTransparentObject box;
    AddBox(box, "a", 0, 0, 50, 50);
    TObject* b = AddBox(box, "b", 0, 0, 50, 50);
    box.SetObjectListener(&mListener);
    std::unique_ptr<TObject> removed;
    // The listener removes b from within its own click, in the middle of the walk over the
    // children.
    mListener.onClicked = [&](TObject* object) {
        if (object == b) {
            // RemoveChild hands back ownership, so b stays alive in removed until the test ends.
            removed = box.RemoveChild(b);
        }
    };
    TObjectMouseEvent event = EventAt(10, 10);
    EXPECT_TRUE(box.OnMouseDown(&event));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(kindstest::ChildIds(box), "a");
}

TEST(MouseEnterObject, ShowsItsFirstChildWhileThePointerIsOver) {
    auto enter = LoadKind<TMouseEnterObject>(
        "<o x=\"0\" y=\"0\" w=\"40\" h=\"40\" checkonlybounds=\"1\" canselect=\"1\"/>");
    TObject* first = AddBox(*enter, "glow", 0, 0, 10, 10);
    TObject* second = AddBox(*enter, "other", 0, 0, 10, 10);
    // InitChildren hides the first child and leaves the others as they were.
    enter->InitChildren();
    EXPECT_FALSE(first->mVisible);
    EXPECT_TRUE(second->mVisible);
    RecordingListener listener;
    enter->SetObjectListener(&listener);

    bool handled = false;
    TObjectMouseEvent inside = EventAt(5, 5);
    // While the pointer is over the object the first child is shown; moving away hides it again
    // and leaves the second alone.
    EXPECT_TRUE(enter->OnMouseMove(&inside, &handled));
    EXPECT_TRUE(enter->mPointerOver);
    EXPECT_TRUE(first->mVisible);
    handled = false;
    TObjectMouseEvent outside = EventAt(100, 5);
    EXPECT_FALSE(enter->OnMouseMove(&outside, &handled));
    EXPECT_FALSE(enter->mPointerOver);
    EXPECT_FALSE(first->mVisible);
    EXPECT_TRUE(second->mVisible);

    // Clicks toggle the selected flag of a selectable object.
    EXPECT_TRUE(enter->OnMouseDown(&inside));
    EXPECT_TRUE(enter->mSelected);
    EXPECT_TRUE(enter->OnMouseDown(&inside));
    EXPECT_FALSE(enter->mSelected);

    // "over" shows the first child from the start; without children only the flag moves.
    auto over = LoadKind<TMouseEnterObject>("<o over=\"true\" select=\"1\"/>");
    TObject* shown = AddBox(*over, "glow", 0, 0, 10, 10);
    shown->mVisible = false;
    over->InitChildren();
    EXPECT_TRUE(shown->mVisible);
    EXPECT_TRUE(over->mSelected);
    EXPECT_FALSE(over->mSelectable);
    // With no children, enter and leave only set and clear the pointer-over flag.
    TMouseEnterObject bare;
    bare.OnMouseEnter(0, 0);
    EXPECT_TRUE(bare.mPointerOver);
    bare.OnMouseLeave(0, 0);
    EXPECT_FALSE(bare.mPointerOver);
}

TEST(ChildRouting, DrawRectCoversEveryChild) {
    TObject parent;
    // A parent with no children gives an all-zero rectangle.
    EXPECT_EQ(ChildrenDrawRect(parent), (TRectF{0, 0, 0, 0}));
    AddBox(parent, "a", 10, 20, 30, 40);
    EXPECT_EQ(ChildrenDrawRect(parent), (TRectF{10, 20, 30, 40}));
    AddBox(parent, "b", -5, 50, 10, 20);
    // The union runs from left -5 to right 40, giving width 45, and from top 20 to bottom 70,
    // giving height 50.
    EXPECT_EQ(ChildrenDrawRect(parent), (TRectF{-5, 20, 45, 50}));
}

TEST(ChildRouting, KeepOrderToolWalk) {
    scenetest::FakeTool key("key");
    scenetest::FakeTool saw("saw");
    TObject parent;
    TObject* first = AddBox(parent, "first", 0, 0, 10, 10);
    // first needs the saw and second needs the key.
    first->mNeededTools = {"saw"};
    TObject* second = AddBox(parent, "second", 0, 0, 10, 10);
    second->mNeededTools = {"key"};
    // Without keep order any child that takes the tool will do.
    EXPECT_TRUE(ChildrenCanUseTool(parent, &key, false));
    EXPECT_TRUE(ChildrenCanUseTool(parent, &saw, false));
    // With it the key waits until the first child has had its saw.
    EXPECT_FALSE(ChildrenCanUseTool(parent, &key, true));
    EXPECT_TRUE(ChildrenCanUseTool(parent, &saw, true));
    first->mToolUsed = true;
    EXPECT_TRUE(ChildrenCanUseTool(parent, &key, true));
    scenetest::FakeTool none("none");
    // A tool no child needs is refused, and a parent without children refuses any tool.
    EXPECT_FALSE(ChildrenCanUseTool(parent, &none, false));
    TObject empty;
    EXPECT_FALSE(ChildrenCanUseTool(empty, &key, true));
}

} // namespace
