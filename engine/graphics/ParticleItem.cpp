/*
 * Wraps particle emitters as scene drawables. An item builds its ParticleSystem from an XML
 * element, updates the emitter and its particles together each frame, and renders them at its
 * stored position plus an offset set from outside. The list type loads one item per "object" child
 * and forwards Update, Start, SetPosition and drawing to each item, either to all of them or only
 * to those of one z layer.
 */
#include "engine/graphics/ParticleItem.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Texture.h"

#include <tinyxml.h>

TParticleItem::TParticleItem() = default;

TParticleItem::~TParticleItem() = default;

void TParticleItem::LoadFromXml(const TiXmlElement* element) {
    // The old emitter is dropped first, so a null element leaves the item with no emitter, and
    // such an item never reports finished.
    mEmitter.reset();
    if (element == nullptr) {
        return;
    }
    const std::string path = GetStringAttribute(element, "particle", "");
    mItemX = GetIntAttribute(element, "x", 0);
    mItemY = GetIntAttribute(element, "y", 0);
    mZ = GetIntAttribute(element, "z", 0);
    // No mask: a mask-area emitter emits at its position.
    mEmitter = std::make_unique<ParticleSystem>(path, RefHandle<TTexture>());
    if (GetBoolAttribute(element, "active", false)) {
        Start();
    }
}

void TParticleItem::Start() {
    if (mEmitter) {
        mEmitter->Fire();
    }
}

bool TParticleItem::Update(float dt) {
    if (!mEmitter) {
        return false;
    }
    // A zero step skips both the emitter and its particles; particles move once per call rather
    // than per second, so calling with zero would still move them.
    if (dt != 0.0f) {
        mEmitter->Update(dt);
        mEmitter->UpdateParticles(dt);
    }
    return mEmitter->IsFinished();
}

void TParticleItem::Draw(float parentAlpha) {
    if (mVisible && mEmitter) {
        mEmitter->Render(static_cast<float>(mItemX) + mOffsetX,
                         static_cast<float>(mItemY) + mOffsetY, parentAlpha);
    }
}

void TParticleItem::SetPosition(float x, float y, bool flag) {
    (void)flag;
    // Only the offset changes here; the XML position stays, and Draw adds the two together.
    mOffsetX = x;
    mOffsetY = y;
}

TParticleVectors::~TParticleVectors() = default;

void TParticleVectors::LoadFromXml(const TiXmlElement* element) {
    mItems.clear();
    if (element == nullptr) {
        return;
    }
    std::vector<TiXmlElement*> children;
    GetChildElements(element, "object", children);
    for (const TiXmlElement* child : children) {
        auto item = std::make_unique<TParticleItem>();
        item->LoadFromXml(child);
        mItems.push_back(std::move(item));
    }
}

void TParticleVectors::Draw(float parentAlpha) {
    for (auto& item : mItems) {
        item->Draw(parentAlpha);
    }
}

void TParticleVectors::DrawLayer(int z, float alpha) {
    for (auto& item : mItems) {
        if (item->mZ == z) {
            item->Draw(alpha);
        }
    }
}

bool TParticleVectors::Update(float dt) {
    bool allDone = true;
    for (auto& item : mItems) {
        // An item without an emitter answers false, so a single such item keeps the whole list
        // from ever being done.
        if (!item->Update(dt)) {
            allDone = false;
        }
    }
    return allDone;
}

void TParticleVectors::SetPosition(float x, float y, bool flag) {
    (void)flag;
    for (auto& item : mItems) {
        item->SetPosition(x, y, true);
    }
}

void TParticleVectors::Start() {
    for (auto& item : mItems) {
        item->Start();
    }
}
