/*
 * Loads the demo object set from scene/demo_objects.xml into a map keyed by object id and checks
 * the fields its attributes fill. This includes which of two spellings of a key wins, and how
 * folders shape texture names. A second test loads the demo textures to check pixel-accurate hits,
 * a frame strip that advances on Update, a sound played on load, and a single-frame draw. Each
 * object gets the fake space as its owner before it loads.
 */
#include "engine/core/XmlReader.h"
#include "engine/scene/Object.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace scenetest;

namespace {

// Loads the demo object set from the program's own assets, as a space would.
class DemoObjects : public testing::Test {
protected:
    // The root's "folder" attribute is passed to every object's load, and a missing root stops the
    // setup with an assertion failure.
    void SetUp() override {
        mDocument = std::make_unique<TXmlFile>("scene/demo_objects.xml");
        TiXmlElement* root = mDocument->Root();
        ASSERT_NE(root, nullptr);
        const std::string folder = GetStringAttribute(root, "folder", "");
        std::vector<TiXmlElement*> elements;
        GetChildElements(root, "object", elements);
        for (const TiXmlElement* element : elements) {
            auto object = std::make_unique<TObject>();
            object->mOwner = &space;
            object->LoadFromXml(element, folder);
            // The map key is the loaded name, so a later element with the same id replaces an
            // earlier one.
            objects[object->mName] = std::move(object);
        }
    }
    // Only the XML document is released here; the loaded objects stay in the map until the fixture
    // is destroyed.
    void TearDown() override { mDocument.reset(); }

    TObject& Get(const std::string& id) { return *objects.at(id); }

    StubExecuters executers;
    FakeSpace space{"demo"};
    std::map<std::string, std::unique_ptr<TObject>> objects;

private:
    std::unique_ptr<TXmlFile> mDocument;
};

} // namespace

TEST_F(DemoObjects, VocabularyOfTheDemoSet) {
    ASSERT_EQ(objects.size(), 5u);
    TObject& disc = Get("disc");
    EXPECT_EQ(disc.mTextureName, "textures/scene/disc");
    EXPECT_EQ(disc.mCursor, "hand");
    EXPECT_EQ(disc.mTestAlpha, 127);
    EXPECT_FLOAT_EQ(disc.mBlink, 3.0f);
    EXPECT_EQ(disc.mHintMode, kHintAlways);

    TObject& chest = Get("chest");
    // udf is off here, so the name is built from the plain textures folder and matches disc's.
    EXPECT_EQ(chest.mTextureName, "textures/scene/disc"); // "udf" off: the plain textures folder
    ASSERT_EQ(chest.mToolGifts.size(), 3u);
    EXPECT_EQ(chest.mToolGifts[1].second, "old coin");
    EXPECT_EQ(chest.mToolGifts[2].mode, 2);
    EXPECT_EQ(chest.mMaxClicks, 3);
    EXPECT_EQ(ExecuterName(chest.mExecuter), "tool");
    EXPECT_EQ(chest.mToolGiftsAfterEvent.size(), 2u);
    EXPECT_EQ(chest.mHideAfterClick.size(), 1u); // the long key won
    EXPECT_EQ(chest.mVisibleAfterEvent.size(), 2u);
    EXPECT_EQ(Ids(chest.mEffsAfterEvent[0]), "ripple,swirl");
    // mFlags[1][1] is the second flag of the second flag group.
    EXPECT_EQ(chest.mFlags[1][1], (TObjectFlag{"note", 1, "half"}));
    EXPECT_TRUE(chest.IsMovable());

    TObject& lock = Get("lock");
    EXPECT_TRUE(lock.mLocked); // "locked" wins over "l"
    EXPECT_EQ(lock.mMaxClicksTool, 1);
    EXPECT_EQ(ExecuterName(lock.mExecuter), "toolaftertool");
    ASSERT_EQ(lock.mWrongToolHints.size(), 1u);
    EXPECT_EQ(lock.mWrongToolHints[0].hints.size(), 2u);

    TObject& gem = Get("gem");
    EXPECT_TRUE(gem.mVisible); // "v" wins over "visible"
    EXPECT_EQ(gem.mFrames[5], (TFrameRect{32, 32, 64, 64}));
    EXPECT_EQ(gem.mClipRect, (TRect{700, 400, 200, 150}));
    EXPECT_FLOAT_EQ(gem.mObjScaleX, 1.5f);
    EXPECT_FLOAT_EQ(gem.mObjScaleY, 2.0f);
    EXPECT_EQ(gem.mBlendMode, 2);
}

TEST_F(DemoObjects, DemoTexturesLoadAndHitByTheirPixels) {
    korvtest::SoftwareCanvas canvas;
    TObject& disc = Get("disc");
    disc.LoadGraphics();
    ASSERT_FLOAT_EQ(disc.mWidth, 64.0f);
    // The 64-pixel disc has its centre at (132,112), so (101,81) and (163,143) sit just inside
    // opposite corners of its box, where the image is transparent.
    EXPECT_TRUE(disc.ContainsPoint(132, 112));  // the centre
    EXPECT_FALSE(disc.ContainsPoint(101, 81));  // a transparent corner inside the box
    EXPECT_FALSE(disc.ContainsPoint(163, 143)); // the other corner
    disc.mCheckOnlyBounds = true;
    // Bounds-only checking ignores pixels, so the transparent corner now counts as a hit.
    EXPECT_TRUE(disc.ContainsPoint(101, 81));

    TObject& spinner = Get("spinner");
    spinner.LoadGraphics();
    EXPECT_FLOAT_EQ(spinner.mWidth, 256.0f);    // the whole strip, as no size was given
    // A srcRect.x of 64 with 32-pixel frames means the third frame of the 256-pixel strip is
    // shown.
    EXPECT_EQ(spinner.mSprite->GetWidth(), 32); // one frame shown
    EXPECT_FLOAT_EQ(spinner.mSprite->mDrawParams.srcRect.x, 64.0f);
    // The recorder starts just before OnLoaded, so it captures only the load sound.
    SoundRecorder sounds;
    spinner.OnLoaded();
    EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"play whirr"}));
    for (int i = 0; i < 6; ++i) {
        spinner.Update(0.1f);
    }
    // Eight 32-pixel frames, stepped once per update from frame 2, wrap around to 0 after six
    // updates.
    EXPECT_EQ(spinner.mStartFrame, 0);

    TObject& gem = Get("gem");
    gem.LoadGraphics();
    EXPECT_EQ(gem.mSprite->GetWidth(), 32);
    // The gem's frame 5 rectangle starts at y 32, and that is the source offset its sprite uses.
    EXPECT_FLOAT_EQ(gem.mSprite->mDrawParams.srcRect.y, 32.0f);
    // Drawing the clipped, scaled and blended gem has no check beyond completing.
    gem.Draw(1.0f);
}
