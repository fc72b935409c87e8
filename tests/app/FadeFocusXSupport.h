// A level opened from the city map just as the focus goes, on a real X
// display (a private Xvfb). A new expert player (the countdown runs) clicks
// the first level's picture with the real pointer, and the X focus goes to
// another window while the fade to the level runs: at once, or a few frames
// later. Nothing runs behind the pause box for 20 s: no time is used, and
// the level's help page does not come over the box. Back by a click or by
// the system, the level plays: its help page comes once, and then its clock
// runs. The rows without and with a window manager are programs of their
// own, so that each stays well inside its time limit.
#pragma once

#include "game/screens/MapWindow.h"
#include "tests/app/XDisplaySupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace korvtest {

enum class WayBack { ByAClick, ByTheSystem };

struct FadeFocusXCase {
    // Frames the game runs between reading the click and the focus going.
    int framesAfter;
    WayBack back;
    bool windowManager;
};

inline std::string Name(const FadeFocusXCase& row) {
    return "Lost" + std::to_string(row.framesAfter) + "FramesAfter" +
           (row.back == WayBack::ByAClick ? "_BackByAClick" : "_BackByTheSystem") +
           (row.windowManager ? "_Openbox" : "_NoWindowManager");
}

inline void PrintTo(const FadeFocusXCase& row, std::ostream* os) {
    *os << Name(row);
}

class LevelOpenedAsTheFocusGoesXTest : public XDisplayFixture,
                                       public testing::WithParamInterface<FadeFocusXCase> {
protected:
    bool WithWindowManager() const override { return GetParam().windowManager; }

    // The window the player finds at the middle of the pause box is the box
    // or one of its controls: nothing lies over it.
    static bool PauseBoxOnTop() {
        TMyWindow* pause = Manager()->FindWindowById(WINDOW_ID_PAUSE);
        if (!pause) {
            return false;
        }
        int x = 0;
        int y = 0;
        CentreOf(pause, x, y);
        int localX = 0;
        int localY = 0;
        for (TMyWindow* found = Manager()->FindWindowAt(x, y, localX, localY); found;
             found = found->GetParent()) {
            if (found == pause) {
                return true;
            }
        }
        return false;
    }

    // Time used on the level; none while no level has started.
    static float TimeUsed() { return Board() ? Board()->mTimeUsed : 0.0f; }

    // The whole row: the click, the focus lost, 20 s away, the return.
    void OpenTheLevelAsTheFocusGoes() {
        const FadeFocusXCase row = GetParam();
        StartNewPlayerToMap(3);
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
        ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mUseTimer);
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        ASSERT_FALSE(map->GetMarkers().empty());
        const TMapRect picture = map->GetMarkers()[0]->mRect;
        ASSERT_NE(GameWindow(), None);
        ASSERT_TRUE(FocusTo(GameWindow()));
        ASSERT_TRUE(StepUntilReal([]() { return SDL_GetKeyboardFocus() == gMainWindow; }));

        LogCapture log;
        PointerClick(picture.x + picture.w / 2, picture.y + picture.h / 2);
        ASSERT_TRUE(StepUntilReal([]() { return Manager()->GetCurrentFader() != nullptr; }, 5.0))
            << "the click on the picture started no fade";
        Steps(row.framesAfter);
        ASSERT_FALSE(ScreenShown(WINDOW_ID_ROOM)) << "the fade was over before the focus went";
        ASSERT_TRUE(FocusTo(mOther));
        ASSERT_TRUE(StepUntilReal(PauseShown)) << "no focus loss seen";

        // 20 s away, on the game's clock.
        Steps(600);
        const float used = TimeUsed();
        const float countdown = Board() ? Board()->mCountdown.mValue : 0.0f;
        Steps(650);
        EXPECT_TRUE(PauseBoxOnTop()) << "a window came over the pause box"
                                     << (ShownDialog(WINDOW_ID_HELP) ? ": the help page" : "");
        EXPECT_EQ(TimeUsed(), 0.0f) << "the level's time ran behind the pause box";
        EXPECT_EQ(TimeUsed(), used);
        if (Board()) {
            EXPECT_EQ(Board()->mCountdown.mValue, countdown)
                << "the countdown ran during the pause";
        }
        EXPECT_FALSE(log.Contains("Pause ended"));

        if (row.back == WayBack::ByAClick) {
            PointerClick(kBesideTheBoardX, kBesideTheBoardY);
            ASSERT_TRUE(StepUntilReal([]() { return !PauseShown(); }, 5.0))
                << "the click on the window left the pause up";
        } else {
            ComeBackByTheSystem();
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(StepUntilReal([]() {
            return ScreenShown(WINDOW_ID_ROOM) && Board() && Board()->mState == BOARD_PLAYING;
        })) << "the level did not start after the return";
        ASSERT_TRUE(StepUntilReal([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 10.0))
            << "the level's help page did not come";
        DismissTip();
        Steps(60);
        DismissTip();
        Steps(120);
        EXPECT_EQ(ShownDialog(WINDOW_ID_HELP), nullptr) << "the help page came again";
        const float before = Board()->mTimeUsed;
        Steps(120);
        EXPECT_GT(Board()->mTimeUsed, before) << "the level's clock does not run";
    }
};

// The focus lost with the click's frame, or five frames later; back by a
// click or by the system.
inline std::vector<FadeFocusXCase> EveryMomentAndWayBack(bool windowManager) {
    std::vector<FadeFocusXCase> rows;
    for (const int framesAfter : {0, 5}) {
        for (const WayBack back : {WayBack::ByAClick, WayBack::ByTheSystem}) {
            rows.push_back({framesAfter, back, windowManager});
        }
    }
    return rows;
}

inline std::string RowName(const testing::TestParamInfo<FadeFocusXCase>& row) {
    return Name(row.param);
}

} // namespace korvtest
