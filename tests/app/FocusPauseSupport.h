// A running level of the whole game for the focus tests: a new expert player
// (the countdown runs) on The Lighthouse, with helpers to read its clocks and
// click its cells.
#pragma once

#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MainMenu.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvtest {

class FocusPauseFixture : public AppDriverTest {
protected:
    static TBoardMahjong* Board() { return TBoardMahjong::Instance(); }

    // A new expert player (the countdown runs) on the first level, The
    // Lighthouse, playing; its help page comes a moment later.
    void StartAtTheLighthouse() {
        StartNewPlayerToMap(3);
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
        ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mUseTimer);
        ASSERT_TRUE(OpenFirstLevel());
        ASSERT_TRUE(StepUntil([]() { return Board()->mState == BOARD_PLAYING; }, 2000));
        ASSERT_EQ(Board()->mLevel->mName, "The Lighthouse");
        MosaicLayout_t* layout = Board()->GetLayout();
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
    }

    // The same, with the help page and the first tips answered: the board
    // takes clicks.
    void PlayTheLighthouse() {
        StartAtTheLighthouse();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
        DismissTip();
        Steps(60);
        DismissTip();
    }

    // The same with a first cell painted and no tip up: the level has play
    // for a hint.
    void PlayTheLighthouseWithACellPainted() {
        PlayTheLighthouse();
        ASSERT_FALSE(HasFatalFailure());
        Steps(60);
        DismissTip();
        HideTip();
        MosaicItem_t* painted = CellToPaint();
        ASSERT_NE(painted, nullptr);
        ClickCell(painted);
        ASSERT_NE(painted->mRecorded.mColor, 0) << "the first cell was not painted";
        Steps(30);
        HideTip();
    }

    // The player looks at another window for a moment and comes back.
    void FocusBlip() {
        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        Steps(60);
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Step();
        ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    }

    // The clocks of the level as the player reads them.
    struct Clocks {
        float used;
        float countdown;
        std::wstring label;
    };
    static Clocks Read() {
        return {Board()->mTimeUsed, Board()->mCountdown.mValue,
                Board()->mHud.mTimerLabel ? Board()->mHud.mTimerLabel->GetText() : L""};
    }

    // The dialog of that id stays open for 5 s with a focus loss and regain
    // in the middle: nothing of the level's time moves.
    void ExpectFrozenThroughABlip(int32_t id) {
        ASSERT_NE(ShownDialog(id), nullptr);
        const Clocks before = Read();
        Steps(60);
        FocusBlip();
        Steps(250);
        ASSERT_NE(ShownDialog(id), nullptr);
        const Clocks after = Read();
        EXPECT_EQ(after.used, before.used) << "time used moved behind dialog " << id;
        EXPECT_EQ(after.countdown, before.countdown) << "the countdown moved behind dialog " << id;
        EXPECT_EQ(after.label, before.label);
    }

    // No mistake counted, shown or lit, no stroke numbers and no press.
    static void ExpectNoMistakeAndNoPress(const MosaicLayout_t& layout) {
        EXPECT_EQ(layout.mMistakes, 0);
        EXPECT_EQ(Board()->mMistakesShown, 0) << "a mistake was shown";
        EXPECT_EQ(LitMistakeIcons(), 0) << "a mistake icon was lit";
        EXPECT_EQ(layouttest::NumbersShown(layout), 0) << "stroke numbers stayed on the cells";
        EXPECT_FALSE(Board()->mHasPress) << "the board kept the press";
    }

    // The level playing with nothing over the board: three cells in a row of
    // the current colour for a stroke (mCells), the board's marks before it
    // (mBefore), and the point beside the board on the board's own host.
    void ChooseAStroke() {
        Steps(60);
        DismissTip();
        mLayout = Board()->GetLayout();
        const int number = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
        mCells = CellsInARow(*mLayout, number, 3);
        ASSERT_EQ(mCells.size(), 3u);
        int lx = 0;
        int ly = 0;
        ASSERT_EQ(Manager()->FindWindowAt(kBesideTheBoardX, kBesideTheBoardY, lx, ly),
                  Board()->mHud.mHost);
        mBefore = layouttest::Marks(*mLayout);
    }

    // A cell that a left click with the current colour would paint.
    static MosaicItem_t* CellToPaint() {
        MosaicLayout_t* layout = Board()->GetLayout();
        return layouttest::CellToPaint(*layout,
                                       layout->GetColorRecord(layout->mCurrentColor)->mColor);
    }

public:
    // How the player clicks the game's window to come back to it. Without a
    // window manager only the press reaches the game. With one, the pointer
    // moves over the window, the manager gives it the focus and then passes
    // the press on.
    enum class Return { PressAlone, FocusThenPress };

protected:
    void ClickToReturn(int x, int y, Return how) {
        MoveTo(x, y);
        if (how == Return::FocusThenPress) {
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        for (const bool down : {true, false}) {
            PushButton(x, y, down);
            Step();
        }
    }
    void ClickToReturn(TMyWindow* window, Return how) {
        ASSERT_NE(window, nullptr);
        int x = 0;
        int y = 0;
        CentreOf(window, x, y);
        ClickToReturn(x, y, how);
    }

    MosaicLayout_t* mLayout = nullptr;
    std::vector<MosaicItem_t*> mCells;
    std::vector<int> mBefore;

    // What every cell of the board shows.
    static std::vector<int> CellColours() {
        std::vector<int> colours;
        for (auto& row : Board()->GetLayout()->mItems) {
            for (auto& item : row) {
                colours.push_back(item->mColor);
            }
        }
        return colours;
    }
};

} // namespace korvtest
