#include "app/Startup.h"

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Hosts.h"
#include "app/WindowPresses.h"
#include "engine/core/AppInfo.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/MessageManager.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/core/Ticks.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/PicturePrefetch.h"
#include "engine/graphics/PreloadList.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Trajectory.h"
#include "engine/gui/Fader.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/AlSoundManager.h"
#include "engine/media/SoundManager.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/rooms/Executers.h"
#include "engine/rooms/Room.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/Tool.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/OverColorSettings.h"
#include "game/mosaic/Reward.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/LogosWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Settings.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <sched.h>
#include <thread>

namespace {

// The cores this process may run on (a container or taskset may allow fewer
// than the machine has).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return CPU_COUNT(&set);
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// "main.xml", held from start-up until the singletons go.
std::unique_ptr<TXmlFile> gMainXml;

void PaceFrame(uint32_t frameStart) {
    const uint32_t pause =
        FramePauseMs(SDL_GetTicks() - frameStart, mHasFocus != 0,
                     TRenderer::HasVsync() && LastFrameDrawn(), MainWindowShown());
    if (pause > 0) {
        SDL_Delay(pause);
    }
}

void DestroyMessageManager() {
    if (TMessageManager* messages = TMessageManager::Get()) {
        messages->Clear();
        TMessageManager::Destroy();
    }
}

// A start-up that cannot go on: free what was made without saving anything
// (the player's files are left as they were).
void AbandonStartUp() {
    TPicturePrefetch::Abandon();
    TAlSoundManager::Destroy(); // a device being opened is closed
    TRenderer::Destroy();
    if (gMainWindow) {
        SDL_DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
    }
    if (TAppInfo* info = TAppInfo::Get()) {
        info->SetWindow(nullptr);
    }
    delete gGameApp;
    gGameApp = nullptr;
    TTermins::Destroy();
    IMG_Quit();
    SDL_Quit();
    TAppInfo::Destroy();
    TLogger::Destroy();
}

// The factories and the executer registry are filled at start-up and emptied
// at shutdown, so a second start-up in the same process fills them again.
void RegisterKinds() {
    TObjectFactory& objects = TObjectFactory::Instance();
    if (objects.RegisteredNames().empty()) {
        RegisterSceneObjectKinds(objects);
    }
    if (!objects.IsRegistered("video")) {
        RegisterObjectKinds(objects);
    }
    RegisterObjectToolKinds();
    TEffectorsFactory& effectors = TEffectorsFactory::Instance();
    if (!effectors.IsRegistered("")) {
        RegisterSceneEffectorKinds(effectors);
    }
    TExecutersRegistry& executers = TExecutersRegistry::Instance();
    if (!executers.GetExecuter("hint")) {
        RegisterRoomExecuters(executers);
    }
}

// Also empties the program-wide tools, whose pictures must go before the
// renderer does.
void ClearKinds() {
    TEffectorsFactory::Instance().Clear();
    TObjectFactory::Instance().Clear();
    ClearSpacesRegistry();
    TToolsManager::Global().ClearTools();
    TToolsManager::Global().ClearTakenGifts();
    TToolsManager::ClearToolKinds();
    TToolEffectsRegistry::Instance().Clear();
    TExecutersRegistry::Instance().Clear();
}

void ShowFirstScreen() {
    if (FileExists("branding/splash1.jpg") || FileExists("branding/splash1.png")) {
        LogLine("run logos window");
        TMyWindowManager::Get()->ShowScreen(new TLogosWindow(), false, 0);
        return;
    }
    LogLine("run mainmenu window");
    TMyWindowManager::Get()->ShowScreen(new TMainMenu(), false, 0);
}

} // namespace

bool StartUp() {
    gQuit = 0;
    TAppInfo* info = TAppInfo::Instance();
    // The names and the folders come before anything can log: the first log
    // line opens user:log.txt, which must land in the game's own folder.
    info->SetAppName("Tessavane5");
    info->SetCompanyName("Korvellin");
    info->SetWorkingDirectoryToExe();
    info->CreateUserDataFolders();
    TTermins::Instance()->Load("termins.xml");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        LogLine("SDL_Init failed: %s", SDL_GetError());
        AbandonStartUp();
        return false;
    }
    // The audio device opens meanwhile; the stages' sound lists take it over.
    TAlSoundManager::PrepareDefaultDevice();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "2");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    // The click that gives the window the focus reaches the game, which ends
    // the focus pause with it and lets it act on nothing. SDL would drop it
    // only when it comes within a few milliseconds of the focus, and keep its
    // release: the game decides, the same way with or without a window manager.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    // The pictures the last start-up read decode meanwhile on spare cores.
    TPicturePrefetch::Start(std::clamp(UsableCores() - 1, 1, 3));

    gGameApp = new TGameApp();
    mAppActive = 1;
    mHasFocus = 1;
    mDesignWidth = 1366;
    mDesignHeight = 768;
    InitScreenResolution();
    // The player's settings are read before the window is made, so it is made
    // in the mode and at the size they ask for: applying them later finds
    // nothing to change (no resize, no second window surface).
    TSettings* settings = TSettings::CreateInstance("mysettings");
    settings->LoadSettings();
    const bool fullscreen = settings->IsFullscreen();
    settings->UpdateDisplay(fullscreen, false);
    const TDisplayPlan plan = settings->PlanWindow(fullscreen);
    LogLine("mRealResolutionWidth =  %d  mRealResolutionHeight = %d", mRealResolutionWidth,
            mRealResolutionHeight);
    mScaleX = static_cast<float>(static_cast<unsigned int>(mRealResolutionWidth)) /
              static_cast<float>(mDesignWidth);
    mScaleY = static_cast<float>(static_cast<unsigned int>(mRealResolutionHeight)) /
              static_cast<float>(mDesignHeight);

    std::string title = WStringToUtf8(TTermins::Instance()->GetWText("GameName"));
    gMainWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   plan.mTargetWidth, plan.mTargetHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_MAXIMIZED |
                                       (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    LogLine("create window mRealResolutionWidth =  %d  mRealResolutionHeight = %d",
            GetScreenWidth(), GetScreenHeight());
    if (!gMainWindow) {
        LogLine("SDL_CreateWindow failed: %s", SDL_GetError());
        AbandonStartUp();
        return false;
    }
    if (!TRenderer::Recreate(gMainWindow)) {
        AbandonStartUp();
        return false;
    }
    info->SetWindow(gMainWindow);
    info->SetWindowIcon();
    // A press SDL drops after a release went elsewhere comes back by the
    // display server's own word of it.
    ListenForWindowPresses();

    ResetFramePacing();
    InitApplication();
    gLastFrameTick = GetTicks();
    return true;
}

void InitApplication() {
    LogLine("int start");
    LoadInterfaceLayout("ui/interface.xml");
    TMyWindowManager::Get()->AddFader(new TFaderShadow());
    LoadSettingsXml("settings.xml");
    LogLine("load settings complete");
    RireraVtarsInit();
    gMainXml = std::make_unique<TXmlFile>("main.xml");
    // The stages add their own sound lists while they load.
    InstallHosts();
    LoadStages("stages.xml");
    LogLine("load stages complete");
    LoadFontsFromXml("fonts.xml");
    TTrajectoryLibrary::Global().Load("trajectories.dat");
    RegisterKinds();
    // Made here unless a stage's sound list made it already; starts the audio thread.
    TSoundManager::Instance()->LoadConfig("sounds.xml");
    LogLine("load sounds complete");
    TSettings* settings = TSettings::Instance(); // read by StartUp before the window was made
    LogLine("load settings complete");
    settings->LoadCurrentUser();
    LogLine("load userinfo complete");
    settings->Apply();
    LogLine("InitGameToSettings complete");
    TGameCursors* cursors = TGameCursors::Get();
    cursors->Load("cursors.xml");
    cursors->SetCustomCursor(settings->IsCustomCursor());
    TPreloadList::Create("resources.xml")->LoadAll();
    LoadRewards("rewards.xml");
    LogLine("load rewards complete");
    LoadTilesets("tilesets/tilesets.xml");
    LogLine("load tilesets complete");
    SelectTileset(0);
    LogLine("LayoutsInit complete");
    LogLine("int complete");
    ShowFirstScreen();
}

void DestroySingletons() {
    if (TSettings* settings = TSettings::Instance()) {
        // The player's profile too: a level solved just before quitting.
        settings->SaveProgress();
        settings->SaveSettings();
        TSettings::Destroy();
    }
    DestroyMessageManager();
    TPreloadList::Destroy();
    TGameCursors::Destroy();
    TTermins::Destroy();
    RewardsClear();
    // The game-wide lists go too, so nothing outlives the renderer and a new
    // start-up in the same process begins empty.
    ClearTilesets();
    ClearStages();
    ClearKinds();
    TDifficultySettings::Destroy();
    TOverColorSettings::Destroy();
    TFontManager::Destroy();
    gMainXml.reset();
    DestroyMessageManager();
    TMyTutorialWindow::Destroy();
    TMyWindowManager::Destroy();
    TBoardMahjong::DestroyInstance();
    InterfaceLayout.Clear();
    ForgetFocusPauseWindow();
    SDL_EnableScreenSaver();
    ResetDisplayAwake();
    delete gGameApp;
    gGameApp = nullptr;
    TSoundManager::Destroy();
    RemoveHosts();
    TAppInfo::Destroy();
    TLogger::Destroy();
}

void ShutdownApp() {
    TPicturePrefetch::Finish();
    DestroySingletons();
    TRenderer::Destroy();
    if (gMainWindow) {
        SDL_DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
    }
    IMG_Quit();
    SDL_Quit();
}

int RunGame() {
    if (!StartUp()) {
        return 1;
    }
    while (!gQuit) {
        uint32_t frameStart = SDL_GetTicks();
        RunFrame();
        PaceFrame(frameStart);
    }
    ShutdownApp();
    return 0;
}
