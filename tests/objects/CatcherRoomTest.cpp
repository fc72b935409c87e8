#include "engine/media/VideoWindow.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/InfraredObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/ObjectsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A room with a ghost and an infrared object, the catcher declared in its
// tools and an item panel holding the catcher.
class CatcherRoomTest : public ::testing::Test {
protected:
    CatcherRoomTest() {
        RegisterObjectKinds(TObjectFactory::Instance());
        RegisterObjectToolKinds();
        // A clear lens 40 x 40: whatever it covers shows through it.
        env.assets.SolidPng("textures/tools/catcher/lens.png", 40, 40, 0x00000000u);
        env.assets.SolidPng("textures/tools/catcher/fly.png", 8, 8, 0xFFFFFFFFu);
        env.assets.SolidPng("hidden/warm.png", 20, 20, 0xFF806040u);
        env.assets.Write("hidden/boo.ogv", objectstest::AlphaMovie(4));
        room = env.Load(
            "room.xml",
            "<room name=\"r\" folder=\"hidden/\"><tools><tool id=\"catcher\" "
            "type=\"ghostcatcher\" folder=\"catcher/\" shape=\"lens\" imgfly=\"fly\"/></tools>"
            "<Objects><object type=\"ghost\" id=\"boo\" name=\"boo.ogv\" withalpha=\"1\" "
            "loop=\"-1\" tool=\"catcher\" x=\"100\" y=\"100\"/>"
            "<object type=\"infrared\" id=\"warm\" name=\"warm\" tool=\"catcher\" x=\"300\" "
            "y=\"100\"/></Objects></room>");
        catcher = TToolsManager::Global().FindTool("catcher");
        ghost = dynamic_cast<TGhostObject*>(room->GetObjects()[0].get());
        infrared = dynamic_cast<TInfraredObject*>(room->GetObjects()[1].get());
        if (catcher && ghost && infrared) {
            catcher->LoadImages();
            room->LoadGraphics(false);
        }
        panel.mEntries.resize(1);
        panel.mEntries[0].item = catcher;
        panel.mEntries[0].ready = true;
        SetItemPanel(&panel);
    }
    ~CatcherRoomTest() override { SetItemPanel(nullptr); }

    // The catcher in hand with its entry at a point.
    void Hold(int x, int y) {
        room->mRememberedTool = catcher;
        panel.mEntries[0].x = x;
        panel.mEntries[0].y = y;
    }

    korvtest::SoftwareCanvas canvas;
    roomtest::RoomEnvironment env;
    std::unique_ptr<TRoom> room;
    TItemPanel panel;
    TTool* catcher = nullptr;
    TGhostObject* ghost = nullptr;
    TInfraredObject* infrared = nullptr;
};

TEST_F(CatcherRoomTest, GhostIsMarkedAndUpdatedOnlyUnderTheLens) {
    ASSERT_NE(catcher, nullptr);
    ASSERT_EQ(catcher->GetToolKind(), 3);
    ASSERT_NE(ghost, nullptr);
    ghost->ActivateAt(0, 0, 0);

    // No tool in hand: the ghost is neither marked nor updated.
    room->Update(0.1f);
    EXPECT_FALSE(ghost->mShownThroughTool);
    EXPECT_EQ(ghost->mMovieTime, 0.0f);

    // The lens centred on (110, 110) covers the ghost from (90, 90): the
    // ghost's corner lies at (10, 10) in the lens.
    Hold(110, 110);
    room->Update(0.1f);
    EXPECT_TRUE(ghost->mShownThroughTool);
    EXPECT_FLOAT_EQ(ghost->mMovieTime, 0.1f);
    ASSERT_NE(ghost->GetReader(), nullptr);
    EXPECT_EQ(ghost->GetReader()->mMaskOffsetX, 10);
    EXPECT_EQ(ghost->GetReader()->mMaskOffsetY, 10);
    EXPECT_EQ(ghost->GetReader()->mMask.Get(),
              static_cast<TGhostCatcherTool*>(catcher)->mLens.GetTexturePtr());
    EXPECT_TRUE(ghost->GetReader()->mMaskedVisible);

    // The lens moved away: the mark goes and the ghost stands still.
    Hold(1000, 600);
    room->Update(0.1f);
    EXPECT_FALSE(ghost->mShownThroughTool);
    EXPECT_EQ(ghost->GetReader()->mMask.Get(), nullptr);
    EXPECT_FLOAT_EQ(ghost->mMovieTime, 0.1f);

    // Without an item panel nothing is ever covered.
    Hold(110, 110);
    SetItemPanel(nullptr);
    room->Update(0.1f);
    EXPECT_FALSE(ghost->mShownThroughTool);
}

TEST_F(CatcherRoomTest, InfraredIsComposedThroughAReadyLens) {
    ASSERT_NE(infrared, nullptr);
    ASSERT_TRUE(infrared->GetComposed());
    Hold(310, 110);
    panel.mEntries[0].ready = false;
    room->Update(0.1f);
    EXPECT_FALSE(infrared->mShownThroughTool);

    panel.mEntries[0].ready = true;
    room->Update(0.1f);
    EXPECT_TRUE(infrared->mShownThroughTool);
    // The lens (290, 90, 40, 40) over the object (300, 100, 20, 20).
    EXPECT_EQ(infrared->mViewRect, (TRectF{300.0f, 100.0f, 20.0f, 20.0f}));
    EXPECT_EQ(infrared->mMarkOffsetX, 10);
    EXPECT_EQ(infrared->mMarkOffsetY, 10);
    // A clear lens hides the infrared image.
    EXPECT_FALSE(infrared->mMaskedVisible);
}

} // namespace
