#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/DrawObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IniFile_t;
class TTexture;

// The ranges an emitter file's numbers are held to (a value outside is moved
// to the nearest end; one that is not a number counts as 0). Wide enough for
// any look a designer would ask for; a garbled file stays cheap to run.
inline constexpr int kMaxEmission = 10000;       // nEmission, particles per second: 0..
inline constexpr float kMaxLifetime = 3600.0f;   // fLifetime, seconds: 0.. or -1 (for ever)
inline constexpr float kMaxParticleLife = 60.0f; // fParticleLifeMin/Max, seconds: 0..
inline constexpr float kMaxAngle = 64.0f;        // fDirection, fSpread, radians: -..+
inline constexpr float kMaxSpeed = 1000.0f;      // fSpeedMin/Max, units per update: -..+
inline constexpr float kMaxAccel = 10000.0f;     // fGravity/RadialAccel/TangentialAccel: -..+
inline constexpr float kMaxSize = 8.0f;          // fSizeStart/End, times the picture: 0..
inline constexpr float kMaxSpin = 1000.0f;       // fSpinStart/End: -..+
inline constexpr float kMaxAreaSize = 4096.0f;   // SrcAreaSizeX/Y, units: 0..
// fSizeVar, fSpinVar, fColorVar, fAlphaVar and the colour channels: 0..1.

// Emitter settings, read from the "Default" section of a particle INI file.
struct ParticleSystemInfo {
    RefHandle<TTexture> texture;
    RefHandle<TTexture> mask;
    std::string imageFile;
    int32_t emission = 50;
    float lifetime = -1.0f;
    float particleLifeMin = 1.0f;
    float particleLifeMax = 3.0f;
    float direction = 3.1415927f;
    float spread = 3.1415927f;
    float speedMin = 1.0f;
    float speedMax = 1.0f;
    float gravityMin = 0.0f;
    float gravityMax = 0.0f;
    float radialAccelMin = 0.0f;
    float radialAccelMax = 0.0f;
    float tangentialAccelMin = 0.0f;
    float tangentialAccelMax = 0.0f;
    float sizeStart = 1.0f;
    float sizeEnd = 1.0f;
    float sizeVar = 0.5f;
    float spinStart = 0.0f;
    float spinEnd = 0.0f;
    float spinVar = 0.0f;
    float colorStart[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colorEnd[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colorVar = 0.5f;
    float alphaVar = 0.5f;
    int32_t blendMode = 1;
    std::vector<TRect> textureRects;
    bool useRandomRect = true;
    // 0 point, 1 rectangle, 2 ellipse, 3 mask, 4 polygon.
    int32_t areaType = 0;
    float areaSizeX = 0.0f;
    float areaSizeY = 0.0f;
    std::vector<std::pair<int32_t, int32_t>> polygon;
};

// One particle of an emitter's pool.
struct EmitterParticle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float gravity = 0.0f;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    float spin = 0.0f;
    float spinDelta = 0.0f;
    float size = 0.0f;
    float sizeDelta = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    float dr = 0.0f;
    float dg = 0.0f;
    float db = 0.0f;
    float da = 0.0f;
    float age = 0.0f;
    float life = 0.0f;
    TRect rect;
};

// The program-wide table of 65,536 values of the C library generator with one
// shared read index, so emitters draw cheap random numbers in a fixed order.
class ParticleRandomTable final {
public:
    static constexpr int kSize = 65536;

    // The entry at the shared index; the index moves on by one and wraps.
    static int Next();
    // a + (b - a) * R / 32767 for the next entry R.
    static float Uniform(float a, float b);
    // Puts the shared index and the shared rectangle counter back to 0 (tests).
    static void ResetForTests();
    // The shared counter of emitters that take their rectangles in turn.
    static int& RectCounter();
};

// A particle emitter with a fixed pool. Particles move by their velocity once
// per update (speeds are units per update); accelerations, size, spin and
// colour changes are per second. Not a drawable: owners update and render it.
class ParticleSystem final {
public:
    static constexpr int kMaxParticles = 500;

    // Reads "Default" of the INI file at the path (assets-relative); the mask
    // may be empty. The emitter starts finished.
    ParticleSystem(const std::string& path, RefHandle<TTexture> mask);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Defaults again except texture, mask, image, colours, rectangles and polygon; finished, no
    // particles.
    void Reset();
    void LoadSettings(const IniFile_t& ini, const std::string& section, RefHandle<TTexture> mask);
    // Starts emitting.
    void Fire();
    void MoveTo(float x, float y);
    // Moves the emitter only: the particles of the next update spread along the move.
    void MoveCurrentTo(float x, float y) {
        mX = x;
        mY = y;
    }
    void SetArea(int type, float sizeX, float sizeY);
    // Area type 4 over these points; a closed outline repeats its first point at the end.
    void SetEmitPolygon(const std::vector<std::pair<int, int>>& points);
    // Ages, kills and emits.
    void Update(float dt);
    // Moves and changes the live particles.
    void UpdateParticles(float dt);
    // Particles are drawn unrotated: their spin only goes into the matrix,
    // whose rotation the texture draw does not take. That is the intended look.
    void Render(float offsetX, float offsetY, float alpha);
    // Emission is over (particles may still live).
    bool IsFinished() const { return mFinished; }

    // Adds a "x,y,w,h" rectangle when it is well formed and inside the texture.
    bool ParseTextureRect(const std::string& text);
    // Even-odd test over the open outline (no segment from the last point to the first).
    bool IsInsidePolygon(int x, int y) const;

    int GetLiveCount() const { return mLiveCount; }
    const EmitterParticle& GetParticle(int i) const { return mPool[static_cast<size_t>(i)]; }
    ParticleSystemInfo& Info() { return mInfo; }
    const ParticleSystemInfo& Info() const { return mInfo; }
    float GetAge() const { return mAge; }
    float GetResidue() const { return mResidue; }

private:
    void Emit();
    std::pair<float, float> PickMaskPoint() const;
    std::pair<float, float> PickPolygonPoint() const;

    bool mFinished = true;
    ParticleSystemInfo mInfo;
    float mAge = 0.0f;
    float mResidue = 0.0f;
    float mPrevX = 0.0f;
    float mPrevY = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mLiveCount = 0;
    std::array<EmitterParticle, kMaxParticles> mPool{};
};
