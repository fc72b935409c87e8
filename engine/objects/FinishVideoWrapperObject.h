#pragma once

#include "engine/objects/VideoObject.h"
#include "engine/scene/Object.h"

// The "finish_video_wrapper" kind: once activated, the next loop notice of
// its first child (a video object) makes it run its event-0 reactions on its
// next update. Without a video child it has nothing to follow and stays idle.
class TFinishVideoWrapperObject : public TObject, public TVideoObjectListener {
public:
    static constexpr int kType = 78;

    TFinishVideoWrapperObject() = default;
    ~TFinishVideoWrapperObject() override;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void InitChildren() override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    void OnVideoLoop(int loopCount) override;

    bool mArmed = false;
    bool mFinished = false;

private:
    TVideoObject* mVideo = nullptr; // the followed child; not owned
};
