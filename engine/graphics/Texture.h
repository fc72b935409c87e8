#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/DrawObject.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Vertex;

// A 3x3 matrix: row 0 the image of the x axis, row 1 of the y axis (third
// elements 0), row 2 the translation (x, y, 1).
struct Matrix3 {
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    // The 2x2 linear parts multiplied; the result keeps a's translation.
    static Matrix3 Multiply(const Matrix3& a, const Matrix3& b);
    // Multiplied by diag(sx, sy, 1); the translation stays.
    void Scale(float sx, float sy);
};

namespace DrawFlags {
enum : int {
    FlipH = 1,
    FlipV = 2,
    SourceRect = 4,
    Pivot = 8,
};
}

namespace BlendMode {
enum : int {
    None = 0,
    AlphaBlend = 1,
    Additive = 2,
    Modulate = 3,
};
}

// The state of one texture draw.
struct DrawParams {
    Matrix3 matrix;
    float pivotX = 0.0f; // rotation centre in source pixels from the region's top-left corner
    float pivotY = 0.0f;
    TColorF color;
    float alpha = 1.0f;
    TRectF srcRect;
    int flags = 0;
    float angle = 0.0f; // radians
    int blendMode = BlendMode::AlphaBlend;

    DrawParams() = default;
    DrawParams(float x, float y, float alphaValue, float scale, int drawFlags);
};

// Program-wide load switches: set just before a load, restored right after.
extern bool mBuildAlphaMap; // true
extern bool mBuildColorMap; // false

// An image on the renderer, always shared through RefHandle.
class TTexture {
public:
    TTexture();
    // Plain load: "assets/" + name (a name starting with "/" is a full path);
    // without extension name.png, then name.jpg.
    explicit TTexture(const std::string& name);
    // Lockable load: a colour image (".jpg" by default) and a mask (".png" by
    // default) whose red channel becomes the opacity.
    TTexture(const std::string& colorName, const std::string& maskName, bool requireBoth);
    virtual ~TTexture();
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;

    // Textured triangles through SDL_RenderGeometry with the colour, blend and alpha of params.
    virtual void DrawMesh(const SDL_Vertex* vertices, int vertexCount, const DrawParams& params);
    virtual void Draw(const DrawParams& params);
    // Releases the target handle; copying a region between textures is not done here.
    virtual void CopyRegionTo(int x, int y, int flags, RefHandle<TTexture> target);
    // Locks a streaming texture; the pitch comes back in 32-bit pixels. The mode
    // is accepted for the movie reader (2: pitch in pixels, which is always given).
    virtual bool Lock(void** pixels, int* pitch, int mode = 0);
    virtual void Unlock();
    virtual bool IsLocked() const { return mLockPointer != nullptr; }
    virtual uint32_t GetWidth() const { return mWidth; }
    // Every pixel opaque by the file's format (no alpha channel or colour key).
    bool IsOpaque() const { return mOpaque; }
    virtual uint32_t GetHeight() const { return mHeight; }
    virtual bool Reserved9(int value) {
        (void)value;
        return false;
    }
    // 0 outside the picture or without an alpha map. A plain load only notes
    // that the map is wanted: the first question inside the picture reads the
    // file again and builds it (most pictures are never hit-tested).
    virtual uint8_t GetAlphaAt(int x, int y) const;
    // False outside the picture or without a colour map.
    virtual bool GetColorAt(int x, int y, uint8_t rgb[3]) const;
    virtual void Reserved12(int a, int b, int c) {
        (void)a;
        (void)b;
        (void)c;
    }
    virtual const std::string& GetName() const { return mName; }

    SDL_Texture* GetSdlTexture() const { return mTexture; }
    const std::string& GetFilePath() const { return mFilePath; }
    const std::string& GetMaskPath() const { return mMaskPath; }
    // True for a map built or still to be built on the first hit test.
    bool HasAlphaMap() const { return mAlphaMapPending || !mAlphaMap.empty(); }
    bool HasColorMap() const { return !mColorMap.empty(); }

    // Shared textures by name; the cache holds weak entries only, so a texture
    // lives exactly as long as something holds it. Failures are not cached.
    static RefHandle<TTexture> GetCached(const std::string& name);
    static RefHandle<TTexture> GetCachedLockable(const std::string& colorName,
                                                 const std::string& maskName, bool requireBoth);
    // access 0 static, 1 streaming, 2 render target, anything else static. Not cached.
    static RefHandle<TTexture> CreateBlank(int width, int height, int access);

    // Destroys the SDL texture of every live texture (before the renderer goes);
    // the objects stay and draw nothing.
    static void ReleaseAllSdlTextures();
    static int LiveCount();
    // The picture files behind the live textures (masks too), once each
    // (benchmarks replay the same loads).
    static std::vector<std::string> LoadedFiles();
    // Live entries of the cache (tests).
    static int CachedCount();

private:
    void LoadPlain(const std::string& name);
    void LoadLockable(const std::string& colorName, const std::string& maskName, bool requireBoth);
    void AdoptSdlTexture(SDL_Texture* texture);
    void BuildPendingAlphaMap() const;

    std::vector<uint8_t> mColorMap;         // r, g, b per pixel
    mutable std::vector<uint8_t> mAlphaMap; // one per pixel
    mutable bool mAlphaMapPending = false;  // wanted, built on the first hit test
    bool mOpaque = false;                   // every pixel opaque by the file's format
    SDL_Texture* mTexture = nullptr;
    std::string mFilePath;
    std::string mMaskPath;
    std::string mName;
    void* mLockPointer = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

// Draws a texture region with its top-left corner at (dx, dy), scaled, turned by
// an angle in radians about a pivot given in unscaled source pixels from the
// region's corner, and flipped (SDL_FLIP_HORIZONTAL 1, SDL_FLIP_VERTICAL 2).
int SDL_RenderCopyExFloat(struct SDL_Renderer* renderer, SDL_Texture* texture, float sx, float sy,
                          float sw, float sh, float dx, float dy, float scaleX, float scaleY,
                          double angle, float pivotX, float pivotY, int flip);
// Hands textured triangles to SDL_RenderGeometry.
int SDL_RenderCopyExTri(struct SDL_Renderer* renderer, SDL_Texture* texture,
                        const SDL_Vertex* vertices, int vertexCount);
