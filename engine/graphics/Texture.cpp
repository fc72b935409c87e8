/*
 * Turns picture files into shared SDL textures and draws them with a 2×3 transform taken from
 * DrawParams. Plain pictures load through TPicturePrefetch, trying .png and then .jpg. Lockable
 * pictures combine a colour file with a mask file whose red channel becomes the texture's opacity.
 * GetCached and GetCachedLockable look names up in a cache of weak handles, so a texture is shared
 * while someone holds it and reloaded after. Each TTexture registers itself in a live set, which
 * lets ReleaseAllSdlTextures drop every SDL texture before the renderer goes. Hit-test alpha maps
 * are built lazily on the first GetAlphaAt, by reading the file again.
 */
#include "engine/graphics/Texture.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/graphics/PicturePrefetch.h"
#include "engine/graphics/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

// Read only while a plain picture loads, so changing either flag affects later loads only;
// lockable loads always fill the alpha map.
bool mBuildAlphaMap = true;
bool mBuildColorMap = false;

namespace {

// Every texture alive, so that their SDL textures can go before the renderer.
// Never freed: textures held by statics may die after every other static.
std::unordered_set<TTexture*>& LiveTextures() {
    // Each TTexture constructor adds itself and each destructor removes itself, so the set holds
    // only pointers to live objects.
    static auto* live = new std::unordered_set<TTexture*>;
    return *live;
}

// Keys are the names exactly as callers pass them, before any separator normalising, so "a\b" and
// "a/b" get separate entries. Weak handles keep nothing alive; an expired entry is only removed
// when the same name is looked up again.
std::unordered_map<std::string, WeakRefHandle<TTexture>>& Cache() {
    static std::unordered_map<std::string, WeakRefHandle<TTexture>> cache;
    return cache;
}

// Maps 0..1 to a byte, truncating: 0.5 gives 127.5 and then 127. The negated test sends negatives
// and NaN to 0.
Uint8 ChannelByte(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<Uint8>(scaled);
}

// Any value outside the three listed modes draws with blending off.
SDL_BlendMode ToSdlBlend(int mode) {
    switch (mode) {
    case BlendMode::AlphaBlend:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Modulate:
        return SDL_BLENDMODE_MOD;
    default:
        return SDL_BLENDMODE_NONE;
    }
}

// The name is taken by value, so the caller's string is left untouched.
std::string NormaliseName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Whether the last component of a name carries an extension.
bool HasExtension(const std::string& name) {
    // "a/b.png" has an extension; "dir.v2/file" has none, because its last dot comes before the
    // last slash.
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Directories and missing paths both give false.
bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads surface pixels in their own format, as SDL_GetRGBA reports them.
class SurfaceReader final {
public:
    // Locks only when SDL requires it, and the destructor unlocks only what this constructor
    // locked, so the reader must outlive every read it serves.
    explicit SurfaceReader(SDL_Surface* surface) : mSurface(surface) {
        mLocked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    }
    ~SurfaceReader() {
        if (mLocked) {
            SDL_UnlockSurface(mSurface);
        }
    }
    SurfaceReader(const SurfaceReader&) = delete;
    SurfaceReader& operator=(const SurfaceReader&) = delete;

    // Returns the packed pixel value for SDL_GetRGBA. 3-byte pixels are assembled by byte order,
    // since no 24-bit integer type exists. No bounds check: x and y must lie inside the surface.
    Uint32 Pixel(int x, int y) const {
        const int bpp = mSurface->format->BytesPerPixel;
        const Uint8* p =
            static_cast<const Uint8*>(mSurface->pixels) + y * mSurface->pitch + x * bpp;
        switch (bpp) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                return static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2];
            }
            return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 |
                   static_cast<Uint32>(p[2]) << 16;
        default:
            return *reinterpret_cast<const Uint32*>(p);
        }
    }
    void Rgba(int x, int y, Uint8* r, Uint8* g, Uint8* b, Uint8* a) const {
        SDL_GetRGBA(Pixel(x, y), mSurface->format, r, g, b, a);
    }
    // A palette image's red for the index at (x, y), or -1 without palette.
    int PaletteRed(int x, int y) const {
        const SDL_Palette* palette = mSurface->format->palette;
        if (!palette) {
            return -1;
        }
        // Only the first byte of the pixel is used as the palette index.
        const Uint8 index = static_cast<const Uint8*>(
            mSurface->pixels)[y * mSurface->pitch + x * mSurface->format->BytesPerPixel];
        // An index past the palette's colours reads as red 0.
        return index < palette->ncolors ? palette->colors[index].r : 0;
    }

    // One alpha byte per pixel, row after row, as SDL_GetRGBA reports it. The
    // formats SDL_image hands out are read straight from the pixel rows in one
    // pass: no alpha channel (every pixel opaque), 32-bit with an 8-bit alpha,
    // and 8-bit palette images (through a table of the palette's alphas). Any
    // other format goes through SDL_GetRGBA pixel by pixel.
    void AlphaMap(std::vector<uint8_t>& out) const {
        const int w = mSurface->w;
        const int h = mSurface->h;
        const SDL_PixelFormat* format = mSurface->format;
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        // Without a palette or an alpha mask, SDL_GetRGBA would report 255 for every pixel.
        if (!format->palette && format->Amask == 0) {
            out.assign(count, static_cast<uint8_t>(255));
            return;
        }
        out.resize(count);
        // Aloss of 0 means a full 8-bit alpha. With Amask 0xFF000000 and Ashift 24, the pixel
        // 0x80FFFFFF yields 0x80. memcpy avoids unaligned 32-bit reads.
        if (format->BytesPerPixel == 4 && !format->palette && format->Aloss == 0) {
            const Uint32 mask = format->Amask;
            const int shift = format->Ashift;
            for (int y = 0; y < h; ++y) {
                const Uint8* row = RowAt(y);
                uint8_t* dest = &out[static_cast<size_t>(y) * static_cast<size_t>(w)];
                for (int x = 0; x < w; ++x) {
                    Uint32 pixel;
                    std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof(pixel));
                    dest[x] = static_cast<uint8_t>((pixel & mask) >> shift);
                }
            }
            return;
        }
        if (format->palette && format->BitsPerPixel == 8 && format->BytesPerPixel == 1) {
            // Indices past the palette read as 0, as SDL_GetRGBA gives them.
            uint8_t alphas[256] = {};
            // The min keeps a palette reporting more than 256 colours from overrunning the table.
            const int colors = std::min(format->palette->ncolors, 256);
            for (int i = 0; i < colors; ++i) {
                alphas[i] = format->palette->colors[i].a;
            }
            for (int y = 0; y < h; ++y) {
                const Uint8* row = RowAt(y);
                uint8_t* dest = &out[static_cast<size_t>(y) * static_cast<size_t>(w)];
                for (int x = 0; x < w; ++x) {
                    dest[x] = alphas[row[x]];
                }
            }
            return;
        }
        // The slow path for everything else: 16-bit, 24-bit with alpha, or palettes not packed one
        // byte per pixel.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Uint8 r, g, b, a;
                Rgba(x, y, &r, &g, &b, &a);
                out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = a;
            }
        }
    }

private:
    // Rows are found through pitch, since a row may be padded past w × BytesPerPixel.
    const Uint8* RowAt(int y) const {
        return static_cast<const Uint8*>(mSurface->pixels) +
               static_cast<size_t>(y) * static_cast<size_t>(mSurface->pitch);
    }

    SDL_Surface* mSurface;
    bool mLocked = false;
};

// Whether every pixel of the surface is opaque by its format: no alpha
// channel, no colour key, a palette (if any) of opaque colours only.
bool OpaqueByFormat(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    // A colour key makes some pixels transparent even when the format has no alpha channel.
    if (SDL_HasColorKey(surface)) {
        return false;
    }
    if (!format->palette) {
        return format->Amask == 0;
    }
    for (int i = 0; i < format->palette->ncolors; ++i) {
        if (format->palette->colors[i].a != 255) {
            return false;
        }
    }
    return true;
}

// SDL_CreateTextureFromSurface converts a picture the renderer cannot take as
// it is (palette, grey, 24-bit: the full-screen pictures among them) into a
// temporary copy of the whole picture first, then copies that into the
// texture. On the software renderer an opaque picture of that kind is
// converted straight into the texture's own pixels instead, in a format
// without alpha: SDL blends such a texture at a given opacity about ten times
// faster than one with an alpha channel (the screen shades). Anything else
// goes the usual way.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    // The BytesPerPixel test comes first, so 32-bit surfaces skip the renderer query. All three
    // conditions must hold for the direct path.
    SDL_RendererInfo info{};
    const bool direct = surface->format->BytesPerPixel != 4 &&
                        SDL_GetRendererInfo(renderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0 && OpaqueByFormat(surface);
    if (!direct) {
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    // RGB888 has no alpha channel, which is what lets the software blitter take its faster opaque
    // path later.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    // Any failure on the direct path falls back to SDL_CreateTextureFromSurface, so a texture
    // still results whenever SDL can make one.
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    // Wraps the locked texture memory in a surface, so that the blit converts the picture straight
    // into the texture with no intermediate copy. The wrapper does not own the pixels.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface->w, surface->h, 32,
                                                             pitch, SDL_PIXELFORMAT_RGB888);
    // A plain copy; the caller frees the surface right after.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    // The blit does the format conversion, for example from palette indices or 24-bit pixels into
    // RGB888.
    const bool copied = target && SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
    // The wrapper is freed before unlocking, because the locked pointer is valid only until
    // SDL_UnlockTexture.
    SDL_FreeSurface(target);
    SDL_UnlockTexture(texture);
    if (!copied) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    return texture;
}

} // namespace

// Row 2 holds the translation. The result keeps a's translation unchanged and multiplies only the
// 2×2 parts, so b's translation never enters. Column 2 of rows 0 and 1 is forced to 0.
Matrix3 Matrix3::Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 result;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            result.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c];
        }
        result.m[r][2] = 0.0f;
    }
    for (int c = 0; c < 3; ++c) {
        result.m[2][c] = a.m[2][c];
    }
    return result;
}

void Matrix3::Scale(float sx, float sy) {
    Matrix3 diag;
    diag.m[0][0] = sx;
    diag.m[1][1] = sy;
    *this = Multiply(*this, diag);
}

// Translation goes into row 2 after any scaling; a scale of exactly 1 skips the multiply.
DrawParams::DrawParams(float x, float y, float alphaValue, float scale, int drawFlags)
    : alpha(alphaValue), flags(drawFlags) {
    if (scale != 1.0f) {
        matrix.Scale(scale, scale);
    }
    matrix.m[2][0] = x;
    matrix.m[2][1] = y;
}

TTexture::TTexture() {
    // Registration happens even when a later load fails, so failed textures also count as live
    // until destroyed.
    LiveTextures().insert(this);
}

// Delegating to the default constructor registers the object before LoadPlain runs.
TTexture::TTexture(const std::string& name) : TTexture() {
    LoadPlain(name);
}

TTexture::TTexture(const std::string& colorName, const std::string& maskName, bool requireBoth)
    : TTexture() {
    LoadLockable(colorName, maskName, requireBoth);
}

TTexture::~TTexture() {
    LiveTextures().erase(this);
    // ReleaseAllSdlTextures may already have destroyed and nulled the texture, so this test
    // prevents a second destroy.
    if (mTexture) {
        SDL_DestroyTexture(mTexture);
    }
}

// Takes ownership of the SDL texture; the destructor or ReleaseAllSdlTextures destroys it. If the
// query fails, the size stays 0×0.
void TTexture::AdoptSdlTexture(SDL_Texture* texture) {
    mTexture = texture;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    mWidth = static_cast<uint32_t>(w);
    mHeight = static_cast<uint32_t>(h);
}

void TTexture::LoadPlain(const std::string& rawName) {
    // A texture that already holds an SDL texture is never reloaded. Without a renderer, nothing
    // loads and the object stays empty.
    if (mTexture || !TRenderer::Get()) {
        return;
    }
    const std::string name = NormaliseName(rawName);
    // A leading '/' marks an absolute path; anything else is resolved under the assets root.
    const std::string path = (!name.empty() && name[0] == '/') ? name : GetAssetsRoot() + name;
    const bool hasExtension = HasExtension(name);
    // "ui\button" becomes assets root + "ui/button.png", then ".jpg" if that fails. A name with an
    // extension is tried only as given.
    std::string candidate = hasExtension ? path : path + ".png";
    SDL_Surface* surface = TPicturePrefetch::Load(candidate);
    if (!surface && !hasExtension) {
        candidate = path + ".jpg";
        surface = TPicturePrefetch::Load(candidate);
    }
    if (!surface) {
        return;
    }
    const int w = surface->w;
    const int h = surface->h;
    // The alpha map waits for the first hit test (BuildPendingAlphaMap).
    mAlphaMapPending = mBuildAlphaMap;
    // Three bytes per pixel, RGB, at index (y*w + x)*3. Alpha is not stored.
    if (mBuildColorMap) {
        SurfaceReader reader(surface);
        mColorMap.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Uint8 r, g, b, a;
                reader.Rgba(x, y, &r, &g, &b, &a);
                uint8_t* out = &mColorMap[(static_cast<size_t>(y) * w + x) * 3];
                out[0] = r;
                out[1] = g;
                out[2] = b;
            }
        }
    }
    SDL_Texture* texture = MakeTexture(TRenderer::Get(), surface);
    // Taken from the surface before it is freed. Draw and BuildPendingAlphaMap both rely on this
    // flag.
    mOpaque = OpaqueByFormat(surface);
    SDL_FreeSurface(surface);
    // On failure nothing half-built is left behind: no pending alpha map and no colour map.
    if (!texture) {
        mAlphaMapPending = false;
        mColorMap.clear();
        return;
    }
    AdoptSdlTexture(texture);
    // The path that actually loaded is recorded, so BuildPendingAlphaMap reads the same file
    // again.
    mFilePath = candidate;
    mName = rawName;
}

void TTexture::BuildPendingAlphaMap() const {
    // Cleared first so that a failed read is not retried on every hit test. The map then stays
    // empty, and GetAlphaAt answers 0 everywhere.
    mAlphaMapPending = false;
    if (mOpaque) {
        // Opaque by its file's format: every pixel answers 255 without a second read.
        mAlphaMap.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 255);
        return;
    }
    // Read with IMG_Load directly, not through the prefetch used at load time.
    SDL_Surface* surface = IMG_Load(mFilePath.c_str());
    if (!surface) {
        LogLine("alpha map of %s: the file cannot be read again", mFilePath.c_str());
        return;
    }
    // A file replaced by a picture of another size no longer matches what is drawn.
    if (static_cast<uint32_t>(surface->w) == mWidth &&
        static_cast<uint32_t>(surface->h) == mHeight) {
        SurfaceReader(surface).AlphaMap(mAlphaMap);
    } else {
        LogLine("alpha map of %s: the file changed its size", mFilePath.c_str());
    }
    SDL_FreeSurface(surface);
}

void TTexture::LoadLockable(const std::string& rawColor, const std::string& rawMask,
                            bool requireBoth) {
    if (mTexture || !TRenderer::Get()) {
        return;
    }
    const std::string colorName = NormaliseName(rawColor);
    const std::string maskName = NormaliseName(rawMask);
    // Colour names default to .jpg and mask names to .png. Unlike LoadPlain, there is no
    // absolute-path case: both always sit under the assets root.
    const std::string colorPath =
        GetAssetsRoot() + colorName + (HasExtension(colorName) ? "" : ".jpg");
    const std::string maskPath =
        GetAssetsRoot() + maskName + (HasExtension(maskName) ? "" : ".png");
    // Names that resolve to one file, such as both given as "bg.png", cannot act as colour and
    // mask for each other, so no texture is made.
    if (colorPath == maskPath) {
        return;
    }
    SDL_Surface* color = nullptr;
    SDL_Surface* mask = nullptr;
    const bool colorExists = IsFile(colorPath);
    if (requireBoth && !colorExists) {
        return; // most names are plain pictures: no second look on disk
    }
    const bool maskExists = IsFile(maskPath);
    // Without requireBoth, a mask alone loads as a white picture shaped by the mask. Any other
    // case without requireBoth loads both files. With requireBoth, loading happens only when both
    // files exist.
    if (!(colorExists && maskExists) && !requireBoth && maskExists) {
        mask = IMG_Load(maskPath.c_str());
    } else if (!requireBoth || (colorExists && maskExists)) {
        color = IMG_Load(colorPath.c_str());
        mask = IMG_Load(maskPath.c_str());
    }
    auto cleanup = [&]() {
        if (color) {
            SDL_FreeSurface(color);
        }
        if (mask) {
            SDL_FreeSurface(mask);
        }
    };
    // A missing mask always fails. A colour file that is present must match the mask's size
    // exactly.
    if ((requireBoth && (!color || !mask)) || !mask ||
        (color && (color->w != mask->w || color->h != mask->h))) {
        cleanup();
        return;
    }
    const int w = mask->w;
    const int h = mask->h;
    // ARGB8888 lets the loop below write each pixel as one 32-bit word.
    SDL_Texture* texture = SDL_CreateTexture(TRenderer::Get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        cleanup();
        return;
    }
    // The alpha map is always filled here, whatever mBuildAlphaMap says.
    mAlphaMap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    {
        SurfaceReader maskReader(mask);
        std::unique_ptr<SurfaceReader> colorReader;
        if (color) {
            colorReader = std::make_unique<SurfaceReader>(color);
        }
        for (int y = 0; y < h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
            for (int x = 0; x < w; ++x) {
                // Defaults give white at full opacity where no colour file was loaded.
                Uint8 r = 255, g = 255, b = 255, a = 255;
                if (colorReader) {
                    colorReader->Rgba(x, y, &r, &g, &b, &a);
                }
                Uint8 mr, mg, mb, ma;
                maskReader.Rgba(x, y, &mr, &mg, &mb, &ma);
                const int paletteRed = maskReader.PaletteRed(x, y);
                // The texture's opacity comes from the mask's red. The alpha map takes the mask's
                // own alpha, except for palette masks, where both use the palette red. So an
                // opaque grey non-palette mask with red 128 draws at 128 but hit-tests as 255.
                Uint8 opacity = mr;
                if (paletteRed >= 0) {
                    opacity = static_cast<Uint8>(paletteRed);
                    ma = opacity;
                }
                // Packed as A, R, G, B from the high byte down, matching ARGB8888 as a 32-bit
                // word.
                row[x] = static_cast<Uint32>(opacity) << 24 | static_cast<Uint32>(r) << 16 |
                         static_cast<Uint32>(g) << 8 | b;
                mAlphaMap[static_cast<size_t>(y) * w + x] = ma;
            }
        }
    }
    SDL_UnlockTexture(texture);
    cleanup();
    AdoptSdlTexture(texture);
    // The colour path is recorded even when only the mask was loaded.
    mFilePath = colorPath;
    mMaskPath = maskPath;
    mName = rawColor;
}

void TTexture::DrawMesh(const SDL_Vertex* vertices, int vertexCount, const DrawParams& params) {
    // No texture, or no opacity, draws nothing.
    if (!mTexture || params.alpha <= 0.0f) {
        return;
    }
    // Colour, blend and alpha are set on every draw: the SDL texture is shared and keeps whatever
    // the previous draw left on it.
    SDL_SetTextureColorMod(mTexture, ChannelByte(params.color.r), ChannelByte(params.color.g),
                           ChannelByte(params.color.b));
    SDL_SetTextureBlendMode(mTexture, ToSdlBlend(params.blendMode));
    SDL_SetTextureAlphaMod(mTexture, ChannelByte(params.alpha));
    SDL_RenderCopyExTri(TRenderer::Get(), mTexture, vertices, vertexCount);
}

void TTexture::Draw(const DrawParams& params) {
    if (!mTexture || params.alpha <= 0.0f) {
        return;
    }
    const float* row0 = params.matrix.m[0];
    const float* row1 = params.matrix.m[1];
    // Scale is the length of each matrix row; after Scale(2, 2) on an unturned matrix it is 2
    // along both axes. Rotation comes only from params.angle, not from the matrix.
    const float scaleX = std::sqrt(row0[0] * row0[0] + row0[1] * row0[1] + row0[2] * row0[2]);
    const float scaleY = std::sqrt(row1[0] * row1[0] + row1[1] * row1[1] + row1[2] * row1[2]);
    // Without the source-rectangle flag, the whole texture is drawn.
    float sx = 0.0f, sy = 0.0f, sw = static_cast<float>(mWidth), sh = static_cast<float>(mHeight);
    if (params.flags & DrawFlags::SourceRect) {
        sx = params.srcRect.x;
        sy = params.srcRect.y;
        sw = params.srcRect.w;
        sh = params.srcRect.h;
    }
    int flip = 0;
    if (params.flags & DrawFlags::FlipH) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (params.flags & DrawFlags::FlipV) {
        flip |= SDL_FLIP_VERTICAL;
    }
    float pivotX = 0.0f, pivotY = 0.0f;
    // The pivot is in unscaled source pixels; SDL_RenderCopyExFloat scales it.
    if (params.flags & DrawFlags::Pivot) {
        pivotX = params.pivotX;
        pivotY = params.pivotY;
    }
    SDL_SetTextureColorMod(mTexture, ChannelByte(params.color.r), ChannelByte(params.color.g),
                           ChannelByte(params.color.b));
    const Uint8 alpha = ChannelByte(params.alpha);
    SDL_BlendMode blend = ToSdlBlend(params.blendMode);
    // Blending an opaque picture at full opacity is a plain copy; SDL's
    // software blitter takes it as one (several times faster) only when told.
    if (mOpaque && alpha == 255 && blend == SDL_BLENDMODE_BLEND) {
        blend = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(mTexture, blend);
    SDL_SetTextureAlphaMod(mTexture, alpha);
    SDL_RenderCopyExFloat(TRenderer::Get(), mTexture, sx, sy, sw, sh, params.matrix.m[2][0],
                          params.matrix.m[2][1], scaleX, scaleY, static_cast<double>(params.angle),
                          pivotX, pivotY, flip);
}

void TTexture::CopyRegionTo(int x, int y, int flags, RefHandle<TTexture> target) {
    (void)x;
    (void)y;
    (void)flags;
    target.Reset();
}

bool TTexture::Lock(void** pixels, int* pitch, int mode) {
    (void)mode;
    if (!mTexture) {
        return false;
    }
    void* lockPixels = nullptr;
    int lockPitch = 0;
    if (SDL_LockTexture(mTexture, nullptr, &lockPixels, &lockPitch) != 0 || !lockPixels) {
        return false;
    }
    mLockPointer = lockPixels;
    if (pixels) {
        *pixels = lockPixels;
    }
    if (pitch) {
        *pitch = lockPitch / 4;
    }
    return true;
}

void TTexture::Unlock() {
    // The pointer is cleared even when the SDL texture was already released.
    mLockPointer = nullptr;
    if (mTexture) {
        SDL_UnlockTexture(mTexture);
    }
}

uint8_t TTexture::GetAlphaAt(int x, int y) const {
    // Points outside the texture answer 0.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= mWidth ||
        static_cast<uint32_t>(y) >= mHeight) {
        return 0;
    }
    // The first in-range query pays for building the alpha map.
    if (mAlphaMapPending) {
        BuildPendingAlphaMap();
    }
    const size_t index = static_cast<size_t>(y) * mWidth + static_cast<size_t>(x);
    // An empty map, left by a failed reread, answers 0.
    return index < mAlphaMap.size() ? mAlphaMap[index] : 0;
}

bool TTexture::GetColorAt(int x, int y, uint8_t rgb[3]) const {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= mWidth ||
        static_cast<uint32_t>(y) >= mHeight) {
        return false;
    }
    const size_t index = (static_cast<size_t>(y) * mWidth + static_cast<size_t>(x)) * 3;
    // False whenever no colour map exists, as for lockable textures or when mBuildColorMap was off
    // at load.
    if (index + 2 >= mColorMap.size()) {
        return false;
    }
    rgb[0] = mColorMap[index];
    rgb[1] = mColorMap[index + 1];
    rgb[2] = mColorMap[index + 2];
    return true;
}

namespace {

// A live entry is returned as it is; an expired one is erased before a new load.
template <typename Make> RefHandle<TTexture> CacheWalk(const std::string& name, Make make) {
    auto& cache = Cache();
    auto found = cache.find(name);
    if (found != cache.end()) {
        RefHandle<TTexture> alive = found->second.Lock();
        if (alive) {
            return alive;
        }
        cache.erase(found);
    }
    RefHandle<TTexture> created(make());
    // A failed load is not cached, so the next request for that name tries the disk again.
    if (!created->GetSdlTexture()) {
        return RefHandle<TTexture>();
    }
    cache.emplace(name, WeakRefHandle<TTexture>(created));
    return created;
}

} // namespace

RefHandle<TTexture> TTexture::GetCached(const std::string& name) {
    return CacheWalk(name, [&]() { return new TTexture(name); });
}

RefHandle<TTexture> TTexture::GetCachedLockable(const std::string& colorName,
                                                const std::string& maskName, bool requireBoth) {
    // Keyed by the colour name alone, in the same cache as GetCached. A later call with the same
    // colour name returns the first texture, whatever mask or mode it asks for.
    return CacheWalk(colorName, [&]() { return new TTexture(colorName, maskName, requireBoth); });
}

// Access 1 is streaming, 2 is a render target, and any other value is static. Blank textures skip
// the cache and record no path.
RefHandle<TTexture> TTexture::CreateBlank(int width, int height, int access) {
    if (!TRenderer::Get()) {
        return RefHandle<TTexture>();
    }
    int sdlAccess = SDL_TEXTUREACCESS_STATIC;
    if (access == 1) {
        sdlAccess = SDL_TEXTUREACCESS_STREAMING;
    } else if (access == 2) {
        sdlAccess = SDL_TEXTUREACCESS_TARGET;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(TRenderer::Get(), SDL_PIXELFORMAT_ARGB8888, sdlAccess, width, height);
    if (!texture) {
        return RefHandle<TTexture>();
    }
    RefHandle<TTexture> handle(new TTexture());
    handle->AdoptSdlTexture(texture);
    return handle;
}

// Only the SDL textures go; the objects stay live and empty, so their later draws do nothing and
// Lock fails.
void TTexture::ReleaseAllSdlTextures() {
    for (TTexture* texture : LiveTextures()) {
        if (texture->mTexture) {
            SDL_DestroyTexture(texture->mTexture);
            texture->mTexture = nullptr;
            texture->mLockPointer = nullptr;
        }
    }
}

std::vector<std::string> TTexture::LoadedFiles() {
    std::vector<std::string> files;
    for (const TTexture* texture : LiveTextures()) {
        // Both colour and mask paths count. Empty paths, from failed loads and blank textures, are
        // skipped.
        for (const std::string* path : {&texture->mFilePath, &texture->mMaskPath}) {
            // Duplicates are found by a linear search, which is fine for small lists of files.
            if (!path->empty() && std::find(files.begin(), files.end(), *path) == files.end()) {
                files.push_back(*path);
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

int TTexture::LiveCount() {
    // Counts every registered object, including failed loads and blank textures.
    return static_cast<int>(LiveTextures().size());
}

int TTexture::CachedCount() {
    int count = 0;
    for (const auto& entry : Cache()) {
        // Only entries whose texture is still held count; expired entries still in the map do not.
        if (!entry.second.Expired()) {
            ++count;
        }
    }
    return count;
}

namespace {

// A source-rectangle value as a pixel count; values no texture can have (a
// frame size from a damaged file, NaN) saturate instead of overflowing the cast.
int SourcePixels(float value) {
    // NaN fails this test and gives 0, since NaN < 0 is false too. Values at or below -1e9 give
    // -1e9.
    if (!(value > -1.0e9f)) {
        return value < 0.0f ? -1000000000 : 0;
    }
    // Other values truncate toward zero: 12.7 gives 12 and -3.5 gives -3.
    return value < 1.0e9f ? static_cast<int>(value) : 1000000000;
}

} // namespace

int SDL_RenderCopyExFloat(SDL_Renderer* renderer, SDL_Texture* texture, float sx, float sy,
                          float sw, float sh, float dx, float dy, float scaleX, float scaleY,
                          double angle, float pivotX, float pivotY, int flip) {
    // The destination keeps float precision, but the source is cut down to whole pixels.
    const SDL_Rect src{SourcePixels(sx), SourcePixels(sy), SourcePixels(sw), SourcePixels(sh)};
    // The destination size is the source region times the scale, so a 64-pixel-wide region at
    // scale 1.5 covers 96 pixels.
    const SDL_FRect dst{dx, dy, sw * scaleX, sh * scaleY};
    const SDL_FPoint center{pivotX * scaleX, pivotY * scaleY};
    // SDL's software rotation crashes on values no picture can have (an angle
    // or place from a damaged file, far beyond any screen): such a copy draws
    // nothing, and a finite angle is brought within one turn.
    const auto sane = [](float v) { return std::isfinite(v) && std::fabs(v) < 1.0e7f; };
    if (!sane(dst.x) || !sane(dst.y) || !sane(dst.w) || !sane(dst.h) || !sane(center.x) ||
        !sane(center.y) || !std::isfinite(angle)) {
        return 0;
    }
    // The angle arrives in radians and leaves as degrees within one turn: 3π gives 540, then 180.
    const double degrees = std::fmod(angle * 180.0 / M_PI, 360.0);
    // The centre is ignored here, which is harmless since nothing turns.
    if (degrees == 0.0 && flip == 0) {
        // Unturned copies take SDL's plain path: its turning path copies every
        // picture through two temporary surfaces first, even at no angle.
        return SDL_RenderCopyF(renderer, texture, &src, &dst);
    }
    // Those temporary surfaces are as large as the copy: a turned picture
    // scaled far past any screen by its data would ask for gigabytes.
    constexpr float kMaxTurnedSide = 8192.0f;
    if (std::fabs(dst.w) > kMaxTurnedSide || std::fabs(dst.h) > kMaxTurnedSide) {
        return 0;
    }
    // This is reached only with a finite angle, so the fallback to 0 never replaces a real value.
    return SDL_RenderCopyExF(renderer, texture, &src, &dst, std::isfinite(degrees) ? degrees : 0.0,
                             &center, static_cast<SDL_RendererFlip>(flip));
}

int SDL_RenderCopyExTri(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                        int vertexCount) {
    // Draws the vertices as a plain triangle list; no index buffer is passed.
    return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, nullptr, 0);
}
