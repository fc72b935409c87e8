#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/IncValue.h"
#include "engine/media/VideoWindow.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

class TTexture;

// Follows the runs of a video object.
class TVideoObjectListener {
public:
    virtual ~TVideoObjectListener() = default;
    // A run has ended (its end events are posted); called before the end is
    // counted as a click. The video object must stay alive until it returns.
    virtual void OnVideoFinished() {}
    // The movie's data ran out for the loopCount-th time in the current run.
    virtual void OnVideoLoop(int loopCount) { (void)loopCount; }
};

// A cue of a movie: a name that fires once the movie time reaches its time.
struct TimedNameList {
    std::string name;
    float time = 0.0f;

    bool operator==(const TimedNameList&) const = default;
};

// The "video" kind: plays an Ogg Theora movie into a streaming texture of its
// own while active, posts its cue and interface events on the game-event
// channel, counts its runs, reports the end of a run like a click and can
// restart itself after a random delay. One reader serves one run.
class TVideoObject : public TObject, public TVideoWindowDataListener {
public:
    static constexpr int kType = 10;

    TVideoObject();
    ~TVideoObject() override;

    // "door,1.5;step,2": pieces split at ';', each a name and a time split at
    // ','; a piece that is not exactly two parts gives an empty entry.
    static void ParseTimedList(std::vector<TimedNameList>& list, const std::string& text);

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Prepares the movie (and its first frame) without starting a run.
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void OnSpaceSignal() override {}
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts a run unless the run limit is reached.
    void ActivateAt(int number, int x, int y) override;
    bool ContainsPoint(int x, int y) override;
    // Draws the current frame while a run shows one. Only callers that want
    // the movie on screen call it; the object's own drawing shows no movie.
    virtual void DrawFrame();

    void OnVideoLoop(int loopCount) override;

    // Makes a reader and the frame texture when no texture exists. False (and
    // a log line) when the movie cannot be played.
    bool InitMovie(const std::string& fileName, bool stretch, int loop, bool withAlpha);
    void GetFirstFrame();
    // Ends the current run: end events, listener, and the end counted as a click.
    void FinishVideo();

    TVideoWindow* GetReader() const { return mReader.get(); }
    const RefHandle<TTexture>& GetFrameTexture() const { return mFrameTexture; }

    std::unique_ptr<TVideoWindow> mReader;
    bool mReserved = false;
    float mMovieTime = 0.0f;
    float mFrameAccumulator = 0.0f;
    int mActivations = 0;
    int mMaxCountActive = 1;
    bool mStretch = false;
    bool mFrameDecoded = false;
    bool mNeedsFirstFrame = true;
    RefHandle<TTexture> mFrameTexture;
    float mFps = 0.0f;
    float mFrameDuration = 0.0f;
    int mLoop = 1;
    bool mWithAlpha = false;
    float mRepeatTime = 0.0f;
    float mRepeatRand = 0.0f;
    IncValue mRestartTimer;
    bool mPlayed = false;
    bool mGetFirstFrameOnLoad = true;
    bool mHideInterf = false;
    bool mRestoreInterf = true;
    bool mLockLocation = false;
    bool mUnlockLocation = true;
    TVideoObjectListener* mVideoListener = nullptr; // not owned
    bool mCheckCoords = false;
    bool mLoadIfPlayed = true;
    int mMonologueIndex = 0;
    std::vector<TimedNameList> mMonologues;
    int mSoundIndex = 0;
    std::vector<TimedNameList> mSounds;
    bool mShowFrame = false;
    bool mHideFrame = true;

protected:
    // Converts the reader's current frame into the frame texture.
    void ConvertFrame();
    // Drops the reader and the texture at the end of a run.
    void EndRun();
    // The end of a run; a run whose movie never opened also restores the
    // interface and unlocks the location whatever the restore flags say.
    void FinishRun(bool failedOpen);
    // Ends a run whose movie cannot open: no frame would ever end it, and the
    // interface and the location must not stay hidden and locked for ever.
    void EndFailedRun();

private:
    bool mEndingFailedRun = false;
};
