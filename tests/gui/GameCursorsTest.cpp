/*
 * Tests TGameCursors, a singleton loaded from an XML list of cursors over solid red PNG fixtures.
 * Selection keeps image cursors and system cursors apart, switched by SetCustomCursor. Animated
 * cursors step through frame rectangles of their image, and Draw paints the current image at the
 * pointer less its hotspot on a software canvas. The window manager's hover sets the hand cursor,
 * and TearDown destroys both singletons so each test reloads.
 */
#include "engine/gui/GameCursors.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;

// Only the first <cursors> list is read, so "ignored" never loads; "default" exists once as an
// image cursor and once with system set.
const char* const kCursorsXml = R"(<set><cursors>
  <cursor name="default" filename="cur/arrow" hotspot="5,3"/>
  <cursor name="active" filename="cur/strip" rect="0,0,32,32" frames="4" speed="0.25" hotspot="16,16"/>
  <cursor name="partial" filename="cur/arrow" rect="1,2"/>
  <cursor name="wide" filename="cur/strip" rect="0,0,128,32" frames="2"/>
  <cursor name="norect" filename="cur/strip" frames="3"/>
  <cursor name="ghost" filename="cur/missing" rect="0,0,8,8" frames="4"/>
  <cursor name="default" system="1" filename="cur/arrow" hotspot="1,1"/>
  <cursor name="hand" system="true" filename="cur/arrow"/>
</cursors><cursors><cursor name="ignored"/></cursors></set>)";

class GameCursorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An 8 x 8 arrow and a 64 x 64 strip, which leaves room for four 32 x 32 frames in two
        // rows.
        mAssets.SolidPng("cur/arrow.png", 8, 8, kRed);
        mAssets.SolidPng("cur/strip.png", 64, 64, kRed);
        mAssets.Write("cursors.xml", kCursorsXml);
        mCursors = TGameCursors::Get();
        mCursors->Load("cursors.xml");
    }
    void TearDown() override {
        TMyWindowManager::Destroy();
        TGameCursors::Destroy();
    }
    // Matches name and system flag together, since one name can exist once of each kind.
    TGameCursor* Named(const std::string& name, bool system) {
        for (const auto& c : mCursors->mCursors) {
            if (c->mName == name && c->mSystem == system) {
                return c.get();
            }
        }
        return nullptr;
    }

    korvtest::SoftwareCanvas mCanvas{64, 64};
    korvtest::FixtureAssets mAssets;
    TGameCursors* mCursors = nullptr;
};

} // namespace

TEST_F(GameCursorsTest, LoadReadsEveryCursorOfTheFirstListWithItsDefaults) {
    // Without hotspot, frames, speed or rect, a cursor gets 0, 1, 0 and an empty rect, and the
    // image "default" becomes current.
    ASSERT_EQ(mCursors->GetCount(), 8u);
    TGameCursor* def = Named("default", false);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(mCursors->GetCurrent(), def);
    EXPECT_EQ(def->mFileName, "cur/arrow");
    EXPECT_EQ(def->mHotspotX, 5);
    EXPECT_EQ(def->mHotspotY, 3);
    EXPECT_EQ(def->mFrames, 1);
    EXPECT_FLOAT_EQ(def->mSpeed, 0.0f);
    EXPECT_EQ(def->mRect, (TRect{0, 0, 0, 0}));

    TGameCursor* partial = Named("partial", false);
    // A rect of only "1,2" fills x and y and leaves the size at 0.
    EXPECT_EQ(partial->mRect, (TRect{1, 2, 0, 0}));
    EXPECT_EQ(partial->mHotspotX, 0);
    EXPECT_EQ(partial->mHotspotY, 0);

    TGameCursor* hand = Named("hand", true);
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(dynamic_cast<TSystemGameCursor*>(hand), nullptr);
    EXPECT_EQ(hand->mImage.GetWidth(), 8); // both kinds load their image
    EXPECT_FLOAT_EQ(Named("active", false)->mSpeed, 0.25f);
}

TEST_F(GameCursorsTest, EachModeSeesOnlyItsOwnKind) {
    TGameCursor* imageDefault = mCursors->GetCurrent();
    mCursors->SelectCursor("hand"); // only a system "hand" exists
    EXPECT_EQ(mCursors->GetCurrent(), imageDefault);
    // In custom mode only image cursors are found, by exact name: a system-only "hand" and
    // "Default" both miss, and the failed select kept the current cursor.
    EXPECT_EQ(mCursors->FindCursor("hand"), nullptr);
    EXPECT_EQ(mCursors->FindCursor("Default"), nullptr);

    // Leaving custom mode selects the system default and shows the SDL cursor; returning to custom
    // mode hides it.
    mCursors->SetCustomCursor(false);
    EXPECT_EQ(mCursors->GetCurrent(), Named("default", true));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    mCursors->SelectCursor("hand");
    EXPECT_EQ(mCursors->GetCurrent(), Named("hand", true));

    // Back in custom mode the system "hand" has no image twin and stays current.
    mCursors->SetCustomCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(mCursors->GetCurrent(), Named("hand", true));
    mCursors->SetDefaultCursor();
    EXPECT_EQ(mCursors->GetCurrent(), imageDefault);
}

TEST_F(GameCursorsTest, FramesRunInRowsOneStepPerSpeed) {
    mCursors->SelectCursor("active");
    TGameCursor* active = mCursors->GetCurrent();
    ASSERT_EQ(active, Named("active", false));
    // Frames run left to right, then one row down: frame 2 of a 64-wide image starts at (0,32),
    // and frame 4 wraps to frame 0.
    const TRect expected[] = {
        {0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}, {0, 0, 32, 32}};
    for (int step = 0; step < 5; ++step) {
        const TRectF& src = active->mImage.mDrawParams.srcRect;
        EXPECT_EQ((TRect{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
                         static_cast<int>(src.h)}),
                  expected[step])
            << "step " << step;
        // Speed 0.25 means one frame per 0.25 s, so the first 0.125 s of each step leaves the
        // frame as it was.
        mCursors->Update(0.125f);
        EXPECT_EQ(active->mCurrentFrame, step % 4) << "half a step changes nothing";
        mCursors->Update(0.125f);
    }
    // Nothing animates while the pointer is outside the window.
    mCursors->mInside = false;
    const int frame = active->mCurrentFrame;
    mCursors->Update(1.0f);
    EXPECT_EQ(active->mCurrentFrame, frame);
}

TEST_F(GameCursorsTest, FrameRectangleGuards) {
    struct Case {
        const char* name;
        TRect frame0;
    } cases[] = {
        {"default", {0, 0, 8, 8}},  // one frame without rect: the whole image
        {"partial", {1, 2, 0, 0}},  // one frame without width: still the whole image
        {"norect", {0, 0, 64, 64}}, // frames without a frame size: whole image, no animation
        {"wide", {0, 0, 128, 32}},  // frames wider than the image: frame 0's place, no animation
        {"ghost", {0, 0, 8, 8}},    // missing image
    };
    // The table's {1,2,0,0} for "partial" is replaced here, so a one-frame cursor with no width
    // must give the whole 8 x 8 image.
    cases[1].frame0 = TRect{0, 0, 8, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGameCursor* cursor = Named(c.name, false);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetFrameRect(0), c.frame0);
        EXPECT_EQ(cursor->GetFrameRect(2), c.frame0);
        cursor->Activate();
        cursor->Update(1.0f);
        cursor->Update(1.0f);
        // After 2 s none of these multi-frame cursors has moved from frame 0.
        if (cursor->mFrames > 1) {
            EXPECT_EQ(cursor->mCurrentFrame, 0);
        }
    }
}

TEST_F(GameCursorsTest, DrawPutsTheHotspotOnThePointerOnlyWhileInsideAndShown) {
    mCursors->mX = 20;
    mCursors->mY = 20;
    mCanvas.Clear(kBlack);
    mCursors->Draw();
    // An 8 x 8 image with hotspot (5, 3): top-left at (15, 17).
    EXPECT_EQ(mCanvas.At(15, 17), kRed);
    // An 8 x 8 image drawn from (15,17) ends at (22,24), and 64 red pixels means the image and
    // nothing else.
    EXPECT_EQ(mCanvas.At(22, 24), kRed);
    EXPECT_EQ(mCanvas.At(14, 17), kBlack);
    EXPECT_EQ(mCanvas.At(15, 16), kBlack);
    EXPECT_EQ(mCanvas.At(23, 24), kBlack);
    EXPECT_EQ(mCanvas.CountAll(kRed), 64);

    for (int flag = 0; flag < 2; ++flag) {
        mCanvas.Clear(kBlack);
        // Pass 0 is inside but hidden, and pass 1 is shown but outside; neither pass draws.
        mCursors->mInside = flag == 0;
        mCursors->mShown = flag != 0;
        mCursors->Draw();
        EXPECT_EQ(mCanvas.CountAll(kRed), 0);
    }
}

TEST_F(GameCursorsTest, SystemCursorsActivateWithoutCrashingWhereColourCursorsAreUnsupported) {
    mCursors->SetCustomCursor(false);
    mCursors->SelectCursor("hand");
    mCursors->SetDefaultCursor();
    mCursors->SelectCursor("hand");
    mCanvas.Clear(kBlack);
    mCursors->Draw(); // a system cursor draws nothing
    EXPECT_EQ(mCanvas.CountAll(kRed), 0);
    // The test expects null for a file name that climbs out with "..".
    EXPECT_EQ(SetImageCursor("../outside", 0, 0), nullptr);
}

TEST_F(GameCursorsTest, MissingFileLeavesTheSetEmpty) {
    TGameCursors::Destroy();
    TGameCursors* cursors = TGameCursors::Get();
    cursors->Load("nothing-here.xml");
    EXPECT_EQ(cursors->GetCount(), 0u);
    EXPECT_EQ(cursors->GetCurrent(), nullptr);
    cursors->Update(0.1f);
    cursors->Draw();
    // Points the fixture at the new singleton instead of the destroyed one.
    mCursors = cursors;
}

TEST_F(GameCursorsTest, HandCursorFollowsHoverAndADestroyedHoveredWindowRestoresTheDefault) {
    mCursors->SetCustomCursor(false); // the system kind has "hand"
    TMyWindowManager* manager = TMyWindowManager::Get();
    auto* screen = new TMyWindow();
    screen->mWidth = 100;
    screen->mHeight = 100;
    auto* link = new TMyWindow(screen);
    link->mWidth = 10;
    link->mHeight = 10;
    link->mHandCursor = true;
    manager->ShowScreen(screen, false, 0);
    // (5,5) lies on the 10 x 10 link and (50,50) only on the screen; deleting the hovered link
    // restores the default.
    manager->UpdateHover(5, 5);
    EXPECT_EQ(mCursors->GetCurrent(), Named("hand", true));
    manager->UpdateHover(50, 50);
    EXPECT_EQ(mCursors->GetCurrent(), Named("default", true));
    manager->UpdateHover(5, 5);
    ASSERT_EQ(mCursors->GetCurrent(), Named("hand", true));
    delete link;
    EXPECT_EQ(mCursors->GetCurrent(), Named("default", true));
}
