#pragma once

#include "engine/core/Logger.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A table from a kind's name, as data files write it, to what makes that
// kind. Every name-to-kind table of the program is one of these, so that all
// of them keep the same rules and say the same lines:
// - a name is matched exactly (case and blanks included);
// - registering a null maker, or a name already taken, is refused with a line
//   and leaves the table as it was;
// - a name nobody registered gives null; the line about it is said once per
//   name (a room may ask for the same missing kind many times), naming the
//   file and row when the caller knows them.
// The label starts each line ("Object type", "Effector type", ...).
//
// Most tables hold makers and hand out new objects. A table whose kinds are
// shared strategies holds the objects themselves (TEntry = std::unique_ptr<TBase>)
// and lends them out through Find.
template <class TBase, class TEntry = std::function<std::unique_ptr<TBase>()>> class TKindTable {
public:
    using Maker = std::function<std::unique_ptr<TBase>()>;
    using Entry = TEntry;

    explicit TKindTable(std::string label) : mLabel(std::move(label)) {}
    TKindTable(const TKindTable&) = delete;
    TKindTable& operator=(const TKindTable&) = delete;

    bool Register(const std::string& name, Entry entry) {
        if (!entry) {
            LogLine("%s %s registered with no maker", mLabel.c_str(), name.c_str());
            return false;
        }
        if (!mEntries.emplace(name, std::move(entry)).second) {
            LogLine("%s %s registered twice", mLabel.c_str(), name.c_str());
            return false;
        }
        return true;
    }

    // Registers TKind, made by its default constructor, under the name.
    template <class TKind>
    bool Add(const std::string& name) requires std::is_same_v<TEntry, Maker> {
        return Register(name, [] { return std::make_unique<TKind>(); });
    }

    bool IsRegistered(const std::string& name) const { return mEntries.count(name) != 0; }

    // The entry of the name, or null; says nothing (for callers whose data
    // may leave the name out on purpose).
    const Entry* Find(const std::string& name) const {
        const auto found = mEntries.find(name);
        return found == mEntries.end() ? nullptr : &found->second;
    }

    // The entry of the name, or null with the line about an unknown name.
    // place is "file:row" of the element that asked, or empty.
    const Entry* Lookup(const std::string& name, const std::string& place = std::string()) const {
        const Entry* entry = Find(name);
        if (!entry) {
            ReportUnknown(name, place);
        }
        return entry;
    }

    // A new object of the named kind, or null with the line about an unknown name.
    std::unique_ptr<TBase>
    Make(const std::string& name,
         const std::string& place = std::string()) const requires std::is_same_v<TEntry, Maker> {
        const Maker* maker = Lookup(name, place);
        return maker ? (*maker)() : nullptr;
    }

    // A new object of the named kind, or null saying nothing.
    std::unique_ptr<TBase>
    MakeQuietly(const std::string& name) const requires std::is_same_v<TEntry, Maker> {
        const Maker* maker = Find(name);
        return maker ? (*maker)() : nullptr;
    }

    // The line about a name the table does not hold, once per name; for
    // callers that first ask elsewhere (a derived holder's own kinds).
    void ReportUnknown(const std::string& name, const std::string& place) const {
        if (!mReported.insert(name).second) {
            return;
        }
        if (place.empty()) {
            LogLine("%s %s has no registered kind; its elements are skipped", mLabel.c_str(),
                    name.c_str());
        } else {
            LogLine("%s %s has no registered kind; its elements are skipped (%s)", mLabel.c_str(),
                    name.c_str(), place.c_str());
        }
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(mEntries.size());
        for (const auto& entry : mEntries) {
            names.push_back(entry.first);
        }
        return names;
    }

    // Forgets every kind, and which unknown names were already reported
    // (shutdown, tests).
    void Clear() {
        mEntries.clear();
        mReported.clear();
    }

private:
    std::string mLabel;
    std::map<std::string, Entry> mEntries;
    mutable std::set<std::string> mReported;
};
