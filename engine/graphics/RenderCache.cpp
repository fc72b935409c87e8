/*
 * Caches drawing in a texture. BeginBuild saves the renderer state, redirects it to mTarget,
 * clears it transparent and clips to the area; the owner draws; EndBuild restores the renderer,
 * reads the area into mPixels with alpha divided out, uploads it into mPicture and sorts 32-pixel
 * blocks into spans. BeginUpdate, BeginPart and EndUpdate repeat this for listed rectangles only,
 * reusing mPixels and mBlocks. Draw copies the spans onto the current target, opaque ones without
 * blending. Textures are kept while the target size holds, and a failure is remembered per targets
 * generation so it is not retried every frame.
 */
#include "engine/graphics/RenderCache.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace {

// The size of what is drawn into now: the target texture, else the output.
bool TargetSize(SDL_Renderer* renderer, int& width, int& height) {
    // A failed query gives false, and callers then refuse to cache.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        return SDL_QueryTexture(target, nullptr, nullptr, &width, &height) == 0;
    }
    return SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
}

// What two rectangles share; empty when nothing.
TRect Intersect(const TRect& a, const TRect& b) {
    const SDL_Rect first{a.x, a.y, a.w, a.h};
    const SDL_Rect second{b.x, b.y, b.w, b.h};
    SDL_Rect both{};
    // SDL also reports no intersection when either input is empty, so a zero-sized rectangle
    // yields an empty TRect.
    if (SDL_IntersectRect(&first, &second, &both) != SDL_TRUE) {
        return TRect{};
    }
    return TRect{both.x, both.y, both.w, both.h};
}

// Side of the square blocks the picture is classified in; blocks on the right and bottom edges are
// cut to the area.
constexpr int kBlock = 32;

// Blending into a transparent target leaves colour times alpha; the copy
// blends straight colour, so each part-covered pixel is divided back.
void UnpremultiplyPixel(uint32_t& pixel) {
    // Example: 0x80404040 has a=128 and channels 64, and (64*255+64)/128 = 128 gives 0x80808080.
    // The a/2 term rounds to nearest, and min caps channels that premultiplication left above
    // alpha.
    const uint32_t a = pixel >> 24;
    if (a == 255) {
        return;
    }
    // Fully clear pixels become all zero, whatever colour blending left in them.
    if (a == 0) {
        pixel = 0;
        return;
    }
    auto channel = [a](uint32_t value) {
        return std::min<uint32_t>(255, (value * 255 + a / 2) / a);
    };
    pixel = (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) |
            (channel((pixel >> 8) & 0xFF) << 8) | channel(pixel & 0xFF);
}

// A rectangle of an image whose rows are stride pixels apart.
void Unpremultiply(uint32_t* pixels, int stride, const TRect& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        // The product is taken in size_t so large offsets do not overflow int.
        uint32_t* row = pixels + static_cast<size_t>(y) * stride + rect.x;
        for (int x = 0; x < rect.w; ++x) {
            UnpremultiplyPixel(row[x]);
        }
    }
}

} // namespace

TRenderCache::~TRenderCache() = default;

// Refuses any scale other than exactly 1, and any viewport that is shifted or smaller than the
// whole target.
bool TRenderCache::CanCache() {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!renderer) {
        return false;
    }
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1.0f || scaleY != 1.0f) {
        return false;
    }
    int width = 0;
    int height = 0;
    if (!TargetSize(renderer, width, height)) {
        return false;
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    return viewport.x == 0 && viewport.y == 0 && viewport.w == width && viewport.h == height;
}

bool TRenderCache::IsCurrent(const TRect& area) const {
    SDL_Renderer* renderer = TRenderer::Get();
    // A generation differing from TargetsGeneration means the renderer's targets were reset since
    // the build, and the picture is stale.
    if (!mValid || mBuilding || !renderer || !mPicture.Get() || !mPicture->GetSdlTexture() ||
        mGeneration != TRenderer::TargetsGeneration()) {
        return false;
    }
    int width = 0;
    int height = 0;
    // The area is clipped the way BeginBuild clipped it, so the same unclipped request compares
    // equal to mArea.
    return TargetSize(renderer, width, height) && width == mWidth && height == mHeight &&
           Intersect(area, TRect{0, 0, width, height}) == mArea;
}

// Also clears mFailed, so the next build tries again, and gives the pixel memory back instead of
// only emptying the vector.
void TRenderCache::Release() {
    mTarget = RefHandle<TTexture>();
    mPicture = RefHandle<TTexture>();
    mWidth = 0;
    mHeight = 0;
    mValid = false;
    mFailed = false;
    mPixels.clear();
    mPixels.shrink_to_fit();
}

bool TRenderCache::MakeTextures(int width, int height) {
    // A remembered failure blocks retries until TargetsGeneration moves on or Release clears
    // mFailed.
    if (mFailed && mFailedGeneration == TRenderer::TargetsGeneration()) {
        return false;
    }
    const bool alive =
        mTarget.Get() && mTarget->GetSdlTexture() && mPicture.Get() && mPicture->GetSdlTexture();
    // Both textures are alive and the size is the same: they are reused across builds.
    if (alive && width == mWidth && height == mHeight) {
        return true;
    }
    mTarget = TTexture::CreateBlank(width, height, 2);
    mPicture = TTexture::CreateBlank(width, height, 0);
    if (!mTarget.Get() || !mTarget->GetSdlTexture() || !mPicture.Get() ||
        !mPicture->GetSdlTexture()) {
        LogLine("No drawing cache of %dx%d, drawing live: %s", width, height, SDL_GetError());
        // Release clears mFailed, so Fail must come after it for this failure to be remembered.
        Release();
        Fail();
        return false;
    }
    mWidth = width;
    mHeight = height;
    SDL_SetTextureBlendMode(mPicture->GetSdlTexture(), SDL_BLENDMODE_BLEND);
    // Copies use the same source and destination rectangles, so nearest scaling keeps the pixels
    // exact.
    SDL_SetTextureScaleMode(mPicture->GetSdlTexture(), SDL_ScaleModeNearest);
    return true;
}

bool TRenderCache::Redirect(SDL_Renderer* renderer) {
    // Everything this method changes is saved before the target switch, so that Restore can put it
    // all back.
    mSaved.target = SDL_GetRenderTarget(renderer);
    SDL_RenderGetScale(renderer, &mSaved.scaleX, &mSaved.scaleY);
    SDL_Rect rect;
    SDL_RenderGetViewport(renderer, &rect);
    mSaved.viewport = TRect{rect.x, rect.y, rect.w, rect.h};
    mSaved.clip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &rect);
    mSaved.clipRect = TRect{rect.x, rect.y, rect.w, rect.h};
    if (SDL_SetRenderTarget(renderer, mTarget->GetSdlTexture()) != 0) {
        LogLine("Cannot draw into the drawing cache: %s", SDL_GetError());
        return false;
    }
    // On the cache texture, scale 1 and a full viewport make drawn coordinates equal pixel
    // coordinates.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    return true;
}

void TRenderCache::ClipTo(SDL_Renderer* renderer, const TRect& rect) {
    // An enclosing clip stays in force, as it would live.
    SDL_Rect clip{rect.x, rect.y, rect.w, rect.h};
    if (mSaved.clip) {
        const SDL_Rect outer{mSaved.clipRect.x, mSaved.clipRect.y, mSaved.clipRect.w,
                             mSaved.clipRect.h};
        SDL_Rect both;
        if (SDL_IntersectRect(&clip, &outer, &both) == SDL_TRUE) {
            clip = both;
        } else {
            // With no overlap, an empty rectangle is used instead of null, because null would turn
            // clipping off.
            clip = SDL_Rect{rect.x, rect.y, 0, 0};
        }
    }
    SDL_RenderSetClipRect(renderer, &clip);
}

void TRenderCache::Restore(SDL_Renderer* renderer) {
    SDL_SetRenderTarget(renderer, static_cast<SDL_Texture*>(mSaved.target));
    // Set at scale 1: SDL keeps the viewport and the clip in scaled units.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    const SDL_Rect viewport{mSaved.viewport.x, mSaved.viewport.y, mSaved.viewport.w,
                            mSaved.viewport.h};
    SDL_RenderSetViewport(renderer, &viewport);
    const SDL_Rect clip{mSaved.clipRect.x, mSaved.clipRect.y, mSaved.clipRect.w, mSaved.clipRect.h};
    SDL_RenderSetClipRect(renderer, mSaved.clip ? &clip : nullptr);
    // The saved scale goes back last, after the viewport and clip were set in unscaled units.
    SDL_RenderSetScale(renderer, mSaved.scaleX, mSaved.scaleY);
}

bool TRenderCache::BeginBuild(const TRect& area) {
    SDL_Renderer* renderer = TRenderer::Get();
    // Dropped at once, so even a refused build leaves the old picture not current.
    mValid = false;
    if (mBuilding || mUpdating || !renderer || !CanCache()) {
        return false;
    }
    int width = 0;
    int height = 0;
    if (!TargetSize(renderer, width, height)) {
        return false;
    }
    const TRect clipped = Intersect(area, TRect{0, 0, width, height});
    // An area wholly outside the target clips to zero width and refuses the build.
    if (clipped.w <= 0 || !MakeTextures(width, height) || !Redirect(renderer)) {
        return false;
    }
    // What lies outside the area is never copied: no need to draw it.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // The clear uses transparent black with the clip off, so the whole target starts clear; the
    // caller's draw colour is put back afterwards.
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    ClipTo(renderer, clipped);
    mArea = clipped;
    // Blocks another BeginBuild or BeginUpdate until EndBuild.
    mBuilding = true;
    return true;
}

bool TRenderCache::EndBuild() {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!mBuilding || !renderer) {
        mBuilding = false;
        return false;
    }
    mBuilding = false;
    // One straight-alpha pixel per area pixel, with rows mArea.w apart.
    mPixels.resize(static_cast<size_t>(mArea.w) * static_cast<size_t>(mArea.h));
    const bool read = ReadBack(renderer, mArea);
    // Runs whether or not the read succeeded, so the renderer never stays redirected.
    Restore(renderer);
    if (!read) {
        LogLine("Cannot read the drawing cache back: %s", SDL_GetError());
        Fail();
        return false;
    }
    if (!Upload(mArea)) {
        return false;
    }
    // Sized here once, so that updates in parts allocate nothing.
    mBlockColumns = (mArea.w + kBlock - 1) / kBlock;
    const size_t blocks =
        static_cast<size_t>(mBlockColumns) * static_cast<size_t>((mArea.h + kBlock - 1) / kBlock);
    mBlocks.assign(blocks, 0);
    mSpans.reserve(blocks);
    ClassifyBlocks(mArea);
    BuildSpans();
    mGeneration = TRenderer::TargetsGeneration();
    mValid = true;
    ++mBuildCount;
    return true;
}

// Reads into mPixels at the part's offset with the area's row pitch (4 bytes per ARGB8888 pixel),
// then divides out alpha for that part only.
bool TRenderCache::ReadBack(SDL_Renderer* renderer, const TRect& part) {
    const SDL_Rect rect{part.x, part.y, part.w, part.h};
    const TRect local{part.x - mArea.x, part.y - mArea.y, part.w, part.h};
    uint32_t* at =
        mPixels.data() + static_cast<size_t>(local.y) * mArea.w + static_cast<size_t>(local.x);
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, at, mArea.w * 4) != 0) {
        return false;
    }
    Unpremultiply(mPixels.data(), mArea.w, local);
    return true;
}

// Takes the part out of mPixels with the same offset and pitch as ReadBack; on failure the picture
// stops being current and the failure is remembered.
bool TRenderCache::Upload(const TRect& part) {
    const SDL_Rect rect{part.x, part.y, part.w, part.h};
    const uint32_t* at = mPixels.data() + static_cast<size_t>(part.y - mArea.y) * mArea.w +
                         static_cast<size_t>(part.x - mArea.x);
    if (SDL_UpdateTexture(mPicture->GetSdlTexture(), &rect, at, mArea.w * 4) != 0) {
        LogLine("Cannot fill the drawing cache: %s", SDL_GetError());
        mValid = false;
        Fail();
        return false;
    }
    return true;
}

void TRenderCache::Fail() {
    mFailed = true;
    // Tied to the current generation, so a targets reset lets MakeTextures try again.
    mFailedGeneration = TRenderer::TargetsGeneration();
}

bool TRenderCache::BeginUpdate() {
    SDL_Renderer* renderer = TRenderer::Get();
    // Also requires mPixels at the current area size, since it holds the rest of the picture that
    // the parts merge into.
    if (mBuilding || mUpdating || !renderer || !CanCache() || !IsCurrent(mArea) || !mTarget.Get() ||
        !mTarget->GetSdlTexture() ||
        mPixels.size() != static_cast<size_t>(mArea.w) * static_cast<size_t>(mArea.h)) {
        return false;
    }
    if (!Redirect(renderer)) {
        return false;
    }
    mUpdating = true;
    mPartCount = 0;
    mPartsOverflow = false;
    return true;
}

bool TRenderCache::BeginPart(const TRect& rect) {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!mUpdating || !renderer) {
        return false;
    }
    // Once all parts are used, overflow is flagged and EndUpdate gives up, leaving the picture not
    // current.
    if (mPartCount == kMaxParts) {
        mPartsOverflow = true;
        return false;
    }
    // Clipping to the area keeps reads and uploads inside mPixels; a part outside the area is
    // refused without using a slot.
    const TRect part = Intersect(rect, mArea);
    if (part.w <= 0 || part.h <= 0) {
        return false;
    }
    mParts[mPartCount++] = part;
    // Cleared as the whole target was before a build; a clear would ignore the clip.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer, nullptr);
    // With blending off, the transparent fill replaces what the last build left instead of
    // blending with it.
    TRenderer::FillRect(part, TColorF{0.0f, 0.0f, 0.0f, 0.0f});
    SDL_SetRenderDrawBlendMode(renderer, blend);
    // The owner's drawing for this part is then clipped to it, within any enclosing clip.
    ClipTo(renderer, part);
    return true;
}

bool TRenderCache::EndUpdate() {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!mUpdating || !renderer) {
        mUpdating = false;
        return false;
    }
    mUpdating = false;
    // Each part is divided at once: a later part read over this one brings
    // its overlap back premultiplied, and it is divided once again then.
    bool read = !mPartsOverflow;
    // Overflow skips every read, since the picture would be only partly redrawn.
    for (int i = 0; read && i < mPartCount; ++i) {
        read = ReadBack(renderer, mParts[i]);
    }
    Restore(renderer);
    if (!read) {
        mValid = false;
        // Overflow is no renderer failure and is not remembered, so the next full build goes
        // ahead.
        if (!mPartsOverflow) {
            LogLine("Cannot read the drawing cache back: %s", SDL_GetError());
            Fail();
        }
        return false;
    }
    // Each part uploads and reclassifies only the blocks it touches; the spans are then rebuilt
    // whole from mBlocks.
    for (int i = 0; i < mPartCount; ++i) {
        if (!Upload(mParts[i])) {
            return false;
        }
        ClassifyBlocks(mParts[i]);
    }
    BuildSpans();
    ++mUpdateCount;
    return true;
}

void TRenderCache::ClassifyBlocks(const TRect& pixels) {
    // Block range from the part's corners relative to the area: an area at x=10 and a part at
    // x=40, w=30 give columns (40-10)/32 = 0 through (69-10)/32 = 1.
    const int bx0 = (pixels.x - mArea.x) / kBlock;
    const int by0 = (pixels.y - mArea.y) / kBlock;
    const int bx1 = (pixels.x + pixels.w - 1 - mArea.x) / kBlock;
    const int by1 = (pixels.y + pixels.h - 1 - mArea.y) / kBlock;
    for (int row = by0; row <= by1; ++row) {
        const int by = row * kBlock;
        const int bh = std::min(kBlock, mArea.h - by);
        for (int column = bx0; column <= bx1; ++column) {
            const int bx = column * kBlock;
            const int bw = std::min(kBlock, mArea.w - bx);
            bool anyCovered = false;
            bool allOpaque = true;
            for (int y = by; y < by + bh; ++y) {
                const uint32_t* line = mPixels.data() + static_cast<size_t>(y) * mArea.w + bx;
                for (int x = 0; x < bw; ++x) {
                    const uint32_t a = line[x] >> 24;
                    anyCovered = anyCovered || a != 0;
                    allOpaque = allOpaque && a == 255;
                }
            }
            // 0 when every alpha is 0, 1 when every alpha is 255, otherwise 2.
            mBlocks[static_cast<size_t>(row) * mBlockColumns + column] = !anyCovered ? 0
                                                                         : allOpaque ? 1
                                                                                     : 2;
        }
    }
}

// Walks the blocks row by row and merges neighbours of the same non-clear kind into one span; a
// clear block breaks the run, and runs never cross rows. Kinds 1,1,0,2 in a row give a 64-wide
// opaque span and a blended one.
void TRenderCache::BuildSpans() {
    mSpans.clear();
    size_t index = 0;
    for (int by = 0; by < mArea.h; by += kBlock) {
        const int bh = std::min(kBlock, mArea.h - by);
        int kind = 0;
        for (int bx = 0; bx < mArea.w; bx += kBlock, ++index) {
            const int bw = std::min(kBlock, mArea.w - bx);
            const int block = mBlocks[index];
            if (block != 0 && block == kind && !mSpans.empty()) {
                mSpans.back().rect.w += bw;
            } else if (block != 0) {
                mSpans.push_back(TSpan{TRect{mArea.x + bx, mArea.y + by, bw, bh}, block == 1});
            }
            kind = block;
        }
    }
}

void TRenderCache::Draw() const {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!mValid || !renderer || !mPicture.Get() || !mPicture->GetSdlTexture()) {
        return;
    }
    SDL_Texture* texture = mPicture->GetSdlTexture();
    // Each copy keeps the blend mode it was queued with: opaque runs first,
    // then the blended ones, two switches a frame.
    for (const bool opaque : {true, false}) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const TSpan& span : mSpans) {
            if (span.opaque == opaque) {
                const SDL_Rect rect{span.rect.x, span.rect.y, span.rect.w, span.rect.h};
                // Source and destination are the same rectangle, because the picture lies where it
                // was drawn.
                SDL_RenderCopy(renderer, texture, &rect, &rect);
            }
        }
    }
}
