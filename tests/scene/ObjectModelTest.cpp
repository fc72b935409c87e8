/*
 * Checks a TObject's starting field values, that Reset leaves a plain object unchanged, and what a
 * parent owns. Destroying a parent destroys every object in its child tree but none of the
 * listener, space, effector or executer it only points to. CountedObject counts destructions
 * through a shared int. AliveEffector counts Update calls so the effector can be shown still
 * usable after the tree is gone.
 */
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

class CountedObject : public TObject {
public:
    // The counter it points to must outlive the object, because the destructor writes to it.
    explicit CountedObject(int* destroyed) : mDestroyed(destroyed) {}
    ~CountedObject() override { ++*mDestroyed; }

private:
    int* mDestroyed;
};

class AliveEffector : public TEffector {
public:
    int updates = 0;
    void Update(float) override { ++updates; }
};

} // namespace

TEST(ObjectModel, FreshObjectHasTheDocumentedDefaults) {
    TObject object;
    EXPECT_EQ(object.mClicks, -1);
    EXPECT_EQ(object.mToolClicks, -1);
    EXPECT_EQ(object.mMaxClicks, 99999999);
    EXPECT_EQ(object.mMaxClicksTool, 99999999);
    // The fields the loader always assigns start at the loader's defaults.
    EXPECT_EQ(object.mFreezeClicks, 99999999);
    EXPECT_EQ(object.mFreezeToolClicks, 1);
    EXPECT_EQ(object.mHoldToolAfterUse, 0);
    EXPECT_TRUE(object.mSetVisibleAfterTempTool);
    EXPECT_FALSE(object.mIgnoreSubObjects);
    EXPECT_FLOAT_EQ(object.mToolPower, -1.0f);
    EXPECT_FLOAT_EQ(object.mFrameDelay, 0.0f);
    EXPECT_EQ(object.mBlendMode, 1);
    EXPECT_EQ(object.mTestAlpha, 25);
    EXPECT_TRUE(object.mOnClick);
    EXPECT_TRUE(object.mHideAfterTakeTool);
    EXPECT_TRUE(object.mCanBeWrongClickXo);
    EXPECT_TRUE(object.mParentHint);
    EXPECT_FALSE(object.mLocked);
    EXPECT_FALSE(object.mActive);
    EXPECT_EQ(object.mDrawType, 0);
    EXPECT_EQ(object.mSprite, nullptr);
    EXPECT_TRUE(object.mChildren.empty());
    EXPECT_EQ(object.mEffector, nullptr);
    EXPECT_EQ(object.mListener, nullptr);
    EXPECT_EQ(object.mOwner, nullptr);
    EXPECT_EQ(object.GetType(), 0);
    EXPECT_TRUE(object.mVisible);
    EXPECT_FLOAT_EQ(object.mAlpha, 1.0f);
}

TEST(ObjectModel, ResetOnAPlainObjectChangesNothing) {
    auto object = MakeBox("box", 10, 20, 30, 40);
    object->mClicks = 3;
    object->mLocked = true;
    // Reset on a base TObject keeps its clicks, lock state and position.
    object->Reset();
    EXPECT_EQ(object->mClicks, 3);
    EXPECT_TRUE(object->mLocked);
    EXPECT_FLOAT_EQ(object->mX, 10.0f);
}

TEST(ObjectModel, DestroyingAParentDeletesItsSubtreeOnly) {
    int destroyed = 0;
    RecordingListener listener;
    FakeSpace space("room");
    AliveEffector effector;
    effector.mName = "fx";
    StubExecuters executers;
    {
        // Four objects in all: the parent, a child with one grandchild, and a second child, each
        // held through AddChild.
        auto parent = std::make_unique<CountedObject>(&destroyed);
        auto child = std::make_unique<CountedObject>(&destroyed);
        child->AddChild(std::make_unique<CountedObject>(&destroyed));
        parent->AddChild(std::move(child));
        parent->AddChild(std::make_unique<CountedObject>(&destroyed));
        parent->mEffectorName = "fx";
        parent->BindEffector(&effector);
        parent->SetObjectListener(&listener);
        parent->mOwner = &space;
        parent->mExecuter = executers.Get("tool");
        EXPECT_EQ(destroyed, 0);
    }
    // All four destructors ran when the parent left scope.
    EXPECT_EQ(destroyed, 4);
    // The listener, space, effector and executer are not the object's to delete.
    effector.Update(0.1f);
    EXPECT_EQ(effector.updates, 1);
    EXPECT_EQ(space.GetSpaceName(), "room");
    EXPECT_NE(executers.Get("tool"), nullptr);
    listener.OnObjectClicked(nullptr);
    EXPECT_EQ(listener.calls.size(), 1u);
}
