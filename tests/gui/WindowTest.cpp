/*
 * Exercises the TMyWindow tree and the TMyWindowManager singleton: hit testing, anchored bounds,
 * key and text routing, draw offsets and alpha, child removal and deletion, typed child lookups,
 * show and hide with host sounds, reparenting and popup lists. Most tests build a small tree of
 * RecordingWindow nodes that append "name:event" strings to a shared log, then compare that log
 * with the expected order of calls. Children are created with new and given a parent, and the
 * tests leave their deletion to that parent unless a window is detached first or the deletion
 * itself is under test. Tests that touch the manager end with Destroy so the next test starts with
 * a fresh singleton.
 */
#include "engine/gui/Window.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/WindowManager.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using korvtest::RecordingWindow;

namespace {

// Its AcceptsHit veto makes a window refuse every point, so the tests can check that a refused hit
// falls through to the windows below while the refusing window's children stay reachable.
class RefusingListener final : public TMyWindowListener {
public:
    bool AcceptsHit(TMyWindow* window, int x, int y) override {
        (void)window;
        (void)x;
        (void)y;
        return false;
    }
};

// One hit-test row. setup changes the fixed three-window tree before the query, x and y are screen
// coordinates, and localX and localY are the point relative to the hit window's own origin.
struct HitCase {
    const char* what;
    std::function<void(RecordingWindow& dialog, RecordingWindow& a, RecordingWindow& b)> setup;
    int x;
    int y;
    const char* expected; // name of the hit window, "" for none
    int localX;
    int localY;
};

} // namespace

// dialog (300,200 400x300) holds a (10,20 100x50) and b (50,30 100x50), b last.
TEST(WindowTree, HitTestTable) {
    // Declared outside the table so the capturing lambdas can point windows at it; it outlives
    // every case's tree.
    RefusingListener refuse;
    // Worked example: a sits at 300+10=310, 200+20=220, so (315,230) is a's local (5,10). b covers
    // 350..450 by 230..280 and a covers 310..410 by 220..270, so (360,240) lies in both; b was
    // added last and wins with local (10,10), or a wins with (50,20) once it is brought to front.
    // With b.mX=380, b spans 680..780 and (710,240) hits it at (30,10) outside the dialog. The
    // dialog spans 300..700 by 200..500, and (700,500) misses, so right and bottom edges are
    // exclusive.
    const HitCase cases[] = {
        {"local point of a child", [](auto&, auto&, auto&) {}, 315, 230, "a", 5, 10},
        {"later sibling wins where they overlap", [](auto&, auto&, auto&) {}, 360, 240, "b", 10,
         10},
        {"bring to front swaps the overlap", [](auto&, auto& a, auto&) { a.BringToFront(); }, 360,
         240, "a", 50, 20},
        {"parent outside its children", [](auto&, auto&, auto&) {}, 650, 450, "dialog", 350, 250},
        {"child sticking out of its parent", [](auto&, auto&, auto& b) { b.mX = 380; }, 710, 240,
         "b", 30, 10},
        {"accepts-input false hides the subtree",
         [](auto&, auto&, auto& b) { b.mAcceptsInput = false; }, 360, 240, "a", 50, 20},
        {"alpha 0 takes no hit and hides nothing", [](auto&, auto&, auto& b) { b.mAlpha = 0.0f; },
         360, 240, "a", 50, 20},
        {"hidden child takes no hit", [](auto&, auto&, auto& b) { b.mVisible = false; }, 360, 240,
         "a", 50, 20},
        {"refused hit falls through", [&](auto&, auto&, auto& b) { b.SetListener(&refuse); }, 360,
         240, "a", 50, 20},
        {"refusing parent still lets children be hit",
         [&](auto& d, auto&, auto&) { d.SetListener(&refuse); }, 315, 230, "a", 5, 10},
        {"refusing parent itself is not hit",
         [&](auto& d, auto&, auto&) { d.SetListener(&refuse); }, 650, 450, "", 0, 0},
        {"outside everything", [](auto&, auto&, auto&) {}, 10, 10, "", 0, 0},
        {"right and bottom edges are outside", [](auto&, auto&, auto&) {}, 700, 500, "", 0, 0},
    };
    // Each case builds a fresh tree, so one row's setup never leaks into the next.
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWindow dialog(nullptr, "dialog");
        dialog.SetRect4(300, 200, 400, 300);
        auto* a = new RecordingWindow(nullptr, "a", &dialog);
        a->SetRect4(10, 20, 100, 50);
        auto* b = new RecordingWindow(nullptr, "b", &dialog);
        b->SetRect4(50, 30, 100, 50);
        c.setup(dialog, *a, *b);
        // found and the local coordinates are out-parameters; they start at false and -1 so a call
        // that leaves them unwritten shows up in the checks.
        bool found = false;
        int lx = -1, ly = -1;
        TMyWindow* hit = dialog.FindWindowAt(c.x, c.y, found, lx, ly);
        // An empty expected name means that no window, the dialog included, may answer the point.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(hit, nullptr);
            EXPECT_FALSE(found);
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(found);
            EXPECT_EQ(hit->mName, c.expected);
            EXPECT_EQ(lx, c.localX);
            EXPECT_EQ(ly, c.localY);
        }
    }
}

// Anchor 0 centres the rectangle on the given point, 1 puts its far corner there, and -1 or 2 keep
// the point as the top-left corner. For 50x30 at (100,100), anchor 0 gives 100-25=75 and
// 100-15=85, and anchor 1 gives 100-50=50 and 100-30=70.
TEST(WindowTree, SetBoundsAnchors) {
    struct Case {
        int anchor;
        int x;
        int y;
    } cases[] = {{0, 75, 85}, {1, 50, 70}, {-1, 100, 100}, {2, 100, 100}};
    for (const Case& c : cases) {
        TMyWindow w;
        w.mHAlign = c.anchor;
        w.mVAlign = c.anchor;
        w.SetBounds(100, 100, 50, 30);
        EXPECT_EQ(w.mX, c.x) << "anchor " << c.anchor;
        EXPECT_EQ(w.mY, c.y) << "anchor " << c.anchor;
        EXPECT_EQ(w.mWidth, 50);
        EXPECT_EQ(w.mHeight, 30);
    }
    // Odd halves truncate; SetSize anchors the stored corner again; MoveBy does not anchor.
    TMyWindow w;
    w.mHAlign = 0;
    w.mVAlign = 0;
    // Centred 5x7 in integer division: 100-5/2=98 and 100-7/2=97.
    w.SetBounds(100, 100, 5, 7);
    EXPECT_EQ(w.mX, 98);
    EXPECT_EQ(w.mY, 97);
    // The new size is centred on the stored corner: 98-10/2=93 and 97-10/2=92.
    w.SetSize(10, 10);
    EXPECT_EQ(w.mX, 93);
    EXPECT_EQ(w.mY, 92);
    // The raw delta is added, 93+1 and 92+2, with no anchor applied.
    w.MoveBy(1, 2);
    EXPECT_EQ(w.mX, 94);
    EXPECT_EQ(w.mY, 94);
}

// The root sees each key first, then its children in order until one takes it. Visibility does not
// matter, so the hidden child with mTakesKeys stops the key before "last", and the call returns
// true.
TEST(WindowTree, KeysStopAtTheFirstChildThatTakesThemHiddenOnesIncluded) {
    std::vector<std::string> log;
    RecordingWindow root(&log, "root");
    auto* first = new RecordingWindow(&log, "first", &root);
    auto* hidden = new RecordingWindow(&log, "hidden", &root);
    new RecordingWindow(&log, "last", &root);
    hidden->mVisible = false;
    hidden->mTakesKeys = true;
    TMyKeyEvent key{65, 0};
    EXPECT_TRUE(root.OnKeyDown(&key));
    EXPECT_EQ(log, (std::vector<std::string>{"root:key 65", "first:key 65", "hidden:key 65"}));

    log.clear();
    hidden->mTakesKeys = false;
    // With no taker, all four windows log the key and OnKeyDown reports false.
    EXPECT_FALSE(root.OnKeyDown(&key));
    EXPECT_EQ(log.size(), 4u);

    log.clear();
    // Text input reaches every window in the tree, the hidden one included.
    root.OnTextInput(97);
    EXPECT_EQ(log, (std::vector<std::string>{"root:text 97", "first:text 97", "hidden:text 97",
                                             "last:text 97"}));
    (void)first;
}

// The expected log shows one level of offset: the root draws at 0,0, its child at the root's
// 100,50, and the grandchild at the child's 10,20 rather than 110,70. Alpha is the running
// product, 0.5 times 0.5 giving 25 for child and grand. A hidden window drops its whole subtree,
// and a window with drawing disabled is skipped.
TEST(WindowTree, DrawOrderOffsetsAndAlphaProduct) {
    std::vector<std::string> log;
    RecordingWindow root(&log, "root");
    root.SetRect4(100, 50, 10, 10);
    root.mAlpha = 0.5f;
    auto* child = new RecordingWindow(&log, "child", &root);
    child->SetRect4(10, 20, 5, 5);
    child->mAlpha = 0.5f;
    auto* grandchild = new RecordingWindow(&log, "grand", child);
    grandchild->SetRect4(1, 1, 1, 1);
    auto* hidden = new RecordingWindow(&log, "hidden", &root);
    hidden->mVisible = false;
    new RecordingWindow(&log, "hiddenchild", hidden);
    auto* noDraw = new RecordingWindow(&log, "nodraw", &root);
    noDraw->mDrawEnabled = false;
    auto* last = new RecordingWindow(&log, "last", &root);
    (void)grandchild;
    (void)last;

    root.Draw();
    // One level of offset: the grandchild gets its own parent's x, y only.
    EXPECT_EQ(log, (std::vector<std::string>{"root:draw@0,0a50", "child:draw@100,50a25",
                                             "grand:draw@10,20a25", "last:draw@100,50a50"}));
    // The child's parent offset reads zero again once Draw has returned.
    EXPECT_EQ(child->mParentOffsetX, 0);
    EXPECT_EQ(child->mParentOffsetY, 0);
}

TEST(WindowTree, RemoveChildrenWithoutDeleteKeepsThemWithClearedLinks) {
    TMyWindow root;
    auto* a = new TMyWindow(&root);
    auto* b = new TMyWindow(&root);
    auto* grand = new TMyWindow(a);
    // The first argument false keeps the children alive; the second, true, recurses, so even the
    // grandchild is unlinked from a. The test then owns all three windows and deletes them.
    root.RemoveChildren(false, true);
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(grand->GetParent(), nullptr);
    EXPECT_TRUE(a->GetChildren().empty());
    delete a;
    delete b;
    delete grand;

    // With delete and without recursion the grandchildren go with their parents.
    TWindowWatch watch;
    {
        TMyWindow other;
        auto* c = new TMyWindow(&other);
        auto* g = new TMyWindow(c);
        // The watch observes g and tells afterwards whether it still exists.
        watch = TWindowWatch(g);
        // Deletion without recursion: c is deleted and its child g goes with it.
        other.RemoveChildren(true, false);
        EXPECT_TRUE(other.GetChildren().empty());
    }
    EXPECT_FALSE(watch.Alive());
}

TEST(WindowTree, DestroyedChildLeavesItsParentAndTheManagerForgetsIt) {
    // Get creates the manager singleton; Destroy at the end tears it down.
    TMyWindowManager* manager = TMyWindowManager::Get();
    std::vector<std::string> log;
    auto* screen = new RecordingWindow(&log, "screen");
    screen->SetRect4(0, 0, 100, 100);
    auto* child = new RecordingWindow(&log, "child", screen);
    child->SetRect4(10, 10, 20, 20);
    auto* sibling = new RecordingWindow(&log, "sibling", screen);
    manager->ShowScreen(screen, false, 0);
    // The point (15,15) lies inside the child at 10..30, which makes the child the hovered window.
    manager->UpdateHover(15, 15);
    ASSERT_EQ(manager->GetHovered(), child);

    // Deleting an attached child must unlink it from its parent's list and from the manager's
    // hover pointer; otherwise both would point at freed memory, which the Draw below would then
    // touch.
    delete child;
    EXPECT_EQ(screen->GetChildren(), (std::vector<TMyWindow*>{sibling}));
    EXPECT_EQ(manager->GetHovered(), nullptr);
    screen->Draw(); // must not touch the deleted child

    // A top-level window deleted by its owner leaves the manager's lists.
    delete screen;
    EXPECT_TRUE(manager->GetScreens().empty());
    TMyWindowManager::Destroy();
}

// A duplicate id or name resolves to the first child added. Name matching is case-sensitive, and
// FindChildByName looks only at direct children, while IsDescendant walks the whole subtree.
TEST(WindowTree, LookupsFlagsAndHover) {
    std::vector<std::string> log;
    RecordingWindow root(&log, "root");
    auto* a = new RecordingWindow(&log, "Name", &root);
    auto* b = new RecordingWindow(&log, "Name", &root);
    a->mId = 7;
    b->mId = 7;
    auto* deep = new RecordingWindow(&log, "deep", b);
    EXPECT_EQ(root.FindChildById(7), a);
    EXPECT_EQ(root.FindChildByName("Name"), a);
    EXPECT_EQ(root.FindChildByName("name"), nullptr);
    EXPECT_EQ(root.FindChildByName("deep"), nullptr);
    EXPECT_TRUE(root.IsDescendant(deep));
    EXPECT_FALSE(deep->IsDescendant(&root));

    root.mDisabled = false;
    // Only the descendants change; the window it is called on keeps its own flag.
    root.SetDisabledRecursive(true);
    EXPECT_FALSE(root.mDisabled);
    EXPECT_TRUE(a->mDisabled);
    EXPECT_TRUE(deep->mDisabled);

    root.mAlpha = 0.5f;
    b->mAlpha = 0.5f;
    // The ancestors' alpha multiplies: root 0.5 times b 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(deep->GetParentAlpha(), 0.25f);
    int x = 0, y = 0;
    root.mX = 100;
    b->mX = 10;
    deep->mX = 1;
    // The absolute position sums every ancestor, 100+10+1=111, unlike Draw, which applies one
    // level.
    deep->GetAbsolutePosition(x, y);
    EXPECT_EQ(x, 111);

    // Hiding a hovered child clears hover without a leave call.
    a->mHover = true;
    // This acts on the first child named Name, which is a. Hover is cleared silently, with no
    // OnMouseLeave logged.
    root.SetChildVisible("Name", false);
    EXPECT_FALSE(a->mVisible);
    EXPECT_FALSE(a->mHover);
    EXPECT_TRUE(korvtest::Only(log, "leave").empty());

    // CheckChildrenHover: only a hovered child no longer under the point leaves.
    root.mX = 0;
    b->SetRect4(0, 0, 10, 10);
    b->mHover = true;
    a->mHover = true;
    a->mVisible = true;
    a->SetRect4(0, 0, 100, 100);
    // b now covers 0..10, so (50,50) is outside it and b gets a leave, while a covers 0..100 and
    // stays hovered. Both windows are named Name, so the single "Name:leave" comes from b.
    root.CheckChildrenHover(50, 50);
    EXPECT_FALSE(b->mHover);
    EXPECT_TRUE(a->mHover);
    EXPECT_EQ(korvtest::Only(log, "leave"), (std::vector<std::string>{"Name:leave"}));
}

// FindChildAs logs a missing or wrong-kind control once for each window and key. A lookup with
// false as its last argument stays silent when the control is merely missing, but still logs a
// control of the wrong kind.
TEST(WindowTree, TypedLookupsLogAMissingOrWrongKindControlOncePerWindow) {
    std::vector<std::string> calls;
    korvtest::LogCapture log;
    auto root = std::make_unique<RecordingWindow>(&calls, "dialog");
    auto* plain = new TMyWindow(root.get());
    plain->mName = "plain";
    plain->mId = 3;
    auto* recording = new RecordingWindow(&calls, "rec", root.get());
    recording->mId = 4;
    (new TMyWindow(root.get()))->mName = "other";

    // Row order matters: "missing again" expects no line because the same window already logged
    // "gone" in the row before.
    const struct {
        const char* what;
        std::function<TMyWindow*()> lookup;
        TMyWindow* found;
        const char* line; // the line it logs, "" for none
    } cases[] = {
        {"found by name", [&] { return root->FindChildAs<RecordingWindow>("rec"); }, recording, ""},
        {"found by id", [&] { return root->FindChildAs<TMyWindow>(3); }, plain, ""},
        {"missing", [&] { return root->FindChildAs<TMyWindow>("gone"); }, nullptr,
         "window 'dialog': no control 'gone'"},
        {"missing again", [&] { return root->FindChildAs<TMyWindow>("gone"); }, nullptr, ""},
        {"missing by id", [&] { return root->FindChildAs<TMyWindow>(9); }, nullptr,
         "window 'dialog': no control id 9"},
        {"wrong kind", [&] { return root->FindChildAs<RecordingWindow>("plain"); }, nullptr,
         "window 'dialog': control 'plain' is not a korvtest::RecordingWindow"},
        {"wrong kind by id", [&] { return root->FindChildAs<RecordingWindow>(3); }, nullptr,
         "window 'dialog': control id 3 is not a korvtest::RecordingWindow"},
        {"optional and missing", [&] { return root->FindChildAs<TMyWindow>(8, false); }, nullptr,
         ""},
        {"optional but of the wrong kind",
         [&] { return root->FindChildAs<RecordingWindow>("other", false); }, nullptr,
         "window 'dialog': control 'other' is not a korvtest::RecordingWindow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_EQ(c.lookup(), c.found);
        EXPECT_EQ(log.Lines(),
                  *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }

    // A new window, even at the address of a dead one, says it afresh.
    root.reset();
    root = std::make_unique<RecordingWindow>(&calls, "dialog");
    log.Clear();
    EXPECT_EQ(root->FindChildAs<TMyWindow>("gone"), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"window 'dialog': no control 'gone'"});
}

// Hide and Show pass OnHide and OnShow down to hidden children too, without changing their
// visibility. Sounds go through the FakeGuiHost; the unset leave sound plays nothing, so only "in"
// and "press" are recorded.
TEST(WindowTree, ShowHideAndSoundsGoThroughTheHost) {
    std::vector<std::string> played;
    korvtest::FakeGuiHost host(&played);
    std::vector<std::string> log;
    RecordingWindow root(&log, "root");
    auto* child = new RecordingWindow(&log, "child", &root);
    child->mVisible = false;
    root.mSoundMouseEnter = "in";
    root.mSoundMouseDown = "press";
    root.Hide();
    root.Show();
    EXPECT_EQ(korvtest::Only(log, "show"), (std::vector<std::string>{"root:show", "child:show"}));
    EXPECT_EQ(korvtest::Only(log, "hide"), (std::vector<std::string>{"root:hide", "child:hide"}));
    EXPECT_FALSE(child->mVisible); // OnShow does not make hidden children visible

    root.OnMouseEnter();
    root.OnMouseLeave(); // empty leave sound plays nothing
    TMyMouseEvent e;
    root.OnMouseDown(&e);
    EXPECT_EQ(played, (std::vector<std::string>{"in", "press"}));
}

// Adding an attached child moves it away from its old parent, and adding it again to the same
// parent keeps a single entry. Adding an ancestor of the target is refused, because it would close
// a cycle.
TEST(WindowTree, AddChildRefusesCyclesAndMovesBetweenParents) {
    TMyWindow a;
    TMyWindow b;
    auto* c = new TMyWindow(&a);
    b.AddChild(c);
    EXPECT_TRUE(a.GetChildren().empty());
    EXPECT_EQ(c->GetParent(), &b);
    b.AddChild(c);
    EXPECT_EQ(b.GetChildren().size(), 1u);
    c->AddChild(&b); // b is c's ancestor
    EXPECT_TRUE(c->GetChildren().empty());
}

// A child removed during the Update pass is not updated afterwards, and children that remove
// themselves have still run their own update. After the pass, only the removed children are gone
// from the list.
TEST(WindowTree, ChildrenMayRemoveThemselvesOrSiblingsFromTheirUpdate) {
    std::vector<std::string> log;
    RecordingWindow root(&log, "root");
    auto* first = new RecordingWindow(&log, "first", &root);
    auto* second = new RecordingWindow(&log, "second", &root);
    auto* third = new RecordingWindow(&log, "third", &root);
    // second is captured by reference and then cleared, so its removal is requested only once.
    first->mAction = [&second](RecordingWindow*, const std::string& e) {
        if (e == "update" && second) {
            second->RequestRemove();
            second = nullptr;
        }
    };
    third->mAction = [](RecordingWindow* self, const std::string& e) {
        if (e == "update") {
            self->RequestRemove();
        }
    };
    // Update returns false while the window is open and true once mClosed is set.
    EXPECT_FALSE(root.Update(0.1f));
    EXPECT_EQ(korvtest::Only(log, "update"),
              (std::vector<std::string>{"root:update", "first:update", "third:update"}));
    EXPECT_EQ(root.GetChildren(), (std::vector<TMyWindow*>{first}));
    root.mClosed = true;
    EXPECT_TRUE(root.Update(0.1f));
    TMyWindowManager::Destroy();
}

// AddPopup ignores a window that is already listed. A window with a show delay goes to the delayed
// list and is not shown yet. DeletePopups empties both lists and deletes the windows in them.
TEST(WindowTree, PopupBookkeepingOutsideAnUpdate) {
    TMyWindowManager* manager = TMyWindowManager::Get();
    std::vector<std::string> log;
    auto* popup = new RecordingWindow(&log, "popup");
    auto* waiting = new RecordingWindow(&log, "waiting");
    waiting->mShowDelay = 2.0f;
    manager->AddPopup(popup);
    manager->AddPopup(popup);
    manager->AddPopup(waiting);
    manager->AddPopup(waiting);
    EXPECT_EQ(korvtest::Only(log, "show"), (std::vector<std::string>{"popup:show"}));
    EXPECT_EQ(manager->GetPopups().size(), 1u);
    EXPECT_EQ(manager->GetDelayedPopups().size(), 1u);
    TWindowWatch popupWatch(popup), waitingWatch(waiting);
    manager->DeletePopups(); // whatever their owned flags, at once outside a manager pass
    EXPECT_FALSE(popupWatch.Alive());
    EXPECT_FALSE(waitingWatch.Alive());
    EXPECT_TRUE(manager->GetPopups().empty());
    EXPECT_TRUE(manager->GetDelayedPopups().empty());
    TMyWindowManager::Destroy();
}
