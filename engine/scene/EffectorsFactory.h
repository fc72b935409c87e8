#pragma once

#include "engine/core/KindTable.h"

#include <memory>
#include <string>

class TEffector;

// Makes effectors by their "type" name. The names are a table filled by one
// registration call per layer; the scene layer registers the keyframe kinds it
// holds ("", "parent_signal", "showpocket", "cadr", "random", "randomsv",
// "trajectory", "shake"). Names are matched exactly; an unregistered name
// gives null (logged once per name) and the caller skips the element.
class TBaseEffectorsFactory {
public:
    using Creator = TKindTable<TEffector>::Maker;

    TBaseEffectorsFactory() = default;
    TBaseEffectorsFactory(const TBaseEffectorsFactory&) = delete;
    TBaseEffectorsFactory& operator=(const TBaseEffectorsFactory&) = delete;
    virtual ~TBaseEffectorsFactory() = default;

    // A second creator under a taken name, or an empty one, is refused with a log line.
    bool Register(const std::string& type, Creator creator) {
        return mCreators.Register(type, std::move(creator));
    }
    // Registers Kind, made by its default constructor, under the type.
    template <class Kind> bool Add(const std::string& type) { return mCreators.Add<Kind>(type); }
    // place is "file:row" of the element that asked, for the line about a missing kind.
    virtual std::unique_ptr<TEffector> Create(const std::string& type,
                                              const std::string& place = std::string());
    bool IsRegistered(const std::string& type) const { return mCreators.IsRegistered(type); }
    // Forgets every creator (shutdown, tests).
    void Clear() { mCreators.Clear(); }

private:
    TKindTable<TEffector> mCreators{"Effector type"};
};

// The program's effector factory.
class TEffectorsFactory final : public TBaseEffectorsFactory {
public:
    // Made on first use; start-up registers the kinds.
    static TEffectorsFactory& Instance();
};

// Registers the effector kinds of the scene layer.
void RegisterSceneEffectorKinds(TBaseEffectorsFactory& factory);
