#pragma once

#include "engine/graphics/DrawObject.h"

#include <memory>
#include <string>
#include <vector>

class ParticleSystem;
class TiXmlElement;

// One particle emitter placed in a scene as a drawable, read from an element
// with "particle" (the emitter file), "x", "y", "z" (draw layer) and "active".
// The emitter stays at its own origin; the item's position and offset
// translate its particles when drawn.
class TParticleItem final : public DrawObject {
public:
    TParticleItem();
    ~TParticleItem() override;
    TParticleItem(const TParticleItem&) = delete;
    TParticleItem& operator=(const TParticleItem&) = delete;

    // Replaces the emitter; starts it when "active" is set.
    void LoadFromXml(const TiXmlElement* element);

    void Draw(float parentAlpha) override;
    // True once the emission is over, even while particles still live.
    bool Update(float dt) override;
    // Sets the drawing offset; the flag is ignored.
    void SetPosition(float x, float y, bool flag) override;
    void Start() override;

    ParticleSystem* GetEmitter() const { return mEmitter.get(); }

    int mItemX = 0;
    int mItemY = 0;
    int mZ = 0;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;

private:
    std::unique_ptr<ParticleSystem> mEmitter;
};

// The particle items of an element's "object" children, drawable all at once
// or one layer at a time (an owner draws layer -1 behind itself and 0 in front).
class TParticleVectors final : public DrawObject {
public:
    TParticleVectors() = default;
    ~TParticleVectors() override;
    TParticleVectors(const TParticleVectors&) = delete;
    TParticleVectors& operator=(const TParticleVectors&) = delete;

    // Replaces every item with those of the "object" children, in document order.
    void LoadFromXml(const TiXmlElement* element);

    // Every item, whatever its layer.
    void Draw(float parentAlpha) override;
    // True when every item answered true (an empty list too).
    bool Update(float dt) override;
    void SetPosition(float x, float y, bool flag) override;
    void Start() override;
    // The items of layer z only.
    virtual void DrawLayer(int z, float alpha);

    const std::vector<std::unique_ptr<TParticleItem>>& Items() const { return mItems; }

private:
    std::vector<std::unique_ptr<TParticleItem>> mItems;
};
