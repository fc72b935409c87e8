#include "engine/graphics/Renderer.h"

#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

TRenderer* gRenderer = nullptr;
uint32_t gTargetsGeneration = 0;
// Settled once a run: on a machine without a GPU, whether SDL's own software
// renderer drew cheaper than OpenGL on the CPU rasteriser.
enum class TRendererChoice { Open, Accelerated, Software };
TRendererChoice gChoice = TRendererChoice::Open;
bool gDirectAtDesignSize = true;

constexpr unsigned kGlRendererName = 0x1F01; // GL_RENDERER

// The OpenGL renderer string of the current context, or null.
const char* CurrentGlRendererName(const SDL_RendererInfo& info) {
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) {
        return nullptr;
    }
    using TGetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(kGlRendererName)) : nullptr;
}

// Nanoseconds on the CPU of this thread and of Mesa's rasteriser threads
// (named "llvmpipe-N"), which do an OpenGL renderer's drawing on the CPU.
uint64_t RasterCpuNs() {
    timespec own{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
    uint64_t total =
        static_cast<uint64_t>(own.tv_sec) * 1000000000u + static_cast<uint64_t>(own.tv_nsec);
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        return total;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        char path[96];
        char name[32] = {};
        std::snprintf(path, sizeof(path), "/proc/self/task/%.32s/comm", entry->d_name);
        if (FILE* comm = std::fopen(path, "r")) {
            if (!std::fgets(name, sizeof(name), comm)) {
                name[0] = '\0';
            }
            std::fclose(comm);
        }
        if (std::strncmp(name, "llvmpipe", 8) != 0) {
            continue;
        }
        std::snprintf(path, sizeof(path), "/proc/self/task/%.32s/schedstat", entry->d_name);
        if (FILE* stat = std::fopen(path, "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(stat, "%llu", &ns) == 1) {
                total += ns;
            }
            std::fclose(stat);
        }
    }
    closedir(tasks);
    return total;
}

// CPU milliseconds a frame of the shape every game frame has: a full
// design-size picture drawn into a cleared canvas, the canvas copied over the
// window, presented. Negative when the renderer cannot draw it.
double MeasureFrameCost(SDL_Renderer* renderer) {
    constexpr int kWarmUp = 3;
    constexpr int kFrames = 12;
    const int width = mDesignWidth > 0 ? mDesignWidth : 1366;
    const int height = mDesignHeight > 0 ? mDesignHeight : 768;
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_Texture* canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    double cost = -1.0;
    if (picture && canvas) {
        std::vector<Uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        }
        SDL_UpdateTexture(picture, nullptr, pixels.data(), width * 4);
        uint64_t start = 0;
        for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
            if (frame == kWarmUp) {
                start = RasterCpuNs();
            }
            SDL_SetRenderTarget(renderer, canvas);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
        cost = static_cast<double>(RasterCpuNs() - start) / 1e6 / kFrames;
    }
    if (picture) {
        SDL_DestroyTexture(picture);
    }
    if (canvas) {
        SDL_DestroyTexture(canvas);
    }
    return cost;
}

// SDL's software renderer presents through the window's own surface; with
// framebuffer acceleration SDL routes that surface through an OpenGL
// renderer, which on a machine without a GPU rasterises every frame a second
// time on the CPU.
void PresentSoftwareDirectly() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Renderer* CreateAccelerated(SDL_Window* window) {
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (forced && SDL_strcasecmp(forced, "software") == 0) {
        PresentSoftwareDirectly();
    }
    return SDL_CreateRenderer(window, -1,
                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                  SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* CreateSoftware(SDL_Window* window) {
    PresentSoftwareDirectly();
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

bool IsSoftwareRenderer(const SDL_RendererInfo& info) {
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
           (info.name && std::strcmp(info.name, "software") == 0);
}

// On a machine that rasterises OpenGL on the CPU, keeps whichever of that and
// SDL's software renderer draws a frame for less CPU; measured once a run.
// An explicit SDL_RENDER_DRIVER is the player's choice and stands.
SDL_Renderer* PreferCheaperRasteriser(SDL_Window* window, SDL_Renderer* accelerated) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(accelerated, &info) != 0 || IsSoftwareRenderer(info)) {
        return accelerated;
    }
    const char* glName = CurrentGlRendererName(info);
    if (!glName || !TRenderer::IsSoftwareGlRenderer(glName)) {
        return accelerated;
    }
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (forced && *forced) {
        return accelerated;
    }
    const std::string acceleratedName = info.name;
    const std::string glRenderer = glName;
    if (gChoice == TRendererChoice::Open) {
        const double glCost = MeasureFrameCost(accelerated);
        SDL_DestroyRenderer(accelerated);
        SDL_Renderer* software = CreateSoftware(window);
        const double softwareCost = software ? MeasureFrameCost(software) : -1.0;
        const bool useSoftware = softwareCost >= 0.0 && (glCost < 0.0 || softwareCost < glCost);
        gChoice = useSoftware ? TRendererChoice::Software : TRendererChoice::Accelerated;
        LogLine("No GPU (%s): %s renderer chosen, %.1f ms of CPU a frame against %.1f ms for %s",
                glRenderer.c_str(), useSoftware ? "software" : acceleratedName.c_str(),
                useSoftware ? softwareCost : glCost, useSoftware ? glCost : softwareCost,
                useSoftware ? acceleratedName.c_str() : "software");
        if (useSoftware) {
            return software;
        }
        if (software) {
            SDL_DestroyRenderer(software);
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        return CreateAccelerated(window);
    }
    if (gChoice == TRendererChoice::Software) {
        SDL_DestroyRenderer(accelerated);
        SDL_Renderer* software = CreateSoftware(window);
        return software ? software : CreateAccelerated(window);
    }
    return accelerated;
}

Uint8 ChannelByte(float value) {
    return static_cast<Uint8>(static_cast<int>(value * 255.0f) & 0xFF);
}

} // namespace

TRenderer::TRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    ++gTargetsGeneration;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        mIsDirect3D = info.name && std::strcmp(info.name, "direct3d") == 0;
        // A software renderer may report vsync without any wait behind it
        // (the dummy driver); the frame loop then yields on its own.
        mVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        const char* glName = CurrentGlRendererName(info);
        mSoftwareRasteriser = IsSoftwareRenderer(info) || (glName && IsSoftwareGlRenderer(glName));
    }
    mVsyncJudge.SetReported(mVsync);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        mVsyncJudge.SetIntervalMs(1000.0 / mode.refresh_rate);
    }
}

void TVsyncJudge::AddPresent(double milliseconds) {
    // A short memory: a display that stops waiting is noticed within a few frames.
    mAverageMs = mSamples == 0 ? milliseconds : mAverageMs * 0.9 + milliseconds * 0.1;
    if (mSamples < kWarmUp) {
        ++mSamples;
    }
}

bool TVsyncJudge::Trusted() const {
    if (!mReported) {
        return false;
    }
    // Believed until enough presents were seen to judge.
    return mSamples < kWarmUp || mAverageMs >= mIntervalMs * 0.5;
}

TRenderer::~TRenderer() {
    // Every SDL texture belongs to this renderer and must go first.
    TTexture::ReleaseAllSdlTextures();
    if (mCanvas) {
        SDL_DestroyTexture(mCanvas);
    }
    if (mStill) {
        SDL_DestroyTexture(mStill);
    }
    if (mRenderer) {
        SDL_DestroyRenderer(mRenderer);
    }
}

bool TRenderer::Recreate(SDL_Window* window) {
    Destroy();
    SDL_Renderer* renderer = CreateAccelerated(window);
    if (renderer) {
        renderer = PreferCheaperRasteriser(window, renderer);
    }
    if (!renderer) {
        LogLine("Accelerated renderer not available: %s", SDL_GetError());
        renderer = CreateSoftware(window);
        if (!renderer) {
            LogLine("Software renderer not available: %s", SDL_GetError());
            return false;
        }
    }
    gRenderer = new TRenderer(renderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        LogLine("Renderer: %s%s", info.name ? info.name : "?", gRenderer->mVsync ? " (vsync)" : "");
    }
    return true;
}

void TRenderer::Adopt(SDL_Renderer* renderer) {
    Destroy();
    if (renderer) {
        gRenderer = new TRenderer(renderer);
    }
}

void TRenderer::Destroy() {
    delete gRenderer;
    gRenderer = nullptr;
}

TRenderer* TRenderer::Instance() {
    return gRenderer;
}

SDL_Renderer* TRenderer::Get() {
    return gRenderer ? gRenderer->mRenderer : nullptr;
}

uint32_t TRenderer::TargetsGeneration() {
    return gTargetsGeneration;
}

void TRenderer::NoteTargetsReset() {
    ++gTargetsGeneration;
}

bool TRenderer::IsDirect3D() {
    return gRenderer && gRenderer->mIsDirect3D;
}

bool TRenderer::IsSoftwareRasteriser() {
    return gRenderer && gRenderer->mSoftwareRasteriser;
}

bool TRenderer::IsSoftwareGlRenderer(const char* glRenderer) {
    if (!glRenderer) {
        return false;
    }
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(glRenderer, name)) {
            return true;
        }
    }
    return false;
}

bool TRenderer::HasVsync() {
    return gRenderer && gRenderer->mVsyncJudge.Trusted();
}

void TRenderer::Present() {
    if (!gRenderer || !gRenderer->mRenderer) {
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(gRenderer->mRenderer);
    const Uint64 spent = SDL_GetPerformanceCounter() - start;
    const bool wasTrusted = gRenderer->mVsyncJudge.Trusted();
    gRenderer->mVsyncJudge.AddPresent(static_cast<double>(spent) * 1000.0 /
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
    if (wasTrusted != gRenderer->mVsyncJudge.Trusted()) {
        LogLine("Vsync %s", wasTrusted ? "does not wait: pacing frames" : "waits again");
    }
}

bool TRenderer::BeginCanvas(uint8_t r, uint8_t g, uint8_t b, bool clear) {
    TRenderer* self = gRenderer;
    if (!self || !self->mRenderer) {
        return false;
    }
    self->mClear[0] = r;
    self->mClear[1] = g;
    self->mClear[2] = b;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(self->mRenderer, &outputWidth, &outputHeight);
    if (mDesignWidth <= 0 || mDesignHeight <= 0 ||
        (gDirectAtDesignSize && outputWidth == mDesignWidth && outputHeight == mDesignHeight &&
         mScaleX == 1.0f && mScaleY == 1.0f)) {
        // Straight onto the window: at the design size the canvas's copy
        // would only cost a full frame's pixels.
        return self->BeginWindowFrame(clear);
    }
    if (self->mCanvas &&
        (self->mCanvasWidth != mDesignWidth || self->mCanvasHeight != mDesignHeight)) {
        SDL_DestroyTexture(self->mCanvas);
        self->mCanvas = nullptr;
        self->mCanvasFailed = false;
    }
    if (!self->mCanvas && !self->mCanvasFailed) {
        // SDL's software renderer stretches in one pass only between surfaces
        // of one format; otherwise it converts through two temporary copies
        // of the frame. The canvas takes the window's format there when that
        // has no alpha (nothing reads the canvas's own alpha).
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_RendererInfo info{};
        SDL_Window* window = SDL_RenderGetWindow(self->mRenderer);
        if (window && SDL_GetRendererInfo(self->mRenderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
            SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
            format = SDL_PIXELFORMAT_RGB888;
        }
        // Made under the scale-quality hint, which now filters this one copy.
        self->mCanvas = SDL_CreateTexture(self->mRenderer, format, SDL_TEXTUREACCESS_TARGET,
                                          mDesignWidth, mDesignHeight);
        if (!self->mCanvas) {
            LogLine("No canvas of %dx%d, drawing to the window: %s", mDesignWidth, mDesignHeight,
                    SDL_GetError());
            self->mCanvasFailed = true;
            return self->BeginWindowFrame(clear);
        }
        self->mCanvasWidth = mDesignWidth;
        self->mCanvasHeight = mDesignHeight;
        // Copied over the window as it stands: nothing behind it shows through.
        SDL_SetTextureBlendMode(self->mCanvas, SDL_BLENDMODE_NONE);
    }
    if (!self->mCanvas || SDL_SetRenderTarget(self->mRenderer, self->mCanvas) != 0) {
        return self->BeginWindowFrame(clear);
    }
    self->mCanvasActive = true;
    SDL_RenderSetScale(self->mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(self->mRenderer, nullptr);
    SDL_RenderSetClipRect(self->mRenderer, nullptr);
    if (clear) {
        SDL_SetRenderDrawColor(self->mRenderer, r, g, b, 255);
        SDL_RenderClear(self->mRenderer);
    }
    return true;
}

void TRenderer::SetDirectAtDesignSize(bool direct) {
    gDirectAtDesignSize = direct;
}

bool TRenderer::BeginWindowFrame(bool clear) {
    SDL_SetRenderTarget(mRenderer, nullptr);
    if (clear) {
        SDL_SetRenderDrawColor(mRenderer, mClear[0], mClear[1], mClear[2], 255);
        SDL_RenderClear(mRenderer);
    }
    return false;
}

void TRenderer::EndCanvas() {
    TRenderer* self = gRenderer;
    if (!self || !self->mCanvasActive) {
        return;
    }
    self->mCanvasActive = false;
    SDL_SetRenderTarget(self->mRenderer, nullptr);
    SDL_RenderSetScale(self->mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(self->mRenderer, nullptr);
    SDL_RenderSetClipRect(self->mRenderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(self->mRenderer, &width, &height);
    // The pointer maps through the same rectangle: the whole output is the
    // design space scaled by mScaleX and mScaleY.
    const SDL_Rect dest{0, 0, width, height};
    SDL_RenderCopy(self->mRenderer, self->mCanvas, nullptr, &dest);
    SDL_RenderSetScale(self->mRenderer, mScaleX, mScaleY);
}

bool TRenderer::CanvasActive() {
    return gRenderer && gRenderer->mCanvasActive;
}

bool TRenderer::BeginStill() {
    TRenderer* self = gRenderer;
    if (!self || !self->mRenderer || self->mStillActive) {
        return false;
    }
    SDL_Texture* outer = SDL_GetRenderTarget(self->mRenderer);
    int width = 0;
    int height = 0;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (outer) {
        SDL_QueryTexture(outer, &format, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(self->mRenderer, &width, &height);
    }
    int stillWidth = 0;
    int stillHeight = 0;
    Uint32 stillFormat = 0;
    if (self->mStill &&
        (SDL_QueryTexture(self->mStill, &stillFormat, nullptr, &stillWidth, &stillHeight) != 0 ||
         stillWidth != width || stillHeight != height || stillFormat != format)) {
        DropStill();
    }
    if (!self->mStill) {
        self->mStill =
            SDL_CreateTexture(self->mRenderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!self->mStill) {
            return false;
        }
        // Copied over the target as it stands, like the canvas.
        SDL_SetTextureBlendMode(self->mStill, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(self->mRenderer, self->mStill) != 0) {
        return false;
    }
    self->mStillOuter = outer;
    self->mStillActive = true;
    SDL_SetRenderDrawColor(self->mRenderer, self->mClear[0], self->mClear[1], self->mClear[2], 255);
    SDL_RenderClear(self->mRenderer);
    // What is drawn into it keeps the scale it would have had on the target.
    SDL_RenderSetScale(self->mRenderer, outer ? 1.0f : mScaleX, outer ? 1.0f : mScaleY);
    ++self->mStillBuilds;
    return true;
}

void TRenderer::EndStill() {
    TRenderer* self = gRenderer;
    if (!self || !self->mStillActive) {
        return;
    }
    self->mStillActive = false;
    SDL_SetRenderTarget(self->mRenderer, self->mStillOuter);
    SDL_RenderSetScale(self->mRenderer, DrawScaleX(), DrawScaleY());
}

bool TRenderer::DrawStill() {
    TRenderer* self = gRenderer;
    if (!self || !self->mStill || self->mStillActive) {
        return false;
    }
    SDL_RenderSetScale(self->mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(self->mRenderer, nullptr);
    SDL_RenderSetClipRect(self->mRenderer, nullptr);
    SDL_RenderCopy(self->mRenderer, self->mStill, nullptr, nullptr);
    SDL_RenderSetScale(self->mRenderer, DrawScaleX(), DrawScaleY());
    return true;
}

void TRenderer::DropStill() {
    TRenderer* self = gRenderer;
    if (!self || !self->mStill || self->mStillActive) {
        return;
    }
    SDL_DestroyTexture(self->mStill);
    self->mStill = nullptr;
}

int TRenderer::StillBuilds() {
    return gRenderer ? gRenderer->mStillBuilds : 0;
}

float TRenderer::DrawScaleX() {
    return CanvasActive() ? 1.0f : mScaleX;
}

float TRenderer::DrawScaleY() {
    return CanvasActive() ? 1.0f : mScaleY;
}

void TRenderer::FillRect(const TRect& rect, const TColorF& color) {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer, ChannelByte(color.r), ChannelByte(color.g),
                           ChannelByte(color.b), ChannelByte(color.a));
    const SDL_Rect sdlRect{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer, &sdlRect);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

void TRenderer::DrawRectFrame(int x, int y, int w, int h, const TColorF& color) {
    if (x >= 0 && y >= 0) {
        FillRect(TRect{x, y, w, 1}, color);
    }
    if (x >= 0 && y + h - 1 >= 0) {
        FillRect(TRect{x, y + h - 1, w, 1}, color);
    }
    if (x >= 0 && y >= 0) {
        FillRect(TRect{x, y, 1, h}, color);
    }
    if (x + w - 1 >= 0 && y >= 0) {
        FillRect(TRect{x + w - 1, y, 1, h}, color);
    }
}

void TRenderer::SetRenderViewportAndScale(float x, float y, float sx, float sy) {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    gRenderer->mViewportX = static_cast<int>(x);
    gRenderer->mViewportY = static_cast<int>(y);
    // SDL keeps the viewport in pixels, converted with the scale current when it
    // is set: setting it under the screen scale keeps the origin in design units
    // even when a scope is already open.
    SDL_RenderSetScale(renderer, DrawScaleX(), DrawScaleY());
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    viewport.x = gRenderer->mViewportX;
    viewport.y = gRenderer->mViewportY;
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetScale(renderer, DrawScaleX() * sx, DrawScaleY() * sy);
}

void TRenderer::ResetRenderViewportAndScale() {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    SDL_RenderSetScale(renderer, DrawScaleX(), DrawScaleY());
    SDL_RenderSetViewport(renderer, nullptr);
    gRenderer->mViewportX = 0;
    gRenderer->mViewportY = 0;
}

RenderViewportScope::RenderViewportScope(float x, float y, float sx, float sy) {
    TRenderer::SetRenderViewportAndScale(x, y, sx, sy);
}

RenderViewportScope::~RenderViewportScope() {
    TRenderer::ResetRenderViewportAndScale();
}
