// The game's costs beside a plain SDL program doing the same work, measured
// in the same run and printed as ratios at the end:
//   start-up to the first presented frame (and the peak memory of that run),
//   the CPU of a frame on the main menu, the map and a running board,
//   loading and drawing boards of 15x15, 50x50 and 100x100 cells (drawing
//   an unchanged board, a board half-way through appearing, and a board
//   with a cell changed before each frame),
//   the empty frame (canvas and present) around each board figure,
//   operator new calls per frame,
//   one HUD label (the board's countdown) drawn with its outlined font.
// The baselines: a program that only initialises SDL, opens the window,
// loads the very pictures the game loaded and presents a cleared frame (the
// game's first frame holds nothing but its clear colour and the pointer: the
// first splash is loaded after that frame and fades in from transparent, so
// no picture is drawn on either side); frames that copy each picture the
// screen holds once, unscaled; a board drawn as one tile copy per cell; a
// layout "loaded" by parsing its XML; the same label in the same box drawn
// with the plain one-layer font.
// --korv_brief runs every figure a couple of times only (CI keeps it working).
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/AppInfo.h"
#include "engine/core/File.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MainMenu.h"
#include "tests/driver/AppDriver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Counted(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

bool gBrief = false;
std::string gTempRoot;

// What each figure noted for the ratio table printed after the run: the
// thread's CPU per iteration of its timed loop, or the mean of the wall times
// taken by hand (start-ups), and the counters it set.
struct TFigure {
    double total = 0.0;
    long count = 0;
    bool wall = false;
    std::map<std::string, double> counters;
};
std::map<std::string, TFigure> gFigures;
std::string gCurrentFigure; // the figure running now

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// After a timed loop that began at `started` (ThreadCpuMs).
void NoteCpu(const benchmark::State& state, double started) {
    TFigure& figure = gFigures[gCurrentFigure];
    figure.total =
        (ThreadCpuMs() - started) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    figure.count = 1;
    figure.wall = false;
}

void NoteWall(double milliseconds) {
    TFigure& figure = gFigures[gCurrentFigure];
    figure.total += milliseconds;
    ++figure.count;
    figure.wall = true;
}
// The window differs from the design size, as it almost always does.
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 900;

std::string PicturesListPath() {
    return gTempRoot + "/pictures.txt";
}

struct TChildResult {
    double seconds = 0.0;
    long peakKb = 0;
};

// Runs the work in a child process (a fresh start each time): its own time to
// the end of the work and its peak resident memory.
TChildResult RunInChild(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        (void)!write(fds[1], &seconds, sizeof(seconds));
        _exit(0);
    }
    close(fds[1]);
    TChildResult result;
    if (read(fds[0], &result.seconds, sizeof(result.seconds)) != sizeof(result.seconds)) {
        result.seconds = 0.0;
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakKb = usage.ru_maxrss;
    return result;
}

void StartupGame(benchmark::State& state) {
    for (auto _ : state) {
        const TChildResult result = RunInChild([]() {
            if (!StartUp()) {
                _exit(1);
            }
            RunFrame();
            // Full paths: the game changed to its own folder, the baseline does not.
            std::ofstream out(PicturesListPath());
            for (const std::string& file : TTexture::LoadedFiles()) {
                out << fs::absolute(file).string() << '\n';
            }
        });
        state.SetIterationTime(result.seconds);
        NoteWall(result.seconds * 1000.0);
        state.counters["peak_kb"] = static_cast<double>(result.peakKb);
    }
}

void StartupBaseline(benchmark::State& state) {
    std::vector<std::string> files;
    std::ifstream in(PicturesListPath());
    for (std::string line; std::getline(in, line);) {
        files.push_back(line);
    }
    for (auto _ : state) {
        const TChildResult result = RunInChild([&files]() {
            SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "2");
            IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
            SDL_Window* window =
                SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1366,
                                 768, SDL_WINDOW_SHOWN);
            SDL_Renderer* renderer = SDL_CreateRenderer(
                window, -1,
                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer) {
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            }
            for (const std::string& file : files) {
                if (SDL_Surface* surface = IMG_Load(file.c_str())) {
                    SDL_CreateTextureFromSurface(renderer, surface);
                    SDL_FreeSurface(surface);
                }
            }
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        });
        state.SetIterationTime(result.seconds);
        NoteWall(result.seconds * 1000.0);
        state.counters["peak_kb"] = static_cast<double>(result.peakKb);
    }
}

// The game, run in this process, driven from screen to screen as a player would.
class TGameDriver final : public korvtest::TAppDriver {
public:
    enum Stage { kNone, kMainMenu, kMap, kBoard };

    static TGameDriver& Get() {
        static TGameDriver driver;
        return driver;
    }

    // Brings the game to the stage (stages only go forward); false when stuck.
    bool Reach(Stage stage) {
        if (mStage == kNone && stage >= kMainMenu) {
            UseOwnClock();
            if (!StartUp()) {
                return false;
            }
            SDL_SetWindowFullscreen(gMainWindow, 0);
            SDL_SetWindowSize(gMainWindow, kWindowWidth, kWindowHeight);
            if (!SkipSplashesToMainMenu(
                    []() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; })) {
                return false;
            }
            Steps(200);
            mStage = kMainMenu;
        }
        if (mStage == kMainMenu && stage >= kMap) {
            if (!NewPlayerToMap()) {
                return false;
            }
            Steps(300);
            mStage = kMap;
        }
        if (mStage == kMap && stage >= kBoard) {
            if (!OpenFirstLevel(kMaxFrames) ||
                !StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; },
                           kMaxFrames)) {
                return false;
            }
            Steps(300);
            mStage = kBoard;
        }
        return mStage >= stage;
    }

private:
    static constexpr int kMaxFrames = 3000;

    Stage mStage = kNone;
};

void FrameGame(benchmark::State& state, TGameDriver::Stage stage) {
    TGameDriver& game = TGameDriver::Get();
    if (!game.Reach(stage)) {
        state.SkipWithError("the game did not reach the screen");
        return;
    }
    gAllocations = 0;
    gCounting = true;
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        game.Step();
    }
    NoteCpu(state, started);
    gCounting = false;
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
}

// The pictures the screen holds, each copied once at its own size.
void FrameBaseline(benchmark::State& state, TGameDriver::Stage stage) {
    if (!TGameDriver::Get().Reach(stage)) {
        state.SkipWithError("the game did not reach the screen");
        return;
    }
    SDL_Renderer* renderer = TRenderer::Get();
    std::vector<SDL_Texture*> textures;
    for (const std::string& file : TTexture::LoadedFiles()) {
        if (SDL_Surface* surface = IMG_Load(file.c_str())) {
            textures.push_back(SDL_CreateTextureFromSurface(renderer, surface));
            SDL_FreeSurface(surface);
        }
    }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    gAllocations = 0;
    gCounting = true;
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        for (SDL_Texture* texture : textures) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const SDL_Rect dest{0, 0, w, h};
            SDL_RenderCopy(renderer, texture, nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
    }
    NoteCpu(state, started);
    gCounting = false;
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
    for (SDL_Texture* texture : textures) {
        SDL_DestroyTexture(texture);
    }
}

std::string BoardXml(int size) {
    // A picture of three colours in diagonal bands: every line has clues.
    std::string xml = "<mosaic><info rows=\"" + std::to_string(size) + "\" cols=\"" +
                      std::to_string(size) + "\"/>";
    for (int r = 0; r < size; ++r) {
        std::string line;
        for (int c = 0; c < size; ++c) {
            line += static_cast<char>('0' + (r + c) % 4);
        }
        xml += "<line line=\"" + line + "\"/>";
    }
    return xml + "</mosaic>";
}

TMosaicLayoutInfo* BoardLook() {
    MosaicLayout_t* running = TBoardMahjong::Instance()->GetLayout();
    return running ? running->mLook : nullptr;
}

void BoardLoadGame(benchmark::State& state) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    const std::string xml = BoardXml(static_cast<int>(state.range(0)));
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        MosaicLayout_t layout;
        layout.LoadFromElement(document.RootElement(), nullptr, "", BoardLook(), false);
        benchmark::DoNotOptimize(layout.GetColorCount());
    }
    NoteCpu(state, started);
}

void BoardLoadBaseline(benchmark::State& state) {
    const std::string xml = BoardXml(static_cast<int>(state.range(0)));
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    NoteCpu(state, started);
}

// One frame of the board alone: cleared, clues and cells drawn the way the
// running board draws them (through its cache), presented. With change set,
// a cell changes before every frame, so each frame redraws that cell in the
// cache.
void BoardDrawFrames(benchmark::State& state, bool change, bool appearing = false) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    const std::string xml = BoardXml(static_cast<int>(state.range(0)));
    TiXmlDocument document;
    document.Parse(xml.c_str());
    MosaicLayout_t layout;
    layout.LoadFromElement(document.RootElement(), nullptr, "", BoardLook(), false);
    MosaicItem_t* cell = layout.GetItem(0, 0);
    if (appearing) {
        // Half-way through appearing: every frame drawn live at half strength.
        layout.mAppearState = 0;
        layout.mAlpha = 0.5f;
    }
    SDL_Renderer* renderer = TRenderer::Get();
    int colour = 0;
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        if (change && cell) {
            colour = colour == 1 ? 2 : 1;
            layout.SetItemColor(cell, TMosaicColorRef{colour, 0}, true);
        }
        const bool canvas = TRenderer::BeginCanvas(0, 0, 0);
        layout.DrawBoard();
        if (canvas) {
            TRenderer::EndCanvas();
        }
        SDL_RenderPresent(renderer);
    }
    NoteCpu(state, started);
    state.counters["cache_builds"] = layout.GetBoardCache().GetBuildCount();
    state.counters["cache_updates"] = layout.GetBoardCache().GetUpdateCount();
}

void BoardDrawGame(benchmark::State& state) {
    BoardDrawFrames(state, false);
}

// The window at the design size for one benchmark: the canvas then reaches
// it in a plain copy, so the figure is the board's own cost.
class TWindowAtDesignSize final {
public:
    TWindowAtDesignSize() { Resize(1366, 768); }
    ~TWindowAtDesignSize() { Resize(kWindowWidth, kWindowHeight); }
    TWindowAtDesignSize(const TWindowAtDesignSize&) = delete;
    TWindowAtDesignSize& operator=(const TWindowAtDesignSize&) = delete;

private:
    static void Resize(int width, int height) {
        if (gMainWindow) {
            SDL_SetWindowSize(gMainWindow, width, height);
            SDL_PumpEvents();
        }
    }
};

void BoardDrawAtDesignSizeGame(benchmark::State& state) {
    const TWindowAtDesignSize size;
    BoardDrawFrames(state, false);
}

void BoardChangeGame(benchmark::State& state) {
    BoardDrawFrames(state, true);
}

void BoardAppearGame(benchmark::State& state) {
    BoardDrawFrames(state, false, true);
}

// The frame around every board figure: the canvas cleared, copied to the
// window and presented, with nothing drawn in it.
void EmptyFrameGame(benchmark::State& state) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    SDL_Renderer* renderer = TRenderer::Get();
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        const bool canvas = TRenderer::BeginCanvas(0, 0, 0);
        if (canvas) {
            TRenderer::EndCanvas();
        }
        SDL_RenderPresent(renderer);
    }
    NoteCpu(state, started);
}

void EmptyFrameBaseline(benchmark::State& state) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    SDL_Renderer* renderer = TRenderer::Get();
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    NoteCpu(state, started);
}

void BoardDrawBaseline(benchmark::State& state);

void BoardDrawAtDesignSizeBaseline(benchmark::State& state) {
    const TWindowAtDesignSize size;
    BoardDrawBaseline(state);
}

void BoardDrawBaseline(benchmark::State& state) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    SDL_Renderer* renderer = TRenderer::Get();
    SDL_Texture* tile =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 24, 24);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                const SDL_Rect dest{300 + c * 24 % 1000, 150 + r * 24 % 600, 24, 24};
                SDL_RenderCopy(renderer, tile, nullptr, &dest);
            }
        }
        SDL_RenderPresent(renderer);
    }
    NoteCpu(state, started);
    SDL_DestroyTexture(tile);
}

// One label of the board's HUD drawn into the frame's canvas: the countdown
// in its own box and style, in the font of that id, its drawing flushed so
// that each draw is paid inside the loop (nothing is presented).
void HudLabelDraw(benchmark::State& state, const char* fontId) {
    if (!TGameDriver::Get().Reach(TGameDriver::kBoard)) {
        state.SkipWithError("no running board");
        return;
    }
    const auto* record = InterfaceLayout.FindObjectAs<TUIText>("TimerValueLbl");
    TSimpleTextImage label;
    label.ApplyUIText(record);
    label.SetFont(fontId);
    label.SetWText(L"12:34");
    if (!record || !label.mFont) {
        state.SkipWithError("no countdown label or no font");
        return;
    }
    SDL_Renderer* renderer = TRenderer::Get();
    const bool canvas = TRenderer::BeginCanvas(0, 0, 0);
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        label.DrawSelf();
        SDL_RenderFlush(renderer);
    }
    NoteCpu(state, started);
    if (canvas) {
        TRenderer::EndCanvas();
    }
    SDL_RenderPresent(renderer);
    state.counters["us_per_label"] = gFigures[gCurrentFigure].total * 1000.0;
}

void HudLabelGame(benchmark::State& state) {
    HudLabelDraw(state, "hud");
}

void HudLabelBaseline(benchmark::State& state) {
    HudLabelDraw(state, "defaultnumbers");
}

void PrintLine(const std::string& label, double game, double baseline) {
    if (baseline > 0.0) {
        std::printf("%-34s %14.3f %14.3f %7.2fx\n", label.c_str(), game, baseline, game / baseline);
    } else {
        std::printf("%-34s %14.3f %14.3f %8s\n", label.c_str(), game, baseline, "-");
    }
}

// Each "<figure>/game" beside its "<figure>/baseline".
void PrintRatios() {
    std::printf("\n%-34s %14s %14s %8s\n", "figure (game / plain SDL)", "game", "baseline",
                "ratio");
    for (const auto& [name, game] : gFigures) {
        const size_t slash = name.find("/game");
        const auto base = gFigures.find(name.substr(0, slash) + "/baseline");
        if (slash == std::string::npos || base == gFigures.end() || game.count == 0 ||
            base->second.count == 0) {
            continue;
        }
        const std::string figure = name.substr(0, slash);
        PrintLine(figure + (game.wall ? " (time)" : " (cpu)"), game.total / game.count,
                  base->second.total / base->second.count);
        for (const auto& [counter, value] : game.counters) {
            const auto other = base->second.counters.find(counter);
            PrintLine(figure + " " + counter, value,
                      other != base->second.counters.end() ? other->second : 0.0);
        }
    }
}

// Registers a figure; what it notes goes under its name, unless it failed.
// A board figure passes its size, read back through state.range(0).
void Add(const std::string& name, const std::function<void(benchmark::State&)>& run, int iterations,
         int size = 0) {
    auto* added = benchmark::RegisterBenchmark(name.c_str(), [name, run](benchmark::State& state) {
        gCurrentFigure = name;
        gFigures[name] = TFigure{}; // made here: noting it in a counted loop allocates nothing
        run(state);
        if (state.error_occurred()) {
            gFigures.erase(name);
            return;
        }
        for (const auto& [key, counter] : state.counters) {
            gFigures[name].counters[key] = counter.value;
        }
    });
    added->Iterations(iterations)->Unit(benchmark::kMillisecond);
    if (size > 0) {
        added->Arg(size);
    }
    if (name.rfind("Startup", 0) == 0) {
        added->UseManualTime(); // timed by hand, in a child process
    }
}

void Register() {
    const int startups = gBrief ? 1 : 5;
    const int frames = gBrief ? 3 : 300;
    const int boards = gBrief ? 1 : 20;
    Add("Startup/game", StartupGame, startups);
    Add("Startup/baseline", StartupBaseline, startups);
    const std::pair<const char*, TGameDriver::Stage> screens[] = {
        {"MainMenu", TGameDriver::kMainMenu},
        {"Map", TGameDriver::kMap},
        {"Board", TGameDriver::kBoard}};
    for (const auto& [name, stage] : screens) {
        const TGameDriver::Stage at = stage;
        Add(
            "Frame" + std::string(name) + "/game", [at](benchmark::State& s) { FrameGame(s, at); },
            frames);
        Add(
            "Frame" + std::string(name) + "/baseline",
            [at](benchmark::State& s) { FrameBaseline(s, at); }, frames);
    }
    Add("HudLabel/game", HudLabelGame, frames * 10);
    Add("HudLabel/baseline", HudLabelBaseline, frames * 10);
    Add("EmptyFrame/game", EmptyFrameGame, frames);
    Add("EmptyFrame/baseline", EmptyFrameBaseline, frames);
    for (int size : {15, 50, 100}) {
        const std::string suffix = std::to_string(size);
        Add("BoardLoad" + suffix + "/game", BoardLoadGame, boards, size);
        Add("BoardLoad" + suffix + "/baseline", BoardLoadBaseline, boards, size);
        Add("BoardDraw" + suffix + "/game", BoardDrawGame, frames, size);
        Add("BoardDraw" + suffix + "/baseline", BoardDrawBaseline, frames, size);
        if (size == 100) {
            Add("BoardDrawAtDesignSize100/game", BoardDrawAtDesignSizeGame, frames, size);
            Add("BoardDrawAtDesignSize100/baseline", BoardDrawAtDesignSizeBaseline, frames, size);
        }
        Add("BoardAppear" + suffix + "/game", BoardAppearGame, frames, size);
        Add("BoardAppear" + suffix + "/baseline", BoardDrawBaseline, frames, size);
        Add("BoardChange" + suffix + "/game", BoardChangeGame, frames, size);
        Add("BoardChange" + suffix + "/baseline", BoardDrawBaseline, frames, size);
    }
}

} // namespace

// The library's own main under a name of ours: it reads the --benchmark_
// flags, runs the figures they select with its console table and shuts the
// library down; set-up and the ratio table stay around it here.
namespace suite {
BENCHMARK_MAIN();
} // namespace suite

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--korv_brief") == 0) {
            gBrief = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr); // an argv ends with a null
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // Never the player's own folder: settings, profiles and logs go to a
    // temporary folder removed at the end.
    char pattern[] = "/tmp/korv-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    gTempRoot = pattern;
    setenv("HOME", gTempRoot.c_str(), 1);
    setenv("XDG_DATA_HOME", (gTempRoot + "/xdg-data").c_str(), 1);
    TAppInfo::SetUserDataFolderOverride(gTempRoot);
    Register();
    const int status = suite::main(count, args.data());
    PrintRatios();
    if (gMainWindow) {
        ShutdownApp();
    }
    std::error_code ec;
    fs::remove_all(gTempRoot, ec);
    return status;
}
