#include "engine/gui/Button.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/LevelInfo.h"
#include "game/screens/LevelCompleteWindow.h"
#include "game/screens/LevelNameWindow.h"
#include "tests/screens/BoardTestSupport.h"
#include "tests/support/TestSupport.h"

using boardtest::BoardFixture;

namespace {

class BoardPlayTest : public BoardFixture {};

// The whole road of one level, with the mouse alone: the title card flies in
// and out, the cells appear, the picture is painted colour by colour, the
// banner plays, the result is stored and saved, the level-complete window
// awards its stars, and "next" starts the city's next level in the same host.
TEST_F(BoardPlayTest, ALevelIsPlayedFromItsTitleToTheNextLevel) {
    mManager->ShowScreen(new TRoomWindow(), false, 0);
    auto* title = dynamic_cast<TLevelNameWindow*>(Find(kLevelNameId));
    ASSERT_NE(title, nullptr) << "the title card opens the level";
    EXPECT_EQ(Board()->mState, BOARD_OPENING);
    EXPECT_EQ(title->mStageText->GetText(), L"Stage 1-Level 1");
    EXPECT_EQ(Board()->mLevel->mName, "The Lighthouse");
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_EQ(Find(kLevelNameId), nullptr);
    EXPECT_EQ(Board()->mModalCount, 0);
    EXPECT_TRUE(TUserInfo::Instance()->GetCurrentProgress().mLevelActive);
    ASSERT_FALSE(Board()->mHud.mColourImages.empty()) << "the HUD is built from ui/interface.xml";
    EXPECT_TRUE(Board()->mHud.mColourImages[0]->mVisible);
    EXPECT_TRUE(Board()->mHud.mColourImages[0]->mChecked);
    Step(0.2f);

    SolveByPicture();
    EXPECT_TRUE(Layout()->IsSolved());
    EXPECT_TRUE(Board()->mLevelDone);
    EXPECT_EQ(Board()->mAdvance, 1) << "the city goes on";
    EXPECT_EQ(Layout()->mMistakes, 0);

    ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 10.0f));
    EXPECT_EQ(CountSound("levelcomplete"), 1);
    TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mBestScore, 100) << "nothing adds to the level score: the floor of 100";
    EXPECT_EQ(Board()->mResult.mStars, 3) << "complete, no hint and in time";
    EXPECT_EQ(result->mBestStars, 3);
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mProgressScore, 100);
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 1);
    EXPECT_EQ(TRewardConnector::Instance()->mThreeStarLevels, 1);

    // The saved profile holds the result.
    TUserInfo saved;
    ASSERT_TRUE(saved.LoadFromFile("user:user1"));
    ASSERT_NE(saved.ResultFor(0, 0), nullptr);
    EXPECT_EQ(saved.ResultFor(0, 0)->mBestScore, 100);

    auto* complete = dynamic_cast<TLevelCompleteWindow*>(Find(kLevelCompleteId));
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(StepUntil([complete] { return complete->mPhase == 3; }, 5.0f));
    EXPECT_EQ(complete->mStarsShown, 3);
    EXPECT_EQ(CountSound("gotstar"), 3);
    ASSERT_NE(complete->mNextButton, nullptr);
    ClickWindow(complete->mNextButton);
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelNameId) != nullptr; }, 5.0f));
    EXPECT_EQ(Board()->mLevelIndex, 1);
    EXPECT_EQ(Board()->mLevel->mName, "The Anchor");
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mLevel, 1);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_FALSE(Board()->mLevelDone);
}

// Every level of both campaigns is played with the mouse alone from its start
// to the level-complete window (secret boards included); a labyrinth's maze is
// skipped with its button (BoardMysteryTest walks the ball).
TEST_F(BoardPlayTest, EveryCampaignLevelPlaysToTheEnd) {
    OpenBoard();
    for (int campaign = 0; campaign < 2; ++campaign) {
        TUserInfo::Instance()->mCampaign = campaign;
        TStageList& stages = GetCampaignStages(campaign);
        for (size_t s = 0; s < stages.size(); ++s) {
            for (size_t l = 0; l < stages[s]->mLevels.size(); ++l) {
                SCOPED_TRACE(stages[s]->mLevels[l]->mFileName);
                Board()->StartLevel(static_cast<int>(s), static_cast<int>(l));
                ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
                EXPECT_GT(Layout()->mActiveCount, 0);
                EXPECT_EQ(Board()->mStageIndex, static_cast<int>(s));
                EXPECT_EQ(Board()->mLevelIndex, static_cast<int>(l));
                SolveByPicture();
                EXPECT_EQ(Layout()->mMistakes, 0);
                if (Board()->mHud.mSkipMazeButton && Board()->mHud.mSkipMazeButton->mVisible) {
                    ClickWindow(Board()->mHud.mSkipMazeButton);
                }
                ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 10.0f));
                Find(kLevelCompleteId)->mClosed = true;
                Step(0.1f);
            }
        }
    }
}

// Out-of-range indexes from a damaged profile start the campaign's first
// level; a tile group outside the offered ones and a mode without star lists
// are tolerated.
TEST_F(BoardPlayTest, ProfileValuesAreRangeChecked) {
    TUserInfo* user = TUserInfo::Instance();
    struct Case {
        int city;
        int level;
        int expectStage;
        int expectLevel;
    } cases[] = {{-1, -1, 0, 0}, {1, 3, 1, 3}, {7, 0, 0, 0}, {0, 99, 0, 0}, {-5, 2, 0, 0}};
    OpenBoard();
    for (const Case& c : cases) {
        user->GetCurrentProgress().mCity = c.city;
        user->GetCurrentProgress().mLevel = c.level;
        user->mTileVariant = 42;
        user->mDifficultyMode = 9;
        Board()->StartLevel(-1, -1);
        EXPECT_EQ(Board()->mStageIndex, c.expectStage) << c.city << "," << c.level;
        EXPECT_EQ(Board()->mLevelIndex, c.expectLevel) << c.city << "," << c.level;
        EXPECT_EQ(user->mTileVariant, 0);
        EXPECT_TRUE(Board()->mStars.empty()) << "no star list for that mode";
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    }
}

// A level whose layout file does not load is not played: the player goes back
// to the map with a message.
TEST_F(BoardPlayTest, AnUnplayableLevelLeavesForTheMap) {
    OpenBoard();
    Board()->mLevel->mFileName = "layouts/none.xml";
    const std::string kept = Board()->mLevel->mFileName;
    korvtest::LogCapture log;
    Board()->StartLevel(0, 0);
    EXPECT_TRUE(log.Contains("did not load"));
    EXPECT_EQ(Board()->mState, BOARD_IDLE);
    EXPECT_EQ(Board()->mLevel, nullptr);
    ASSERT_TRUE(StepUntil([this] { return Find(6) != nullptr; }, 5.0f)) << "the map";
    ASSERT_TRUE(StepUntil([this] { return Find(kRoomWindowId) == nullptr; }, 5.0f));
    ClearStages();
    LoadStages("stages.xml");
}

// Too many mistakes: the level's "maxerrors" wins over the profile's limit;
// at the limit the level goes on, one more loses it with the mistakes banner.
TEST_F(BoardPlayTest, MistakesLoseTheLevelPastTheLimit) {
    struct Case {
        int level;        // in the first city
        int profileLimit; // the profile's maxerrorscount
        int limit;        // the one that applies
    } cases[] = {{0, 3, 3}, {0, 1, 1}, {3, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
        settings.mMaxErrorsCount = c.profileLimit;
        TUserInfo::Instance()->SetRireraVettings(settings);
        TUserInfo::Instance()->GetCurrentProgress().mLevel = c.level;
        OpenOrRestartBoard();
        EXPECT_EQ(Board()->GetMaxErrors(), c.limit);
        int shown = 0;
        for (TMyImage* icon : Board()->mHud.mErrorIcons) {
            shown += icon->mVisible ? 1 : 0;
        }
        EXPECT_EQ(shown, c.limit);
        for (int i = 0; i < c.limit; ++i) {
            ASSERT_TRUE(MakeMistake());
            EXPECT_EQ(Layout()->mMistakes, i + 1);
            EXPECT_EQ(Board()->mState, BOARD_PLAYING) << "mistake " << i + 1;
        }
        ASSERT_TRUE(MakeMistake());
        EXPECT_EQ(Board()->mState, BOARD_LOST);
        EXPECT_FALSE(TUserInfo::Instance()->GetCurrentProgress().mLevelActive);
        EXPECT_GE(CountSound("loselevel"), 1);
        ASSERT_TRUE(StepUntil([this] { return Find(kBoardMessageId) != nullptr; }, 10.0f));
        // The box's OK restarts the level.
        ASSERT_TRUE(StepUntil(
            [this] {
                auto* box = dynamic_cast<TFlyWindow*>(Find(kBoardMessageId));
                return box && box->GetState() == FLY_STATE_SHOWN;
            },
            5.0f));
        ClickWindow(Find(kBoardMessageId)->FindChildByName("ok"));
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
        EXPECT_EQ(Layout()->mMistakes, 0);
    }
}

// The countdown runs only with "usetimer": without it nothing is lost to the
// clock; with it the level ends with the time-over banner and its message,
// while the board stays in its playing state.
TEST_F(BoardPlayTest, TimeRunsOutOnlyWithTheTimer) {
    OpenBoard();
    const float limit = Board()->mCountdown.mValue;
    ASSERT_GT(limit, 0.0f);
    Step(limit + 2.0f, 0.5f);
    EXPECT_EQ(Board()->mState, BOARD_PLAYING);
    EXPECT_FALSE(Board()->mHud.mTimerLabel->mVisible);
    EXPECT_EQ(Board()->mCountdown.mValue, limit) << "the countdown never ran";
    EXPECT_GT(Board()->mTimeUsed, limit) << "the time used still counts";

    TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
    settings.mUseTimer = true;
    TUserInfo::Instance()->SetRireraVettings(settings);
    Board()->StartLevel(-1, -1);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    Step(1.0f);
    EXPECT_TRUE(Board()->mHud.mTimerLabel->mVisible);
    EXPECT_NE(Board()->mHud.mTimerLabel->GetText(), L"");
    ASSERT_TRUE(StepUntil([this] { return CountSound("timeup") == 1; }, limit + 5.0f, 0.5f));
    EXPECT_EQ(Board()->mState, BOARD_PLAYING);
    EXPECT_FALSE(TUserInfo::Instance()->GetCurrentProgress().mLevelActive);
    ASSERT_TRUE(StepUntil([this] { return Find(kBoardMessageId) != nullptr; }, 10.0f));
    Step(2.0f);
    EXPECT_EQ(CountSound("timeup"), 1) << "time over fires once";
}

// A dialog of the board freezes it: the clocks stop and the host's widgets
// are not updated until the dialog has gone.
TEST_F(BoardPlayTest, ADialogFreezesTheBoardAndItsHud) {
    OpenBoard();
    Board()->mHud.mHintButton->StartRecharge();
    const float charge = Board()->mHud.mHintButton->GetCharge();
    Board()->OnFlyWindowShow(nullptr, kGameMenuId);
    const float used = Board()->mTimeUsed;
    Step(2.0f);
    EXPECT_EQ(Board()->mTimeUsed, used);
    EXPECT_EQ(Board()->mHud.mHintButton->GetCharge(), charge) << "the HUD stands still";
    EXPECT_NE(Board()->mEffects.mDialogShadow, nullptr);
    Board()->OnFlyWindowHide(nullptr, kGameMenuId);
    Step(1.0f);
    EXPECT_GT(Board()->mTimeUsed, used);
    EXPECT_GT(Board()->mHud.mHintButton->GetCharge(), charge);

    // After the focus pause the board takes the first press it is given: the
    // click that brought the focus back never reaches it.
    Board()->SetPaused(true);
    Board()->SetPaused(false);
    auto [column, row] = WrongCell();
    ASSERT_GE(column, 0);
    const int mistakes = Layout()->mMistakes;
    ClickCell(column, row);
    EXPECT_EQ(Layout()->mMistakes, mistakes + 1);
}

// Solving twice (the skip-maze button during the banner, or Complete) moves
// the campaign on once: on a city's last level "next" must open the map.
TEST_F(BoardPlayTest, ASecondCompletionDoesNotMoveTheCampaignAgain) {
    TUserInfo::Instance()->GetCurrentProgress().mLevel = 4;
    OpenBoard();
    ASSERT_EQ(Board()->mLevelIndex, 4);
    // Solved through the skip path (the picture holds secret boards).
    Layout()->SetSolved();
    Board()->OnLayoutComplete(Layout());
    ASSERT_TRUE(Board()->mLevelDone);
    EXPECT_EQ(Board()->mAdvance, 0) << "the last level of the city";
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mCity, 1);
    Board()->Complete();
    Board()->OnLayoutComplete(Layout());
    EXPECT_EQ(Board()->mAdvance, 0);
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mCity, 1);
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mLevel, -1);
    EXPECT_FALSE(Board()->mHud.mSkipMazeButton && Board()->mHud.mSkipMazeButton->mVisible);
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 10.0f));
    auto* complete = dynamic_cast<TLevelCompleteWindow*>(Find(kLevelCompleteId));
    ASSERT_TRUE(
        StepUntil([complete] { return complete->mPhase == 3 || complete->mPhase == 0; }, 5.0f));
    ClickWindow(complete->mNextButton);
    ASSERT_TRUE(StepUntil([this] { return Find(6) != nullptr; }, 5.0f)) << "the map opens";
}

// The completion's arithmetic: the score's clamps, the reward counters only on
// a first better result, best values that never drop and the log line.
TEST_F(BoardPlayTest, CompletionScoresAndCountersFollowTheStoredResult) {
    EXPECT_EQ(TBoardMahjong::ClampScore(0, 0), 100);
    EXPECT_EQ(TBoardMahjong::ClampScore(250, 8), 250);
    EXPECT_EQ(TBoardMahjong::ClampScore(123456, 0), 99999);
    EXPECT_EQ(TBoardMahjong::ClampScore(0, 21), 0);
    EXPECT_EQ(TBoardMahjong::ClampScore(123456, 21), 99999);
    EXPECT_EQ(TBoardMahjong::FormatCompletionLine(5, 2, "Gull", 83, 600, 125),
              "complete gametype= 5  stars=2 layout                 Gull time min= 1 sec=23    "
              "normal mode  min=10 sec= 0   expert mode  min= 2 sec= 5");

    OpenBoard();
    TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 0);
    ASSERT_NE(result, nullptr);
    result->mBestScore = 5000;
    result->mBestStars = 3;
    result->mTime = 1;
    SolveByPicture();
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 10.0f));
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 0) << "played before";
    EXPECT_EQ(TRewardConnector::Instance()->mThreeStarLevels, 0) << "three stars before";
    EXPECT_EQ(result->mBestScore, 5000);
    EXPECT_EQ(result->mBestStars, 3);
    EXPECT_EQ(result->mTime, static_cast<int>(Board()->mTimeUsed)) << "the last time counts";
    EXPECT_FALSE(Board()->mResult.mNewBest);
}

// Two strokes of more than one correct cell within five seconds start the
// bonus pop-up; six seconds apart they do not. The bonus adds time only with
// the timer on.
TEST_F(BoardPlayTest, ComboMovesStartTheBonusTime) {
    OpenBoard();
    Board()->OnComboMove();
    Step(4.0f);
    Board()->OnComboMove();
    EXPECT_NE(Board()->mEffects.mBonusTime, nullptr);
    Board()->mEffects.mBonusTime.reset();
    Board()->mEffects.mComboCount = 0;

    Board()->OnComboMove();
    Step(6.0f);
    EXPECT_EQ(Board()->mEffects.mComboCount, 0);
    Board()->OnComboMove();
    EXPECT_EQ(Board()->mEffects.mBonusTime, nullptr);

    const float countdown = Board()->mCountdown.mValue;
    Board()->OnBonusTimeAdd(3);
    EXPECT_EQ(Board()->mCountdown.mValue, countdown) << "no timer, no time";
    TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
    settings.mUseTimer = true;
    TUserInfo::Instance()->SetRireraVettings(settings);
    Board()->OnBonusTimeAdd(3);
    EXPECT_EQ(Board()->mCountdown.mValue, countdown + 15.0f);

    // The pop-up's count is collected when it goes, from the board, once.
    Board()->mEffects.mComboCount = 1;
    Board()->OnComboMove();
    ASSERT_NE(Board()->mEffects.mBonusTime, nullptr);
    Board()->OnComboMove();
    const float before = Board()->mCountdown.mValue;
    ASSERT_TRUE(StepUntil([this] { return Board()->mEffects.mBonusTime == nullptr; }, 10.0f));
    EXPECT_GE(Board()->mCountdown.mValue, before + 15.0f - 10.0f) << "3 combos, 5 s each";
}

// A hint points at an empty cell of the current colour in the working layout,
// recharges the button and counts; the spark carries its cell.
TEST_F(BoardPlayTest, AHintFliesToACellOfTheCurrentColour) {
    OpenBoard();
    ClickWindow(Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, 1);
    EXPECT_FALSE(Board()->mNoHintLevel);
    EXPECT_EQ(CountSound("hint"), 1);
    EXPECT_EQ(Board()->mEffects.mHintList.Count(), 1);
    Step(0.1f);
    EXPECT_TRUE(Board()->mHud.mHintButton->mDisabled) << "recharging";
    ClickWindow(Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, 1) << "a recharging button gives nothing";
    ASSERT_TRUE(StepUntil([this] { return Board()->mEffects.mBurstList.Count() > 0; }, 15.0f))
        << "the ring burst at the cell";
}

// The colour pictures: a click on the current or a finished colour changes
// nothing and plays nothing; another colour becomes current.
TEST_F(BoardPlayTest, ColourPicturesChangeTheCurrentColour) {
    TUserInfo::Instance()->GetCurrentProgress().mLevel = 1; // The Anchor: several colours
    OpenBoard();
    ASSERT_GE(Layout()->GetColorCount(), 2);
    const int before = CountSound("changemosaiccolor");
    ClickWindow(Board()->mHud.mColourImages[0]);
    EXPECT_EQ(Layout()->mCurrentColor, 0);
    EXPECT_EQ(CountSound("changemosaiccolor"), before);
    ClickWindow(Board()->mHud.mColourImages[1]);
    EXPECT_EQ(Layout()->mCurrentColor, 1);
    EXPECT_TRUE(Board()->mHud.mColourImages[1]->mChecked);
    EXPECT_FALSE(Board()->mHud.mColourImages[0]->mChecked);
    EXPECT_EQ(CountSound("changemosaiccolor"), before + 1);

    // While the game menu is open the HUD's buttons do nothing.
    auto* menu = new TMyWindow();
    menu->mId = kGameMenuId;
    menu->mOwned = true;
    mManager->ShowScreen(menu, false, 0);
    Board()->OnButtonClick(kRoomWindowId, nullptr, 1, Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, 0);
}

// The next open colour: cyclic after the current one, the one after the
// current when all are done, and nothing without colours.
TEST_F(BoardPlayTest, TheNextOpenColourIsFoundCyclically) {
    TUserInfo::Instance()->GetCurrentProgress().mLevel = 1;
    OpenBoard();
    const int n = Layout()->GetColorCount();
    ASSERT_GE(n, 3);
    Board()->SelectNextOpenColour(Layout(), true);
    EXPECT_EQ(Layout()->mCurrentColor, 1);
    Layout()->mCurrentColor = n - 1;
    Board()->SelectNextOpenColour(Layout(), true);
    EXPECT_EQ(Layout()->mCurrentColor, 0) << "from the last to the first";
    Board()->SelectNextOpenColour(Layout(), false);
    EXPECT_EQ(Layout()->mCurrentColor, 0) << "without advance the colour stays";
    MosaicLayout_t empty;
    Board()->SelectNextOpenColour(&empty, true);
    Board()->SelectNextOpenColour(nullptr, true);
}

TEST(BoardTimerText, MinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{65.4f, "1 : 05"},
                 {600.0f, "10 : 00"},
                 {-3.0f, "0 : 00"},
                 {59.9f, "0 : 59"},
                 {3725.0f, "2 : 05"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TBoardHud::FormatTimerText(c.seconds), c.text) << c.seconds;
    }
}

TEST(BoardCaptions, GameTypesHaveTheirTextKeys) {
    struct Case {
        int type;
        const char* key;
    } cases[] = {{0, ""},
                 {1, "GameThreeColor"},
                 {4, "GameBombs"},
                 {5, "GameRome"},
                 {6, "GameLabyrinth"},
                 {7, "GameMysteryLands"},
                 {8, "GameMixColors"},
                 {10, "GameThreeColor"},
                 {11, "GameThreeColor"},
                 {9, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TBoardMahjong::GetGameTypeCaption(c.type), c.key) << c.type;
    }
}

} // namespace

// A flawless solve of the first level in each difficulty mode, with that
// mode's own preset: the board's rating, the stars the level-complete window
// awards and the best stars the city map reads are the same count.
TEST_F(BoardPlayTest, AFlawlessSolveRatesAlikeOnTheWindowAndTheMap) {
    struct Case {
        int32_t mode;
        int32_t stars;
    };
    // Level 1 lists "complete,2hint,90time", "complete,1hint,85time",
    // "complete,0hint,0error" and "complete,1hint,2error": three goals in
    // every mode, all met by a flawless solve.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}};
    OpenBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TUserInfo* user = TUserInfo::Instance();
        const TBaseRireraVettings* preset = TDifficultySettings::Instance()->GetPreset(c.mode);
        ASSERT_NE(preset, nullptr);
        user->mDifficultyMode = c.mode;
        user->SetRireraVettings(*preset);
        TLevelResult* result = user->ResultFor(0, 0);
        ASSERT_NE(result, nullptr);
        result->mBestStars = 0;
        Board()->StartLevel(-1, -1);
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
        Step(0.2f);
        SolveByPicture();
        ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) != nullptr; }, 10.0f));
        auto* complete = dynamic_cast<TLevelCompleteWindow*>(Find(kLevelCompleteId));
        ASSERT_NE(complete, nullptr);
        ASSERT_TRUE(StepUntil([complete] { return complete->mPhase == 3; }, 5.0f));
        EXPECT_EQ(Board()->mResult.mStars, c.stars);
        EXPECT_EQ(complete->mStarsShown, c.stars);
        EXPECT_EQ(result->mBestStars, c.stars);
        ASSERT_NE(complete->mRepeatButton, nullptr);
        ClickWindow(complete->mRepeatButton);
        ASSERT_TRUE(StepUntil([this] { return Find(kLevelCompleteId) == nullptr; }, 5.0f));
    }
}
