/*
 * Checks how ObjectsManager owns drawable effects. Each Add may hold an object back by a delay,
 * Update walks the list and removes entries that finished, Draw paints what is left, and a
 * listener hears of additions, removals and the list turning empty. Every fake effect and listener
 * writes to one journal that the fixture installs, so each test compares the exact order of
 * updates, callbacks, draws and deletions. Later tests have effects add, take out or clear entries
 * from inside their own update. They check that nothing finished is seen, told of twice or deleted
 * before the walk ends.
 */
#include "engine/graphics/ObjectsManager.h"

#include "engine/graphics/DrawObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what happens to the effects in one shared journal.
std::vector<std::string>* gJournal = nullptr;

class FakeEffect final : public DrawObject {
public:
    explicit FakeEffect(std::string label, int lifetime = 1000)
        : mLabel(std::move(label)), mLifetime(lifetime) {}
    ~FakeEffect() override { gJournal->push_back("delete " + mLabel); }
    bool Update(float) override {
        gJournal->push_back("update " + mLabel);
        // Lifetime counts updates, not time: a lifetime of 2 finishes on the second update
        // whatever dt is.
        if (--mLifetime <= 0) {
            mFinished = true;
        }
        return mFinished;
    }
    void Draw(float) override { gJournal->push_back("draw " + mLabel); }

private:
    std::string mLabel;
    int mLifetime;
};

class JournalListener final : public ObjectsManagerListener {
public:
    void OnObjectAdded(DrawObject* object) override {
        gJournal->push_back("added " + Name(object));
    }
    void OnObjectRemoved(DrawObject* object) override {
        gJournal->push_back("removed " + Name(object));
    }
    void OnObjectsEmpty(ObjectsManager*) override { gJournal->push_back("empty"); }
    static std::string Name(DrawObject* object) { return object->mName; }
};

class ObjectsManagerTest : public testing::Test {
protected:
    ObjectsManagerTest() { gJournal = &journal; }
    ~ObjectsManagerTest() override { gJournal = nullptr; }

    // Copies the label into mName so the listener and FindMarker see it; FakeEffect keeps its own
    // copy only for its journal lines.
    FakeEffect* Make(const std::string& label, int lifetime) {
        auto* effect = new FakeEffect(label, lifetime);
        effect->mName = label;
        return effect;
    }
    // Clears the journal first, so the result holds only this frame's update and draw.
    std::vector<std::string> Frame(ObjectsManager& manager, float dt) {
        journal.clear();
        manager.Update(dt);
        manager.Draw();
        return journal;
    }

    std::vector<std::string> journal;
};

TEST_F(ObjectsManagerTest, DelaysOrderAndRemoval) {
    JournalListener listener;
    {
        ObjectsManager manager;
        manager.mListener = &listener;
        manager.Add(Make("a", 2), 0.0f);
        manager.Add(Make("b", 1), 0.5f);
        manager.Add(Make("c", 1), 1.0f);
        EXPECT_EQ(journal, (std::vector<std::string>{"added a", "added b", "added c"}));
        using V = std::vector<std::string>;
        // b's delay of 0.5 runs out in this update, so it is drawn now but first updated next
        // frame; c, with a delay of 1.0, is still hidden.
        EXPECT_EQ(Frame(manager, 0.5f), (V{"update a", "draw a", "draw b"}));
        // Both finish in this update; they are deleted once its walk is over,
        // in the order they finished, before anything is drawn.
        EXPECT_EQ(Frame(manager, 0.5f), (V{"update a", "removed a", "update b", "removed b",
                                           "delete a", "delete b", "draw c"}));
        // Removing the last entry reports it, deletes it, and only then tells the listener the
        // list is empty.
        EXPECT_EQ(Frame(manager, 0.5f), (V{"update c", "removed c", "delete c", "empty"}));
        EXPECT_TRUE(manager.IsEmpty());
    }
}

TEST_F(ObjectsManagerTest, RemoveHandsTheObjectBack) {
    JournalListener listener;
    ObjectsManager manager;
    manager.mListener = &listener;
    FakeEffect stranger("x");
    stranger.mName = "x";
    journal.clear();
    // An object that is not in the list is refused with no callbacks.
    EXPECT_FALSE(manager.Remove(&stranger));
    EXPECT_TRUE(journal.empty());

    FakeEffect* only = Make("only", 5);
    manager.Add(only, 0.0f);
    journal.clear();
    // Remove reports the removal and the empty list but deletes nothing; the caller owns the
    // object again and must delete it.
    EXPECT_TRUE(manager.Remove(only));
    EXPECT_EQ(journal, (std::vector<std::string>{"removed only", "empty"}));
    EXPECT_EQ(manager.Count(), 0);
    delete only;
}

TEST_F(ObjectsManagerTest, ClearIsSilentAndMarkerIsFound) {
    JournalListener listener;
    ObjectsManager manager;
    manager.mListener = &listener;
    manager.Add(Make("p", 5), 0.0f);
    // FindMarker finds nothing until an object with the label below is in the list, even one still
    // waiting on its delay.
    EXPECT_EQ(manager.FindMarker(), nullptr);
    FakeEffect* marker = Make("909090", 5);
    manager.Add(marker, 0.3f);
    EXPECT_EQ(manager.FindMarker(), marker);
    journal.clear();
    // Clear deletes every entry in list order and tells the listener nothing, not even that the
    // list is empty.
    manager.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"delete p", "delete 909090"}));
    EXPECT_TRUE(manager.IsEmpty());
}

// An effect that adds another effect to its list from inside its update.
class SpawningEffect final : public DrawObject {
public:
    explicit SpawningEffect(ObjectsManager* manager) : mManager(manager) {}
    bool Update(float) override {
        // The first update adds 50 entries while the manager is walking its list, then finishes.
        if (!mSpawned) {
            mSpawned = true;
            for (int i = 0; i < 50; ++i) {
                mManager->Add(new DrawObject(), 0.0f);
            }
        }
        mFinished = true;
        return true;
    }

private:
    ObjectsManager* mManager;
    bool mSpawned = false;
};

TEST_F(ObjectsManagerTest, EffectsMayAddEffectsDuringUpdate) {
    ObjectsManager manager;
    manager.Add(new SpawningEffect(&manager), 0.0f);
    manager.Update(0.1f);
    // All 50 additions survive the walk, and the spawner itself has left, leaving exactly 50.
    EXPECT_EQ(manager.Count(), 50);
}

// An effect that runs the test's action on its first update and finishes
// after a given number of updates.
class ScriptedEffect final : public DrawObject {
public:
    ScriptedEffect(const std::string& label, int lifetime, std::function<void()> action = {})
        : mLifetime(lifetime), mAction(std::move(action)) {
        mName = label;
    }
    ~ScriptedEffect() override { gJournal->push_back("delete " + mName); }
    bool Update(float) override {
        gJournal->push_back("update " + mName);
        // The action runs inside the first update, while the manager's walk is under way.
        if (++mUpdates == 1 && mAction) {
            mAction();
        }
        // mUpdates counts calls, so a lifetime of 1 finishes on the first update.
        mFinished = mUpdates >= mLifetime;
        return mFinished;
    }
    void Draw(float) override { gJournal->push_back("draw " + mName); }

private:
    int mLifetime;
    int mUpdates = 0;
    std::function<void()> mAction;
};

// Journals like JournalListener and runs the test's actions when told.
class ScriptedListener final : public ObjectsManagerListener {
public:
    void OnObjectAdded(DrawObject* object) override {
        gJournal->push_back("added " + object->mName);
    }
    void OnObjectRemoved(DrawObject* object) override {
        // The effect is still whole while its removal is told.
        gJournal->push_back("removed " + object->mName);
        if (onRemoved) {
            onRemoved(object);
        }
    }
    void OnObjectsEmpty(ObjectsManager*) override {
        gJournal->push_back("empty");
        if (onEmpty) {
            onEmpty();
        }
    }
    std::function<void(DrawObject*)> onRemoved;
    std::function<void()> onEmpty;
};

TEST_F(ObjectsManagerTest, AFinishedEffectLeavesAfterTheWalkAndIsToldOnce) {
    using V = std::vector<std::string>;
    ScriptedListener listener;
    ObjectsManager manager;
    manager.mListener = &listener;
    // The marker finishes first; the effect after it looks at the list in the same update.
    manager.Add(std::make_unique<ScriptedEffect>("909090", 1), 0.0f);
    manager.Add(std::make_unique<ScriptedEffect>("b", 3,
                                                 [&manager] {
                                                     gJournal->push_back(
                                                         "b sees " +
                                                         std::to_string(manager.Count()) +
                                                         (manager.FindMarker() ? " marker" : ""));
                                                 }),
                0.0f);
    // b sees a count of 1 and no marker: a finished entry is already out of Count and FindMarker,
    // though it is deleted only after the walk.
    EXPECT_EQ(Frame(manager, 0.1f), (V{"update 909090", "removed 909090", "update b", "b sees 1",
                                       "delete 909090", "draw b"}));
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(Frame(manager, 0.1f), (V{"update b", "draw b"}));
    // b, with lifetime 3, finishes on its third update.
    EXPECT_EQ(Frame(manager, 0.1f), (V{"update b", "removed b", "delete b", "empty"}));
    EXPECT_TRUE(manager.IsEmpty());
    // An empty manager updates and draws nothing and does not tell the listener again that it is
    // empty.
    EXPECT_TRUE(Frame(manager, 0.1f).empty());
}

TEST_F(ObjectsManagerTest, EffectsStartedAsOthersFinishRunInTheSamePass) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        // Who starts "n" when "a" finishes: the effect itself, or the listener.
        bool byEffect;
        bool onRemoved;
        bool onEmpty;
        V frame;
    };
    // In every route, n joins the walk already under way and is updated in it, even when it is
    // added from the empty-list callback after a has been deleted.
    const Case cases[] = {
        {"the finishing effect", true, false, false,
         {"update a", "added n", "removed a", "update n", "delete a", "draw n"}},
        {"the listener told of the removal", false, true, false,
         {"update a", "removed a", "added n", "update n", "delete a", "draw n"}},
        {"the listener told of the empty list", false, false, true,
         {"update a", "removed a", "delete a", "empty", "added n", "update n", "draw n"}},
    };
    for (const Case& c : cases) {
        ScriptedListener listener;
        ObjectsManager manager;
        manager.mListener = &listener;
        // Adds n with lifetime 5, so it is still running at the end of both frames checked.
        const std::function<void()> start = [&manager] {
            manager.Add(std::make_unique<ScriptedEffect>("n", 5), 0.0f);
        };
        if (c.onRemoved) {
            listener.onRemoved = [start](DrawObject*) { start(); };
        }
        if (c.onEmpty) {
            listener.onEmpty = start;
        }
        // a finishes on its first update; only in the first case does a add n itself.
        manager.Add(std::make_unique<ScriptedEffect>("a", 1, c.byEffect ? start : std::function<void()>()), 0.0f);
        EXPECT_EQ(Frame(manager, 0.1f), c.frame) << c.name;
        EXPECT_EQ(manager.Count(), 1) << c.name;
        EXPECT_EQ(Frame(manager, 0.1f), (V{"update n", "draw n"})) << c.name;
    }
}

// Nothing is touched once it is gone: the sanitizers watch these.
TEST_F(ObjectsManagerTest, EffectsMayTakeOutOrClearTheirOwnListFromTheirUpdate) {
    using V = std::vector<std::string>;
    ObjectsManager manager;
    ScriptedListener listener;
    manager.mListener = &listener;
    std::unique_ptr<DrawObject> holder;

    // "a" clears the whole list, itself included: silently, after the walk.
    manager.Add(std::make_unique<ScriptedEffect>("a", 1, [&manager] { manager.Clear(); }), 0.0f);
    manager.Add(std::make_unique<ScriptedEffect>("b", 5), 0.0f);
    EXPECT_EQ(Frame(manager, 0.1f), (V{"update a", "delete a", "delete b"}));
    EXPECT_TRUE(manager.IsEmpty());

    // "a" takes itself out (finishing too) and "c", its later sibling, which
    // is deleted on the spot; "b" runs on.
    DrawObject* self = nullptr;
    manager.Add(std::make_unique<ScriptedEffect>("a", 1,
                                                 [&] {
                                                     // Take hands a to the holder instead of deleting it,
                                                     // even though a is the entry being updated.
                                                     holder = manager.Take(self);
                                                     // Index 2 is c; the unique_ptr that Take returns is
                                                     // discarded, so c is deleted at once, before b's
                                                     // update.
                                                     manager.Take(manager.GetEntries()[2].object.get());
                                                 }),
                0.0f);
    // Read after Add, so the lambda can find a's own entry when it runs.
    self = manager.GetEntries()[0].object.get();
    manager.Add(std::make_unique<ScriptedEffect>("b", 5), 0.0f);
    manager.Add(std::make_unique<ScriptedEffect>("c", 5), 0.0f);
    EXPECT_EQ(Frame(manager, 0.1f),
              (V{"update a", "removed a", "removed c", "delete c", "update b", "draw b"}));
    EXPECT_EQ(manager.Count(), 1);
    ASSERT_EQ(holder.get(), self);
    journal.clear();
    // The holder owns a, and resetting it is what deletes a.
    holder.reset();
    EXPECT_EQ(journal, (V{"delete a"}));
}

} // namespace
