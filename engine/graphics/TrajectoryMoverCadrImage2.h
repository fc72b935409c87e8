#pragma once

#include "engine/graphics/CadrImage.h"
#include "engine/graphics/CadrImage2.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/graphics/MoveObj.h"
#include "engine/graphics/ParticleItem.h"

class TiXmlElement;

// An animated picture (a frame strip, or an image sequence when the element
// has "item" children) that travels a named trajectory ("trtype" 0) or
// straight timed segments ("trtype" 1), turning with the path, with particle
// layers behind (-1) and in front (0), and that starts over "startagaintime"
// seconds after reaching the end. Scene objects that show one hold it as a
// member and forward to it, so they stay a single drawable.
class TrajectoryMoverCadrImage2 final : public DrawObject,
                                        public IncValueListener,
                                        public TMoveObjListener,
                                        public TLineMoverListener {
public:
    enum PathType : int { kNamedPath = 0, kSegments = 1 };

    TrajectoryMoverCadrImage2();
    ~TrajectoryMoverCadrImage2() override;
    TrajectoryMoverCadrImage2(const TrajectoryMoverCadrImage2&) = delete;
    TrajectoryMoverCadrImage2& operator=(const TrajectoryMoverCadrImage2&) = delete;

    // Reads the element once after construction; loads the pictures at once.
    void LoadFromXml(const TiXmlElement* element);
    void LoadImages();
    void ReleaseImages();

    void Draw(float parentAlpha) override;
    // True while the path is at its end.
    bool Update(float dt) override;
    // Places the picture once (not centred); the next update places it from the path.
    void SetPosition(float x, float y, bool flag) override;
    // Starts the picture and puts the path back to its beginning.
    void Start() override;

    void OnIncValueDone(IncValue* value) override;
    void OnMoveObjDone(MoveObj_t* mover) override;
    void OnLineMoverDone(TLineMover* mover) override;

    bool UsesStrip() const { return mUsesStrip; }
    // The centre the picture was last placed at, and its angle.
    float GetPathX() const { return mPathX; }
    float GetPathY() const { return mPathY; }
    float GetPictureAngle() const { return mPictureAngle; }
    bool IsWaitingToRestart() const { return mRestart.mRunning; }

    TCadrImage2 mSequence;
    TCadrImage mStrip;
    MoveObj_t mPathMover;
    TLineMover mSegmentMover;
    int mPathType = kNamedPath;
    int mOffsetX = 0;
    int mOffsetY = 0;
    float mAddAngle = 0.0f; // radians
    float mRestartDelay = 0.0f;
    IncValue mRestart;
    bool mUsesStrip = false;
    float mScale = 1.0f;
    TParticleVectors mParticles;

private:
    void EndOfPath();

    float mPathX = 0.0f;
    float mPathY = 0.0f;
    float mPictureAngle = 0.0f;
};
