/*
 * Tests the room window that hosts a game scene, the level title card, the level-complete window
 * and the logos screen, mostly through the window manager with the fixture's Step and Click.
 * RecordingGame logs each Init and Activate call, plus Deactivate, and counts updates, so tests
 * can check what the room window asks of its scene and in what order. RoomWindowTest hands that
 * game to the room through the global pointer and RecordingSource. The closing plain tests build
 * their own assets and windows without the fixture, so they clean up the window manager
 * themselves.
 */
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/mosaic/LevelInfo.h"
#include "game/screens/LevelCompleteWindow.h"
#include "game/screens/LevelNameWindow.h"
#include "game/screens/LogosWindow.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/screens/BoardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <optional>
#include <set>

using boardtest::BoardFixture;

namespace {

// A scene that records what its host asks of it.
class RecordingGame final : public TGameBase {
public:
    // Runs the base Init first so the base class's own bookkeeping happens before the entry is
    // logged.
    void Init() override {
        TGameBase::Init();
        mLog.push_back("init");
    }
    // Logs the current level, plus " saved" when the profile file exists at that moment; SetUp
    // removes that file, so " saved" only appears after a save made during the test.
    void Activate() override {
        // The profile is already saved when the next level starts.
        mLog.push_back(
            "activate level " + std::to_string(TUserInfo::Instance()->GetCurrentProgress().mLevel) +
            (std::filesystem::exists(korvtest::TestUserFolder() + "/user1") ? " saved" : ""));
    }
    void Deactivate() override { mLog.push_back("deactivate"); }
    void Update(float dt) override {
        (void)dt;
        ++mUpdates;
    }
    std::vector<std::string> mLog;
    int mUpdates = 0;
};

// Set by RoomWindowTest::SetUp and cleared in its TearDown; outside that fixture it is null.
RecordingGame* gGame = nullptr;

// Passed to TRoomWindow::SetGameSource as a plain function pointer, which is why the game goes
// through a global rather than a capture.
TGameBase* RecordingSource() {
    return gGame;
}

class RoomWindowTest : public BoardFixture {
protected:
    // The base SetUp must run first so the demo data and window manager exist before the game
    // source is installed.
    void SetUp() override {
        BoardFixture::SetUp();
        gGame = &mGame;
        TRoomWindow::SetGameSource(&RecordingSource);
        // Deletes any profile file left by an earlier test, so RecordingGame's " saved" marker
        // only reflects this test.
        std::filesystem::remove(korvtest::TestUserFolder() + "/user1");
    }
    void TearDown() override {
        // The base TearDown resets the game source to nullptr before gGame is cleared, so the room
        // never reaches a null game through RecordingSource.
        BoardFixture::TearDown();
        gGame = nullptr;
    }
    RecordingGame mGame;
};

// The host attaches the scene on every show, initialises it once per cycle,
// and a hide ends the cycle.
TEST_F(RoomWindowTest, ShowsAttachAndHidesEndTheCycle) {
    auto* room = new TRoomWindow();
    mManager->ShowScreen(room, false, 0);
    // The second show comes on top of the one ShowScreen made, giving two activations but still a
    // single init, as the log below expects.
    room->Show();
    EXPECT_EQ(mGame.mInitCount, 1);
    // The level stays -1 in both entries because nothing moved the profile record, and no save has
    // happened.
    EXPECT_EQ(mGame.mLog,
              (std::vector<std::string>{"init", "activate level -1", "activate level -1"}));
    EXPECT_EQ(mGame.GetListener(), room);
    room->Hide();
    // After Hide the next Show must initialise again, which mInitCount going to 2 confirms.
    EXPECT_FALSE(mGame.mInitialised);
    room->Show();
    EXPECT_EQ(mGame.mInitCount, 2) << "a hide makes the next show initialise again";
    EXPECT_EQ(room->mId, kRoomWindowId);
}

// While the scene is paused it still updates, and the host's widgets and fade
// stand still.
TEST_F(RoomWindowTest, APausedSceneStillUpdatesButTheHostStandsStill) {
    auto* room = new TRoomWindow();
    mManager->ShowScreen(room, false, 0);
    std::vector<std::string> log;
    // The recording child logs its updates into log, so an empty log proves the room did not
    // update its widgets.
    auto* widget = new korvtest::RecordingWindow(&log, "hud", room);
    (void)widget;
    room->SetPaused(true);
    EXPECT_EQ(mGame.mModalCount, 1);
    Step(0.5f);
    // Step(0.5f) with the default dt of 0.05 runs for t = 0, 0.05, ... 0.45, because it stops at t
    // < 0.4999; that makes 10 updates.
    EXPECT_EQ(mGame.mUpdates, 10);
    EXPECT_TRUE(log.empty()) << "no HUD update while paused";
    room->SetPaused(false);
    Step(0.1f);
    EXPECT_FALSE(log.empty());
    EXPECT_FALSE(room->Update(0.1f)) << "the host never closes itself";
    TMyKeyEvent key;
    EXPECT_TRUE(room->OnKeyUp(&key)) << "a key release counts as handled";
}

// The next level: city -1 becomes 0, the level moves on and the profile is
// saved before the scene starts again.
TEST_F(RoomWindowTest, NextLevelMovesTheRecordAndSavesFirst) {
    auto* room = new TRoomWindow();
    mManager->ShowScreen(room, false, 0);
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    // Starting from city 2, level 4 shows that only the level advances, to 5.
    progress.mCity = 2;
    progress.mLevel = 4;
    room->OnNextLevel(&mGame);
    EXPECT_EQ(progress.mCity, 2);
    EXPECT_EQ(progress.mLevel, 5);
    // Activate saw the profile file already on disk, so the save came before the scene restarted.
    EXPECT_EQ(mGame.mLog.back(), "activate level 5 saved");
    // The -1/-1 record stands for no level chosen yet; the next level turns both into 0.
    progress.mCity = -1;
    progress.mLevel = -1;
    room->OnNextLevel(&mGame);
    EXPECT_EQ(progress.mCity, 0);
    EXPECT_EQ(progress.mLevel, 0);
}

class LevelWindowsTest : public BoardFixture {};

TEST_F(LevelWindowsTest, TheTitleCardShowsTheStageLevelAndStars) {
    TLevelInfoMosaic level;
    // Four star lists, some with a star name that matches nothing, so different difficulty modes
    // fill different star texts.
    level.mStars = {{"complete"}, {"complete", "nosuchstar", "0hint"}, {"nosuchstar", "0hint"}, {}};
    TLevelStats stats;
    struct Case {
        int mode;
        std::vector<bool> changed; // per star text
    } cases[] = {{TUserInfo::kModeCasual, {true, false, false}},
                 {TUserInfo::kModeNormal, {true, false, true}},
                 {TUserInfo::kModeExpert, {false, true, false}},
                 {TUserInfo::kModeNotChosen, {false, false, false}},
                 {-3, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TUserInfo::Instance()->mDifficultyMode = c.mode;
        TLevelNameWindow window(nullptr);
        EXPECT_EQ(window.mId, kLevelNameId);
        // Each text is set to "-" first, so any text SetLevelInfo writes shows up as a change.
        for (TSimpleTextImage* text : window.mStarTexts) {
            ASSERT_NE(text, nullptr);
            text->SetWText(L"-");
        }
        // The arguments 1 and 5 produce the "Stage 1-Level 5" caption checked below.
        window.SetLevelInfo(1, 5, 0, "GameRome", &level, stats);
        EXPECT_EQ(window.mStageText->GetText(), L"Stage 1-Level 5");
        EXPECT_EQ(window.mGameTypeText->mTextKey, "GameRome");
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(window.mStarTexts[i]->GetText() != L"-", c.changed[i]) << i;
        }
    }
}

// A click on the resting title card sends it away before its time.
TEST_F(LevelWindowsTest, AClickSendsTheTitleCardAway) {
    mManager->ShowScreen(new TRoomWindow(), false, 0);
    auto* title = dynamic_cast<TLevelNameWindow*>(Find(kLevelNameId));
    ASSERT_NE(title, nullptr);
    // The click only counts once the card has finished flying in and is resting.
    ASSERT_TRUE(StepUntil([title] { return title->GetState() == FLY_STATE_SHOWN; }, 3.0f));
    Click(683, 384);
    EXPECT_EQ(title->GetState(), FLY_STATE_FLYING_OUT);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
}

// Stars appear at the end of the fly-in and every 0.5 s after, each with its
// two ring bursts and "gotstar"; nothing is awarded for a level not won.
TEST_F(LevelWindowsTest, TheCompleteWindowAwardsItsStarsOneByOne) {
    LevelCompleteRecord record;
    record.mWon = true;
    record.mStars = 7; // clamped to 3
    record.mPreviewType = 1;
    record.mLayoutName = "lighthouse";
    auto* window = new TLevelCompleteWindow(record, nullptr, TLevelStats{}, nullptr);
    EXPECT_EQ(window->mRecord.mStars, 3);
    EXPECT_EQ(window->mId, kLevelCompleteId);
    std::set<std::string> visible;
    // Of the three size variants, preview type 1 must show only the "big" image, back and frame.
    for (const char* name : {"image", "imagebig", "imagebig15", "imageback", "imagebackbig",
                             "imagebackbig15", "imageframe", "imageframebig", "imageframebig15"}) {
        if (window->FindChildByName(name)->mVisible) {
            visible.insert(name);
        }
    }
    EXPECT_EQ(visible, (std::set<std::string>{"imagebig", "imagebackbig", "imageframebig"}));
    ASSERT_NE(window->mPicture, nullptr);
    EXPECT_NE(window->mPicture->mFirstImage.GetTexturePtr(), nullptr) << "textures/biglayouts";
    mManager->AddPopup(window);
    // A 0.01 s step times the end of the fly-in closely, so the first star appears within the next
    // two small steps.
    ASSERT_TRUE(StepUntil([window] { return window->mPhase == 2; }, 5.0f, 0.01f));
    Step(0.02f, 0.01f);
    EXPECT_EQ(window->mStarsShown, 1);
    // The first star brings its two ring bursts.
    EXPECT_EQ(window->mEffects.Count(), 2);
    Step(0.5f, 0.01f);
    EXPECT_EQ(window->mStarsShown, 2);
    Step(0.5f, 0.01f);
    EXPECT_EQ(window->mStarsShown, 3);
    EXPECT_EQ(window->mPhase, 3);
    EXPECT_EQ(CountSound("gotstar"), 3);
    Step(1.0f);
    // Six bursts remain, two for each of the three stars.
    EXPECT_EQ(window->mEffects.Count(), 6) << "the bursts repeat until the fly-out";
    window->Close(1);
    Step(0.05f);
    EXPECT_EQ(window->mEffects.Count(), 0) << "the fly-out clears them";

    LevelCompleteRecord lost;
    lost.mStars = 2;
    lost.mPreviewType = 9; // outside the sizes: the normal one
    auto* other = new TLevelCompleteWindow(lost, nullptr, TLevelStats{}, nullptr);
    EXPECT_TRUE(other->FindChildByName("image")->mVisible);
    mManager->AddPopup(other);
    // A level that was not won stays in phase 0, so no star is ever shown and the gotstar count
    // stays at 3.
    ASSERT_TRUE(StepUntil([other] { return other->mPhase == 0; }, 5.0f));
    Step(2.0f);
    EXPECT_EQ(other->mStarsShown, 0);
    EXPECT_EQ(CountSound("gotstar"), 3);
}

TEST(LevelCompletePicture, JpegIsFoundWhenThereIsNoPng) {
    korvtest::FixtureAssets assets;
    assets.SolidJpg("textures/biglayouts/only.jpg", 4, 4, 0x336699);
    assets.SolidPng("textures/biglayouts/both.png", 4, 4, 0xFF112233u);
    assets.SolidJpg("textures/biglayouts/both.jpg", 4, 4, 0x112233);
    // A name with only a JPEG resolves to it; with both files the PNG wins.
    EXPECT_EQ(TLevelCompleteWindow::FindPicture("only"), "textures/biglayouts/only.jpg");
    EXPECT_EQ(TLevelCompleteWindow::FindPicture("both"), "textures/biglayouts/both.png");
    EXPECT_EQ(TLevelCompleteWindow::FindPicture("none"), "");
    // A name that climbs out of the folder, an empty name or a missing file all give an empty
    // path.
    EXPECT_EQ(TLevelCompleteWindow::FindPicture("../secret"), "");
    EXPECT_EQ(TLevelCompleteWindow::FindPicture(""), "");
}

// Without a picture file the finished board is rendered into the picture.
TEST_F(LevelWindowsTest, WithoutAPictureTheBoardIsRendered) {
    OpenBoard();
    LevelCompleteRecord record;
    record.mWon = true;
    record.mLayoutName = "nopicture";
    record.mPreviewType = 0;
    auto* window = new TLevelCompleteWindow(record, nullptr, TLevelStats{}, nullptr);
    ASSERT_NE(window->mPicture, nullptr);
    EXPECT_NE(window->mPicture->mFirstImage.GetTexturePtr(), nullptr);
    // The picture uses the texture of the open board's picture image.
    EXPECT_EQ(window->mPicture->mFirstImage.GetTexturePtr(),
              Layout()->GetPictureImage().GetTexturePtr());
    delete window;
}

// The logos: each splash fades in, shows and fades out, then the main menu;
// the first missing number ends the list, a JPEG wins over a PNG, and a click
// skips to the fade-out.
TEST_F(LevelWindowsTest, LogosShowEachSplashThenTheMainMenu) {
    std::vector<std::string> probed;
    // Records every path asked for and answers yes for splash1 in both formats and for splash2 as
    // PNG; splash3 is missing, so the list stops there.
    auto probe = [&probed](const std::string& path) {
        probed.push_back(path);
        return path == "branding/splash1.jpg" || path == "branding/splash1.png" ||
               path == "branding/splash2.png";
    };
    auto* logos = new TLogosWindow(probe);
    ASSERT_EQ(logos->mSplashes.size(), 2u);
    EXPECT_EQ(logos->mSplashes[0].mImage, "branding/splash1.jpg");
    EXPECT_EQ(logos->mSplashes[1].mImage, "branding/splash2.png");
    for (const std::string& path : probed) {
        EXPECT_EQ(path.find("splash4"), std::string::npos) << "nothing past the first gap";
    }
    mManager->ShowScreen(logos, false, 0);
    // Updates alone do not advance the logos; mPhase stays 4 until the first Draw.
    Step(1.0f);
    EXPECT_EQ(logos->mPhase, 4) << "nothing moves before the first draw";
    mManager->Draw();
    Step(0.05f);
    EXPECT_EQ(logos->mIndex, 0);
    EXPECT_EQ(logos->mPhase, 0);
    Step(0.3f);
    // A click 0.3 s into the first splash moves straight to the fade-out phase 2.
    Click(683, 384);
    EXPECT_EQ(logos->mPhase, 2) << "a click fades out";
    Step(0.55f);
    EXPECT_EQ(logos->mPhase, 3);
    // After the fade-out and phase 3, the second splash (index 1) begins.
    Step(0.55f);
    EXPECT_EQ(logos->mIndex, 1);
    ASSERT_TRUE(StepUntil([this] { return Find(5) != nullptr; }, 6.0f)) << "the main menu";
}

} // namespace

namespace {

// A layout without "Star2": that star is skipped, the others are awarded.
TEST(LevelCompleteStars, AMissingStarObjectIsSkipped) {
    korvtest::FixtureAssets assets;
    // Writes a level-complete layout with only Star1 and Star3, so star slot 2 has no object to
    // attach to.
    assets.Write("ui/levelcomplete.xml", R"(<l>
        <object name="window" type="flywindow" w="400" h="300" x1="683" y1="384" x2="683" y2="384" time="0.1" stay="-1"/>
        <object name="Star1" type="rect" x="10" y="10"/>
        <object name="Star3" type="rect" x="90" y="10"/>
    </l>)");
    std::vector<std::string> sounds;
    // The host lives in an optional so it can be destroyed after the window and before the
    // recorded sounds are counted.
    std::optional<korvtest::FakeGameHost> host(std::in_place, &sounds, "");
    LevelCompleteRecord record;
    record.mWon = true;
    record.mStars = 3;
    // Preview type -1 falls back to 0, as the check below shows.
    record.mPreviewType = -1;
    {
        korvtest::LogCapture log;
        TLevelCompleteWindow window(record, nullptr, TLevelStats{}, nullptr);
        EXPECT_TRUE(log.Contains("no Star2"));
        EXPECT_EQ(window.mRecord.mPreviewType, 0);
        EXPECT_EQ(window.mStarPlaced, (std::array<bool, 3>{true, false, true}));
        // The window was never added to the manager, so the end of the fly-in is delivered by hand
        // before the updates.
        window.OnFlyInDone(&window, kLevelCompleteId);
        // 40 updates of 0.05 s give 2 s, enough for all three stars at 0.5 s apart.
        for (int i = 0; i < 40; ++i) {
            window.Update(0.05f);
        }
        EXPECT_EQ(window.mStarsShown, 3);
        // Only the two placed stars get bursts: 2 × 2 = 4, even though three stars are shown.
        EXPECT_EQ(window.mEffects.Count(), 4) << "two bursts for each placed star";
        window.DrawSelf();
    }
    host.reset();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gotstar"), 3);
    // A plain TEST has no fixture TearDown, so the window manager singleton is destroyed here.
    TMyWindowManager::Destroy();
}

} // namespace
