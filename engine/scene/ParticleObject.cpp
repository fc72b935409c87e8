/*
 * Runs a particle emitter for a scene object that has been switched on. LoadFromXml reads the
 * effect file name, an optional point outline and the emit area type. Update builds the emitter on
 * the first active frame, advances it, and drops it once it reports finished. ActivateAt only
 * discards the emitter and sets the active flag, so the rebuild happens in the next Update. Only
 * the active flag goes into saved state; the emitter is never saved and is rebuilt from the file.
 */
#include "engine/scene/ParticleObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Texture.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

TParticleObject::TParticleObject() {
    mActive = false;
}

TParticleObject::~TParticleObject() = default;

void TParticleObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    if (element == nullptr) {
        return;
    }
    mParticleFile = GetStringAttribute(element, "particle", "");
    // Type 3 stays only when the object has no points and no positive size.
    mAreaType = GetIntAttribute(element, "particletype", 3);
    mPoints.clear();
    std::vector<std::string> items;
    // Points are written as "x.y" pairs split by ';'. For example "0.0;10.0;10.10" gives (0,0),
    // (10,0), (10,10). An item without exactly one '.' is skipped.
    SplitString(GetStringAttribute(element, "points", ""), ';', items);
    for (const auto& item : items) {
        std::vector<std::string> pieces;
        SplitString(item, '.', pieces);
        if (pieces.size() == 2) {
            mPoints.emplace_back(std::atoi(pieces[0].c_str()), std::atoi(pieces[1].c_str()));
        }
    }
    if (mPoints.size() > 1) {
        int minX = mPoints[0].first, maxX = minX, minY = mPoints[0].second, maxY = minY;
        for (const auto& [x, y] : mPoints) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        mX = static_cast<float>(minX);
        mY = static_cast<float>(minY);
        // The span is taken in 64 bits so that maxX - minX + 1 cannot overflow int. For the
        // example above the box is (0,0) with a size of 11 by 11.
        mWidth = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
        mHeight = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
        // The emitter's outline is open: close it unless the last point shares an axis with the
        // first.
        const auto first = mPoints.front();
        const auto last = mPoints.back();
        // In the example, (10,10) differs from (0,0) on both axes, so (0,0) is appended.
        if (last.first != first.first && last.second != first.second) {
            mPoints.push_back(first);
        }
    }
    // A single point skips the box step above but still selects polygon emission.
    if (!mPoints.empty()) {
        mAreaType = 4;
    } else if (mWidth > 0.0f && mHeight > 0.0f) {
        mAreaType = 1;
    }
}

bool TParticleObject::Update(float dt) {
    if (mActive && !mEmitter) {
        // The sprite's texture, if there is one, is passed as the mask; otherwise an empty handle
        // is passed.
        RefHandle<TTexture> mask = mSprite ? mSprite->mTexture : RefHandle<TTexture>();
        mEmitter = std::make_unique<ParticleSystem>(mParticleFile, mask);
        if (mAreaType == 1) {
            mEmitter->SetArea(1, mWidth, mHeight);
        } else if (mAreaType == 4) {
            mEmitter->SetEmitPolygon(mPoints);
        }
        mEmitter->MoveTo(mX, mY);
        mEmitter->Fire();
    }
    if (mEmitter) {
        // A zero dt skips this advance. The second advance below runs even when dt is zero.
        if (dt != 0.0f) {
            mEmitter->Update(dt);
            mEmitter->UpdateParticles(dt);
        }
        if (mEmitter->IsFinished()) {
            mEmitter.reset();
            mActive = false;
        }
    }
    // A finished emitter is dropped here without clearing mActive, so the next Update builds a new
    // one.
    if (mEmitter) {
        mEmitter->Update(dt);
        if (mEmitter->IsFinished()) {
            mEmitter.reset();
        }
    }
    return false;
}

void TParticleObject::Draw(float parentAlpha) {
    if (mVisible && mEmitter) {
        mEmitter->Render(0.0f, 0.0f, parentAlpha);
    }
}

void TParticleObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    mEmitter.reset();
    mActive = true;
}

void TParticleObject::OnClickAction(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
}

// The emitter is not saved; after LoadState an active object fires a fresh emitter.
void TParticleObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mActive);
}

void TParticleObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.ReadBool();
}
