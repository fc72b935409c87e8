#include "engine/gui/Button.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/LabyrinthObject.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/MosaicLayoutMysteryLand.h"
#include "game/screens/LevelCompleteWindow.h"
#include "tests/scene/MazeRouteSupport.h"
#include "tests/screens/BoardTestSupport.h"

#include <utility>
#include <vector>

using boardtest::BoardFixture;

namespace {

// The second city: the mystery lands of game types 7 and 10, a labyrinth
// (game type 6), then the mystery land of game type 11.
constexpr int kSecondCity = 1;
constexpr int kLabyrinthLevel = 2; // the mill, third of the second city

class BoardMysteryTest : public BoardFixture {
protected:
    // Opens the board on a level of the second city.
    void OpenLevel(int level) {
        TUserInfo::Instance()->GetCurrentProgress().mCity = kSecondCity;
        TUserInfo::Instance()->GetCurrentProgress().mLevel = level;
        OpenBoard();
        ASSERT_EQ(Board()->mStageIndex, kSecondCity);
        ASSERT_EQ(Board()->mLevelIndex, level);
    }

    MosaicLayoutLabyrinth_t* Labyrinth() {
        return dynamic_cast<MosaicLayoutLabyrinth_t*>(Layout());
    }

    // Clicks each stop of the route and waits for the ball to arrive there.
    void WalkTheBall() {
        TLabyrinthObject* maze = Labyrinth()->GetMaze();
        const auto route = korvtest::MazeRoute(*maze);
        ASSERT_FALSE(route.empty()) << "the end can be reached";
        for (const auto& [row, col] : route) {
            const TLabyrinthObject::Cell* cell = maze->GetCell(row, col);
            ASSERT_NE(cell, nullptr);
            Click(cell->x + cell->width / 2, cell->y + cell->height / 2);
            ASSERT_EQ(maze->GetBallRow(), row);
            ASSERT_EQ(maze->GetBallCol(), col);
            ASSERT_TRUE(StepUntil([maze] { return !maze->IsMoving(); }, 5.0f));
        }
    }

    // Paints every cell of a board or sub-board with the mouse, colour by
    // colour. A board resumed from a dialog lets its first presses pass
    // unused, so painting runs again over the cells they missed.
    void Paint(MosaicLayout_t* layout) {
        for (int round = 0; round < 3 && !layout->mSolved; ++round) {
            for (int colour = 0; colour < layout->GetColorCount(); ++colour) {
                const int number = layout->GetColorRecord(colour)->mColor;
                if (layout->mCurrentColor != colour) {
                    ClickWindow(Board()->mHud.mColourImages.at(static_cast<size_t>(colour)));
                }
                for (auto& line : layout->mItems) {
                    for (auto& cell : line) {
                        if (cell->mActive && cell->mSolution == number && cell->mColor != number) {
                            Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
                        }
                    }
                }
            }
        }
    }

    // Opens each closed secret cell, paints its sub-board and waits for it to close.
    void SolveSecrets() {
        for (auto& line : Layout()->mItems) {
            for (auto& cell : line) {
                if (cell->mSecretState != 1) {
                    continue;
                }
                Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
                MosaicLayout_t* secret = Layout()->mOpenSecret;
                ASSERT_NE(secret, nullptr) << "a correct secret cell opens its board";
                Step(0.5f);
                Paint(secret);
                ASSERT_TRUE(StepUntil([this] { return !Layout()->mOpenSecret; }, 5.0f));
                EXPECT_EQ(cell->mSecretState, 2);
            }
        }
    }

    // Paints the board and its secrets, walks the ball when there is a maze,
    // and waits for the level-complete window.
    void PlayToTheEnd() {
        Paint(Layout());
        SolveSecrets();
        if (Labyrinth()) {
            WalkTheBall();
        }
        ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 15.0f));
        EXPECT_EQ(Layout()->mMistakes, 0);
    }
};

// The whole second city with the mouse: each level starts on its game type's
// layout, is painted, the labyrinth's ball is walked to the end, and the
// level-complete window's "next" button leads to the following level.
TEST_F(BoardMysteryTest, TheSecondCityIsPlayedFromItsFirstLevelToItsLast) {
    OpenLevel(0);
    const int types[] = {7, 10, 6, 11};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(Board()->mLevelIndex, level);
        ASSERT_EQ(Board()->mLayType, types[level]);
        ASSERT_NE(dynamic_cast<MosaicLayoutMysteryLand_t*>(Layout()), nullptr);
        EXPECT_EQ(Labyrinth() != nullptr, level == 2);
        EXPECT_NE(static_cast<MosaicLayoutMysteryLand_t*>(Layout())->GetPicture(), nullptr);
        EXPECT_FALSE(Layout()->IsSolved());
        PlayToTheEnd();
        EXPECT_TRUE(Board()->mLevelDone);
        EXPECT_EQ(CountSound("levelcomplete"), level + 1);
        if (level == 3) {
            break;
        }
        auto* complete = dynamic_cast<TLevelCompleteWindow*>(Find(kLevelCompleteId));
        ASSERT_NE(complete, nullptr);
        ASSERT_TRUE(StepUntil([complete] { return complete->mPhase == 3; }, 5.0f));
        ASSERT_NE(complete->mNextButton, nullptr);
        ClickWindow(complete->mNextButton);
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 20.0f));
        Step(0.2f);
    }
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 4);
}

// Solving the labyrinth's mosaic opens the maze instead of ending the level:
// the markers appear, the skip button shows, and presses roll the ball.
TEST_F(BoardMysteryTest, TheLabyrinthsMosaicOpensTheMaze) {
    OpenLevel(kLabyrinthLevel);
    MosaicLayoutLabyrinth_t* labyrinth = Labyrinth();
    ASSERT_NE(labyrinth, nullptr);
    ASSERT_TRUE(labyrinth->HasMaze());
    EXPECT_FALSE(labyrinth->GetStartMarker()->mActive);
    Paint(Layout());
    EXPECT_TRUE(labyrinth->mSolved) << "the mosaic is done";
    EXPECT_FALSE(labyrinth->IsSolved());
    EXPECT_FALSE(Board()->mLevelDone);
    EXPECT_TRUE(labyrinth->GetStartMarker()->mActive);
    EXPECT_TRUE(labyrinth->GetEndMarker()->mActive);
    ASSERT_NE(Board()->mHud.mSkipMazeButton, nullptr);
    EXPECT_TRUE(Board()->mHud.mSkipMazeButton->mVisible);
    Step(1.0f);
    EXPECT_EQ(Find(kLevelCompleteId), nullptr) << "the level waits for the ball";
    EXPECT_EQ(Board()->mState, BOARD_PLAYING);
}

// Clicks that roll the ball are no painting strokes: with the timer on, no
// colour change, no combo and no bonus time come of them, whatever the last
// stroke of the mosaic counted.
TEST_F(BoardMysteryTest, BallClicksAreNoPaintingStrokes) {
    TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
    settings.mUseTimer = true;
    TUserInfo::Instance()->SetRireraVettings(settings);
    OpenLevel(kLabyrinthLevel);
    Paint(Layout());
    ASSERT_TRUE(Labyrinth()->mSolved);
    Step(0.5f);
    mSounds.clear();
    const int colour = Layout()->mCurrentColor;
    const float countdown = Board()->mCountdown.mValue;
    WalkTheBall();
    EXPECT_EQ(CountSound("changemosaiccolor"), 0);
    EXPECT_EQ(Layout()->mCurrentColor, colour);
    EXPECT_EQ(Board()->mEffects.mBonusTime, nullptr);
    EXPECT_EQ(Board()->mEffects.mComboCount, 0);
    EXPECT_LE(Board()->mCountdown.mValue, countdown) << "no time was added";
    EXPECT_TRUE(Board()->mLevelDone) << "the ball's arrival ends the level";
}

// The skip button ends the level once, without the ball reaching the end.
TEST_F(BoardMysteryTest, SkippingTheMazeCompletesTheLevelOnce) {
    OpenLevel(kLabyrinthLevel);
    Paint(Layout());
    ASSERT_NE(Board()->mHud.mSkipMazeButton, nullptr);
    ASSERT_TRUE(Board()->mHud.mSkipMazeButton->mVisible);
    ClickWindow(Board()->mHud.mSkipMazeButton);
    EXPECT_TRUE(Board()->mLevelDone);
    EXPECT_FALSE(Board()->mHud.mSkipMazeButton->mVisible);
    EXPECT_EQ(Board()->mAdvance, 1) << "the city goes on";
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 15.0f));
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 1);
}

} // namespace
