// Frames in steady state allocate nothing: the real start-up and frame loop,
// driven to the main menu, the map and a running board, with every call of
// operator new counted over a hundred frames after a warm-up. This program
// replaces the global operator new, so it runs apart from the other app tests.
// KORV_ALLOC_TRACE=1 prints a stack for each counted allocation.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <unistd.h>

// Symbolised stacks from the sanitizer runtime when it is linked in.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
bool gTrace = false;

void* Counted(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        if (gTrace) {
            static const char kLine[] = "---- operator new\n";
            (void)!write(2, kLine, sizeof(kLine) - 1);
            gCounting = false;
            if (__sanitizer_print_stack_trace) {
                __sanitizer_print_stack_trace();
            }
            gCounting = true;
        }
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class FrameAllocationTest : public korvtest::AppDriverTest {
protected:
    void SetUp() override {
        gTrace = std::getenv("KORV_ALLOC_TRACE") != nullptr;
        AppDriverTest::SetUp();
    }

    // Operator new calls over a hundred frames after the warm-up.
    long AllocationsOverFrames(int warmUp) {
        Steps(warmUp);
        gAllocations = 0;
        gCounting = true;
        Steps(100);
        gCounting = false;
        return gAllocations.load();
    }
};

TEST_F(FrameAllocationTest, MainMenuMapAndBoardFramesAllocateNothing) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    // First start: the main menu under its name window.
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
    EXPECT_EQ(AllocationsOverFrames(200), 0) << "main menu";

    ASSERT_TRUE(NewPlayerToMap());
    EXPECT_EQ(AllocationsOverFrames(300), 0) << "map";

    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->GetMarkers().empty());
    // A tip may cover the map; the first click may only dismiss it.
    ASSERT_TRUE(OpenFirstLevel(2000));
    ASSERT_TRUE(
        StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
    EXPECT_EQ(AllocationsOverFrames(300), 0) << "board";

    // The still board comes from its cache: built, and not built again while
    // nothing changes. A click that changes a cell redraws the changed parts
    // of it, and the frames after that allocate nothing either.
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    const int builds = layout->GetBoardCache().GetBuildCount();
    EXPECT_GT(builds, 0);
    Steps(60);
    EXPECT_EQ(layout->GetBoardCache().GetBuildCount(), builds);
    // The level's help page and tip take clicks first: both are sent away.
    WaitForLevelTips();
    DismissTip();
    // A cell of the current colour not yet coloured: the click colours it.
    MosaicItem_t* cell = FreeCellToPaint(*layout, layout->CurrentColorNumber());
    ASSERT_NE(cell, nullptr);
    const int updates = layout->GetBoardCache().GetUpdateCount();
    const TMosaicColorRef shown{cell->mColor, cell->mExtra};
    Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    EXPECT_NE((TMosaicColorRef{cell->mColor, cell->mExtra}), shown) << "the click changed the cell";
    EXPECT_EQ(AllocationsOverFrames(60), 0) << "board after a change";
    EXPECT_EQ(layout->GetBoardCache().GetBuildCount(), builds) << "not rebuilt whole";
    EXPECT_GT(layout->GetBoardCache().GetUpdateCount(), updates);
}

// A returning player's menu: the name label holds a name of more letters than
// a short string keeps in place, and one that is not Latin.
TEST_F(FrameAllocationTest, AReturningPlayersMainMenuFramesAllocateNothing) {
    TSettings::CreateInstance("mysettings")->AddUser("Anna\xD0\x96 Ek");
    TSettings::Destroy();
    TUserInfo::Instance()->Reset();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    ASSERT_EQ(TSettings::Instance()->GetCurrentUserIndex(), 0);
    EXPECT_EQ(AllocationsOverFrames(200), 0) << "main menu";
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_USER_NAME), nullptr);
}

// A window that asks for its own removal from its Update once armed.
class TSelfRemovingWindow final : public TMyWindow {
public:
    using TMyWindow::TMyWindow;
    bool Update(float dt) override {
        if (mArmed) {
            RequestRemove();
        }
        return TMyWindow::Update(dt);
    }
    bool mArmed = false;
};

// Windows that remove themselves during a frame are deleted at its end; once
// the removal lists have grown to the batch, such frames allocate nothing.
TEST_F(FrameAllocationTest, FramesInWhichWindowsRemoveThemselvesAllocateNothing) {
    TSettings::CreateInstance("mysettings")->AddUser("Anna");
    TSettings::Destroy();
    TUserInfo::Instance()->Reset();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    TMyWindow* screen = TopScreen();
    ASSERT_NE(screen, nullptr);
    const size_t children = screen->GetChildren().size();
    auto removeBatch = [screen]() {
        std::vector<TSelfRemovingWindow*> batch;
        for (int i = 0; i < 40; ++i) {
            batch.push_back(new TSelfRemovingWindow(screen));
        }
        for (TSelfRemovingWindow* w : batch) {
            w->mArmed = true;
        }
    };
    // Two rounds grow both of the manager's removal lists.
    for (int round = 0; round < 2; ++round) {
        removeBatch();
        Steps(2);
        ASSERT_EQ(screen->GetChildren().size(), children);
    }
    removeBatch();
    EXPECT_EQ(AllocationsOverFrames(0), 0) << "frames that remove windows";
    EXPECT_EQ(screen->GetChildren().size(), children);
}

} // namespace
