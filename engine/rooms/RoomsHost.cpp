/*
 * Default host answers: no hint mark, no game-specific pocket and no list item, each given as null
 * so that callers fall back.
 */
#include "engine/rooms/RoomsHost.h"

#include "engine/graphics/DrawObject.h"
#include "engine/rooms/ItemsList.h"
#include "engine/rooms/Pocket.h"

std::unique_ptr<DrawObject> TRoomsHost::MakeHintEffect(int x, int y, TObject* target) {
    (void)x, (void)y, (void)target;
    return nullptr;
}

std::unique_ptr<TPocket> TRoomsHost::MakePocket(const std::string& type) {
    (void)type;
    return nullptr;
}

std::unique_ptr<ItemsListItem> TRoomsHost::MakeItemsListItem(const std::string& type) {
    (void)type;
    return nullptr;
}
