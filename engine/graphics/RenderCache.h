#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;

// A picture of drawing that seldom changes, kept in a texture and put back in
// one copy a frame. The owner draws its content between BeginBuild and
// EndBuild exactly as it would draw it live; Draw then gives the same pixels
// over whatever lies below, half-transparent edges included.
//
// Blending into a transparent texture leaves premultiplied colour behind,
// which the software renderer cannot blend as such; EndBuild reads the area
// back once and stores it with straight alpha, so the copy blends like the
// live drawing did.
//
// The copy is split into runs of blocks so that opaque parts copy without
// blending and clear parts cost nothing.
//
// Only drawing at scale 1 through an unshifted viewport is cached (the frame
// canvas, a plain window): CanCache says whether the renderer stands so now.
class TRenderCache final {
public:
    TRenderCache() = default;
    ~TRenderCache();
    TRenderCache(const TRenderCache&) = delete;
    TRenderCache& operator=(const TRenderCache&) = delete;

    // Whether the current target can be cached: scale 1, viewport at the origin.
    static bool CanCache();

    // The picture is current for this area of the current target: built and
    // not invalidated, its textures alive, the renderer's targets not reset
    // since, and the target still of the size it was built for.
    bool IsCurrent(const TRect& area) const;
    void Invalidate() { mValid = false; }
    // Drops the textures (the next build makes them again, even after a failure).
    void Release();

    // Sends drawing into the cache for the area (clipped to the target).
    // False (nothing redirected) when no cache texture can be made: draw live.
    bool BeginBuild(const TRect& area);
    // Puts the target, viewport, scale and clip back and makes the picture.
    // False when the picture could not be made (it is not current then).
    bool EndBuild();
    // Copies the picture over the area; nothing when it is not built.
    void Draw() const;

    // Redraws parts of a current picture. After BeginUpdate the owner calls
    // BeginPart for each changed rectangle and draws, into it, everything
    // that overlaps it in the order of a full build; EndUpdate reads back
    // only those rectangles. False from BeginUpdate (nothing redirected) when
    // the picture is not current: build it whole. At most kMaxParts parts;
    // BeginPart says false past that and the update fails (not current).
    static constexpr int kMaxParts = 64;
    bool BeginUpdate();
    bool BeginPart(const TRect& rect);
    bool EndUpdate();

    // How many pictures were built whole, and how many updated in parts
    // (tests count rebuilds).
    int GetBuildCount() const { return mBuildCount; }
    int GetUpdateCount() const { return mUpdateCount; }

private:
    bool MakeTextures(int width, int height);

    RefHandle<TTexture> mTarget;  // drawn into while building
    RefHandle<TTexture> mPicture; // straight alpha, copied every frame
    int mWidth = 0;
    int mHeight = 0;
    TRect mArea;
    bool mValid = false;
    bool mBuilding = false;
    // No textures could be made, or the picture could not be read back or
    // filled: not tried again on this renderer (nor logged every frame) until
    // Release.
    bool mFailed = false;
    uint32_t mFailedGeneration = 0;
    uint32_t mGeneration = 0;
    int mBuildCount = 0;
    int mUpdateCount = 0;
    // The picture's pixels, straight alpha, kept for updates in parts.
    std::vector<uint32_t> mPixels;
    // The parts of the update under way, clipped to the area.
    TRect mParts[kMaxParts];
    int mPartCount = 0;
    bool mUpdating = false;
    bool mPartsOverflow = false;
    // Reads a part of the area back into mPixels, straight alpha; puts a
    // part of mPixels into the picture (logged on failure).
    bool ReadBack(SDL_Renderer* renderer, const TRect& part);
    bool Upload(const TRect& part);
    // Nothing more is tried on this renderer (nor logged every frame) until
    // its targets are reset or Release.
    void Fail();
    // Redirects drawing to the target texture, keeping what it found.
    bool Redirect(SDL_Renderer* renderer);
    // Puts back what Redirect found.
    void Restore(SDL_Renderer* renderer);
    // Clips to rect within the enclosing clip found by Redirect.
    void ClipTo(SDL_Renderer* renderer, const TRect& rect);
    // The picture in runs of blocks along each block row: copied as they are
    // where every pixel is opaque, blended where some are not, skipped where
    // all are clear. Bounded by the area, whatever was drawn into it.
    struct TSpan {
        TRect rect;
        bool opaque = false;
    };
    std::vector<TSpan> mSpans;
    // Each block's kind, row by row: 0 clear, 1 opaque, 2 part-covered.
    std::vector<uint8_t> mBlocks;
    int mBlockColumns = 0;
    void ClassifyBlocks(const TRect& pixels);
    void BuildSpans();

    // The renderer state BeginBuild found, put back by EndBuild.
    struct TSaved {
        void* target = nullptr;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool clip = false;
        TRect clipRect;
        TRect viewport;
    } mSaved;
};
