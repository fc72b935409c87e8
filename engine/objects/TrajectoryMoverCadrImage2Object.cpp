/*
 * Holds a path-travelling picture and forwards XML loading, per-frame updates, drawing and picture
 * loading and releasing to it, in that order around the base work.
 */
#include "engine/objects/TrajectoryMoverCadrImage2Object.h"

void TrajectoryMoverCadrImage2Object::LoadFromXml(const TiXmlElement* element,
                                                  const std::string& folder) {
    (void)folder;
    mMover.LoadFromXml(element);
}

bool TrajectoryMoverCadrImage2Object::Update(float dt) {
    mMover.Update(dt);
    // The mover advances before the base object's own update.
    return TObject::Update(dt);
}

void TrajectoryMoverCadrImage2Object::Draw(float parentAlpha) {
    mMover.Draw(parentAlpha);
}

void TrajectoryMoverCadrImage2Object::LoadGraphics() {
    TObject::LoadGraphics();
    mMover.LoadImages();
}

void TrajectoryMoverCadrImage2Object::ReleaseGraphics() {
    mMover.ReleaseImages();
    TObject::ReleaseGraphics();
}
