// The board in its host with the game's own menu and help windows: what the
// player keeps and sees around a level's end, its loss, its dialogs and the
// screens around it.
#include "engine/core/Termins.h"
#include "engine/gui/Button.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/EffectRemover.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/LevelCompleteWindow.h"
#include "tests/screens/BoardTestSupport.h"

#include <cmath>

using boardtest::BoardFixture;

namespace {

// What the app tells the menu about the running board.
// The game's host as the fixture's, with the board's game type from the board.
class BoardForMenu final : public korvtest::FakeGameHost {
public:
    using FakeGameHost::FakeGameHost;
    int GetBoardGameType() override { return TBoardMahjong::Instance()->mLayType; }
};

class BoardResultTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        TTermins::Instance()->Load("termins.xml");
        mBoardHost.mDialogs = true; // the game's own menu and help
    }
    void TearDown() override {
        BoardFixture::TearDown();
        TTermins::Destroy();
    }

    // The help pages of the campaign already read: no page waits over the board.
    static void HelpAlreadyRead() {
        TUserInfo::Instance()->GetCurrentProgress().mHelpShown.fill(true);
    }
    void OpenLevel(int campaign, int city, int level) {
        TUserInfo::Instance()->mCampaign = campaign;
        HelpAlreadyRead();
        TUserInfo::Instance()->GetCurrentProgress().mCity = city;
        TUserInfo::Instance()->GetCurrentProgress().mLevel = level;
        OpenBoard();
        ASSERT_EQ(Board()->mStageIndex, city);
        ASSERT_EQ(Board()->mLevelIndex, level);
    }
    TFlyWindow* Shown(int32_t id) {
        auto* dialog = dynamic_cast<TFlyWindow*>(Find(id));
        return dialog && dialog->GetState() == FLY_STATE_SHOWN ? dialog : nullptr;
    }
    bool WaitShown(int32_t id, float seconds = 10.0f) {
        return StepUntil([this, id] { return Shown(id) != nullptr; }, seconds);
    }
    void SetTimer(bool on) {
        TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
        settings.mUseTimer = on;
        TUserInfo::Instance()->SetRireraVettings(settings);
    }
    // The cells a full solve by picture paints (secret boards not counted).
    int CellsToPaint() {
        int count = 0;
        for (auto& line : Layout()->mItems) {
            for (auto& cell : line) {
                count += cell->mActive && cell->mSolution != 0 && cell->mColor != cell->mSolution;
            }
        }
        return count;
    }
    int CountScreens(int32_t id) {
        int count = 0;
        for (TMyWindow* window : mManager->GetScreens()) {
            count += window->mId == id ? 1 : 0;
        }
        return count;
    }

    BoardForMenu mScreenBoard{&mSounds, ""};
};

// The last level of the first city: the result is kept and saved the moment
// the picture is finished, while the banner still runs; the menu button does
// nothing until the level-complete window has come, and its "repeat" replays
// the level just solved, not the next city's first.
TEST_F(BoardResultTest, ASolvedLevelKeepsItsResultBeforeItsWindowComes) {
    OpenLevel(0, 0, 4);
    SolveByPicture();
    ASSERT_TRUE(Board()->mLevelDone);
    ASSERT_EQ(Find(kLevelCompleteId), nullptr) << "the banner still runs";
    const TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 4);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mBestStars, 3);
    EXPECT_EQ(result->mBestScore, 100);
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mProgressScore, 100);
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 1);
    TUserInfo saved;
    ASSERT_TRUE(saved.LoadFromFile("user:user1"));
    ASSERT_NE(saved.ResultFor(0, 4), nullptr);
    EXPECT_EQ(saved.ResultFor(0, 4)->mBestStars, 3) << "saved before the window";
    EXPECT_EQ(saved.GetCurrentProgress().mCity, 1) << "the campaign went on";

    ClickWindow(Board()->mHud.mMenuButton);
    Step(0.5f);
    EXPECT_EQ(Find(kGameMenuId), nullptr) << "no menu over the banner";

    ASSERT_TRUE(WaitShown(kLevelCompleteId));
    EXPECT_EQ(result->mBestStars, 3) << "the window stores nothing twice";
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mProgressScore, 100);
    EXPECT_EQ(TRewardConnector::Instance()->mCompletedLevels, 1);
    ClickWindow(Find(kLevelCompleteId)->FindChildById(1));
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_EQ(Board()->mStageIndex, 0);
    EXPECT_EQ(Board()->mLevelIndex, 4);
    EXPECT_EQ(Board()->mLevel->mName, "The Gull");
}

// The game menu's "replay" restarts the level on the board, whatever the
// campaign record says.
TEST_F(BoardResultTest, TheMenusReplayRestartsTheLevelOnTheBoard) {
    OpenLevel(0, 0, 2);
    TUserInfo::Instance()->GetCurrentProgress().mLevel = 3;
    ClickWindow(Board()->mHud.mMenuButton);
    ASSERT_TRUE(WaitShown(kGameMenuId));
    ClickWindow(Find(kGameMenuId)->FindChildByName("gamemenu_replay"));
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelNameId) != nullptr; }, 5.0f));
    EXPECT_EQ(Board()->mLevelIndex, 2);
    EXPECT_EQ(Board()->mLevel->mName, "The Tide Pool");
}

// Once time is over the level takes no more strokes: the rest of the picture
// painted before the message comes neither colours the cells nor wins, and
// the message's OK restarts the level under one title card.
TEST_F(BoardResultTest, AfterTimeOverThePictureCannotBeWon) {
    SetTimer(true);
    OpenLevel(0, 0, 0);
    const int cells = CellsToPaint();
    ASSERT_GT(cells, 1);
    SolveByPicture(nullptr, cells - 1);
    Board()->mCountdown.mValue = 0.2f;
    ASSERT_TRUE(StepUntil([this] { return CountSound("timeup") == 1; }, 2.0f));
    ASSERT_EQ(Find(kBoardMessageId), nullptr) << "the message comes after the banner";
    SolveByPicture();
    EXPECT_FALSE(Board()->mLevelDone);
    EXPECT_EQ(CellsToPaint(), 1) << "the last stroke was not taken";
    ASSERT_TRUE(WaitShown(kBoardMessageId));
    Step(1.0f);
    EXPECT_EQ(Find(kLevelCompleteId), nullptr);
    EXPECT_EQ(TUserInfo::Instance()->ResultFor(0, 0)->mBestStars, 0);
    EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mLevel, 0) << "no advance";
    ClickWindow(Find(kBoardMessageId)->FindChildByName("ok"));
    ASSERT_TRUE(StepUntil([this] { return Find(kLevelNameId) != nullptr; }, 5.0f));
    EXPECT_EQ(CountScreens(kLevelNameId), 1);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_EQ(CellsToPaint(), cells) << "a fresh board";
}

// "Next" on the level-complete window: the next level's title card freezes
// the board, and the closing window does not thaw it nor fade its shadow.
TEST_F(BoardResultTest, TheNextLevelsTitleCardKeepsTheBoardFrozen) {
    OpenLevel(0, 0, 0);
    SolveByPicture();
    ASSERT_TRUE(WaitShown(kLevelCompleteId));
    auto* complete = dynamic_cast<TLevelCompleteWindow*>(Find(kLevelCompleteId));
    ASSERT_TRUE(StepUntil([complete] { return complete->mPhase == 3; }, 5.0f));
    ClickWindow(complete->mNextButton);
    ASSERT_TRUE(StepUntil(
        [this] { return Find(kLevelCompleteId) == nullptr && Find(kLevelNameId) != nullptr; },
        5.0f));
    EXPECT_EQ(Board()->mLevelIndex, 1);
    EXPECT_EQ(Board()->mModalCount, 1) << "the title card's freeze";
    ASSERT_NE(Board()->mEffects.mDialogShadow, nullptr);
    EXPECT_NE(Board()->mEffects.mDialogShadow->mState, 1) << "the card's shadow is not fading out";
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_EQ(Board()->mModalCount, 0);
}

// Leaving through the game menu ends the level; a stricter difficulty picked
// afterwards on the main menu is no loss of the board left behind.
TEST_F(BoardResultTest, ALeftBoardIgnoresLaterSettings) {
    OpenLevel(0, 0, 0);
    ASSERT_TRUE(MakeMistake());
    ASSERT_TRUE(MakeMistake());
    ClickWindow(Board()->mHud.mMenuButton);
    ASSERT_TRUE(WaitShown(kGameMenuId));
    ClickWindow(Find(kGameMenuId)->FindChildByName("gamemenu_quit"));
    ASSERT_TRUE(WaitShown(WINDOW_ID_QUIT_GAME, 3.0f)) << "asked first";
    ClickWindow(Find(WINDOW_ID_QUIT_GAME)->FindChildById(1));
    ASSERT_TRUE(
        StepUntil([this] { return Find(5) != nullptr && Find(kRoomWindowId) == nullptr; }, 10.0f))
        << "the main menu";
    EXPECT_FALSE(TUserInfo::Instance()->GetCurrentProgress().mLevelActive);
    mSounds.clear();
    TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
    settings.mMaxErrorsCount = 1;
    TUserInfo::Instance()->SetRireraVettings(settings);
    // The custom difficulty tells the board directly too.
    Board()->OnSettingsChanged();
    Step(1.0f);
    EXPECT_EQ(CountSound("loselevel"), 0);
    EXPECT_NE(Board()->mState, BOARD_LOST);
}

// The Lantern plays with the "night" tiles, not its rule's first: opening the
// game menu and going on leaves them.
TEST_F(BoardResultTest, TheGameMenuKeepsTheLevelsTiles) {
    OpenLevel(1, 0, 2);
    ASSERT_EQ(Board()->mLevel->mName, "The Lantern");
    ASSERT_NE(GetCurrentTileset(), nullptr);
    ASSERT_EQ(GetCurrentTileset()->mName, "night");
    const GameTypeTilesetRule* rule = FindGameTypeTilesets(Board()->mLayType);
    ASSERT_NE(rule, nullptr);
    ASSERT_NE(rule->mTilesets.front(), "night") << "the fault shows only off the first place";
    ClickWindow(Board()->mHud.mMenuButton);
    ASSERT_TRUE(WaitShown(kGameMenuId));
    Step(0.3f);
    EXPECT_EQ(GetCurrentTileset()->mName, "night");
    ClickWindow(Find(kGameMenuId)->FindChildByName("gamemenu_continue"));
    ASSERT_TRUE(StepUntil([this] { return Find(kGameMenuId) == nullptr; }, 5.0f));
    EXPECT_EQ(GetCurrentTileset()->mName, "night");
}

// The first level of each game kind opens, once, the help page that explains
// that kind: the title the player reads is the kind's.
TEST_F(BoardResultTest, EachGameKindOpensTheHelpPageThatExplainsIt) {
    const struct {
        int city;
        int level;
        const wchar_t* title;
    } cases[] = {{0, 0, L"Painting by Numbers"},
                 {1, 2, L"The Labyrinth"},
                 {1, 0, L"Mystery Lands"},
                 {0, 4, L"Mixed Colours"}};
    OpenLevel(0, 0, 1);
    TUserInfo::Instance()->GetCurrentProgress().mHelpShown.fill(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Board()->StartLevel(c.city, c.level);
        ASSERT_TRUE(WaitShown(kHelpWindowId, 20.0f));
        auto* help = dynamic_cast<THelpWindow*>(Find(kHelpWindowId));
        ASSERT_NE(help, nullptr);
        const TDocumentPage* page = help->GetDocument().GetPage(help->GetDocument().GetIndex());
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->texts.empty());
        EXPECT_EQ(page->texts[0].text, c.title);
        EXPECT_FALSE(page->images.empty() && page->animations.empty()) << "a picture beside";
        ClickWindow(help->FindChildById(2));
        ASSERT_TRUE(StepUntil([this] { return Find(kHelpWindowId) == nullptr; }, 5.0f));
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 5.0f));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Board()->StartLevel(c.city, c.level);
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
        Step(3.0f);
        EXPECT_EQ(Find(kHelpWindowId), nullptr) << "once per kind";
    }
}

// The Net Shed has no bomb cell: its third mistake loses by mistakes, with the
// mistakes message and icons, and its caption names the kind.
TEST_F(BoardResultTest, ABombLevelWithoutBombsLosesByMistakes) {
    OpenLevel(0, 0, 3);
    ASSERT_EQ(Board()->mLayType, 4);
    for (auto& line : Layout()->mItems) {
        for (auto& cell : line) {
            ASSERT_FALSE(cell->mMark) << "no bomb cell in this layout";
        }
    }
    EXPECT_EQ(Board()->mHud.mGameTypeLabel->GetText(), TTermins::Instance()->GetWText("GameBombs"));
    EXPECT_NE(Board()->mHud.mGameTypeLabel->GetText(), L"");
    const int limit = Board()->GetMaxErrors();
    for (int i = 0; i <= limit; ++i) {
        ASSERT_TRUE(MakeMistake());
    }
    ASSERT_EQ(Board()->mState, BOARD_LOST);
    EXPECT_EQ(CountSound("bomb"), 0);
    int shown = 0;
    for (TMyImage* icon : Board()->mHud.mErrorIcons) {
        shown += icon->mVisible ? 1 : 0;
    }
    EXPECT_EQ(shown, limit + 1);
    ASSERT_TRUE(WaitShown(kBoardMessageId));
    auto* box = dynamic_cast<TMessageBoxWindow*>(Find(kBoardMessageId));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetMessageText(), nullptr);
    EXPECT_EQ(box->GetMessageText()->GetText(),
              TTermins::Instance()->GetWText("ToManyMistakesMosaic"));
}

// The time-bonus spark leaves from the combo pop-up's place (127, 80), not
// from the screen's corner, and flies to the timer.
TEST_F(BoardResultTest, TheBonusSparkLeavesFromThePopUp) {
    SetTimer(true);
    OpenLevel(0, 0, 0);
    Step(1.0f);
    Board()->OnComboMove();
    Board()->OnComboMove();
    ASSERT_NE(Board()->mEffects.mBonusTime, nullptr);
    const EffectRemover* spark = nullptr;
    ASSERT_TRUE(StepUntil(
        [this, &spark] {
            for (const auto& entry : Board()->mEffects.mBurstList.GetEntries()) {
                auto* remover = dynamic_cast<const EffectRemover*>(entry.object.get());
                if (remover && remover->mTag == 1 && remover->GetParticleCount() > 0) {
                    spark = remover;
                }
            }
            return spark != nullptr;
        },
        10.0f));
    EXPECT_EQ(CountSound("timerbonus"), 1);
    const Particle& first = *spark->GetParticles().front();
    // The first spark lies within its arc's bow of the start.
    EXPECT_LT(std::hypot(first.mStartX - 127.0f, first.mStartY - 80.0f), 60.0f)
        << first.mStartX << "," << first.mStartY;
}

} // namespace
