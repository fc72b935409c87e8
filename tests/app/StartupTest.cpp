#include "app/Startup.h"

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "engine/core/AppInfo.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/Termins.h"
#include "engine/graphics/PicturePrefetch.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomBackdrop.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"
#include "game/screens/GameHost.h"
#include "game/screens/Settings.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the real start-up in-process (dummy video, software renderer, the
// per-user folder of the test run) and puts back what it changes globally.
class StartupTest : public testing::Test {
protected:
    void SetUp() override { mSavedFolder = fs::current_path(); }
    void TearDown() override {
        if (gMainWindow || TLogger::Get()) {
            ShutdownApp();
        }
        SetAssetsRoot(korvtest::DemoAssetsRoot());
        fs::current_path(mSavedFolder);
    }

    // Steps a few frames, asks to quit like the window manager's close button,
    // and shuts down.
    static void RunAFewFramesAndQuit() {
        for (int i = 0; i < 3 && !gQuit; ++i) {
            RunFrame();
        }
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        RunFrame();
        ASSERT_TRUE(gQuit);
        ShutdownApp();
    }

    // Index of the first line at or after `from` holding the fragment, or -1.
    static int FindFrom(const std::vector<std::string>& lines, const std::string& fragment,
                        int from) {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
            if (lines[i].find(fragment) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static void ExpectInOrder(const std::vector<std::string>& lines,
                              const std::vector<std::string>& fragments) {
        int at = 0;
        for (const std::string& fragment : fragments) {
            int found = FindFrom(lines, fragment, at);
            EXPECT_GE(found, 0) << "\"" << fragment << "\" missing or out of order";
            if (found < 0) {
                return;
            }
            at = found + 1;
        }
    }

private:
    fs::path mSavedFolder;
};

TEST_F(StartupTest, StartsRunsAndShutsDownInOrder) {
    const std::string settingsFile = korvtest::TestUserFolder() + "/settings.dat";
    fs::remove(settingsFile);
    korvtest::LogCapture log;
    ASSERT_TRUE(StartUp());
    ASSERT_NE(gMainWindow, nullptr);
    ASSERT_NE(TRenderer::Get(), nullptr);
    EXPECT_EQ(TAppInfo::Get()->GetWindow(), gMainWindow);
    EXPECT_EQ(SDL_GetWindowFlags(gMainWindow) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);

    // The working folder is the program's own.
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(fs::current_path(), fs::path(base).parent_path());
    SDL_free(base);

    RunAFewFramesAndQuit();
    ExpectInOrder(log.Lines(), {
                                   "mWidthBeforeStart =  ",
                                   "screen resolution ",
                                   "mRealResolutionWidth =  ",
                                   "create window mRealResolutionWidth =  ",
                                   "int start",
                                   "load ui/interface.xml complete",
                                   "load settings complete",
                                   "load stages complete",
                                   "load fonts complete",
                                   "load sounds complete",
                                   "load settings complete",
                                   "load userinfo complete",
                                   "InitGameToSettings complete",
                                   "load rewards complete",
                                   "load tilesets complete",
                                   "LayoutsInit complete",
                                   "int complete",
                                   // The demo data ships splash pictures.
                                   "run logos window",
                               });
    // The settings are saved on the way out.
    EXPECT_TRUE(fs::is_regular_file(settingsFile));

    // Everything is gone, the log last; its file holds the whole run.
    EXPECT_EQ(gMainWindow, nullptr);
    EXPECT_EQ(gGameApp, nullptr);
    EXPECT_EQ(TRenderer::Get(), nullptr);
    EXPECT_EQ(TAppInfo::Get(), nullptr);
    EXPECT_EQ(TLogger::Get(), nullptr);
    std::string file = korvtest::ReadFile(korvtest::TestUserFolder() + "/log.txt");
    EXPECT_NE(file.find("int start\n"), std::string::npos);
    EXPECT_NE(file.find("run logos window\n"), std::string::npos);
}

TEST_F(StartupTest, TheFirstFrameEndsStartUpAndListsItsPicturesForTheNext) {
    const std::string list = ResolvePath(TPicturePrefetch::kListPath);
    fs::remove(list);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(StartUp());
        EXPECT_TRUE(TPicturePrefetch::Running());
        RunFrame();
        EXPECT_FALSE(TPicturePrefetch::Running()) << run;
        const std::vector<std::string> names = TPicturePrefetch::ReadList();
        for (const char* name :
             {"textures/gui/sh1.png", "fonts/default.png", "textures/cursors/arrow.png"}) {
            EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
        }
        const auto written = fs::last_write_time(list);
        ShutdownApp();
        // The same start-up again reads the same pictures: the list stays as it is.
        EXPECT_EQ(fs::last_write_time(list), written);
    }
}

TEST_F(StartupTest, InputReachesTheWindowManagerAndCursorInDesignUnits) {
    ASSERT_TRUE(StartUp());
    ASSERT_NE(TMyWindowManager::Get()->GetFader(1), nullptr);
    ASSERT_GT(mScaleX, 0.0f);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 200;
    SDL_PushEvent(&move);
    RunFrame();
    TGameCursors* cursors = TGameCursors::Get();
    EXPECT_TRUE(cursors->mInside);
    EXPECT_EQ(cursors->mX, static_cast<int>(300.0f * (1.0f / mScaleX) - mOffsetX));
    EXPECT_EQ(cursors->mY, static_cast<int>(200.0f * (1.0f / mScaleY) - mOffsetY));

    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    RunFrame();
    EXPECT_FALSE(cursors->mInside);

    // A focus loss and gain leave no pause window behind.
    for (Uint8 focus : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = focus;
        SDL_PushEvent(&e);
        RunFrame();
    }
    EXPECT_EQ(TMyWindowManager::Get()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    EXPECT_EQ(mAppActive, 1);
    RunAFewFramesAndQuit();
}

TEST_F(StartupTest, KindsAreRegisteredOncePerProcess) {
    korvtest::LogCapture log;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(StartUp());
        EXPECT_TRUE(TObjectFactory::Instance().IsRegistered("cadrobj"));
        EXPECT_TRUE(TObjectFactory::Instance().IsRegistered("video"));
        EXPECT_TRUE(TEffectorsFactory::Instance().IsRegistered("showpocket"));
        RunAFewFramesAndQuit();
    }
    EXPECT_FALSE(log.Contains("registered twice"));
}

TEST_F(StartupTest, EveryDataFileMissingStillReachesTheEnd) {
    korvtest::TempDir assets;
    SetAssetsRoot(assets.Path() + "/assets/");
    korvtest::LogCapture log;
    ASSERT_TRUE(StartUp());
    // Without a text table the title is the key itself.
    EXPECT_STREQ(SDL_GetWindowTitle(gMainWindow), "GameName");
    RunAFewFramesAndQuit();
    ExpectInOrder(log.Lines(), {"int start", "load settings complete", "load tilesets complete",
                                "LayoutsInit complete", "int complete", "run mainmenu window"});
}

TEST_F(StartupTest, TitleIsTheGameNameTextInUtf8) {
    korvtest::TempDir assets;
    assets.Write("assets/termins.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Workbook><Worksheet><Table>
  <Row><Cell><Data>GameName</Data></Cell><Cell><Data>Мозаика Ωmega</Data></Cell></Row>
</Table></Worksheet></Workbook>
)");
    SetAssetsRoot(assets.Path() + "/assets/");
    ASSERT_TRUE(StartUp());
    EXPECT_STREQ(SDL_GetWindowTitle(gMainWindow), "Мозаика Ωmega");
    RunAFewFramesAndQuit();
}

TEST_F(StartupTest, SplashImageChoosesTheFirstScreen) {
    struct Case {
        const char* file; // under assets/, or null for none
        const char* line;
    };
    const std::vector<Case> cases = {
        {nullptr, "run mainmenu window"},
        {"branding/splash1.png", "run logos window"},
        {"branding/splash1.jpg", "run logos window"},
        {"branding/splash2.png", "run mainmenu window"},
        // A folder of that name is no image.
        {"branding/splash1.png/x", "run mainmenu window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no splash");
        korvtest::TempDir assets;
        assets.Write("assets/readme.txt", "fixture");
        if (c.file) {
            assets.Write(std::string("assets/") + c.file, "not really an image");
        }
        SetAssetsRoot(assets.Path() + "/assets/");
        korvtest::LogCapture log;
        ASSERT_TRUE(StartUp());
        RunAFewFramesAndQuit();
        ExpectInOrder(log.Lines(), {"int complete", c.line});
        const char* other =
            std::string(c.line) == "run logos window" ? "run mainmenu window" : "run logos window";
        EXPECT_FALSE(log.Contains(other));
    }
}

TEST_F(StartupTest, NoVideoEndsWithExitCodeOne) {
    const std::string settingsFile = korvtest::TestUserFolder() + "/settings.dat";
    fs::remove(settingsFile);
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    std::string driver = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    korvtest::LogCapture log;
    int code = RunGame();
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);

    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("SDL_Init failed: "));
    EXPECT_FALSE(log.Contains("int start"));
    // Nothing is left behind, and no settings were written.
    EXPECT_EQ(gGameApp, nullptr);
    EXPECT_EQ(TLogger::Get(), nullptr);
    EXPECT_EQ(TAppInfo::Get(), nullptr);
    EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(StartupTest, TermAndIntSignalsEndTheLoop) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(StartUp());
        // SDL's handlers are in place once it is up; they turn the signal
        // into a quit request.
        raise(signal);
        for (int i = 0; i < 50 && !gQuit; ++i) {
            RunFrame();
        }
        EXPECT_TRUE(gQuit);
        ShutdownApp();
    }
}

TEST_F(StartupTest, RunGameEndsWithExitCodeZeroOnQuit) {
    struct Quitter final {
        // Repeats until SDL goes down with the game, so an early push that
        // found no event queue yet is simply tried again.
        static Uint32 Push(Uint32 interval, void*) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return interval;
        }
    };
    korvtest::LogCapture log;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    ASSERT_NE(SDL_AddTimer(100, &Quitter::Push, nullptr), 0);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(log.Contains("int complete"));
    EXPECT_EQ(TLogger::Get(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u);
}

TEST_F(StartupTest, TheSoundManagerIsConnectedFromStartToShutdown) {
    ASSERT_TRUE(StartUp());
    TSoundManager* manager = TSoundManager::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsAudioThreadRunning());
    ASSERT_TRUE(manager->FindSoundPlayList("sound"));
    ASSERT_TRUE(manager->FindMusicPlayList("music1"));
    // The stages' own lists, added unloaded while "stages.xml" was read.
    SharedPtr<TSoundPlayList> stage = manager->FindSoundPlayList("saltmere");
    ASSERT_TRUE(stage);
    EXPECT_FALSE(stage->IsLoaded());
    EXPECT_TRUE(stage->FindSound("waves"));
    // What a stage does when it is deleted: its list leaves the table and its
    // streams close with the last holder.
    stage->LoadStreams();
    stage->Play("waves");
    TGameHost::Get().ReleaseStageSoundList("saltmere");
    EXPECT_FALSE(manager->FindSoundPlayList("saltmere"));
    EXPECT_FALSE(stage->IsLoaded());
    EXPECT_FALSE(stage->IsPlaying("waves"));
    stage.Reset();
    // The player's volumes arrived through the settings.
    EXPECT_NE(TGameHost::Installed(), nullptr);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.5f);

    // The toolkit, the scene objects and the game reach it through their hosts.
    GuiPlaySound("btnmousedown");
    EXPECT_TRUE(manager->IsSoundPlaying("btnmousedown"));
    ScenePlaySound("clockticking");
    EXPECT_TRUE(manager->IsSoundPlaying("clockticking"));
    SceneStopSound("clockticking");
    EXPECT_FALSE(manager->IsSoundPlaying("clockticking"));
    GamePlaySound("clockticking");
    EXPECT_TRUE(GameIsSoundPlaying("clockticking"));

    // Focus loss pauses the music, focus gain resumes it; the frame loop updates it.
    manager->PlayMusic("mainmenu");
    RunFrame();
    EXPECT_TRUE(manager->IsMusicPlaying("mainmenu"));
    DispatchEvent({EVENT_FOCUS, 0, 0, 0, 0});
    EXPECT_FALSE(manager->IsMusicPlaying("mainmenu"));
    DispatchEvent({EVENT_FOCUS, 1, 0, 0, 0});
    EXPECT_TRUE(manager->IsMusicPlaying("mainmenu"));

    RunAFewFramesAndQuit();
    EXPECT_EQ(TSoundManager::Get(), nullptr);
    EXPECT_EQ(TGameHost::Installed(), nullptr);
    EXPECT_EQ(TGuiHost::Installed(), nullptr);
    EXPECT_EQ(TSceneHost::Installed(), nullptr);
    EXPECT_EQ(TRoomsHost::Installed(), nullptr);
    // With the manager gone the hosts are silent and make no new one.
    GuiPlaySound("btnmousedown");
    ScenePlaySound("hint");
    GamePlaySound("hint");
    PlaySound("hint");
    EXPECT_EQ(TSoundManager::Get(), nullptr);
}

} // namespace

namespace {

// The backdrop room under the real start-up: its show keeps the menu's music,
// and the program-wide tools with their pictures are gone before the renderer.
TEST(StartupRoomsTest, TheBackdropRoomRunsAndTheToolsGoBeforeTheRenderer) {
    const fs::path savedFolder = fs::current_path();
    ASSERT_TRUE(StartUp());
    ASSERT_NE(GetSpacesRegistry(), nullptr);
    TSoundManager* manager = TSoundManager::Get();
    ASSERT_NE(manager, nullptr);
    manager->PlayMusic("mainmenu");
    {
        TRoomBackdrop backdrop;
        ASSERT_TRUE(backdrop.Load("mainmenu.xml"));
        backdrop.Show();
        for (int i = 0; i < 3; ++i) {
            backdrop.Update(1.0f / 60.0f);
            backdrop.Draw();
        }
        EXPECT_TRUE(manager->IsMusicPlaying("mainmenu"));
    }
    auto tool = std::make_unique<TTool>();
    tool->mId = "lamp";
    tool->mFlyImageNames = {"textures/menu/cloud"};
    tool->mFlyImages.push_back(std::make_unique<StaticImage>());
    tool->LoadImages();
    ASSERT_NE(tool->mFlyImages[0]->GetTexturePtr(), nullptr);
    TToolsManager::Global().AddTool(std::move(tool));
    ShutdownApp();
    EXPECT_TRUE(TToolsManager::Global().GetTools().empty());
    EXPECT_EQ(GetSpacesRegistry(), nullptr);
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    fs::current_path(savedFolder);
}

// Pixels of the whole output that are not black after the draw.
int LitPixelsAfter(const std::function<void()>& draw) {
    SDL_Renderer* renderer = TRenderer::Get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
}

// Under the real start-up a room's hint marks the object it points to: the
// glint shows over it, and goes when its pulse ends.
TEST(StartupRoomsTest, ARoomsHintGlintsOverTheObjectItPointsTo) {
    const fs::path savedFolder = fs::current_path();
    ASSERT_TRUE(StartUp());
    korvtest::WriteFile(korvtest::TestUserFolder() + "/hint-room.xml",
                        "<room name=\"study\"><Objects><object id=\"lamp\" x=\"300\" "
                        "y=\"200\" w=\"40\" h=\"40\" cob=\"1\" hint_mod=\"show_hint\"/>"
                        "</Objects></room>");
    {
        std::unique_ptr<TRoom> room = LoadRoom("user:hint-room.xml");
        room->Show();
        EXPECT_EQ(LitPixelsAfter([&room] { room->DrawBackLayer(); }), 0);
        ASSERT_TRUE(room->ShowHint());
        for (int i = 0; i < 60; ++i) {
            room->Update(1.0f / 30.0f);
        }
        EXPECT_GT(LitPixelsAfter([&room] { room->DrawBackLayer(); }), 20);
        for (int i = 0; i < 120; ++i) {
            room->Update(1.0f / 30.0f);
        }
        EXPECT_EQ(LitPixelsAfter([&room] { room->DrawBackLayer(); }), 0);
        room->Hide();
    }
    ShutdownApp();
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    fs::current_path(savedFolder);
}

} // namespace
