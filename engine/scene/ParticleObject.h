#pragma once

#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ParticleSystem;

// A scene object that runs one particle emitter while it is active, emitting
// from its rectangle or from a polygon of points. It draws only its particles.
// Its emitter is advanced twice per update (once with its particles), so it
// emits and ages twice as fast as a particle item's: that is the tuned look.
class TParticleObject : public TObject {
public:
    static constexpr int kType = 47;

    TParticleObject();
    ~TParticleObject() override;

    void Draw(float parentAlpha) override;
    // Builds the emitter while active; drops it when its lifetime is over.
    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Throws the emitter away; the next update starts a fresh one.
    void ActivateAt(int number, int x, int y) override;
    void OnClickAction(int number, int x, int y) override;
    void Reset() override { mActive = false; }

    ParticleSystem* GetEmitter() const { return mEmitter.get(); }

    std::string mParticleFile;
    int mAreaType = 3;
    std::vector<std::pair<int, int>> mPoints;

private:
    std::unique_ptr<ParticleSystem> mEmitter;
};
