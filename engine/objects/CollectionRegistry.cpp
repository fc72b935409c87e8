/*
 * A registry pointer held in one place, with static lookups that search collections and items in
 * order. Each lookup gives null or false while no registry is installed.
 */
#include "engine/objects/CollectionRegistry.h"

#include <utility>

namespace {

TCollectionRegistry* gRegistry = nullptr;

} // namespace

void TCollectionRegistry::Install(TCollectionRegistry* registry) {
    gRegistry = registry;
}

TCollectionRegistry* TCollectionRegistry::Get() {
    return gRegistry;
}

TCollection* TCollectionRegistry::FindCollection(const std::string& name) {
    if (gRegistry == nullptr) {
        return nullptr;
    }
    for (const auto& collection : gRegistry->mCollections) {
        // Empty collection slots are skipped.
        if (collection && collection->name == name) {
            return collection.get();
        }
    }
    return nullptr;
}

TCollectionItem* TCollectionRegistry::FindItem(const std::string& name) {
    if (gRegistry == nullptr) {
        return nullptr;
    }
    for (const auto& collection : gRegistry->mCollections) {
        if (!collection) {
            continue;
        }
        for (const auto& item : collection->items) {
            // An empty item slot ends only this collection's scan; later collections are still
            // searched.
            if (!item) {
                break;
            }
            if (item->name == name) {
                return item.get();
            }
        }
    }
    return nullptr;
}

bool TCollectionRegistry::HasFoundItem(const TCollection* collection) {
    if (collection == nullptr) {
        return false;
    }
    for (const auto& item : collection->items) {
        // Here an empty item slot is skipped, not treated as the end.
        if (item && item->found) {
            return true;
        }
    }
    return false;
}
