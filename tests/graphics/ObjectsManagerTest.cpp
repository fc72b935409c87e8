#include "engine/graphics/ObjectsManager.h"

#include "engine/graphics/DrawObject.h"

#include <gtest/gtest.h>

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

    FakeEffect* Make(const std::string& label, int lifetime) {
        auto* effect = new FakeEffect(label, lifetime);
        effect->mName = label;
        return effect;
    }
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
        EXPECT_EQ(Frame(manager, 0.5f), (V{"update a", "draw a", "draw b"}));
        EXPECT_EQ(Frame(manager, 0.5f), (V{"update a", "removed a", "delete a", "update b",
                                           "removed b", "delete b", "draw c"}));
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
    EXPECT_FALSE(manager.Remove(&stranger));
    EXPECT_TRUE(journal.empty());

    FakeEffect* only = Make("only", 5);
    manager.Add(only, 0.0f);
    journal.clear();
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
    EXPECT_EQ(manager.FindMarker(), nullptr);
    FakeEffect* marker = Make("909090", 5);
    manager.Add(marker, 0.3f);
    EXPECT_EQ(manager.FindMarker(), marker);
    journal.clear();
    manager.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"delete p", "delete 909090"}));
    EXPECT_TRUE(manager.IsEmpty());
}

// An effect that adds another effect to its list from inside its update.
class SpawningEffect final : public DrawObject {
public:
    explicit SpawningEffect(ObjectsManager* manager) : mManager(manager) {}
    bool Update(float) override {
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
    EXPECT_EQ(manager.Count(), 50);
}

} // namespace
