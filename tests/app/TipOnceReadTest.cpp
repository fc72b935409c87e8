// Tips that fall due at one moment, in the whole game as a new player plays:
// the pop-up holds one step at a time, so the board asks for one. A tip is
// announced only when the player sees it, and once read never comes again;
// one due under the focus pause comes after the return.
#include "game/mosaic/LevelInfo.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class TipOnceReadTest : public korvtest::LevelPlayTest {
protected:
    // The key of the step on screen now, if any.
    static std::string TipOnScreen() {
        const TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha > 0.0f ? tip->GetCurrentKey() : std::string();
    }
    void StepAndLook(int steps) {
        for (int i = 0; i < steps; ++i) {
            Step();
            const std::string key = TipOnScreen();
            if (!key.empty()) {
                mSeen.insert(key);
            }
        }
    }
    // How often each tip was announced in the log.
    static std::map<std::string, int> Announced(const korvtest::LogCapture& log) {
        const std::string prefix = "show tutorial ";
        std::map<std::string, int> counts;
        for (const std::string& line : log.Lines()) {
            const size_t at = line.find(prefix);
            if (at != std::string::npos) {
                ++counts[line.substr(at + prefix.size())];
            }
        }
        return counts;
    }

    // Two neighbours to paint on no tip's box, with the current colour, or
    // with another picked by its button (a click that reads a tip up, as it
    // would for the player); empty when none is left.
    std::vector<MosaicItem_t*> PairToPaint(MosaicLayout_t* layout) {
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            const int colour = (layout->mCurrentColor + k) % layout->GetColorCount();
            const int number = layout->GetColorRecord(colour)->mColor;
            if (CellsInARow(*layout, number, 2).empty()) {
                continue;
            }
            if (colour != layout->mCurrentColor) {
                Click(Board()->mHud.mColourImages.at(static_cast<size_t>(colour)));
                StepAndLook(60);
            }
            return CellsInARow(*layout, number, 2);
        }
        return {};
    }

    std::set<std::string> mSeen;
};

// A new player on The Tide Pool, which has a help page, more than one colour,
// its game kind's own tip and the tile-look arrow: the help page closed, then
// stroke after stroke of two cells, each beside any tip's box, so that a
// stroke made while a tip is up goes on to the board through it and reads it.
// The hint tip comes once, and every tip announced is one the player saw.
TEST_F(TipOnceReadTest, EveryTipAnnouncedIsSeenAndTheHintTipComesOnce) {
    StartNewPlayerToMap(2, "Ada");
    Steps(120);
    DismissTip();
    korvtest::LogCapture log;
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    const TMapRect marker = map->GetMarkers()[2]->mRect;
    Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
    ASSERT_TRUE(StepUntil([]() { return Board()->mState == BOARD_PLAYING; }, 2000));
    ASSERT_EQ(Board()->mLevel->mName, "The Tide Pool");
    MosaicLayout_t* layout = Board()->GetLayout();
    ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
    WaitForLevelTips();
    ASSERT_NE(ShownDialog(WINDOW_ID_HELP), nullptr) << "the level's help page did not come";
    Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
    StepAndLook(120);

    int strokes = 0;
    for (; strokes < 10; ++strokes) {
        std::vector<MosaicItem_t*> cells = PairToPaint(layout);
        if (cells.size() < 2) {
            break;
        }
        MoveTo(CentreX(cells[0]), CentreY(cells[0]));
        PushButton(CentreX(cells[0]), CentreY(cells[0]), true);
        StepAndLook(1);
        MoveTo(CentreX(cells[1]), CentreY(cells[1]));
        PushButton(CentreX(cells[1]), CentreY(cells[1]), false);
        StepAndLook(60);
    }
    // Enough for the game kind's tip, the tile-look tip and the hint tip to
    // come and be read, one after the other, and a stroke more.
    ASSERT_GE(strokes, 7) << "too few strokes to see the tips come and go";

    const std::map<std::string, int> announced = Announced(log);
    for (const auto& [key, count] : announced) {
        EXPECT_EQ(count, 1) << key << " was announced " << count << " times";
        EXPECT_TRUE(mSeen.count(key) == 1) << key << " was announced but never on screen";
    }
    ASSERT_EQ(announced.count("TipHint"), 1u) << "the hint tip never came";
    EXPECT_TRUE(mSeen.count("TipChangeTileset") == 1) << "the tile-look tip never came";
    EXPECT_TRUE(TUserInfo::Instance()->HasPair("IHelpShown", "TipHint"))
        << "the hint tip was never read";
}

// A new player on The Tide Pool who has picked a tile look already (the tip
// about it counts as read): a stroke let go during a focus pause brings the
// hint tip once the player is back, as it would with no pause.
TEST_F(TipOnceReadTest, TheHintTipDueUnderThePauseComesAfterTheReturn) {
    StartNewPlayerToMap(2, "Ada");
    Steps(120);
    DismissTip();
    OpenLevel(2, 5);
    ASSERT_FALSE(HasFatalFailure());
    HideTip();
    TUserInfo* user = TUserInfo::Instance();
    user->AddPair("IHelpShown", "TipChangeTileset");
    ASSERT_FALSE(user->HasPair("IHelpShown", "TipHint"));
    MosaicLayout_t* layout = Board()->GetLayout();
    const std::vector<MosaicItem_t*> cells = PairToPaint(layout);
    ASSERT_EQ(cells.size(), 2u);
    HideTip();

    MoveTo(CentreX(cells[0]), CentreY(cells[0]));
    PushButton(CentreX(cells[0]), CentreY(cells[0]), true);
    Step();
    MoveTo(CentreX(cells[1]), CentreY(cells[1]));
    Step();
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    PushButton(CentreX(cells[1]), CentreY(cells[1]), false);
    Step();
    StepAndLook(60);
    EXPECT_TRUE(mSeen.empty()) << "a tip came up while the game was paused";
    EXPECT_NE(cells[1]->mRecorded.mColor, 0) << "the stroke did not paint";
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(StepUntil([]() { return TipShown("TipHint"); }, 120))
        << "the hint tip due did not come";
}

} // namespace
