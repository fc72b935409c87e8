#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class TEffector;

// Makes effectors by their "type" name. The names are a table filled by one
// registration call per layer; the scene layer registers the keyframe kinds it
// holds ("", "parent_signal", "showpocket", "cadr", "random", "randomsv",
// "trajectory", "shake"). Names are matched exactly; an unregistered name
// gives null (logged once per name) and the caller skips the element.
class TBaseEffectorsFactory {
public:
    using Creator = std::function<std::unique_ptr<TEffector>()>;

    TBaseEffectorsFactory() = default;
    TBaseEffectorsFactory(const TBaseEffectorsFactory&) = delete;
    TBaseEffectorsFactory& operator=(const TBaseEffectorsFactory&) = delete;
    virtual ~TBaseEffectorsFactory() = default;

    // A second creator under a taken name is refused with a log line.
    bool Register(const std::string& type, Creator creator);
    virtual std::unique_ptr<TEffector> Create(const std::string& type);
    bool IsRegistered(const std::string& type) const { return mCreators.count(type) != 0; }
    // Forgets every creator (shutdown, tests).
    void Clear() {
        mCreators.clear();
        mReportedTypes.clear();
    }

private:
    std::map<std::string, Creator> mCreators;
    std::set<std::string> mReportedTypes;
};

// The program's effector factory.
class TEffectorsFactory final : public TBaseEffectorsFactory {
public:
    // Made on first use; start-up registers the kinds.
    static TEffectorsFactory& Instance();
};

// Registers the effector kinds of the scene layer.
void RegisterSceneEffectorKinds(TBaseEffectorsFactory& factory);
