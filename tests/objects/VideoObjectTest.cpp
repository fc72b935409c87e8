/*
 * Drives TVideoObject through the fixture's two small movies, covering attribute parsing, timed
 * cue lists, run and click limits, the restart delay, alpha hit tests and saving mid-run. A run
 * begins with ActivateAt and advances by Update in frame steps of 0.1 s. It ends by posting the
 * restoring events, releasing the frame texture and reader, and reporting a click to the listener.
 * Other cases cover an unopenable movie and a failing reader, which end the run on the same path.
 * A finish wrapper owns a video child and reacts once when that child's run ends after the wrapper
 * was activated.
 */
#include "engine/objects/VideoObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/objects/FinishVideoWrapperObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/ObjectsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using objectstest::GameEventRecorder;
using scenetest::LoadObject;
using scenetest::RecordingListener;
using Events = std::vector<std::string>;

class VideoObjectTest : public ::testing::Test {
protected:
    VideoObjectTest() {
        // Both movies are written into the fixture's asset store before each test, so names under
        // "movies/" resolve; any other name is not found.
        mAssets.Write("movies/flat.ogv", objectstest::FlatMovie());
        mAssets.Write("movies/alpha.ogv", objectstest::AlphaMovie());
    }

    // A video object on a movie of the fixture, with the listener set.
    void Load(TVideoObject& video, const std::string& attributes) {
        // The third argument is the folder prefixed to relative movie names, as mTextureName shows
        // in the first attribute test.
        LoadObject(video, "<object id=\"film\" " + attributes + "/>", "movies/");
        video.SetObjectListener(&mListener);
    }

    // Updates until the run ends (at most 100 steps of 0.1 s); the updates it took.
    static int RunToEnd(TVideoObject& video) {
        int steps = 0;
        // The cap keeps a run that never ends, such as an endless loop, from hanging the test; a
        // one-loop run of flat.ogv takes five updates.
        while (video.mActive && steps < 100) {
            video.Update(0.1f);
            ++steps;
        }
        return steps;
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    GameEventRecorder mEvents;
    RecordingListener mListener;
};

TEST(VideoTimedListTest, ParsesNamesAndTimes) {
    struct Case {
        const char* text;
        std::vector<TimedNameList> entries;
    };
    // An entry that is not exactly a name and a time, like " a " or "x,1,2", becomes an empty name
    // at time 0. Empty entries between separators are dropped, and spaces around names and times
    // are trimmed.
    const Case cases[] = {
        {"door,1.5;step,2", {{"door", 1.5f}, {"step", 2.0f}}},
        {" a ; b , 1 ", {{"", 0.0f}, {"b", 1.0f}}},
        {"x,1,2;;y,0.5;", {{"", 0.0f}, {"y", 0.5f}}},
        {"", {}},
        {" ; ", {}},
    };
    for (const Case& c : cases) {
        // The list starts with a stale entry to show that the parse replaces the contents rather
        // than appending to them.
        std::vector<TimedNameList> list{{"stale", 9.0f}};
        TVideoObject::ParseTimedList(list, c.text);
        EXPECT_EQ(list, c.entries) << c.text;
    }
}

TEST_F(VideoObjectTest, ReadsItsAttributes) {
    TVideoObject plain;
    Load(plain, "name=\"flat.ogv\"");
    EXPECT_EQ(plain.mTextureName, "movies/flat.ogv");
    // Defaults: no run limit (-1), one loop, the interface restored, the frame hidden at the end
    // and no hit testing.
    EXPECT_EQ(plain.mMaxCountActive, -1);
    EXPECT_EQ(plain.mLoop, 1);
    EXPECT_FALSE(plain.mShowFrame);
    EXPECT_TRUE(plain.mHideFrame);
    EXPECT_TRUE(plain.mRestoreInterf);
    EXPECT_FALSE(plain.mCheckCoords);
    EXPECT_EQ(plain.mTestAlpha, 0);

    TVideoObject full;
    Load(full, "name=\"alpha.ogv\" maxcountactive=\"2\" loop=\"-1\" withalpha=\"1\" "
               "stretch=\"true\" fps=\"5\" hideinterf=\"1\" locklocation=\"1\" "
               "unlocklocation=\"0\" repeattime=\"3\" repeatrand=\"1\" testalpha=\"30\" "
               "monologs=\"m,1\" sounds=\"door,1.5;step,2\"");
    EXPECT_EQ(full.mMaxCountActive, 2);
    EXPECT_EQ(full.mLoop, -1);
    EXPECT_TRUE(full.mWithAlpha);
    EXPECT_TRUE(full.mStretch);
    EXPECT_FLOAT_EQ(full.mFps, 5.0f);
    EXPECT_TRUE(full.mShowFrame); // follows hideinterf
    EXPECT_TRUE(full.mLockLocation);
    EXPECT_FALSE(full.mUnlockLocation);
    EXPECT_TRUE(full.mCheckCoords); // testalpha turns it on
    // The percentage becomes a 0 to 255 threshold with integer math: 30 * 255 / 100 = 76.
    EXPECT_EQ(full.mTestAlpha, 30 * 255 / 100);
    EXPECT_EQ(full.mSounds.size(), 2u);
    EXPECT_EQ(full.mMonologues, (std::vector<TimedNameList>{{"m", 1.0f}}));
}

TEST_F(VideoObjectTest, RunPostsItsEventsAndCuesOncePerRun) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" loop=\"3\" hideinterf=\"1\" locklocation=\"1\" "
                "sounds=\"door,0.15;step,0.2\" monologs=\"a;b,0.1\"");
    video.LoadGraphics();
    ASSERT_TRUE(video.GetFrameTexture());
    EXPECT_EQ(video.mWidth, 32.0f);
    EXPECT_EQ(video.mHeight, 16.0f);
    EXPECT_TRUE(video.GetReader()->mFrameReady); // the first frame on load

    // Activation posts the hides and locks the data asks for, then shows the frame, in that order.
    video.ActivateAt(0, 0, 0);
    EXPECT_EQ(mEvents.Take(), (Events{"hideinterf", "locklocation", "showframe"}));
    EXPECT_TRUE(video.mActive);

    // Each update steps 0.1 s, one frame; at most one cue of each list fires.
    video.Update(0.1f);
    // Worked: after the first step the movie time is 0.1 and only monologue "a", parsed as an
    // empty name at 0, is due, so the event carries no name. The lock is posted again on every
    // update of the run.
    EXPECT_EQ(mEvents.Take(), (Events{"videomonolog", "locklocation"}));
    video.Update(0.1f);
    // At 0.2 both door (0.15) and step (0.2) are due, but only one sound fires per update, so step
    // waits one update; monologue b (0.1) fires now.
    EXPECT_EQ(mEvents.Take(), (Events{"play_sound:door", "videomonolog:b", "locklocation"}));
    video.Update(0.1f);
    EXPECT_EQ(mEvents.Take(), (Events{"play_sound:step", "locklocation"}));
    EXPECT_TRUE(video.mFrameDecoded);

    // Three passes of four frames; each rewind puts the movie time back to 0
    // and no cue fires again.
    int steps = 0;
    float lastTime = video.mMovieTime;
    bool rewound = false;
    // The 40-step cap only guards the loop; three passes of four frames leave at most ten updates
    // after the three above.
    while (video.mActive && steps < 40) {
        video.Update(0.1f);
        rewound = rewound || video.mMovieTime < lastTime;
        lastTime = video.mMovieTime;
        ++steps;
    }
    EXPECT_TRUE(rewound);
    EXPECT_LE(steps, 10); // the rest of three passes of four frames
    Events events = mEvents.Take();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(Events(events.end() - 3, events.end()),
              (Events{"showinterf", "unlocklocation", "hideframe"}));
    // Every event before the final three is the lock repeated by a still-running update.
    for (size_t i = 0; i + 3 < events.size(); ++i) {
        EXPECT_EQ(events[i], "locklocation");
    }
    EXPECT_FALSE(video.mActive);
    EXPECT_TRUE(video.mPlayed);
    // At the end the frame texture and the reader are released and the listener hears exactly one
    // click.
    EXPECT_FALSE(video.GetFrameTexture());
    EXPECT_EQ(video.GetReader(), nullptr);
    EXPECT_EQ(mListener.calls, (std::vector<std::string>{"clicked film"}));
}

TEST_F(VideoObjectTest, RunLimitAllowsOneRunMoreThanItsValue) {
    struct Case {
        int maxCountActive;
        int runs;
    };
    // Worked: a limit of n allows n + 1 runs, so 0 gives one and 2 gives three, while -1 sets no
    // limit and all five attempts run.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{-1, 5}}) {
        SCOPED_TRACE(c.maxCountActive);
        TVideoObject video;
        Load(video,
             "name=\"flat.ogv\" maxcountactive=\"" + std::to_string(c.maxCountActive) + "\"");
        int runs = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A run counts as started only when mActivations grows; a refused ActivateAt leaves it
            // unchanged.
            const int before = video.mActivations;
            mEvents.Take();
            video.ActivateAt(0, 0, 0);
            if (video.mActivations > before) {
                ++runs;
                EXPECT_EQ(RunToEnd(video), 5);
            } else {
                // Refused: no movie is prepared and no event posted.
                EXPECT_FALSE(video.GetFrameTexture());
                EXPECT_TRUE(mEvents.Take().empty());
            }
        }
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(VideoObjectTest, EndOfRunCountsAsAClickWithinMaxClicks) {
    TVideoObject limited;
    Load(limited, "name=\"flat.ogv\" maxclicks=\"1\" etasks=\"seen\"");
    limited.ActivateAt(0, 0, 0);
    RunToEnd(limited);
    // With maxclicks 1 the end of the first run sends the end tasks and the click; the second run
    // ends with no listener calls and mClicks stays at 0.
    EXPECT_EQ(limited.mClicks, 0);
    EXPECT_EQ(mListener.calls, (std::vector<std::string>{"addtasks seen by film", "clicked film"}));
    mListener.Clear();
    limited.ActivateAt(0, 0, 0);
    RunToEnd(limited);
    EXPECT_EQ(limited.mClicks, 0);
    EXPECT_TRUE(mListener.calls.empty());

    TVideoObject unlimited;
    Load(unlimited, "name=\"flat.ogv\"");
    for (int run = 0; run < 3; ++run) {
        unlimited.ActivateAt(0, 0, 0);
        RunToEnd(unlimited);
    }
    // Without a click limit, three ended runs leave mClicks at 2.
    EXPECT_EQ(unlimited.mClicks, 2);
}

TEST_F(VideoObjectTest, RestartsAfterItsDelay) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" repeattime=\"0.5\"");
    video.ActivateAt(0, 0, 0);
    RunToEnd(video);
    EXPECT_FALSE(video.mActive);
    int steps = 0;
    while (!video.mActive && steps < 20) {
        video.Update(0.1f);
        ++steps;
    }
    // The timer starts with the update that ends the run and runs 0.5 s.
    EXPECT_EQ(steps, 4);
    // The restart is a new activation, so the count reaches two.
    EXPECT_EQ(video.mActivations, 2);

    TVideoObject once;
    Load(once, "name=\"flat.ogv\"");
    once.ActivateAt(0, 0, 0);
    RunToEnd(once);
    // Without a repeat time the object stays inactive however long it is updated.
    for (int step = 0; step < 20; ++step) {
        once.Update(0.1f);
    }
    EXPECT_FALSE(once.mActive);
}

TEST_F(VideoObjectTest, HitTestByAlpha) {
    TVideoObject any;
    // The frame covers x 100 to 131, so 132 and 99 fall outside. With checkcoords but no
    // threshold, any point inside counts even where the frame is transparent.
    Load(any, "name=\"alpha.ogv\" withalpha=\"1\" checkcoords=\"1\" x=\"100\" y=\"50\"");
    any.LoadGraphics();
    EXPECT_EQ(any.mWidth, 32.0f);
    EXPECT_TRUE(any.ContainsPoint(102, 55)); // transparent, but no threshold
    EXPECT_TRUE(any.ContainsPoint(131, 65));
    EXPECT_FALSE(any.ContainsPoint(132, 55));
    EXPECT_FALSE(any.ContainsPoint(99, 55));

    TVideoObject alpha;
    Load(alpha, "name=\"alpha.ogv\" withalpha=\"1\" testalpha=\"30\" x=\"100\" y=\"50\"");
    alpha.LoadGraphics();
    // With a threshold the pixel's alpha decides: local (2,5) is a transparent pixel of the frame
    // and local (20,5) an opaque one.
    EXPECT_FALSE(alpha.ContainsPoint(102, 55));
    EXPECT_TRUE(alpha.ContainsPoint(120, 55));

    // Stretched to twice the size, the local point is scaled back to the frame.
    TVideoObject stretched;
    Load(stretched, "name=\"alpha.ogv\" withalpha=\"1\" testalpha=\"30\" stretch=\"1\" "
                    "w=\"64\" h=\"32\"");
    stretched.LoadGraphics();
    // The 64 by 32 box halves points back into the 32 by 16 frame, so (40,5) reads local x 20, the
    // opaque column above, and (12,5) reads local x 6.
    EXPECT_FALSE(stretched.ContainsPoint(12, 5));
    EXPECT_TRUE(stretched.ContainsPoint(40, 5));

    TVideoObject blind;
    Load(blind, "name=\"alpha.ogv\" withalpha=\"1\"");
    blind.LoadGraphics();
    // Without checkcoords or testalpha the video is not hit at all, even inside its box.
    EXPECT_FALSE(blind.ContainsPoint(20, 5));
}

TEST_F(VideoObjectTest, SavedRecordRoundTrips) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" repeattime=\"2\" sounds=\"a,0;b,5\" monologs=\"m,0\"");
    video.ActivateAt(0, 0, 0);
    video.Update(0.1f);
    video.Update(0.05f);
    // Fields are set directly so the record carries values that two ordinary updates would not
    // reach.
    video.mReserved = true;
    video.mRestartTimer.Start(true, 0.0f, 1.0f, 2.5f);
    video.mRestartTimer.Update(0.5f);
    TBaseBuffer buffer;
    video.SaveState(buffer);

    TVideoObject copy;
    Load(copy, "name=\"flat.ogv\" repeattime=\"2\" sounds=\"a,0;b,5\" monologs=\"m,0\"");
    // The copy is loaded with the same attributes, so only the saved run state can differ.
    copy.LoadState(buffer);
    EXPECT_TRUE(copy.mReserved);
    EXPECT_FALSE(copy.mNeedsFirstFrame);
    EXPECT_FALSE(copy.mPlayed);
    EXPECT_EQ(copy.mActivations, 1);
    // Worked: after 0.15 s of movie time, monologue m (0) and sound a (0) have fired and sound b
    // (5) has not, so both indices are 1. Of the 0.15 s, 0.05 s is left toward the next 0.1 s
    // frame.
    EXPECT_EQ(copy.mMonologueIndex, 1);
    EXPECT_EQ(copy.mSoundIndex, 1);
    EXPECT_FLOAT_EQ(copy.mMovieTime, 0.15f);
    EXPECT_FLOAT_EQ(copy.mFrameAccumulator, 0.05f);
    EXPECT_FLOAT_EQ(copy.mFrameDuration, 0.1f);
    EXPECT_FLOAT_EQ(copy.mRestartTimer.mDuration, 2.5f);
    EXPECT_TRUE(copy.mRestartTimer.mRunning);
    EXPECT_TRUE(copy.mActive);
    // The load consumes exactly what the save wrote.
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST_F(VideoObjectTest, AMovieThatCannotBeOpenedEndsItsRunAtOnce) {
    // A file whose content is no playable movie, so that a bad file is tested besides an absent
    // one.
    mAssets.Write("movies/sound.ogv", "OggS and nothing playable");
    struct Case {
        const char* attributes;
        Events events; // at the activation; nothing follows
    };
    const Case cases[] = {
        {"", {"hideframe"}},
        // What the run hid and locked comes back even when the data leaves
        // restoring to a later movie: this one never plays.
        {"hideinterf=\"1\" locklocation=\"1\" restoreinterf=\"0\" unlocklocation=\"0\" "
         "hideframe=\"0\"",
         {"hideinterf", "locklocation", "showframe", "showinterf", "unlocklocation", "hideframe"}},
    };
    // An absent file and an unplayable one behave the same: the failure is logged at LoadGraphics,
    // and activation ends the run within the same call.
    for (const char* name : {"missing.ogv", "sound.ogv"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.attributes);
            korvtest::LogCapture log;
            TVideoObject video;
            Load(video, std::string("name=\"") + name + "\" etasks=\"seen\" " + c.attributes);
            video.LoadGraphics();
            EXPECT_TRUE(log.Contains(std::string("Failed to initialize movie: movies/") + name));
            EXPECT_FALSE(video.GetFrameTexture());
            mEvents.Take();
            mListener.Clear();
            video.ActivateAt(0, 0, 0);
            // Worked: the plain case only hides the frame. With hides and locks requested, the
            // same call posts them and then every restoring event, although restoreinterf and
            // unlocklocation are 0.
            EXPECT_EQ(mEvents.Take(), c.events);
            // The run is over: counted as a click, its end reactions ran.
            EXPECT_FALSE(video.mActive);
            EXPECT_TRUE(video.mPlayed);
            EXPECT_EQ(video.mActivations, 1);
            EXPECT_EQ(video.mClicks, 0);
            EXPECT_EQ(mListener.calls,
                      (std::vector<std::string>{"addtasks seen by film", "clicked film"}));
            EXPECT_EQ(video.GetReader(), nullptr);
            // No later update posts anything or restarts the run, and drawing leaves the cleared
            // canvas unchanged.
            for (int step = 0; step < 10; ++step) {
                video.Update(0.1f);
            }
            EXPECT_TRUE(mEvents.Take().empty());
            EXPECT_FALSE(video.mActive);
            mCanvas.Clear();
            video.DrawFrame();
            EXPECT_EQ(mCanvas.CountAll(0xFF000000u), 64 * 64);
        }
    }

    // End reactions that start the same movie again do not start it from
    // inside its own end.
    TVideoObject again;
    Load(again, "name=\"missing.ogv\"");
    // The click handler tries to start the same movie from inside the end of its run; the count
    // shows that attempt is refused, while a later ActivateAt outside the end works.
    mListener.onClicked = [&again](TObject*) { again.ActivateAt(0, 0, 0); };
    again.ActivateAt(0, 0, 0);
    mListener.onClicked = nullptr;
    EXPECT_EQ(again.mActivations, 1);
    EXPECT_FALSE(again.mActive);
    again.ActivateAt(0, 0, 0);
    EXPECT_EQ(again.mActivations, 2);
}

TEST_F(VideoObjectTest, ARestoredRunWhoseMovieNoLongerOpensEndsOnLoad) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" hideinterf=\"1\"");
    video.ActivateAt(0, 0, 0);
    video.Update(0.1f);
    TBaseBuffer buffer;
    video.SaveState(buffer);

    TVideoObject copy;
    // The saved run is mid-play, but the copy names a movie that cannot be opened.
    Load(copy, "name=\"missing.ogv\" hideinterf=\"1\"");
    copy.LoadState(buffer);
    ASSERT_TRUE(copy.mActive);
    mEvents.Take();
    mListener.Clear();
    copy.LoadGraphics();
    EXPECT_FALSE(copy.mActive);
    EXPECT_TRUE(copy.mPlayed);
    // Only the hidden interface and the frame are restored, since nothing was locked, and no
    // addtasks follows because this object has no etasks.
    EXPECT_EQ(mEvents.Take(), (Events{"showinterf", "hideframe"}));
    EXPECT_EQ(mListener.calls, (std::vector<std::string>{"clicked film"}));
}

TEST_F(VideoObjectTest, ReaderGoneBadEndsTheRun) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" loop=\"-1\"");
    video.ActivateAt(0, 0, 0);
    video.Update(0.1f);
    ASSERT_TRUE(video.mActive);
    // Marking the reader bad makes the very next update end the run, posting only the frame hide
    // since nothing else was hidden or locked.
    video.GetReader()->mGood = false;
    mEvents.Take();
    video.Update(0.1f);
    EXPECT_FALSE(video.mActive);
    EXPECT_EQ(mEvents.Take(), (Events{"hideframe"}));
    EXPECT_EQ(mListener.calls, (std::vector<std::string>{"clicked film"}));
}

TEST_F(VideoObjectTest, DrawsTheFrameOnlyWhileARunShowsOne) {
    TVideoObject video;
    Load(video, "name=\"flat.ogv\" x=\"4\" y=\"8\"");
    video.LoadGraphics();
    mCanvas.Clear();
    video.DrawFrame(); // not active
    EXPECT_EQ(mCanvas.CountAll(0xFF000000u), 64 * 64);
    video.ActivateAt(0, 0, 0);
    video.Update(0.1f);
    video.DrawFrame();
    // The 32 by 16 frame at (4,8) covers (10,12); (2,12) is left of it and (10,30) lies below y
    // 24.
    EXPECT_NE(mCanvas.At(10, 12), 0xFF000000u);
    EXPECT_EQ(mCanvas.At(2, 12), 0xFF000000u);
    EXPECT_EQ(mCanvas.At(10, 30), 0xFF000000u);
}

TEST_F(VideoObjectTest, FinishWrapperRunsItsEventReactionsAfterTheChildLoops) {
    TBaseObjectFactory factory;
    RegisterObjectKinds(factory);
    std::unique_ptr<TObject> made = factory.Create("finish_video_wrapper");
    auto* wrapper = dynamic_cast<TFinishVideoWrapperObject*>(made.get());
    ASSERT_NE(wrapper, nullptr);
    LoadObject(*wrapper, "<object id=\"wrap\" etasks=\"next\"/>");
    wrapper->SetObjectListener(&mListener);
    auto child = std::make_unique<TVideoObject>();
    TVideoObject* video = child.get();
    Load(*video, "name=\"flat.ogv\" loop=\"2\"");
    // The object listener is cleared so that the end of the child's run is reported only through
    // the wrapper.
    video->SetObjectListener(nullptr);
    ASSERT_TRUE(wrapper->AddChild(std::move(child)));
    wrapper->InitChildren();
    // InitChildren makes the wrapper the child's video listener, which is how the wrapper hears of
    // the end of a run.
    EXPECT_EQ(video->mVideoListener, wrapper);

    // A loop before the wrapper is activated is not followed.
    video->ActivateAt(0, 0, 0);
    // Only the wrapper is updated; the child's run advances through it.
    for (int step = 0; step < 5; ++step) {
        wrapper->Update(0.1f);
    }
    EXPECT_TRUE(mListener.calls.empty());

    wrapper->ActivateAt(0, 0, 0);
    // The second pass ends on the fourth step; the reactions follow at once
    // on the wrapper's own update, and only once.
    for (int step = 0; step < 8; ++step) {
        wrapper->Update(0.1f);
    }
    EXPECT_EQ(mListener.calls, (std::vector<std::string>{"addtasks next by wrap"}));

    TBaseBuffer buffer;
    // mArmed is flipped around the save to show that the load restores it, while mFinished comes
    // back false.
    wrapper->mArmed = true;
    wrapper->SaveState(buffer);
    wrapper->mArmed = false;
    wrapper->LoadState(buffer);
    EXPECT_TRUE(wrapper->mArmed);
    EXPECT_FALSE(wrapper->mFinished);

    TFinishVideoWrapperObject empty;
    empty.InitChildren();
    empty.ActivateAt(0, 0, 0);
    // A wrapper without a child does nothing on update and reports false.
    EXPECT_FALSE(empty.Update(0.1f));
}

} // namespace
