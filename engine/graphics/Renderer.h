#pragma once

#include "engine/graphics/Color.h"
#include "engine/graphics/DrawObject.h"

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

// Decides from measured presents whether presenting really waits for the
// display: a driver may report vsync while its presents return at once (a
// compositor that drops frames, a virtual display). Trusted only while the
// recent presents take at least half a display interval on average.
class TVsyncJudge final {
public:
    void SetReported(bool reported) { mReported = reported; }
    void SetIntervalMs(double intervalMs) { mIntervalMs = intervalMs > 1.0 ? intervalMs : 1.0; }
    void AddPresent(double milliseconds);
    bool Trusted() const;

private:
    static constexpr int kWarmUp = 8;
    bool mReported = false;
    double mIntervalMs = 1000.0 / 60.0;
    double mAverageMs = 0.0;
    int mSamples = 0;
};

// The program-wide holder of the SDL renderer everything is drawn through.
class TRenderer final {
public:
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    // Destroys the current renderer (textures first) and makes a new one on the
    // window: accelerated, vsync and target textures, else software with target
    // textures. False (logged with SDL's error) when neither can be made.
    static bool Recreate(SDL_Window* window);
    // Takes over a renderer made elsewhere (tests: a software renderer on a
    // surface). The holder destroys it like its own.
    static void Adopt(SDL_Renderer* renderer);
    // Releases every texture's SDL texture, then destroys the renderer and the holder.
    static void Destroy();

    static TRenderer* Instance(); // null before Recreate/Adopt
    static SDL_Renderer* Get();   // null when there is no renderer

    // True when the SDL driver's name is exactly "direct3d".
    static bool IsDirect3D();
    // Whether render-target textures come out upside down. SDL 2.26 never
    // flips them on any driver, so code that would negate a vertical value for
    // a flipping driver takes the plain branch.
    static bool RenderTargetsFlipped() { return false; }
    // Whether presenting waits for the display (never trusted for a software
    // renderer); the frame loop yields when not.
    static bool HasVsync();
    // True when every pixel is rasterised by the CPU: SDL's software renderer,
    // or OpenGL on Mesa's llvmpipe, softpipe or swrast. The frame loop then
    // draws less often.
    static bool IsSoftwareRasteriser();
    // Whether an OpenGL renderer string names a CPU rasteriser.
    static bool IsSoftwareGlRenderer(const char* glRenderer);
    // Presents the window and measures the present for HasVsync.
    static void Present();

    // Every frame is drawn at design size into one canvas and reaches the
    // window in a single scaled copy (the only one the scale-quality hint
    // filters). BeginCanvas makes it the target at scale 1 and clears it
    // unless told the frame covers every pixel; false (drawing goes straight
    // to the window at the screen scale, cleared likewise) when no canvas can
    // be made or the window is the design size, where the copy would change
    // nothing. EndCanvas copies it over the whole output.
    static bool BeginCanvas(uint8_t r, uint8_t g, uint8_t b, bool clear = true);
    static void EndCanvas();
    // Whether a window at the design size is drawn straight onto (on unless
    // a comparison turns it off).
    static void SetDirectAtDesignSize(bool direct);
    static bool CanvasActive();

    // A still picture of part of a frame, drawn once and shown again while
    // what it holds cannot change (a paused game under an overlay).
    // BeginStill sends drawing into it, cleared with the frame's colour, at
    // the scale of the target it replaces; false leaves the target as it was.
    static bool BeginStill();
    static void EndStill();
    // Copies the still over the whole target; false when there is none.
    static bool DrawStill();
    // Frees it (it is as large as the frame).
    static void DropStill();
    // Stills drawn since the renderer was made (tests).
    static int StillBuilds();
    // Design units to target pixels for what is drawn now: 1 inside the
    // canvas, the screen scale outside it.
    static float DrawScaleX();
    static float DrawScaleY();

    // Fills in the renderer's colour; the previous draw colour is restored.
    static void FillRect(const TRect& rect, const TColorF& color);
    // A one-pixel frame; an edge whose start lies left of or above the origin is skipped.
    static void DrawRectFrame(int x, int y, int w, int h, const TColorF& color);
    // Shifts the viewport origin (design units, truncated) and scales on top of
    // the screen scale; rooms and the board draw scenes through it.
    static void SetRenderViewportAndScale(float x, float y, float sx, float sy);
    static void ResetRenderViewportAndScale();

    // Changes whenever what target textures hold may have been lost: a new
    // renderer, or the driver's report that targets (or the device) were reset.
    // Caches kept in target textures compare it with the one they were built under.
    static uint32_t TargetsGeneration();
    static void NoteTargetsReset();

    int GetViewportX() const { return mViewportX; }
    int GetViewportY() const { return mViewportY; }

private:
    explicit TRenderer(SDL_Renderer* renderer);
    ~TRenderer();
    // The frame goes straight onto the window; always false (no canvas).
    bool BeginWindowFrame(bool clear);

    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mCanvas = nullptr;
    int mCanvasWidth = 0;
    int mCanvasHeight = 0;
    bool mCanvasActive = false;
    bool mCanvasFailed = false;
    SDL_Texture* mStill = nullptr;
    SDL_Texture* mStillOuter = nullptr; // the target the still replaced
    bool mStillActive = false;
    int mStillBuilds = 0;
    uint8_t mClear[3] = {0, 0, 0};
    TVsyncJudge mVsyncJudge;
    int mViewportX = 0;
    int mViewportY = 0;
    bool mIsDirect3D = false;
    bool mVsync = false;
    bool mSoftwareRasteriser = false;
};

// Sets a viewport and scale for its lifetime and resets them on the way out.
class RenderViewportScope final {
public:
    RenderViewportScope(float x, float y, float sx, float sy);
    ~RenderViewportScope();
    RenderViewportScope(const RenderViewportScope&) = delete;
    RenderViewportScope& operator=(const RenderViewportScope&) = delete;
};
