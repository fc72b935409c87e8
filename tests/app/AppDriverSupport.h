// The whole-game driver (tests/driver) as a test fixture: a fresh user folder
// and the driver's clock for each test, and a step the driver could not take
// is a failure of the test.
#pragma once

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/Logger.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/driver/AppDriver.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace korvtest {

class AppDriverTest : public testing::Test, public TAppDriver {
public:
    // A point of the running level beside the board, on no cell and no control.
    static constexpr int kBesideTheBoardX = 1300;
    static constexpr int kBesideTheBoardY = 400;
    // Where the pointer is put out of the way, off the board: no cell is
    // hovered. Public for the helpers that take the bare driver.
    static constexpr int kPointerRestX = 1300;
    static constexpr int kPointerRestY = 740;
    // A stroke held through a focus loss (StrokeThroughThePause).
    enum class HeldStroke { RightDrag, LeftLine };

protected:
    void SetUp() override {
        mSavedFolder = std::filesystem::current_path();
        // A fresh user folder: no settings, no profiles, and no log a test
        // before left open in it.
        TLogger::Destroy();
        for (const auto& entry : std::filesystem::directory_iterator(TestUserFolder())) {
            std::filesystem::remove_all(entry.path());
        }
        UseOwnClock();
        TMainMenu::ResetRunFlags();
    }
    void TearDown() override {
        if (gMainWindow || TLogger::Get()) {
            ShutdownApp();
        }
        SetTickSource({});
        SetAssetsRoot(DemoAssetsRoot());
        std::filesystem::current_path(mSavedFolder);
    }
    void Fail(const char* what) override { FAIL() << what; }

    // Splashes, name and difficulty as a new player gives them, up to the map.
    // difficulty: the difficulty window's tick (1 casual, 2 normal, 3 expert);
    // name: typed into the name box, else the box's own suggestion stands.
    void StartNewPlayerToMap(int difficulty, const char* name = nullptr) {
        ASSERT_TRUE(StartUp());
        ASSERT_TRUE(SkipSplashesToMainMenu());
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
        if (name) {
            Type(name);
        }
        Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; }));
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), difficulty));
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1));
        ASSERT_TRUE(
            StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; }));
        Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
    }

    // The options, opened from the game menu over the running level or from
    // the main menu (leaving the level first), with a way to click a control
    // and a way to step until a condition holds: the driver's own input, or
    // a real pointer on a real display.
    enum class OptionsFrom { GameMenu, MainMenu };
    using ClickOn = std::function<void(TMyWindow*)>;
    using StepsUntil = std::function<bool(const std::function<bool()>&)>;
    static void OpenOptions(OptionsFrom from, const ClickOn& click, const StepsUntil& until) {
        if (from == OptionsFrom::GameMenu) {
            if (!ShownDialog(WINDOW_ID_GAME_MENU)) {
                click(TBoardMahjong::Instance()->mHud.mMenuButton);
                ASSERT_TRUE(until([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
            }
            click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 1));
        } else {
            if (ShownDialog(WINDOW_ID_GAME_MENU)) {
                click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 3));
                ASSERT_TRUE(until([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }));
                click(ChildWithId(ShownDialog(WINDOW_ID_QUIT_GAME), 1));
                ASSERT_TRUE(until([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }));
            }
            click(TopScreen()->FindChildByName("main_options"));
        }
        ASSERT_TRUE(until([]() { return ShownDialog(WINDOW_ID_OPTIONS) != nullptr; }));
    }

    // The full-screen box of the options worked from the game menu and from
    // the main menu, off and then on again, with the caller's pointer.
    // `settle` waits until the switch has taken effect and tells where the
    // pointer really is, in design units: the game shows its pointer there,
    // not at the place SDL kept from before the switch. One OK then closes
    // the options, and the settings file keeps the choice.
    using RealPointer = std::function<bool(bool fullscreen, int& x, int& y)>;
    void FullScreenBoxRoundTrip(const ClickOn& click, const StepsUntil& until,
                                const RealPointer& settle) {
        const struct {
            const char* place;
            OptionsFrom from;
        } places[] = {{"game menu", OptionsFrom::GameMenu}, {"main menu", OptionsFrom::MainMenu}};
        for (const auto& place : places) {
            for (const bool fullscreen : {false, true}) {
                SCOPED_TRACE(std::string(place.place) + (fullscreen ? ", on" : ", off"));
                OpenOptions(place.from, click, until);
                ASSERT_FALSE(HasFatalFailure());
                TFlyWindow* options = ShownDialog(WINDOW_ID_OPTIONS);
                click(options->FindChildByName("fullscreen"));
                int x = 0;
                int y = 0;
                ASSERT_TRUE(settle(fullscreen, x, y));
                EXPECT_EQ(TSettings::Instance()->IsFullscreen(), fullscreen);
                EXPECT_EQ((SDL_GetWindowFlags(gMainWindow) & SDL_WINDOW_FULLSCREEN) != 0,
                          fullscreen);
                const TGameCursors* cursor = TGameCursors::Get();
                EXPECT_TRUE(cursor->mInside);
                EXPECT_NEAR(cursor->mX, x, 2) << "the pointer is shown where it is not";
                EXPECT_NEAR(cursor->mY, y, 2) << "the pointer is shown where it is not";

                click(options->FindChildByName("ok"));
                ASSERT_TRUE(until([]() {
                    return Manager()->FindWindowById(WINDOW_ID_OPTIONS) == nullptr;
                })) << "one OK did not close the options";
                TMySettings stored;
                ASSERT_TRUE(stored.LoadSettings());
                EXPECT_EQ(stored.IsFullscreen(), fullscreen);
            }
        }
    }

    // The game's window loses or gains the input focus (the window event's
    // code), and a frame reads it.
    void Focus(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
        Step();
    }

    // The cells of a stroke held through a focus loss: pressed on `first`,
    // moved on to `covered` before the loss (a left stroke), carried over
    // `crossed` under the pause box. Let go, it works the cells of `worked`
    // alone, each to `record` (the colour's number, or -1 for a mark), and
    // while held `numbers` cells show its line.
    struct PausedStroke {
        MosaicItem_t* first = nullptr;
        MosaicItem_t* covered = nullptr;
        std::vector<MosaicItem_t*> crossed;
        std::vector<MosaicItem_t*> worked;
        int record = 0;
        int numbers = 0;
    };
    // A right drag pressed on an empty cell of another colour and carried
    // over two cells of the current colour, or a left stroke over two such
    // cells carried over the third of the row; `first` is null when the
    // layout has no such cells.
    static PausedStroke PlanThroughThePause(MosaicLayout_t& layout, HeldStroke stroke) {
        const bool right = stroke == HeldStroke::RightDrag;
        const int number = layout.GetColorRecord(layout.mCurrentColor)->mColor;
        const std::vector<MosaicItem_t*> row = CellsInARow(layout, number, right ? 2 : 3);
        PausedStroke plan;
        if (row.size() != (right ? 2u : 3u)) {
            return plan;
        }
        if (right) {
            plan.first = FreeCell(
                layout, [number](const MosaicItem_t* cell) { return cell->mSolution != number; });
            plan.covered = plan.first;
            plan.crossed = row;
            plan.worked = {plan.first};
            plan.record = -1;
        } else {
            plan.first = row[0];
            plan.covered = row[1];
            plan.crossed = {row[2]};
            plan.worked = {row[0], row[1]};
            plan.record = number;
            plan.numbers = 2;
        }
        return plan;
    }

    // A stroke on `layout` (the main board or an open secret) held through a
    // focus loss, its pointer carried on over cells of the current colour
    // under the pause box, then let go over the game: during the pause over
    // the last cell it crossed, or after the return on the cell it last
    // covered before the loss. Under the pause box nothing is worked. A
    // right drag pressed on an empty cell of another colour marks that cell
    // alone and counts no mistake; a left stroke over two cells paints those
    // two alone.
    void StrokeThroughThePause(MosaicLayout_t& layout, HeldStroke stroke, bool letGoPaused) {
        const bool right = stroke == HeldStroke::RightDrag;
        const PausedStroke plan = PlanThroughThePause(layout, stroke);
        ASSERT_NE(plan.first, nullptr)
            << "no cells of the current colour in a row, or no empty cell of another colour";
        const std::vector<MosaicItem_t*>& crossed = plan.crossed;
        const Uint8 button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        const std::vector<int> before = layouttest::Marks(layout);
        const int mistakes = layout.mMistakes;

        MoveTo(CentreX(plan.first), CentreY(plan.first));
        PushButton(CentreX(plan.first), CentreY(plan.first), true, button);
        Step();
        if (!right) {
            MoveTo(CentreX(plan.covered), CentreY(plan.covered));
        }
        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        Steps(10);
        ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        for (const MosaicItem_t* cell : crossed) {
            MoveTo(CentreX(cell), CentreY(cell));
        }
        Steps(5);
        ExpectNothingCrossedWorked(layout, crossed, mistakes, plan.numbers, "during the pause");
        if (letGoPaused) {
            PushButton(CentreX(crossed.back()), CentreY(crossed.back()), false, button);
            Step();
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            Steps(10);
        } else {
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            Steps(10);
            ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
            ExpectNothingCrossedWorked(layout, crossed, mistakes, plan.numbers, "after the return");
            MoveTo(CentreX(plan.covered), CentreY(plan.covered));
            PushButton(CentreX(plan.covered), CentreY(plan.covered), false, button);
            Step();
        }
        Steps(5);
        ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        ExpectOnlyTheCoveredWorked(layout, plan, before, mistakes);
        EXPECT_FALSE(TBoardMahjong::Instance()->mHasPress) << "the board kept the press";
    }

    // Once let go, the stroke has worked what it covered when the focus went
    // and nothing else: no cell it crossed under the pause box, and no
    // mistake beyond `mistakes`. `before`: the layout's marks before it.
    static void ExpectOnlyTheCoveredWorked(const MosaicLayout_t& layout, const PausedStroke& plan,
                                           const std::vector<int>& before, int mistakes) {
        for (const MosaicItem_t* cell : plan.worked) {
            EXPECT_EQ(cell->mRecorded.mColor, plan.record)
                << "a cell the stroke covered when the focus went was not worked";
        }
        EXPECT_EQ(layouttest::CellsChanged(before, layouttest::Marks(layout)),
                  static_cast<int>(plan.worked.size()))
            << "the stroke worked more than it covered when the focus went";
        ExpectNothingCrossedWorked(layout, plan.crossed, mistakes, 0, "once let go");
    }

    // Nothing a stroke crossed under the pause box is worked: no cell of
    // `crossed` changed, no mistake counted beyond `mistakes`, shown or lit,
    // and `numbers` cells show the stroke's line. `when` names the moment.
    static void ExpectNothingCrossedWorked(const MosaicLayout_t& layout,
                                           const std::vector<MosaicItem_t*>& crossed, int mistakes,
                                           int numbers, const char* when) {
        for (const MosaicItem_t* cell : crossed) {
            EXPECT_EQ(cell->mRecorded.mColor, 0)
                << "a cell crossed under the pause box was worked, " << when;
            EXPECT_EQ(cell->mColor, 0) << when;
        }
        EXPECT_EQ(layout.mMistakes, mistakes) << "a mistake was counted, " << when;
        EXPECT_EQ(TBoardMahjong::Instance()->mMistakesShown, 0) << when;
        EXPECT_EQ(LitMistakeIcons(), 0) << when;
        EXPECT_EQ(layouttest::NumbersShown(layout), numbers)
            << "the stroke's line changed, " << when;
    }

    // The window's close button: the program runs down as it does for a player.
    void CloseTheWindow() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
        ASSERT_TRUE(StepUntil([]() { return gQuit != 0; }, 60));
        ShutdownApp();
        TMainMenu::ResetRunFlags();
    }
    // A frame drawn now, as the window's ARGB pixels, row by row.
    static std::vector<uint32_t> ReadFrame(int* width = nullptr) {
        SDL_Renderer* renderer = TRenderer::Get();
        EXPECT_NE(renderer, nullptr);
        if (!renderer) {
            return {};
        }
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_RenderClear(renderer);
        DrawFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4),
            0);
        if (width) {
            *width = w;
        }
        return pixels;
    }

    // The middle of a cell of the shown board.
    static int CentreX(const MosaicItem_t* cell) { return cell->mX + cell->mW / 2; }
    static int CentreY(const MosaicItem_t* cell) { return cell->mY + cell->mH / 2; }
    // A click in the middle of a cell of the shown board.
    void ClickCell(const MosaicItem_t* cell) { Click(CentreX(cell), CentreY(cell)); }

    // Every cell of a board or sub-board still to paint, painted by its
    // picture, colour by colour: the colour's button, then each cell of that
    // colour, until the board is solved. `beforeClick` runs before each click
    // (to answer a tip first); a cell given as `left` stays unpainted. A
    // click that a dialog took is lost: the caller checks what was painted,
    // or with `checkPicks` has each colour pick checked at once.
    void PaintByPicture(MosaicLayout_t* layout, const std::function<void()>& beforeClick = {},
                        const MosaicItem_t* left = nullptr, bool checkPicks = false) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        for (int k = 0; k < layout->GetColorCount() && !layout->mSolved; ++k) {
            const int number = layout->GetColorRecord(k)->mColor;
            if (beforeClick) {
                beforeClick();
            }
            if (layout->mCurrentColor != k) {
                Click(board->mHud.mColourImages.at(static_cast<size_t>(k)));
            }
            if (checkPicks) {
                EXPECT_EQ(layout->mCurrentColor, k) << "the pick of colour " << k << " was lost";
            }
            for (auto& row : layout->mItems) {
                for (auto& item : row) {
                    if (item->mActive && item->mSolution == number && item->mColor != number &&
                        item.get() != left && !layout->mSolved) {
                        if (beforeClick) {
                            beforeClick();
                        }
                        ClickCell(item.get());
                    }
                }
            }
        }
    }

    // The mistake icons of the board's HUD that are lit.
    static int LitMistakeIcons() {
        int lit = 0;
        for (const TMyImage* icon : TBoardMahjong::Instance()->mHud.mErrorIcons) {
            lit += icon->mVisible && icon->mChecked ? 1 : 0;
        }
        return lit;
    }
    // `count` neighbours in a row of the layout, all of the colour of that
    // number, unpainted and on no tip's box; empty when there are none.
    static std::vector<MosaicItem_t*> CellsInARow(const MosaicLayout_t& layout, int number,
                                                  size_t count) {
        for (auto& row : layout.mItems) {
            std::vector<MosaicItem_t*> run;
            for (auto& item : row) {
                const bool fits = item->mActive && item->mSolution == number && item->mColor == 0 &&
                                  item->mRecorded.mColor == 0 &&
                                  !OnTheTipsBox(CentreX(item.get()), CentreY(item.get()));
                if (!fits) {
                    run.clear();
                    continue;
                }
                run.push_back(item.get());
                if (run.size() == count) {
                    return run;
                }
            }
        }
        return {};
    }
    // The first cell of `layout` that shows nothing yet, that a click
    // reaches and that `wanted` takes; null when there is none. A click
    // reaches a cell on no tip's box and on no HUD control: it lands on the
    // board's host, or on a tip, which hands it on to the board.
    using CellWanted = std::function<bool(const MosaicItem_t*)>;
    static MosaicItem_t* FreeCell(const MosaicLayout_t& layout, const CellWanted& wanted) {
        for (auto& row : layout.mItems) {
            for (auto& item : row) {
                const int x = CentreX(item.get());
                const int y = CentreY(item.get());
                if (!item->mActive || item->mColor != 0 || !wanted(item.get()) ||
                    OnTheTipsBox(x, y)) {
                    continue;
                }
                int lx = 0;
                int ly = 0;
                TMyWindow* under = Manager()->FindWindowAt(x, y, lx, ly);
                if (under == TBoardMahjong::Instance()->mHud.mHost ||
                    under == static_cast<TMyWindow*>(TMyTutorialWindow::Peek())) {
                    return item.get();
                }
            }
        }
        return nullptr;
    }
    // The first free cell of `layout` still to paint with the colour of that
    // number; null when there is none.
    static MosaicItem_t* FreeCellToPaint(const MosaicLayout_t& layout, int number) {
        return FreeCell(layout,
                        [number](const MosaicItem_t* cell) { return cell->mSolution == number; });
    }
    // A plain click on a cell of `layout` still to paint with its current
    // colour, on no tip's box and no HUD control: that cell is painted, and
    // no other cell of `layout` or of `also` is worked. `click` clicks the
    // cell and returns once the game has taken the click (by default the
    // driver's own click).
    using CellClick = std::function<void(const MosaicItem_t*)>;
    void ExpectAClickPaintsOnlyItsCell(MosaicLayout_t& layout, const MosaicLayout_t* also = nullptr,
                                       const CellClick& click = {}) {
        MosaicItem_t* cell =
            FreeCellToPaint(layout, layout.GetColorRecord(layout.mCurrentColor)->mColor);
        ASSERT_NE(cell, nullptr) << "no cell left to paint";
        const int number = layout.GetColorRecord(layout.mCurrentColor)->mColor;
        const std::vector<int> before = layouttest::Marks(layout);
        const std::vector<int> alsoBefore = also ? layouttest::Marks(*also) : std::vector<int>();
        if (click) {
            click(cell);
        } else {
            ClickCell(cell);
        }
        EXPECT_EQ(cell->mRecorded.mColor, number) << "the next click did not paint its cell";
        EXPECT_EQ(layouttest::CellsChanged(before, layouttest::Marks(layout)), 1)
            << "the next click worked other cells than its own";
        if (also) {
            EXPECT_EQ(layouttest::Marks(*also), alsoBefore)
                << "the next click worked another board";
        }
        EXPECT_EQ(layouttest::NumbersShown(layout), 0);
    }

    // The settings file an earlier run left: these players, the last current.
    static void WritePlayers(std::initializer_list<const char*> names) {
        TSettings* settings = TSettings::CreateInstance("mysettings");
        for (const char* name : names) {
            settings->AddUser(name);
        }
        TSettings::Destroy();
        TUserInfo::Instance()->Reset();
    }

    // The point lies on the box of the tip shown, if any.
    static bool OnTheTipsBox(int x, int y) {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha > 0.0f && tip->GetX() <= x &&
               x < tip->GetX() + tip->mWidth && tip->GetY() <= y && y < tip->GetY() + tip->mHeight;
    }
    // A shown tip out of the way without a click, which would reach the
    // screen below and mark the tip as seen.
    void HideTip() {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (tip && tip->mVisible && tip->mAlpha > 0.0f) {
            tip->Close(0);
            StepUntil([tip]() { return !tip->mVisible; }, 300);
        }
    }
    // The level's help page closed by its button and the tips that follow
    // it put away unseen, until play is left alone.
    void ClearTheBoard() {
        WaitForLevelTips();
        for (int i = 0; i < 4; ++i) {
            if (TFlyWindow* help = ShownDialog(WINDOW_ID_HELP)) {
                Click(ChildWithId(help, 2));
            }
            Steps(30);
            HideTip();
        }
    }

    std::filesystem::path mSavedFolder;
};

// A failing row names its stroke.
inline void PrintTo(AppDriverTest::HeldStroke stroke, std::ostream* os) {
    *os << (stroke == AppDriverTest::HeldStroke::RightDrag ? "RightDrag" : "LeftLine");
}

} // namespace korvtest
