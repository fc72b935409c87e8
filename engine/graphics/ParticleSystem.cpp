/*
 * Runs a pooled particle emitter configured from an INI section. The constructor loads the
 * settings and texture, and Fire starts emission. Update ages and removes particles and emits new
 * ones at a rate whose fractions carry over between frames, UpdateParticles applies accelerations
 * and motion, and Render draws each live particle from the texture. Random numbers come from one
 * program-wide table read through a shared 16-bit index, so every emitter advances the same
 * sequence. Each new particle is placed along the emitter's move since the last update, then
 * offset by the area type.
 */
#include "engine/graphics/ParticleSystem.h"

#include "engine/core/IniFile.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kRandomScale = 3.05185094e-05f; // 1 / 32767
constexpr float kHalfPi = 1.5707964f;
constexpr float kMinAlpha = 0.005f;
constexpr int kMaskTries = 31;
constexpr int kPolygonTries = 20;
constexpr float kMaxDrawnSide = 4096.0f;

// Filled on first use, so no other static's construction order matters.
std::vector<int32_t>& Table() {
    static std::vector<int32_t> table = [] {
        std::vector<int32_t> values(ParticleRandomTable::kSize);
        // The emission maths expects 15-bit values; the C library here gives 31 bits.
        for (auto& v : values) {
            // The remainder keeps each entry in 0..32767, the range that Uniform and kRandomScale
            // divide by.
            v = std::rand() % 32768;
        }
        return values;
    }();
    return table;
}

uint16_t& TableIndex() {
    // A uint16_t holds exactly 0..65535, one value per table entry, so the increment in Next wraps
    // from the last entry back to 0 without a check.
    static uint16_t index = 0;
    return index;
}

// The range's nearest value; a value that is not a number counts as 0.
float ClampSetting(float value, float low, float high) {
    // For example, (NaN, 0, 1) gives 0 and (7, 0, 1) gives 1.
    return std::clamp(std::isnan(value) ? 0.0f : value, low, high);
}

} // namespace

int ParticleRandomTable::Next() {
    auto& index = TableIndex();
    const int value = Table()[index];
    ++index;
    return value;
}

float ParticleRandomTable::Uniform(float a, float b) {
    // With a = 1 and b = 3, an entry of 0 gives 1, 32767 gives 3 and 16384 gives about 2. An a
    // above b also works and simply reverses the range.
    return (b - a) / 32767.0f * static_cast<float>(Next()) + a;
}

int& ParticleRandomTable::RectCounter() {
    static int counter = 0;
    return counter;
}

void ParticleRandomTable::ResetForTests() {
    TableIndex() = 0;
    RectCounter() = 0;
}

ParticleSystem::ParticleSystem(const std::string& path, RefHandle<TTexture> mask) {
    // Fill the table before the first emission, not in the middle of a frame.
    (void)Table();
    IniFile_t ini;
    ini.Load(path, true);
    // Reset comes before the mask is stored, because Reset carries over whatever mask mInfo
    // already held.
    Reset();
    mInfo.mask = mask;
    LoadSettings(ini, "Default", mask);
}

void ParticleSystem::Reset() {
    // Builds a default info and moves the kept fields into it before replacing mInfo. Emission,
    // speeds, area type and sizes return to the struct defaults, while texture, mask, colours,
    // rectangles and polygon survive.
    ParticleSystemInfo defaults;
    defaults.texture = std::move(mInfo.texture);
    defaults.mask = std::move(mInfo.mask);
    defaults.imageFile = std::move(mInfo.imageFile);
    for (int i = 0; i < 4; ++i) {
        defaults.colorStart[i] = mInfo.colorStart[i];
        defaults.colorEnd[i] = mInfo.colorEnd[i];
    }
    defaults.textureRects = std::move(mInfo.textureRects);
    defaults.polygon = std::move(mInfo.polygon);
    mInfo = std::move(defaults);
    mAge = 0.0f;
    mResidue = 0.0f;
    mPrevX = mPrevY = mX = mY = 0.0f;
    mFinished = true;
    mLiveCount = 0;
}

void ParticleSystem::LoadSettings(const IniFile_t& ini, const std::string& section,
                                  RefHandle<TTexture> mask) {
    (void)mask;
    // A missing section changes nothing, not even the texture.
    const IniSection_t* s = ini.FindSection(section);
    if (s == nullptr) {
        return;
    }
    // Every number is held to the range in ParticleSystemInfo: a garbled file
    // must not make one emitter cost seconds a frame (a huge size makes SDL
    // scale a picture to gigabytes) or fill the motion with infinities.
    mInfo.emission = std::clamp(s->GetInt("nEmission", mInfo.emission), 0, kMaxEmission);
    // -1 emits for ever (so does a value that is not a number, which never
    // compares); any other negative lifetime ends at once.
    const float lifetime = s->GetFloat("fLifetime", -1.0f);
    // For example, 5 stays 5, 7200 becomes 3600, and -3 becomes 0; Update treats a lifetime of 0
    // as over on its first call after Fire.
    mInfo.lifetime = lifetime == -1.0f || std::isnan(lifetime)
                         ? -1.0f
                         : std::clamp(lifetime, 0.0f, kMaxLifetime);
    // Pairs each key with a pointer to the member it sets, so one loop can read and clamp every
    // float setting in the table below.
    struct FloatKey {
        const char* key;
        float ParticleSystemInfo::*field;
        float low;
        float high;
    };
    static const FloatKey kFloats[] = {
        {"fParticleLifeMin", &ParticleSystemInfo::particleLifeMin, 0.0f, kMaxParticleLife},
        {"fParticleLifeMax", &ParticleSystemInfo::particleLifeMax, 0.0f, kMaxParticleLife},
        {"fDirection", &ParticleSystemInfo::direction, -kMaxAngle, kMaxAngle},
        {"fSpread", &ParticleSystemInfo::spread, -kMaxAngle, kMaxAngle},
        {"fSpeedMin", &ParticleSystemInfo::speedMin, -kMaxSpeed, kMaxSpeed},
        {"fSpeedMax", &ParticleSystemInfo::speedMax, -kMaxSpeed, kMaxSpeed},
        {"fGravityMin", &ParticleSystemInfo::gravityMin, -kMaxAccel, kMaxAccel},
        {"fGravityMax", &ParticleSystemInfo::gravityMax, -kMaxAccel, kMaxAccel},
        {"fRadialAccelMin", &ParticleSystemInfo::radialAccelMin, -kMaxAccel, kMaxAccel},
        {"fRadialAccelMax", &ParticleSystemInfo::radialAccelMax, -kMaxAccel, kMaxAccel},
        {"fTangentialAccelMin", &ParticleSystemInfo::tangentialAccelMin, -kMaxAccel, kMaxAccel},
        {"fTangentialAccelMax", &ParticleSystemInfo::tangentialAccelMax, -kMaxAccel, kMaxAccel},
        {"fSizeStart", &ParticleSystemInfo::sizeStart, 0.0f, kMaxSize},
        {"fSizeEnd", &ParticleSystemInfo::sizeEnd, 0.0f, kMaxSize},
        {"fSizeVar", &ParticleSystemInfo::sizeVar, 0.0f, 1.0f},
        {"fSpinStart", &ParticleSystemInfo::spinStart, -kMaxSpin, kMaxSpin},
        {"fSpinEnd", &ParticleSystemInfo::spinEnd, -kMaxSpin, kMaxSpin},
        {"fSpinVar", &ParticleSystemInfo::spinVar, 0.0f, 1.0f},
        {"fColorVar", &ParticleSystemInfo::colorVar, 0.0f, 1.0f},
        {"fAlphaVar", &ParticleSystemInfo::alphaVar, 0.0f, 1.0f},
    };
    for (const auto& k : kFloats) {
        // A missing key reads back the current field value, so keys absent from the file keep
        // their defaults or the values of an earlier load; the clamp applies even then.
        mInfo.*k.field = ClampSetting(s->GetFloat(k.key, mInfo.*k.field), k.low, k.high);
    }
    static const char* const kStart[4] = {"colColorStartR", "colColorStartG", "colColorStartB",
                                          "colColorStartA"};
    static const char* const kEnd[4] = {"colColorEndR", "colColorEndG", "colColorEndB",
                                        "colColorEndA"};
    for (int i = 0; i < 4; ++i) {
        mInfo.colorStart[i] = ClampSetting(s->GetFloat(kStart[i], mInfo.colorStart[i]), 0.0f, 1.0f);
        mInfo.colorEnd[i] = ClampSetting(s->GetFloat(kEnd[i], mInfo.colorEnd[i]), 0.0f, 1.0f);
    }
    // Draw mode 0, or a missing key, gives blend mode 1; any other value gives 2.
    mInfo.blendMode = s->GetInt("iDrawMode", 0) == 0 ? 1 : 2;
    mInfo.imageFile = s->GetString("ImageFile", "textures/fx/particles");
    // The texture is loaded before the rectangles, because ParseTextureRect rejects every
    // rectangle while there is no texture and checks each one against its size.
    mInfo.texture = TTexture::GetCached(mInfo.imageFile);
    mInfo.useRandomRect = s->GetInt("bUseRandomRect", 1) == 1;
    mInfo.textureRects.clear();
    // Reads TextureRect0, TextureRect1 and so on until the first missing or empty key, so a gap
    // ends the list. A malformed entry is skipped but does not stop the scan.
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "TextureRect%d", i);
        const std::string value = s->GetString(key, "");
        if (value.empty()) {
            break;
        }
        ParseTextureRect(value);
    }
    // Unlike the other floats, these default to 0 rather than the current value, so a reload
    // without these keys clears a size set earlier by SetArea.
    mInfo.areaSizeX = ClampSetting(s->GetFloat("SrcAreaSizeX", 0.0f), 0.0f, kMaxAreaSize);
    mInfo.areaSizeY = ClampSetting(s->GetFloat("SrcAreaSizeY", 0.0f), 0.0f, kMaxAreaSize);
    mInfo.areaType = s->GetInt("SrcAreaType", 0);
}

bool ParticleSystem::ParseTextureRect(const std::string& text) {
    if (!mInfo.texture || text.size() < 3) {
        return false;
    }
    // Counts commas that follow a digit, ignoring the first and last characters. For example,
    // "0,0,16,16" has three, but "0,,16,16" has two and fails.
    int separators = 0;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1]))) {
            ++separators;
        }
    }
    if (separators != 3) {
        return false;
    }
    int x = 0, y = 0, w = 0, h = 0;
    // Every field must parse; with the separators already counted, this rejects text such as
    // "1,2,3,x".
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) {
        return false;
    }
    const auto tw = static_cast<long long>(mInfo.texture->GetWidth());
    const auto th = static_cast<long long>(mInfo.texture->GetHeight());
    // The sums are done in long long so an x near the int limit cannot wrap. A 64-wide texture
    // accepts "48,0,16,16" (48 + 16 = 64) but not "49,0,16,16".
    if (x < 0 || y < 0 || static_cast<long long>(x) + w > tw ||
        static_cast<long long>(y) + h > th) {
        return false;
    }
    mInfo.textureRects.push_back(TRect{x, y, w, h});
    return true;
}

void ParticleSystem::Fire() {
    mFinished = false;
    // A lifetime of -1 gives an age of -1, which Update never advances, so the emitter is never
    // marked finished. Otherwise age restarts at 0.
    mAge = mInfo.lifetime == -1.0f ? -1.0f : 0.0f;
}

void ParticleSystem::MoveTo(float x, float y) {
    // Setting the previous position as well means the next emissions start at this point, instead
    // of spreading along a line from the old one.
    mPrevX = mX = x;
    mPrevY = mY = y;
}

void ParticleSystem::SetArea(int type, float sizeX, float sizeY) {
    mInfo.areaType = type;
    mInfo.areaSizeX = sizeX;
    mInfo.areaSizeY = sizeY;
}

void ParticleSystem::SetEmitPolygon(const std::vector<std::pair<int, int>>& points) {
    mInfo.areaType = 4;
    // Finds the bounding box. For (10,20), (30,20), (30,50) it spans 10..30 by 20..50, which gives
    // a 21 by 31 area and stored points (0,0), (20,0), (20,30).
    int minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    mInfo.areaSizeX = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
    mInfo.areaSizeY = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
    mInfo.polygon.clear();
    for (const auto& [x, y] : points) {
        mInfo.polygon.emplace_back(static_cast<int32_t>(static_cast<int64_t>(x) - minX),
                                   static_cast<int32_t>(static_cast<int64_t>(y) - minY));
    }
}

void ParticleSystem::Update(float dt) {
    // A negative age means emitting for ever; only an age started at 0 by Fire is advanced and can
    // end the emission.
    if (mAge >= 0.0f) {
        mAge += dt;
        if (mAge >= mInfo.lifetime) {
            mFinished = true;
        }
    }
    // Removes a dead particle by copying the last live one over it and not advancing i, so the
    // moved particle is aged and tested in turn. The order of the pool therefore changes.
    for (int i = 0; i < mLiveCount;) {
        EmitterParticle& p = mPool[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            p = mPool[static_cast<size_t>(mLiveCount - 1)];
            --mLiveCount;
            continue;
        }
        ++i;
    }
    if (!mFinished) {
        // Fractions carry over. At 50 per second and dt 0.016, the first update gives 0.8 and
        // emits none; the next gives 1.6, emits one and keeps 0.6.
        const float amount = static_cast<float>(mInfo.emission) * dt + mResidue;
        // A wild "nEmission" must not overflow the count; the pool caps emission anyway.
        const int n = static_cast<int>(std::clamp(amount, -1.0e9f, 1.0e9f));
        // The residue drops all of n even when the pool fills before n emissions, so particles
        // that found no slot are not owed later.
        mResidue = amount - static_cast<float>(n);
        for (int i = 0; i < n && mLiveCount < kMaxParticles; ++i) {
            Emit();
        }
    }
    // This is done last, so the next update's emissions spread from here to wherever MoveCurrentTo
    // puts the emitter.
    mPrevX = mX;
    mPrevY = mY;
}

void ParticleSystem::Emit() {
    using R = ParticleRandomTable;
    // Writes the first free slot; Update only calls this while mLiveCount is below kMaxParticles.
    EmitterParticle& p = mPool[static_cast<size_t>(mLiveCount)];
    p.age = 0.0f;
    p.life = R::Uniform(mInfo.particleLifeMin, mInfo.particleLifeMax);
    // Life is used as a divisor below, and the ranges allow a minimum of 0, so it is held at 0.01
    // s or more.
    if (p.life <= 0.01f) {
        p.life = 0.01f;
    }
    const float t = static_cast<float>(R::Next()) * kRandomScale;
    // t in 0..1 places the particle along the emitter's last move. With a previous x of 0, a
    // current x of 10 and t of 0.5, it starts at 5.
    p.x = mPrevX + (mX - mPrevX) * t;
    p.y = mPrevY + (mY - mPrevY) * t;

    const float halfX = mInfo.areaSizeX / 2.0f;
    const float halfY = mInfo.areaSizeY / 2.0f;
    switch (mInfo.areaType) {
    case 0:
        // Jitter of about ±2 units: an entry of 0 gives -2 and 32767 gives about +2.
        p.x += static_cast<float>(R::Next()) * 0.00012207404f - 2.0f;
        p.y += static_cast<float>(R::Next()) * 0.00012207404f - 2.0f;
        break;
    case 1:
        // A rectangle centred on the emitter; an area of 40 by 20 gives offsets within ±20 and
        // ±10.
        p.x += R::Uniform(-halfX, halfX);
        p.y += R::Uniform(-halfY, halfY);
        break;
    case 2: {
        // An axis of size 0 has nothing to pick from: the offset on it stays 0,
        // and the other axis is drawn once (the acceptance test cannot be met).
        if (halfX <= 0.0f || halfY <= 0.0f) {
            if (halfX > 0.0f) {
                p.x += R::Uniform(-halfX, halfX);
            }
            if (halfY > 0.0f) {
                p.y += R::Uniform(-halfY, halfY);
            }
            break;
        }
        float dx = 0.0f, dy = 0.0f;
        do {
            dx = R::Uniform(-halfX, halfX);
            dy = R::Uniform(-halfY, halfY);
        } while (dx * dx / (halfX * halfX) + dy * dy / (halfY * halfY) > 1.0f);
        p.x += dx;
        p.y += dy;
        break;
    }
    case 3: {
        // Mask pixel coordinates are added unshifted, so the mask's top-left pixel sits on the
        // emitter position.
        const auto [mx, my] = PickMaskPoint();
        p.x += mx;
        p.y += my;
        break;
    }
    case 4: {
        // Polygon offsets run from 0 to the area size, so the top-left of the bounding box sits on
        // the emitter position.
        const auto [px, py] = PickPolygonPoint();
        p.x += px;
        p.y += py;
        break;
    }
    default:
        break;
    }

    // The angle is centred on direction - π/2, with spread/2 on either side; the defaults of π and
    // π give angles from 0 to π.
    const float angle =
        R::Uniform(0.0f, mInfo.spread) + (mInfo.direction - kHalfPi) - mInfo.spread / 2.0f;
    const float speed = R::Uniform(mInfo.speedMin, mInfo.speedMax);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.gravity = R::Uniform(mInfo.gravityMin, mInfo.gravityMax);
    p.radialAccel = R::Uniform(mInfo.radialAccelMin, mInfo.radialAccelMax);
    p.tangentialAccel = R::Uniform(mInfo.tangentialAccelMin, mInfo.tangentialAccelMax);

    // The start size is drawn between sizeStart and sizeVar of the way to sizeEnd, and sizeDelta
    // brings every particle to sizeEnd when its life ends. For example, start 1, end 3, var 0.5
    // and life 2 give a start in 1..2; a start of 1.5 gets a delta of 0.75 per second.
    p.size = R::Uniform(mInfo.sizeStart,
                        mInfo.sizeStart + (mInfo.sizeEnd - mInfo.sizeStart) * mInfo.sizeVar);
    p.sizeDelta = (mInfo.sizeEnd - p.size) / p.life;
    p.spin = R::Uniform(mInfo.spinStart,
                        mInfo.spinStart + (mInfo.spinEnd - mInfo.spinStart) * mInfo.spinVar);
    p.spinDelta = (mInfo.spinEnd - p.spin) / p.life;

    float* channels[3] = {&p.r, &p.g, &p.b};
    for (int i = 0; i < 3; ++i) {
        const float start = mInfo.colorStart[i];
        *channels[i] = R::Uniform(start, start + (mInfo.colorEnd[i] - start) * mInfo.colorVar);
    }
    // The clamp stays in the settings, as the look was tuned with it.
    if (mInfo.colorStart[3] < kMinAlpha) {
        mInfo.colorStart[3] = kMinAlpha;
    }
    if (mInfo.colorEnd[3] < kMinAlpha) {
        mInfo.colorEnd[3] = kMinAlpha;
    }
    const float a0 = mInfo.colorStart[3];
    p.a = R::Uniform(a0, a0 + (mInfo.colorEnd[3] - a0) * mInfo.alphaVar);
    // These per-second rates bring each channel to its end colour exactly at the end of the
    // particle's life.
    p.dr = (mInfo.colorEnd[0] - p.r) / p.life;
    p.dg = (mInfo.colorEnd[1] - p.g) / p.life;
    p.db = (mInfo.colorEnd[2] - p.b) / p.life;
    p.da = (mInfo.colorEnd[3] - p.a) / p.life;

    const auto& rects = mInfo.textureRects;
    if (rects.empty()) {
        if (mInfo.texture) {
            // With no rectangles, the whole texture is the source.
            p.rect = TRect{0, 0, static_cast<int>(mInfo.texture->GetWidth()),
                           static_cast<int>(mInfo.texture->GetHeight())};
        }
    } else if (mInfo.useRandomRect) {
        // A random pick: entry 7 with three rectangles gives index 1.
        p.rect = rects[static_cast<size_t>(R::Next()) % rects.size()];
    } else {
        int& counter = R::RectCounter();
        // The counter is shared by every emitter and advanced before use, so from 0 with three
        // rectangles the picks run 1, 2, 0, 1 and so on.
        counter = counter < static_cast<int>(rects.size()) - 1 ? counter + 1 : 0;
        p.rect = rects[static_cast<size_t>(counter)];
    }
    ++mLiveCount;
}

std::pair<float, float> ParticleSystem::PickMaskPoint() const {
    if (!mInfo.mask) {
        return {0.0f, 0.0f};
    }
    const int w = static_cast<int>(mInfo.mask->GetWidth());
    const int h = static_cast<int>(mInfo.mask->GetHeight());
    // A mask under 2 px on an axis leaves no range to draw from: pixel 0 there.
    int x = 0, y = 0;
    // Up to 31 tries for a pixel with non-zero alpha; if all of them miss, the last pixel tried is
    // used anyway. These draws use std::rand, not the shared table.
    for (int i = 0; i < kMaskTries; ++i) {
        x = w >= 2 ? std::rand() % (w - 1) : 0;
        y = h >= 2 ? std::rand() % (h - 1) : 0;
        if (mInfo.mask->GetAlphaAt(x, y) != 0) {
            break;
        }
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::pair<float, float> ParticleSystem::PickPolygonPoint() const {
    float x = 0.0f, y = 0.0f;
    // Up to 20 tries for a point inside the outline; the 20th point is kept whether it is inside
    // or not.
    for (int i = 0; i < kPolygonTries; ++i) {
        x = ParticleRandomTable::Uniform(0.0f, mInfo.areaSizeX);
        y = ParticleRandomTable::Uniform(0.0f, mInfo.areaSizeY);
        if (i == kPolygonTries - 1 || IsInsidePolygon(static_cast<int>(x), static_cast<int>(y))) {
            break;
        }
    }
    return {x, y};
}

bool ParticleSystem::IsInsidePolygon(int x, int y) const {
    const auto& pts = mInfo.polygon;
    bool inside = false;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto [x0, y0] = pts[i];
        const auto [x1, y1] = pts[i + 1];
        // The half-open test in y counts a vertex shared by two edges only once. A horizontal edge
        // never passes it, because its min and max are equal, which keeps the division below away
        // from zero.
        if (std::min(y0, y1) < y && y <= std::max(y0, y1)) {
            // 64-bit products so that wild coordinates from data cannot overflow.
            const int64_t crossing = (static_cast<int64_t>(y) - y0) *
                                     (static_cast<int64_t>(x1) - x0) /
                                     (static_cast<int64_t>(y1) - y0);
            // Compares offsets from x0: the edge crosses row y to the right of the point. For an
            // edge from (0,0) to (10,10) at y 5 the crossing is 5, so x values below 5 toggle.
            if (static_cast<int64_t>(x) - x0 < crossing) {
                inside = !inside;
            }
        }
    }
    return inside;
}

void ParticleSystem::UpdateParticles(float dt) {
    for (int i = 0; i < mLiveCount; ++i) {
        EmitterParticle& p = mPool[static_cast<size_t>(i)];
        // The unit vector from the emitter centre to the particle: radial acceleration pushes
        // along it and tangential acceleration along its perpendicular (-dy, dx). A particle
        // exactly on the centre gets neither.
        float dx = p.x - mX;
        float dy = p.y - mY;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len != 0.0f) {
            dx /= len;
            dy /= len;
        }
        p.vx += (dx * p.radialAccel - dy * p.tangentialAccel) * dt;
        p.vy += (dy * p.radialAccel + dx * p.tangentialAccel) * dt;
        p.vy += p.gravity * dt;
        // Adding the velocity without dt makes on-screen speed grow with the update rate, while
        // the velocity changes above scale with dt.
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        // Only alpha is floored at 0; the colour channels and size are left as computed.
        if (p.a < 0.0f) {
            p.a = 0.0f;
        }
    }
}

void ParticleSystem::Render(float offsetX, float offsetY, float alpha) {
    if (!mInfo.texture || mLiveCount == 0) {
        return;
    }
    const int tw = static_cast<int>(mInfo.texture->GetWidth());
    const int th = static_cast<int>(mInfo.texture->GetHeight());
    for (int i = 0; i < mLiveCount; ++i) {
        const EmitterParticle& p = mPool[static_cast<size_t>(i)];
        DrawParams params;
        // Scale goes on the diagonal first, then rotation is applied, then the translation with
        // the owner's offset goes into row 2.
        params.matrix.m[0][0] = p.size;
        params.matrix.m[1][1] = p.size;
        const float turn = p.spin * p.age;
        if (turn != 0.0f) {
            Matrix3 rotation;
            // The angle in radians is -spin * age / 100; for example, spin 50 at age 2 gives -1.
            const float c = std::cos(turn / -100.0f);
            const float s = std::sin(turn / -100.0f);
            rotation.m[0][0] = c;
            rotation.m[0][1] = s;
            rotation.m[1][0] = -s;
            rotation.m[1][1] = c;
            params.matrix = Matrix3::Multiply(params.matrix, rotation);
        }
        params.matrix.m[2][0] = p.x + offsetX;
        params.matrix.m[2][1] = p.y + offsetY;
        params.flags = DrawFlags::SourceRect;
        params.srcRect = TRectF{static_cast<float>(p.rect.x), static_cast<float>(p.rect.y),
                                static_cast<float>(p.rect.w), static_cast<float>(p.rect.h)};
        params.blendMode = mInfo.blendMode;
        params.color = TColorF{p.r, p.g, p.b, p.a};
        // The particle's alpha is multiplied by the owner's alpha: 0.5 and 0.4 give 0.2.
        params.alpha = p.a * alpha;
        // SDL's software renderer scales through a picture of the drawn size:
        // one far larger than any screen would cost seconds and gigabytes.
        const float drawnSide = static_cast<float>(std::max(p.rect.w, p.rect.h)) * std::abs(p.size);
        // Skips rectangles that reach past the texture and any particle whose drawn side exceeds
        // kMaxDrawnSide. A 1024-pixel rectangle at size 8 is 8192 and is skipped; at size 4 it is
        // 4096 and is drawn.
        if (p.rect.x + p.rect.w <= tw && p.rect.y + p.rect.h <= th && drawnSide <= kMaxDrawnSide) {
            mInfo.texture->Draw(params);
        }
    }
}
