#pragma once

#include "engine/core/KindTable.h"

#include <memory>
#include <string>
#include <vector>

class TObject;

// One kind of the object table: its "type" name, the code its GetType answers
// and whether its position is always saved.
struct TObjectKindInfo {
    const char* name;
    int code;
    bool movable;
};

// Makes scene objects by the "type" name of their element. The table of kinds
// is fixed; each layer fills in the creators of the kinds it holds with one
// registration call at start-up (the scene layer: RegisterSceneObjectKinds).
// An empty name makes a plain TObject; a name whose kind is not registered
// yet, or that is not in the table, gives null (logged once per name) and the
// caller skips the element.
class TBaseObjectFactory {
public:
    using Creator = TKindTable<TObject>::Maker;

    TBaseObjectFactory() = default;
    TBaseObjectFactory(const TBaseObjectFactory&) = delete;
    TBaseObjectFactory& operator=(const TBaseObjectFactory&) = delete;
    virtual ~TBaseObjectFactory() = default;

    // Every kind of the table, names matched exactly (case and blanks included).
    static const std::vector<TObjectKindInfo>& Kinds();
    static const TObjectKindInfo* FindKind(const std::string& name);

    // Refused with a log line for a name outside the table or already
    // registered, and for an empty creator.
    bool Register(const std::string& name, Creator creator);
    // Registers Kind, made by its default constructor, under the name.
    template <class Kind> bool Add(const std::string& name) {
        return Register(name, [] { return std::make_unique<Kind>(); });
    }
    // place is "file:row" of the element that asked, for the line about a missing kind.
    virtual std::unique_ptr<TObject> Create(const std::string& name,
                                            const std::string& place = std::string()) const;
    bool IsRegistered(const std::string& name) const { return mCreators.IsRegistered(name); }
    std::vector<std::string> RegisteredNames() const { return mCreators.Names(); }
    // Forgets every creator (shutdown, tests).
    void Clear() { mCreators.Clear(); }

private:
    TKindTable<TObject> mCreators{"Object type"};
};

// The program's object factory.
class TObjectFactory final : public TBaseObjectFactory {
public:
    static TObjectFactory& Instance();
};

// Registers the object kinds of the scene layer.
void RegisterSceneObjectKinds(TBaseObjectFactory& factory);
