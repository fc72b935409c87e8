/*
 * Holds one process-wide store pointer; set replaces it, and get may return null.
 */
#include "engine/gui/ProfilePairs.h"

namespace {

TProfilePairStore* gStore = nullptr;

} // namespace

void SetProfilePairStore(TProfilePairStore* store) {
    gStore = store;
}

TProfilePairStore* GetProfilePairStore() {
    return gStore;
}
