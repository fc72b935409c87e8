/*
 * Tests the options, pause and more-games screens on the shared ScreenTest fixture. The fixture
 * supplies a window manager, a recording sound double (mSound, with its log lines and opened URLs)
 * and the Click, Settle and Pump helpers. The options tests open the window from the demo layout,
 * move sliders by id through Move, and check the user and settings singletons and the sound log.
 * One test rewrites the layout to remove and mistype controls, then reads what the window logs.
 * The pause test closes the box in three ways, and the more-games test checks which links are
 * handed on to be opened.
 */
#include "engine/gui/Button.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/Slider.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MoreGamesWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/ScreenServices.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenTest;

class OptionsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // This runs after the base setup, so the options tests read and write the volumes and
        // cursor setting of this one player.
        AddPlayers({"Anna"});
    }
    TOptionsWindow* Open() {
        auto* options = new TOptionsWindow("ui/options.xml", 0, nullptr);
        Manager()->AddPopup(options);
        // Settling first lets the popup finish showing before a test clicks or moves anything in
        // it.
        Settle();
        return options;
    }
    // Sets the slider's normalized position, then calls OnSliderChanged with the slider's own
    // resulting value, as a drag would report it. The ASSERT_NE only returns from Move, so the
    // calling test goes on after a missing slider.
    static void Move(TOptionsWindow* options, int32_t id, float value) {
        auto* slider = dynamic_cast<TBaseSlider*>(options->FindChildById(id));
        ASSERT_NE(slider, nullptr) << id;
        slider->SetNormalizedValue(value);
        options->OnSliderChanged(id, slider->GetValue(), slider);
    }
};

// With nothing playing, slider 5 starts the main-menu track and sets the volume, which the log
// shows as a whole percent (0.25 gives "volume 25"). Leaving through "menu" stops the music the
// window started.
TEST_F(OptionsTest, TheMusicSliderStartsMusicOnASilentMenuAndStopsItOnClose) {
    TOptionsWindow* options = Open();
    auto* music = dynamic_cast<TBaseSlider*>(options->FindChildById(5));
    ASSERT_NE(music, nullptr);
    // The music slider opens at the stored music volume.
    EXPECT_FLOAT_EQ(music->GetPosition(), TUserInfo::Instance()->mMusicVolume);
    Move(options, 5, 0.25f);
    EXPECT_TRUE(options->HasStartedMusic());
    EXPECT_EQ(mSound.Count("music mainmenu"), 1);
    EXPECT_EQ(mSound.Count("music volume 25"), 1);
    EXPECT_FLOAT_EQ(TUserInfo::Instance()->mMusicVolume, 0.25f);
    Click(options->FindChildByName("menu"));
    Settle();
    EXPECT_EQ(mSound.Count("stop music"), 1);
}

// When music is already playing, the slider only changes the volume, and leaving with "ok" does
// not stop the music.
TEST_F(OptionsTest, WithMusicPlayingOnlyTheVolumeChanges) {
    mSound.mMusic = "mainmenu";
    TOptionsWindow* options = Open();
    Move(options, 5, 0.5f);
    EXPECT_FALSE(options->HasStartedMusic());
    EXPECT_EQ(mSound.Count("music mainmenu"), 0);
    Click(options->FindChildByName("ok"));
    Settle();
    EXPECT_EQ(mSound.Count("stop music"), 0);
}

// Slider 6 sets sound kind 0 (0.2 logs as 20). Slider 9 sets kind 1 and the stored voice volume
// (0.7). Slider 10 only stores mExtraVolume (0.3).
TEST_F(OptionsTest, SoundVoiceAndTheExtraVolumeGoWhereTheyBelong) {
    TOptionsWindow* options = Open();
    const float voice = TUserInfo::Instance()->mVoiceVolume;
    Move(options, 6, 0.2f);
    Move(options, 9, 0.7f);
    Move(options, 10, 0.3f);
    EXPECT_EQ(mSound.Count("volume 0 20"), 1);
    EXPECT_EQ(mSound.Count("volume 1 70"), 1);
    EXPECT_FLOAT_EQ(TUserInfo::Instance()->mExtraVolume, 0.3f);
    EXPECT_NE(voice, 0.3f);
    EXPECT_FLOAT_EQ(TUserInfo::Instance()->mVoiceVolume, 0.7f);
    // No sound kind other than 0 and 1 reaches the manager.
    for (const std::string& line : mSound.mLog) {
        // rfind with a start position of 0 can only match at the very beginning, so this is a
        // starts-with test.
        EXPECT_EQ(line.rfind("volume 2", 0), std::string::npos) << line;
    }
}

// In full screen, a height of 600 or less is refused and 601 or more is accepted. The windowed
// cases at 600 and 480 are accepted.
TEST_F(OptionsTest, TheSmallFullScreenDesktopRefusal) {
    const struct {
        bool fullscreen;
        int height;
        bool refused;
    } cases[] = {{true, 600, true},  {true, 599, true},   {true, 601, false},
                 {true, 768, false}, {false, 600, false}, {false, 480, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TOptionsWindow::RefusesLowResolution(c.fullscreen, c.height), c.refused)
            << c.fullscreen << " " << c.height;
    }
}

// The box starts checked. The first click turns off both the setting and the cursor object's
// custom flag, and the second click turns the setting back on.
TEST_F(OptionsTest, TheCursorBoxSwitchesTheCursorsAndTheSetting) {
    TOptionsWindow* options = Open();
    auto* box = dynamic_cast<TMyButton*>(options->FindChildByName("customcursor"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->mChecked);
    Click(box);
    EXPECT_FALSE(TSettings::Instance()->IsCustomCursor());
    EXPECT_FALSE(TGameCursors::Get()->mCustom);
    Click(box);
    EXPECT_TRUE(TSettings::Instance()->IsCustomCursor());
    // Drops the global cursor object that the clicks acted on.
    TGameCursors::Destroy();
}

TEST_F(OptionsTest, AMissingOrWrongKindControlIsLoggedOnceAndTheRestStillWorks) {
    // The shipped layout without the full-screen box and the extra slider
    // (a layout may leave that one out), and with a text where OK belongs.
    std::string layout = korvtest::ReadFile(korvtest::DemoAssetsRoot() + "ui/options.xml");
    // Erases from the first match of start through the next "/>". For example, with the match at
    // 40 and "/>" at 90, it erases 90 + 2 - 40 = 52 characters. The ASSERT leaves only the lambda.
    auto drop = [&layout](const std::string& start) {
        const size_t from = layout.find(start);
        ASSERT_NE(from, std::string::npos) << start;
        layout.erase(from, layout.find("/>", from) + 2 - from);
    };
    drop("<object name=\"fullscreen\"");
    drop("<object name=\"extra\"");
    drop("<object name=\"ok\"");
    // Puts an "ok" back, but as an imagetext, so the name is found with the wrong kind.
    layout.insert(layout.find("</layout>"),
                  "<object name=\"ok\" type=\"imagetext\" rect=\"350.430.180.48\" text=\"ok\"/>");
    korvtest::WriteFile(korvtest::TestUserFolder() + "/options-damaged.xml", layout);

    korvtest::LogCapture log;
    // The "user:" prefix loads the damaged copy from the test user folder rather than from the
    // assets.
    auto* options = new TOptionsWindow("user:options-damaged.xml", 0, nullptr);
    Manager()->AddPopup(options);
    Settle();
    const std::string window = "window id " + std::to_string(WINDOW_ID_OPTIONS) + ": ";
    // Keeps only the log lines that mention "control".
    auto controlLines = [&log] {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines()) {
            if (line.find("control") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    // The missing extra slider is not logged. The missing full-screen box and the wrong-kind "ok"
    // are each logged once, with the window id in front.
    const std::vector<std::string> expected = {window + "no control 'fullscreen'",
                                               window + "control 'ok' is not a TMyButton"};
    EXPECT_EQ(controlLines(), expected);
    // Asked again, the same window stays quiet.
    EXPECT_EQ(options->FindChildAs<TMyButton>("ok"), nullptr);
    EXPECT_EQ(options->FindChildAs<TMyButton>("fullscreen"), nullptr);
    EXPECT_EQ(controlLines(), expected);

    // The controls that are there still do their work.
    auto* cursor = options->FindChildAs<TMyButton>("customcursor");
    ASSERT_NE(cursor, nullptr);
    Click(cursor);
    EXPECT_FALSE(TSettings::Instance()->IsCustomCursor());
    Move(options, 5, 0.25f);
    EXPECT_EQ(mSound.Count("music volume 25"), 1);
    EXPECT_FLOAT_EQ(TUserInfo::Instance()->mMusicVolume, 0.25f);
    Click(options->FindChildByName("menu"));
    Settle();
    EXPECT_EQ(mSound.Count("stop music"), 1);
    // After "menu", the options window is no longer known to the manager.
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_OPTIONS), nullptr);
    EXPECT_EQ(controlLines(), expected);
    TGameCursors::Destroy();
}

using PauseTest = ScreenTest;

TEST_F(PauseTest, ControlsAreDisabledAndSpaceOrEscapeClose) {
    // Pass 0 sends a space as text input (code 32), pass 1 presses Escape and pass 2 presses
    // Space. Each pass builds a fresh pause window.
    for (int how = 0; how < 3; ++how) {
        auto* pause = new TPauseWindow();
        EXPECT_EQ(pause->mId, WINDOW_ID_PAUSE);
        for (TMyWindow* child : pause->GetChildren()) {
            // Every child of the pause window starts disabled.
            EXPECT_TRUE(child->mDisabled);
        }
        // The box is opened over a paused game, and the key that closes it
        // ends the pause.
        Manager()->SetAllPaused(true);
        Manager()->AddPopup(pause);
        Pump();
        if (how == 0) {
            Manager()->OnTextInput(32);
        } else {
            TMyKeyEvent key{how == 1 ? SDLK_ESCAPE : SDLK_SPACE, 0};
            Manager()->OnKeyDown(&key);
        }
        Manager()->SetAllPaused(false);
        // The pump after unpausing lets the manager remove the closed box before the check.
        Pump();
        EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << how;
    }
}

using MoreGamesTest = ScreenTest;

TEST_F(MoreGamesTest, OnlyWebLinksAreOpenedAndBackLeadsToTheMenu) {
    // A reference, so it sees the URLs added by the later clicks.
    const std::vector<std::string>& opened = mSound.mOpenedUrls;
    auto* screen = new TMoreGamesWindow();
    Manager()->ShowScreen(screen, false, 0);
    EXPECT_EQ(screen->GetFirstLink().rfind("https://", 0), 0u);
    // Buttons 10 and 11 open the first and second links, in that order.
    screen->OnButtonClick(-1, screen, 10, nullptr);
    screen->OnButtonClick(-1, screen, 11, nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], screen->GetFirstLink());
    EXPECT_EQ(opened[1], screen->GetSecondLink());
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "", "ftp://x"}) {
        EXPECT_FALSE(OpenScreenUrl(url)) << url;
    }
    EXPECT_EQ(opened.size(), 2u);
    // Button 1 leads back, leaving the main menu on top of the screen stack.
    Click(screen->FindChildById(1));
    Settle();
    ASSERT_FALSE(Manager()->GetScreens().empty());
    EXPECT_EQ(Manager()->GetScreens().back()->mId, WINDOW_ID_MAIN_MENU);
}

} // namespace
