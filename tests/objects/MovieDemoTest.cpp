/*
 * Loads the demo movie objects and a catcher tool from scene/movie_objects.xml through the
 * registered kind factory, the way a room would. It then checks that each kind decodes and plays
 * its movie. The fixture constructor reads the root's folder attribute and builds every top-level
 * object element, recursing into nested object elements as children. It also loads the first tool
 * element into the catcher. Tests reach the built objects by document index through Get.
 */
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/media/VideoWindow.h"
#include "engine/objects/FinishVideoWrapperObject.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/InfraredObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/ObjectsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>

namespace {

// The demo set of movie objects and the catcher, loaded from the demo assets
// as a room would: each element by its type, nested objects as children.
class MovieDemoTest : public ::testing::Test {
protected:
    // When the file has no root the constructor returns with no objects, so the first test fails
    // on its size assertion rather than dereferencing anything.
    MovieDemoTest() : mFile("scene/movie_objects.xml") {
        RegisterObjectKinds(mFactory);
        if (!mFile.Root()) {
            return;
        }
        const std::string folder = GetStringAttribute(mFile.Root(), "folder", "");
        std::vector<TiXmlElement*> elements;
        GetChildElements(mFile.Root(), "object", elements);
        for (const TiXmlElement* element : elements) {
            // Build returns null for an unregistered type and that null is still stored, which is
            // why the tests assert each entry is non-null.
            mObjects.push_back(Build(element, folder));
        }
        const TiXmlElement* tools = mFile.Root()->FirstChildElement("tools");
        if (tools && tools->FirstChildElement("tool")) {
            mCatcher.LoadFromXml(tools->FirstChildElement("tool"));
        }
    }

    // Creates the object by its type attribute and loads its own element before building children.
    // InitChildren runs only after every child has been added.
    std::unique_ptr<TObject> Build(const TiXmlElement* element, const std::string& folder) {
        std::unique_ptr<TObject> object = mFactory.Create(GetStringAttribute(element, "type", ""));
        if (!object) {
            return object;
        }
        object->LoadFromXml(element, folder);
        std::vector<TiXmlElement*> children;
        GetChildElements(element, "object", children);
        for (const TiXmlElement* child : children) {
            object->AddChild(Build(child, folder));
        }
        object->InitChildren();
        return object;
    }

    // Yields null both for an index past the end and for an object of another kind, so a single
    // ASSERT_NE covers both cases.
    template <typename T> T* Get(size_t index) {
        return index < mObjects.size() ? dynamic_cast<T*>(mObjects[index].get()) : nullptr;
    }

    korvtest::SoftwareCanvas mCanvas;
    objectstest::GameEventRecorder mEvents;
    TBaseObjectFactory mFactory;
    TXmlFile mFile;
    std::vector<std::unique_ptr<TObject>> mObjects;
    TGhostCatcherTool mCatcher;
};

TEST_F(MovieDemoTest, EveryKindLoadsAndPlaysItsDemoMovie) {
    // Expects four objects in document order: video, finish wrapper, ghost and infrared.
    ASSERT_EQ(mObjects.size(), 4u);
    for (auto& object : mObjects) {
        ASSERT_NE(object, nullptr);
        object->LoadGraphics();
    }

    auto* intro = Get<TVideoObject>(0);
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->GetFrameTexture());
    EXPECT_EQ(intro->mWidth, 64.0f);
    EXPECT_EQ(intro->mHeight, 48.0f);
    EXPECT_TRUE(intro->ContainsPoint(210, 130));
    intro->ActivateAt(0, 0, 0);
    int steps = 0;
    // Caps the loop at 100 updates so a movie that never ends cannot hang the test.
    while (intro->mActive && steps < 100) {
        intro->Update(1.0f / 12.0f);
        ++steps;
    }
    // Twelve frames at 12 per second, then the end of the data.
    EXPECT_GE(steps, 12);
    EXPECT_LE(steps, 13);
    // Take returns the events recorded so far in order. The test expects them to start with hiding
    // the interface and end with hiding the frame.
    const std::vector<std::string> events = mEvents.Take();
    EXPECT_EQ(events.front(), "hideinterf");
    EXPECT_NE(std::find(events.begin(), events.end(), "play_sound:chime"), events.end());
    EXPECT_EQ(events.back(), "hideframe");

    auto* wrapper = Get<TFinishVideoWrapperObject>(1);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->mChildren.size(), 1u);
    auto* wisp = dynamic_cast<TVideoObject*>(wrapper->mChildren[0].get());
    ASSERT_NE(wisp, nullptr);
    // The wrapper is expected to register itself as its child video's listener while it loads.
    EXPECT_EQ(wisp->mVideoListener, wrapper);
    EXPECT_EQ(wisp->GetReader()->GetFrameWidth(), 64u);
    EXPECT_FALSE(wisp->ContainsPoint(421, 121)); // a clear corner
    EXPECT_TRUE(wisp->ContainsPoint(452, 144));  // the opaque middle

    auto* ghost = Get<TGhostObject>(2);
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->GetReader(), nullptr);
    auto* infrared = Get<TInfraredObject>(3);
    ASSERT_NE(infrared, nullptr);
    EXPECT_TRUE(infrared->GetComposed());
    EXPECT_FLOAT_EQ(infrared->mSpeed, 0.5f);
}

TEST_F(MovieDemoTest, CatcherLoadsItsPicturesAndMovie) {
    EXPECT_EQ(mCatcher.GetCurrentId(), "catcher");
    ASSERT_EQ(mCatcher.mEyes.size(), 3u);
    mCatcher.LoadImages();
    EXPECT_EQ(mCatcher.GetLensImage()->GetWidth(), 120);
    EXPECT_GT(mCatcher.mTarget.GetWidth(), 0);
    EXPECT_GT(mCatcher.mFinger.GetWidth(), 0);
    EXPECT_GT(mCatcher.mGlow.GetWidth(), 0);
    EXPECT_GT(mCatcher.mEyes[2]->image.GetWidth(), 0);
    ASSERT_NE(mCatcher.mMovie.GetReader(), nullptr);
    EXPECT_EQ(mCatcher.mMovie.GetReader()->GetFrameWidth(), 48u);

    // Applying at (683,384) places the movie at 683 − 24 = 659 and 384 − 24 = 360, where 24 is
    // half the movie's 48-pixel frame width.
    mCatcher.Apply(683, 384, 0);
    EXPECT_FLOAT_EQ(mCatcher.mMovie.mX, 659.0f);
    EXPECT_FLOAT_EQ(mCatcher.mMovie.mY, 360.0f);
    ASSERT_NE(mCatcher.GetCatchEffect(), nullptr);
    // Ten 0.1 s updates, each followed by both draw passes, make up one second. By then all three
    // eyes are lit and the catch effect holds six bursts.
    for (int step = 0; step < 10; ++step) {
        mCatcher.Update(0.1f);
        mCatcher.DrawBack(683, 384, 0, 0);
        mCatcher.DrawFront(683, 384, 0, 0);
    }
    EXPECT_EQ(mCatcher.mLitEyes, 3);
    EXPECT_TRUE(mCatcher.mFinger.IsVisible());
    ASSERT_NE(mCatcher.GetCatchEffect(), nullptr);
    EXPECT_EQ(mCatcher.GetCatchEffect()->GetBursts().size(), 6u);
}

} // namespace
