// A click that changes the screen, and the focus lost while the change is
// still on its way (a fade running, a dialog flying out), for the tests of
// the routes by which a player changes screens. Nothing behind the pause box
// runs: it stays the top pop-up with no help page or tip over it, no level's
// clock moves and no level plays behind it, however long the player is away.
// After the return all goes on as with no pause: the screen asked for comes,
// the first level's help page comes once, and the level plays with its clock
// running. With the focus kept, the same clicks bring the same screens.
#pragma once

#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MapWindow.h"
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace korvtest {

// Where the player clicks, and what the click asks for.
enum class Route {
    // A new player's first level, from its picture on the map: its help
    // page is due.
    FirstLevel,
    // The same level again, back on the map by the game menu: no help page.
    LevelPlayedBefore,
    // Play on the main menu, after a level was played: the map.
    MapFromTheMainMenu,
    // Next on the picture-complete window of the first level.
    NextLevel,
    StartOver,
    MapFromTheGameMenu,
};

inline const char* Name(Route route) {
    switch (route) {
    case Route::FirstLevel:
        return "FirstLevelsPicture";
    case Route::LevelPlayedBefore:
        return "PictureOfALevelPlayedBefore";
    case Route::MapFromTheMainMenu:
        return "PlayOnTheMainMenu";
    case Route::NextLevel:
        return "NextOnThePictureComplete";
    case Route::StartOver:
        return "StartOverOnTheGameMenu";
    case Route::MapFromTheGameMenu:
        return "MapOnTheGameMenu";
    }
    return "?";
}

// Failing rows print their names, not bytes.
inline void PrintTo(Route route, std::ostream* os) {
    *os << Name(route);
}

// A route, and the frames between the click's release and the focus loss
// (kFocusKept: no loss at all).
using InFlightRow = std::tuple<Route, int>;
inline constexpr int kFocusKept = -1;

inline std::string Name(const InFlightRow& row) {
    const int frames = std::get<1>(row);
    return std::string(Name(std::get<0>(row))) + "_" +
           (frames == kFocusKept ? std::string("FocusKept")
                                 : "FocusLost" + std::to_string(frames) + "FramesAfterTheClick");
}

// Each route crossed with the focus lost 0, 5, 15 and 40 frames after the
// click (within the fade, and past its dark point), and kept.
inline std::vector<InFlightRow> EveryMomentOf(std::initializer_list<Route> routes) {
    std::vector<InFlightRow> rows;
    for (const Route route : routes) {
        for (const int frames : {0, 5, 15, 40, kFocusKept}) {
            rows.emplace_back(route, frames);
        }
    }
    return rows;
}

class ScreenChangeInFlightTest : public FocusPauseFixture,
                                 public testing::WithParamInterface<InFlightRow> {
protected:
    // How long the player is away, and the frame the game runs at meanwhile:
    // without the focus the frame loop runs every 100 ms.
    static constexpr uint32_t kAwayMs = 20000;
    static constexpr uint32_t kAwayFrameMs = 100;

    // The row: the route's starting point reached, its click, the focus
    // lost that many frames after the release and the player away for 20
    // seconds, then back; or the focus kept.
    void PlayTheRow() {
        const auto [route, frames] = GetParam();
        int x = 0;
        int y = 0;
        ReachTheStart(route, x, y);
        ASSERT_FALSE(HasFatalFailure());
        const int32_t before = TopScreen()->mId;
        const int32_t asked = AsksForALevel(route) ? WINDOW_ID_ROOM : WINDOW_ID_MAP;
        Watch();
        mHelpPages = 0;

        Click(x, y);
        if (frames != kFocusKept) {
            Frames(frames);
            Focus(SDL_WINDOWEVENT_FOCUS_LOST);
            Watch();
            ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
            TBoardMahjong* board = TBoardMahjong::Peek();
            Behind behind;
            behind.used = board ? board->mTimeUsed : 0.0f;
            behind.countdown = board ? board->mCountdown.mValue : 0.0f;
            for (uint32_t away = kAwayFrameMs; away <= kAwayMs; away += kAwayFrameMs) {
                mNow += kAwayFrameMs - 16;
                Frame();
                LookBehindTheBox(before, asked, away, behind);
            }
            EXPECT_EQ(behind.wrong.str(), "")
                << "behind the pause box, time used ran " << behind.usedRan
                << " s and the countdown " << behind.countdownRan << " s";
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            Frame();
            ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        }
        ExpectTheScreenAskedFor(route);
    }

    static bool AsksForALevel(Route route) {
        return route != Route::MapFromTheGameMenu && route != Route::MapFromTheMainMenu;
    }

    // A frame, watched: every help page that comes is counted.
    void Frame() {
        Step();
        Watch();
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }
    void Watch() {
        bool help = false;
        for (const TMyWindow* window : Manager()->GetPopups()) {
            help = help || window->mId == WINDOW_ID_HELP;
        }
        mHelpPages += help && !mHelpUp ? 1 : 0;
        mHelpUp = help;
    }

    // The first level from its picture on the map, up to its help page
    // closed and the tips after it put away: the board takes clicks.
    void PlayTheFirstLevel() {
        ASSERT_TRUE(OpenFirstLevel());
        ASSERT_TRUE(StepUntil([]() { return Board()->mState == BOARD_PLAYING; }, 2000));
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
        DismissTip();
        Steps(60);
        DismissTip();
        HideTip();
    }

    // The game menu over the running level, and its button of that id clicked.
    void ChooseOnTheGameMenu(int32_t id) {
        Click(Board()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), id));
    }

    // The cells of the level's board that show a colour.
    static int PaintedCells() {
        int painted = 0;
        for (auto& row : Board()->GetLayout()->mItems) {
            for (auto& item : row) {
                painted += item->mRecorded.mColor != 0 ? 1 : 0;
            }
        }
        return painted;
    }

    // The route's starting point reached as cheaply as a player can, by
    // clicks, by a new expert player (the countdown runs); (x, y) is where
    // the route's click goes.
    void ReachTheStart(Route route, int& x, int& y) {
        StartNewPlayerToMap(3);
        ASSERT_FALSE(HasFatalFailure());
        if (route != Route::FirstLevel) {
            PlayTheFirstLevel();
            ASSERT_FALSE(HasFatalFailure());
        }
        TMyWindow* click = nullptr;
        switch (route) {
        case Route::FirstLevel:
            break;
        case Route::LevelPlayedBefore:
            ChooseOnTheGameMenu(9);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
            break;
        case Route::MapFromTheMainMenu:
            // Play leads to the map once a level was played; before, it asks
            // for the difficulty again.
            ChooseOnTheGameMenu(3);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }));
            Click(ChildWithId(ShownDialog(WINDOW_ID_QUIT_GAME), 1));
            ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }));
            click = TopScreen()->FindChildByName("main_play");
            break;
        case Route::NextLevel:
            PaintByPicture(Board()->GetLayout(), [this]() { DismissTip(); });
            ASSERT_TRUE(Board()->GetLayout()->mSolved) << "the first level was not solved";
            ASSERT_TRUE(
                StepUntil([]() { return ShownDialog(WINDOW_ID_LEVEL_COMPLETE) != nullptr; }, 600));
            click = ChildWithId(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), 3);
            break;
        case Route::StartOver:
        case Route::MapFromTheGameMenu: {
            // A cell painted: a start over clears it.
            MosaicItem_t* cell = CellToPaint();
            ASSERT_NE(cell, nullptr);
            ClickCell(cell);
            ASSERT_EQ(PaintedCells(), 1) << "the cell was not painted";
            HideTip();
            Click(Board()->mHud.mMenuButton);
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
            click =
                ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), route == Route::StartOver ? 5 : 9);
            break;
        }
        }
        if (route == Route::FirstLevel || route == Route::LevelPlayedBefore) {
            auto* map = dynamic_cast<TMapWindow*>(TopScreen());
            ASSERT_NE(map, nullptr);
            ASSERT_FALSE(map->GetMarkers().empty());
            const TMapRect first = map->GetMarkers()[0]->mRect;
            x = first.x + first.w / 2;
            y = first.y + first.h / 2;
            return;
        }
        ASSERT_NE(click, nullptr) << "the control is not there";
        CentreOf(click, x, y);
    }

    // What was seen behind the pause box: the level's clocks the frame
    // before, and each kind of fault the first time it showed.
    struct Behind {
        float used = 0.0f;
        float countdown = 0.0f;
        // How far they ran in all.
        float usedRan = 0.0f;
        float countdownRan = 0.0f;
        std::ostringstream wrong;
        std::vector<std::string> kinds;
    };
    static void Note(Behind& behind, const char* kind, uint32_t away, const std::string& what) {
        for (const std::string& seen : behind.kinds) {
            if (seen == kind) {
                return;
            }
        }
        behind.kinds.emplace_back(kind);
        behind.wrong << "after " << away << " ms away, " << what << ". ";
    }

    // Behind the pause box, `away` ms after the loss: the box is the top
    // pop-up, the screen shown is `before` (the click's) or `asked` (or the
    // title card of the level asked for), and no level plays or runs its
    // clocks. A level that starts resets its clocks; none may run.
    static void LookBehindTheBox(int32_t before, int32_t asked, uint32_t away, Behind& behind) {
        const std::vector<TMyWindow*>& popups = Manager()->GetPopups();
        if (popups.empty() || popups.back()->mId != WINDOW_ID_PAUSE) {
            Note(behind, "over", away,
                 "the pause box is not the top pop-up: window " +
                     std::to_string(popups.empty() ? -1 : popups.back()->mId) + " is");
        }
        const int32_t top = TopScreen() ? TopScreen()->mId : -1;
        const bool titleCard = asked == WINDOW_ID_ROOM && top == WINDOW_ID_LEVEL_NAME;
        if (top != before && top != asked && !titleCard) {
            Note(behind, "screen", away, "screen " + std::to_string(top) + " is shown");
        }
        TBoardMahjong* board = TBoardMahjong::Peek();
        if (!board || !board->mLevel || !Manager()->FindWindowById(WINDOW_ID_ROOM)) {
            return;
        }
        if (board->mState == BOARD_PLAYING && !board->IsPaused()) {
            Note(behind, "plays", away, "the level plays");
        }
        if (board->mTimeUsed > behind.used) {
            Note(behind, "used", away, "time used runs");
            behind.usedRan += board->mTimeUsed - behind.used;
        }
        if (board->mCountdown.mValue < behind.countdown) {
            Note(behind, "countdown", away, "the countdown runs");
            behind.countdownRan += behind.countdown - board->mCountdown.mValue;
        }
        behind.used = board->mTimeUsed;
        behind.countdown = board->mCountdown.mValue;
    }

    // Once the click has brought what it asks for: the screen, the help page
    // of the first level once, and the level playing with its clock running.
    void ExpectTheScreenAskedFor(Route route) {
        if (!AsksForALevel(route)) {
            ASSERT_TRUE(FramesUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 600))
                << "the map did not come";
            Frames(60);
            EXPECT_TRUE(ScreenShown(WINDOW_ID_MAP));
            EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_ROOM), nullptr);
            EXPECT_EQ(mHelpPages, 0) << "a help page came";
            return;
        }
        // The dialog clicked has gone, and the level it asked for has come
        // and plays: its title card is over.
        ASSERT_TRUE(FramesUntil(
            []() {
                return !Manager()->FindWindowById(WINDOW_ID_GAME_MENU) &&
                       !Manager()->FindWindowById(WINDOW_ID_LEVEL_COMPLETE) &&
                       ScreenShown(WINDOW_ID_ROOM) && Board()->mState == BOARD_PLAYING;
            },
            2000))
            << "the level did not come to play";
        EXPECT_EQ(Board()->mLevelIndex, route == Route::NextLevel ? 1 : 0);
        if (route == Route::StartOver) {
            EXPECT_EQ(PaintedCells(), 0) << "the level did not start over";
        }
        if (route == Route::FirstLevel) {
            ASSERT_TRUE(FramesUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300))
                << "the help page did not come";
            DismissTip();
            Watch();
            EXPECT_EQ(Board()->mState, BOARD_PLAYING);
        }
        // Long enough for a help page due to come, and for the clock to run.
        Frames(30);
        HideTip();
        const Clocks before = Read();
        Frames(100);
        EXPECT_GT(Board()->mTimeUsed, before.used + 1.0f) << "the level's clock stands";
        EXPECT_LT(Board()->mCountdown.mValue, before.countdown - 1.0f) << "the countdown stands";
        EXPECT_EQ(Board()->mState, BOARD_PLAYING);
        EXPECT_EQ(mHelpPages, route == Route::FirstLevel ? 1 : 0)
            << "help pages that came after the click";
    }

    int mHelpPages = 0;
    bool mHelpUp = false;
};

} // namespace korvtest
