#pragma once

#include "engine/graphics/TrajectoryMoverCadrImage2.h"
#include "engine/scene/Object.h"

// "trajectorymovercadr2": a room object that shows a picture travelling a
// path with its particle layers. It holds the mover and forwards loading,
// updating and drawing to it; its own picture and children are never drawn,
// and only the mover's keys are read.
class TrajectoryMoverCadrImage2Object final : public TObject {
public:
    bool Update(float dt) override;
    void Draw(float parentAlpha) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // A room releases and reloads its objects' pictures as it hides and shows;
    // the mover's pictures follow.
    void LoadGraphics() override;
    void ReleaseGraphics() override;

    TrajectoryMoverCadrImage2 mMover;
};
