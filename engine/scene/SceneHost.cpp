/*
 * The default hint mark ignores the box and returns null, so no mark shows.
 */
#include "engine/scene/SceneHost.h"

#include "engine/graphics/DrawObject.h"

std::unique_ptr<DrawObject> TSceneHost::MakeHintEffect(const TRect& box) {
    (void)box;
    return nullptr;
}
