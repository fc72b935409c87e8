#pragma once

#include <memory>
#include <string>
#include <vector>

// One collectable (a note or another piece) of a collection.
struct TCollectionItem {
    std::string name;
    std::string picture; // texture name
    int points = 0;
    bool found = false;
};

struct TCollection {
    std::string name;
    std::string picture; // texture name
    std::vector<std::unique_ptr<TCollectionItem>> items;
};

// The program-wide list of collections that object kinds look their pictures
// and items up in. A host installs one; without it every lookup finds nothing.
class TCollectionRegistry {
public:
    TCollectionRegistry() = default;
    TCollectionRegistry(const TCollectionRegistry&) = delete;
    TCollectionRegistry& operator=(const TCollectionRegistry&) = delete;

    // Not owned; null removes it.
    static void Install(TCollectionRegistry* registry);
    static TCollectionRegistry* Get();

    // The first collection of exactly that name, or null (also with no registry).
    static TCollection* FindCollection(const std::string& name);
    // The first item of that name, collections and items searched in order;
    // an empty item slot ends its collection's search. Null when none.
    static TCollectionItem* FindItem(const std::string& name);
    // Whether any item of the collection is found; false for null or no items.
    static bool HasFoundItem(const TCollection* collection);

    std::vector<std::unique_ptr<TCollection>> mCollections;
};
