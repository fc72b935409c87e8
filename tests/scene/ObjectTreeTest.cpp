/*
 * Exercises the TObject tree: ownership through AddChild, RemoveChild and Clear, depth-first
 * lookups, the spread of listeners and hint effects, the rules for hint targets and plain objects,
 * and edits made while Update or a click callback is walking the tree. Helper subclasses override
 * GetType to reach type-based branches, count their own destruction, or drive an Update walk with
 * a one-shot action. Most tests build small trees with MakeBox and check the structure and how
 * many objects were deleted. A double delete or a leak therefore shows as a wrong count.
 */
#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace scenetest;

namespace {

using Calls = std::vector<std::string>;

// Its type alone keeps it from being a hint target: HintTargets expects IsHintable to be false
// even with the hint mode set to always.
class GhostObject : public TObject {
public:
    int GetType() override { return kObjectGhost; }
};

// Reports kObjectHidden so PlainObjectsTable can check that this type makes an otherwise bare
// object not plain.
class HiddenKind : public TObject {
public:
    int GetType() override { return kObjectHidden; }
};

// Bumps a counter owned by the caller when destroyed, so tests can count exactly how many objects
// a tree deleted and when. The counter must outlive every instance that points at it.
class CountedObject : public TObject {
public:
    CountedObject(std::string id, int* destroyed) : mDestroyed(destroyed) { mName = std::move(id); }
    ~CountedObject() override { ++*mDestroyed; }

private:
    int* mDestroyed;
};

// An executer that counts updates per object and runs an action once.
class UpdateCounter : public TExecuter {
public:
    std::map<std::string, int> updates;
    std::function<void(TObject*)> action;
    // Counts the visit under the object's name, then runs the pending action at most once. The
    // action is moved out and cleared before it runs so that it may install a new action, as
    // clearOnce does to re-arm itself. Clearing it afterwards would wipe that new action.
    void Update(TObject* object, float) override {
        ++updates[object->mName];
        if (action) {
            auto run = std::move(action);
            action = nullptr;
            run(object);
        }
    }
};

// root -> (a -> (a1), b)
std::unique_ptr<TObject> SmallTree() {
    auto root = MakeBox("root", 0, 0, 1, 1);
    auto a = MakeBox("a", 0, 0, 1, 1);
    a->AddChild(MakeBox("a1", 0, 0, 1, 1));
    root->AddChild(std::move(a));
    root->AddChild(MakeBox("b", 0, 0, 1, 1));
    return root;
}

} // namespace

TEST(ObjectTree, AddChildRefusesCyclesAndSecondOwners) {
    int destroyed = 0;
    // All three CountedObjects share one counter, so the final reset can show that the whole tree,
    // and nothing more, was deleted.
    auto root = std::make_unique<CountedObject>("root", &destroyed);
    auto child = std::make_unique<CountedObject>("child", &destroyed);
    TObject* childPtr = child.get();
    childPtr->AddChild(std::make_unique<CountedObject>("grandchild", &destroyed));
    TObject* grandchild = childPtr->mChildren[0].get();
    EXPECT_TRUE(root->AddChild(std::move(child)));

    // Each of these is already owned somewhere in the tree: refused, not deleted.
    EXPECT_FALSE(root->AddChild(std::unique_ptr<TObject>(grandchild)));
    // Each temporary unique_ptr would delete its object when destroyed, so destroyed staying 0
    // shows that a refused AddChild gives the pointer up without deleting it. Adding root under
    // itself, or under its own grandchild, would form a cycle.
    EXPECT_FALSE(root->AddChild(std::unique_ptr<TObject>(root.get())));
    EXPECT_FALSE(grandchild->AddChild(std::unique_ptr<TObject>(root.get())));
    EXPECT_FALSE(grandchild->AddChild(std::unique_ptr<TObject>(childPtr)));
    // A null child is refused as well, and none of the refusals change either child list.
    EXPECT_FALSE(root->AddChild(nullptr));
    EXPECT_EQ(root->mChildren.size(), 1u);
    EXPECT_EQ(childPtr->mChildren.size(), 1u);
    EXPECT_TRUE(grandchild->mChildren.empty());
    EXPECT_EQ(destroyed, 0);
    // Destroying root takes root, child and grandchild with it, giving 3.
    root.reset();
    EXPECT_EQ(destroyed, 3);
}

TEST(ObjectTree, RemoveChildHandsADescendantBackWithoutDeletingIt) {
    int destroyed = 0;
    auto root = std::make_unique<TObject>();
    auto child = std::make_unique<TObject>();
    child->AddChild(std::make_unique<CountedObject>("grandchild", &destroyed));
    TObject* childPtr = child.get();
    TObject* grandchild = childPtr->mChildren[0].get();
    root->AddChild(std::move(child));

    // RemoveChild searches the whole subtree, not only direct children: the grandchild comes back
    // detached from childPtr, still alive, and owned by the caller.
    std::unique_ptr<TObject> removed = root->RemoveChild(grandchild);
    EXPECT_EQ(removed.get(), grandchild);
    EXPECT_TRUE(childPtr->mChildren.empty());
    EXPECT_EQ(destroyed, 0);
    // Once detached it is no longer found, and a null argument also yields null.
    EXPECT_EQ(root->RemoveChild(grandchild), nullptr);
    EXPECT_EQ(root->RemoveChild(nullptr), nullptr);
    removed.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectTree, LookupsWalkDepthFirstAndNeverAnswerTheObjectItself) {
    auto root = SmallTree();
    root->mChildren[1]->AddChild(MakeBox("a1", 0, 0, 1, 1)); // a second "a1", found later
    TObject* a = root->mChildren[0].get();
    TObject* a1 = a->mChildren[0].get();
    // The first "a1" sits under a and the second under b, so the depth-first walk reaches a's
    // subtree first and returns the one under a.
    EXPECT_EQ(root->FindObject("a1"), a1);
    EXPECT_EQ(root->FindObject("b"), root->mChildren[1].get());
    // Lookups search only below the object. Root does not match its own name, a leaf finds
    // nothing, and an empty name matches no child.
    EXPECT_EQ(root->FindObject("root"), nullptr);
    EXPECT_EQ(a1->FindObject("a1"), nullptr);
    EXPECT_EQ(root->FindObject(""), nullptr);
    EXPECT_EQ(root->FindParentOf(a1), a);
    EXPECT_EQ(root->FindParentOf(a), root.get());
    // FindParentOf and HasDescendant follow the same rule, so an object is neither its own parent
    // nor its own descendant.
    EXPECT_EQ(root->FindParentOf(root.get()), nullptr);
    EXPECT_TRUE(root->HasDescendant(a1));
    EXPECT_FALSE(a1->HasDescendant(root.get()));
    EXPECT_FALSE(root->HasDescendant(root.get()));
}

TEST(ObjectTree, ListenerAndHintRemovalReachTheWholeSubtree) {
    int effects = 0;
    korvtest::FakeSceneHost host;
    // Each hint effect is built through this callback, which counts the calls.
    host.mMakeHintEffect = [&effects](const TRect&) {
        ++effects;
        return std::make_unique<DrawObject>();
    };
    auto root = SmallTree();
    RecordingListener listener;
    // Setting the listener on root reaches every descendant, checked here on the leaf a1 and on b.
    root->SetObjectListener(&listener);
    TObject* a1 = root->FindObject("a1");
    EXPECT_EQ(a1->mListener, &listener);
    EXPECT_EQ(root->FindObject("b")->mListener, &listener);

    // Two ShowXoHint calls build two effects. A single HideXoHint on root then clears the effect
    // on root and on its descendant a1.
    root->ShowXoHint();
    a1->ShowXoHint();
    EXPECT_EQ(effects, 2);
    root->HideXoHint();
    EXPECT_EQ(root->mHintEffect, nullptr);
    EXPECT_EQ(a1->mHintEffect, nullptr);
}

TEST(ObjectTree, RootSpaceAndFullName) {
    FakeSpace outer("outer");
    FakeSpace inner("inner", &outer);
    TObject lever;
    lever.mName = "lever";
    // With no owner there is no root space, and the full name is just mName.
    EXPECT_EQ(lever.GetRootSpace(), nullptr);
    EXPECT_EQ(lever.GetFullName(), "lever");
    // Owned by inner, whose parent is outer, the object gets the outermost space as its root
    // space. Its full name joins every space name from the outermost down, separated by dots.
    lever.mOwner = &inner;
    EXPECT_EQ(lever.GetRootSpace(), &outer);
    EXPECT_EQ(lever.GetFullName(), "outer.inner.lever");
    lever.mOwner = &outer;
    EXPECT_EQ(lever.GetFullName(), "outer.lever");
}

TEST(ObjectTree, HintTargets) {
    FakeSpace pocket("pocket");
    pocket.hasHintObjects = true;
    FakeSpace room("room");
    room.isRoom = true;
    room.pockets = {{"drawer", &pocket}};

    struct Case {
        const char* name;
        std::function<void(TObject&)> setUp;
        bool hintable;
    };
    // Each row builds a fresh object owned by room, whose pocket "drawer" reports hint objects.
    // Tool gifts, hint mode always, a known pocket, a close-up room or either dialog make a hint
    // target. Hint mode never overrides gifts, invisibility or a lock overrides always, and needed
    // tools block gifts.
    const Case cases[] = {
        {"plain", [](TObject&) {}, false},
        {"gives tools", [](TObject& o) { o.mToolGifts = {TObjectToolGift("key", 0, "", &o)}; },
         true},
        {"always", [](TObject& o) { o.mHintMode = kHintAlways; }, true},
        {"never, with tools",
         [](TObject& o) {
             o.mHintMode = kHintNever;
             o.mToolGifts = {TObjectToolGift("key", 0, "", &o)};
         },
         false},
        {"invisible always",
         [](TObject& o) {
             o.mVisible = false;
             o.mHintMode = kHintAlways;
         },
         false},
        {"locked always",
         [](TObject& o) {
             o.mLocked = true;
             o.mHintMode = kHintAlways;
         },
         false},
        {"needs tools",
         [](TObject& o) {
             o.mNeededTools = {"hammer"};
             o.mToolGifts = {TObjectToolGift("key", 0, "", &o)};
         },
         false},
        {"pocket with hints", [](TObject& o) { o.mPocket = "drawer"; }, true},
        {"unknown pocket", [](TObject& o) { o.mPocket = "attic"; }, false},
        {"close-up room", [](TObject& o) { o.mRoomXo = "closeup"; }, true},
        {"dialog", [](TObject& o) { o.mDialog = "talk"; }, true},
        {"second dialog", [](TObject& o) { o.mDialog2 = "talk"; }, true},
        {"room link without registry", [](TObject& o) { o.mRoom = "hall"; }, false},
        {"mini-game without registry", [](TObject& o) { o.mMinigame = "puzzle"; }, false},
    };
    for (const auto& c : cases) {
        TObject object;
        object.mOwner = &room;
        c.setUp(object);
        EXPECT_EQ(object.IsHintable(), c.hintable) << c.name;
    }
    GhostObject ghost;
    ghost.mHintMode = kHintAlways;
    EXPECT_FALSE(ghost.IsHintable());

    // A pocket is only found through a room.
    room.isRoom = false;
    // With isRoom false the same pocket name resolves to nothing, so neither a hint nor a glint
    // can be shown for it.
    TObject inPocket;
    inPocket.mOwner = &room;
    inPocket.mPocket = "drawer";
    EXPECT_EQ(inPocket.GetPocket(), nullptr);
    EXPECT_FALSE(inPocket.CanShowXoHint());
    EXPECT_FALSE(inPocket.IsGlintEnabled());
}

TEST(ObjectTree, CollectHintObjectsInPreOrderSkippingLockedOnes) {
    // parent and under have hint mode always, and last has a dialog. locked also has always but is
    // locked.
    auto parent = MakeBox("parent", 0, 0, 1, 1);
    parent->mHintMode = kHintAlways;
    auto locked = MakeBox("locked", 0, 0, 1, 1);
    locked->mHintMode = kHintAlways;
    locked->mLocked = true;
    auto under = MakeBox("under", 0, 0, 1, 1);
    under->mHintMode = kHintAlways;
    locked->AddChild(std::move(under));
    parent->AddChild(std::move(locked));
    auto last = MakeBox("last", 0, 0, 1, 1);
    last->mDialog = "talk";
    parent->AddChild(std::move(last));

    std::vector<TObject*> found;
    // Pre-order puts a parent before its children. locked itself is left out, yet its child under
    // is still collected, so a lock does not prune the subtree.
    parent->CollectHintObjects(found);
    std::vector<std::string> names;
    for (TObject* object : found) {
        names.push_back(object->mName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"parent", "under", "last"}));
}

TEST(ObjectTree, PlainObjectsTable) {
    struct Case {
        const char* name;
        std::function<void(TObject&)> setUp;
        bool plain;
    };
    // Dummy, mini-game, pocket, either dialog, close-up room and tool gifts each make an object
    // non-plain. A room link or needed tools alone do not.
    const Case cases[] = {
        {"bare", [](TObject&) {}, true},
        {"dummy", [](TObject& o) { o.mDummy = true; }, false},
        {"mini-game", [](TObject& o) { o.mMinigame = "puzzle"; }, false},
        {"pocket", [](TObject& o) { o.mPocket = "bag"; }, false},
        {"dialog", [](TObject& o) { o.mDialog = "hello"; }, false},
        {"dialog2", [](TObject& o) { o.mDialog2 = "again"; }, false},
        {"close-up room", [](TObject& o) { o.mRoomXo = "closeup"; }, false},
        {"tool gifts", [](TObject& o) { o.mToolGifts = {TObjectToolGift("k", 0, "", &o)}; }, false},
        {"room link only", [](TObject& o) { o.mRoom = "hall"; }, true},
        {"needs tools only", [](TObject& o) { o.mNeededTools = {"t"}; }, true},
    };
    for (const auto& c : cases) {
        TObject object;
        c.setUp(object);
        EXPECT_EQ(object.IsPlain(), c.plain) << c.name;
    }
    HiddenKind hidden;
    EXPECT_FALSE(hidden.IsPlain());
}

TEST(ObjectTree, ChildRemovingItselfDuringUpdateKeepsTheWalkIntact) {
    UpdateCounter counter;
    TObject parent;
    parent.mName = "parent";
    // All three children report to the same counter, so the one-shot action runs on the first
    // child updated, "first".
    for (const char* id : {"first", "middle", "last"}) {
        auto child = MakeBox(id, 0, 0, 1, 1);
        child->mExecuter = &counter;
        parent.AddChild(std::move(child));
    }
    std::unique_ptr<TObject> removed;
    // removed keeps "first" alive outside the lambda. "middle" lives only in a local and is
    // deleted when the lambda returns, while Update is still walking.
    counter.action = [&parent, &removed](TObject* object) {
        // "first" takes out itself and deletes its sibling "middle" right away.
        removed = parent.RemoveChild(object);
        std::unique_ptr<TObject> middle = parent.RemoveChild(parent.FindObject("middle"));
    };
    // The walk must skip the deleted middle without touching it and still reach last.
    parent.Update(0.1f);
    EXPECT_EQ(counter.updates["first"], 1);
    EXPECT_EQ(counter.updates["middle"], 0);
    EXPECT_EQ(counter.updates["last"], 1);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(parent.mChildren[0]->mName, "last");
    EXPECT_EQ(removed->mName, "first");

    // A child added during the walk joins the next frames.
    counter.action = [&parent](TObject*) { parent.AddChild(MakeBox("late", 0, 0, 1, 1)); };
    // The action now runs on the first child visited and adds "late" in the middle of the walk.
    // The child count shows it was kept.
    parent.Update(0.1f);
    EXPECT_EQ(parent.mChildren.size(), 2u);
}

// A child whose update clears its own parent: it finishes its update, the
// siblings after it are not visited, and all of them are deleted once the
// walk is over (the sanitizers watch that nothing is touched after).
TEST(ObjectTree, ChildClearingItsParentDuringUpdateIsDeletedAfterTheWalk) {
    UpdateCounter counter;
    int destroyed = 0;
    TObject parent;
    parent.mName = "parent";
    // Each of the three children has one kid, six CountedObjects in all, and every one is updated
    // through counter.
    for (const char* id : {"first", "clearer", "last"}) {
        auto child = std::make_unique<CountedObject>(id, &destroyed);
        child->mExecuter = &counter;
        child->AddChild(std::make_unique<CountedObject>(std::string(id) + ".kid", &destroyed));
        child->mChildren.back()->mExecuter = &counter;
        parent.AddChild(std::move(child));
    }
    // The action is used up on every visit, so for any object other than clearer it re-arms
    // itself. The lambda captures clearOnce by reference, so each copy put back into
    // counter.action calls the same function.
    std::function<void(TObject*)> clearOnce = [&](TObject* object) {
        if (object->mName != "clearer") {
            counter.action = clearOnce;
            return;
        }
        // Clear during the walk only detaches the children: they lose their parent but stay alive
        // until Update returns.
        parent.Clear();
        // Nobody is deleted while the walk runs.
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(object->mParent, nullptr);
    };
    counter.action = clearOnce;
    // Visits go first, first.kid, clearer, clearer.kid. last is not reached once the parent has
    // been cleared.
    parent.Update(0.1f);
    EXPECT_EQ(counter.updates["first"], 1);
    EXPECT_EQ(counter.updates["first.kid"], 1);
    EXPECT_EQ(counter.updates["clearer"], 1);
    // The cleared child finishes its own update, its children included.
    EXPECT_EQ(counter.updates["clearer.kid"], 1);
    EXPECT_EQ(counter.updates["last"], 0);
    // All six objects, the three children and their kids, are deleted by the time Update returns.
    EXPECT_EQ(destroyed, 6);
    EXPECT_TRUE(parent.mChildren.empty());

    // Cleared outside a walk, children go at once.
    parent.AddChild(std::make_unique<CountedObject>("late", &destroyed));
    parent.Clear();
    EXPECT_EQ(destroyed, 7);
    EXPECT_TRUE(parent.mChildren.empty());
}

TEST(ObjectTree, ObjectRemovingItselfInsideItsClickCallback) {
    RecordingListener listener;
    auto root = MakeBox("root", 0, 0, 100, 100);
    auto button = MakeBox("button", 10, 10, 10, 10);
    button->mListener = &listener;
    TObject* buttonPtr = button.get();
    root->AddChild(std::move(button));
    root->AddChild(MakeBox("other", 50, 50, 10, 10));

    std::unique_ptr<TObject> graveyard;
    // Moving the removed button into graveyard keeps it alive, so OnMouseDown can finish on an
    // object that is no longer in the tree.
    listener.onClicked = [&root, &graveyard](TObject* object) {
        graveyard = root->RemoveChild(object);
    };
    TObjectMouseEvent event = EventAt(15, 15);
    // The event at 15,15 lands on the button, so OnMouseDown reports it as handled.
    EXPECT_TRUE(buttonPtr->OnMouseDown(&event));
    EXPECT_EQ(graveyard.get(), buttonPtr);
    ASSERT_EQ(root->mChildren.size(), 1u);
    EXPECT_EQ(root->mChildren[0]->mName, "other");
    // The listener records the plain click first, then the click with its coordinates.
    EXPECT_EQ(listener.calls, (Calls{"clicked button", "clickedat button 15,15"}));
}
