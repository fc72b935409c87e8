/*
 * Tests the music and sound playlists on the fake engine, which ScopedFakeEngine installs for each
 * fixture's life, so sources start, pause and end only when a test says so. Music tests advance
 * time with Step and read the list's cross-fade value, duration and target to check switches that
 * fade out and then in, returns to a fading track, wrap-around after a track ends, pause and stop.
 * Sound tests check id matching, per-entry volume clamping, stream opening and closing, and
 * pausing beside delayed entries.
 */
#include "engine/media/PlayList.h"
#include "engine/core/File.h"
#include "tests/media/FakeAudioEngine.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>

namespace {

using korvtest::FakeAudioEngine;
using korvtest::ScopedFakeEngine;

// Builds the path a track's stream was opened with, so a test can look up its source through
// SourceOf.
std::string PathOf(const std::string& name) {
    return GetAssetsRoot() + name + ".ogg";
}

// A music list over tracks a, b, c (finite, one play each) on a fake engine.
class MusicListTest : public testing::Test {
protected:
    // Drops the old list before reparsing, so calling SetUp again inside a test gives a fresh list
    // on the same fake engine.
    void SetUp() override {
        mList.reset();
        mDoc.Clear();
        mDoc.Parse("<sounds><music id=\"a\" name=\"a\"/><music id=\"b\" name=\"b\"/>"
                   "<music id=\"c\" name=\"c\"/></sounds>");
        mList = std::make_unique<TMusicPlayList>(mDoc.RootElement(), "music");
    }
    void Step(float seconds, float dt = 0.05f) {
        // The 1e-4 margin keeps float drift from adding a step: Step(2.5) runs 50 updates of 0.05
        // s, not 51.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            mList->Update(dt);
        }
    }
    std::string Current() const {
        return mList->GetCurrent() ? mList->GetCurrent()->mId : std::string();
    }
    float Value() const { return mList->GetCrossFade().mValue; }
    // Holds a track at full volume: fades it in completely.
    void PlayFull(const std::string& id) {
        mList->Play(id);
        // 5.1 s covers the 5 s fade-in with one spare step.
        Step(5.1f);
        ASSERT_FLOAT_EQ(Value(), 1.0f);
    }

    ScopedFakeEngine mEngine;
    TiXmlDocument mDoc;
    std::unique_ptr<TMusicPlayList> mList;
};

TEST_F(MusicListTest, ChangingTracksFadesOutThenIn) {
    PlayFull("a");
    mList->Play("b");
    // From full volume, a fades out over 5 s and stays current meanwhile, so it reaches 0.5 at 2.5
    // s; b starts from 0 only once a reaches 0.
    Step(2.5f);
    EXPECT_EQ(Current(), "a");
    EXPECT_NEAR(Value(), 0.5f, 0.02f);
    Step(2.55f);
    EXPECT_EQ(Current(), "b") << "a faded out in 5 s and b started";
    EXPECT_FALSE(mEngine->IsPlaying(mEngine->SourceOf(PathOf("a"))));
    EXPECT_NEAR(Value(), 0.0f, 0.02f);
    Step(5.1f);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_TRUE(mList->IsPlaying("b"));
    // The track's gain follows the fade times the list level.
    EXPECT_FLOAT_EQ(mEngine->Find(mEngine->SourceOf(PathOf("b")))->gain, 1.0f);
}

TEST_F(MusicListTest, CrossFadeTimelines) {
    struct Case {
        const char* name;
        float intoFadeIn; // seconds of a's fade-in before the switch (5 = full)
        const char* switchTo;
        float expectedDuration;
        float expectedEnd;
    };
    // The fade-out lasts as long as the fade-in already took, for example 0.4 of the way in gives
    // 2 s; replaying the same track fades toward 1 over what remains, or 0.1 s when already full.
    const Case cases[] = {
        {"switch at full volume", 5.0f, "b", 5.0f, 0.0f},
        {"switch at 0.4 of the fade-in", 2.0f, "b", 2.0f, 0.0f},
        {"same track at full volume", 5.0f, "a", 0.1f, 1.0f},
        {"same track half faded in", 2.5f, "a", 2.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list and stops at the switch, so b never gets far enough
        // to start.
        SetUp();
        mList->Play("a");
        Step(c.intoFadeIn);
        mList->Play(c.switchTo);
        EXPECT_NEAR(mList->GetCrossFade().mDuration, c.expectedDuration, 0.01f) << c.name;
        EXPECT_FLOAT_EQ(mList->GetCrossFade().mTo, c.expectedEnd) << c.name;
        EXPECT_EQ(Current(), "a") << c.name;
    }
    EXPECT_EQ(mEngine->SourceOf(PathOf("b")), 0u) << "b never started";
}

TEST_F(MusicListTest, BackToTheFadingTrackForgetsTheWaitingOne) {
    PlayFull("a");
    mList->Play("b");
    Step(3.5f); // 1 -> 0.3
    EXPECT_NEAR(Value(), 0.3f, 0.02f);
    // Replaying the fading track drops the waiting b and fades a back up from 0.3 over about the
    // 3.5 s already spent fading out.
    mList->Play("a");
    EXPECT_FALSE(mList->GetNext());
    EXPECT_NEAR(mList->GetCrossFade().mDuration, 3.5f, 0.1f);
    Step(3.6f);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(Current(), "a");
    EXPECT_EQ(mEngine->Find(mEngine->SourceOf(PathOf("a")))->plays, 1) << "a was not restarted";
    EXPECT_EQ(mEngine->SourceOf(PathOf("b")), 0u);
}

TEST_F(MusicListTest, PlayFirstPicksTheFirstOrNeverTheLast) {
    mList->PlayFirst(false);
    EXPECT_EQ(Current(), "a");
    // The fixed seed makes the 40 shuffled picks repeatable; the shuffled start must be a or b,
    // never the last track c.
    std::srand(7);
    for (int i = 0; i < 40; ++i) {
        SetUp();
        mList->PlayFirst(true);
        EXPECT_NE(Current(), "c");
        EXPECT_FALSE(Current().empty());
    }
}

TEST(MusicListEdgeTest, PlayFirstOnOneOrNoTrack) {
    ScopedFakeEngine engine;
    TiXmlDocument doc;
    doc.Parse("<s><music id=\"only\" name=\"only\"/></s>");
    TMusicPlayList one(doc.RootElement(), "music");
    EXPECT_TRUE(one.PlayFirst(true));
    EXPECT_EQ(one.GetCurrent()->mId, "only");
    // No element is named music1, so this list is empty and PlayFirst fails in both modes.
    TMusicPlayList none(doc.RootElement(), "music1");
    EXPECT_FALSE(none.PlayFirst(true));
    EXPECT_FALSE(none.PlayFirst(false));
}

TEST_F(MusicListTest, AFinishedTrackHandsOverToTheNextWrapping) {
    mList->Play("c");
    Step(5.1f);
    // EndSource stands for c reaching its end; the next Update sees it stopped and moves on past
    // the last track, wrapping to a, which starts at fade value 0.
    mEngine->EndSource(mEngine->SourceOf(PathOf("c")));
    mList->Update(0.05f);
    EXPECT_EQ(Current(), "a") << "wraps to the first";
    EXPECT_TRUE(mList->IsPlaying("a"));
    EXPECT_NEAR(Value(), 0.0f, 0.02f) << "and fades it in";
}

TEST_F(MusicListTest, PauseFreezesTheFadeAndTheRepeats) {
    mList->Play("a");
    Step(1.0f);
    const float before = Value();
    mList->Pause(true);
    EXPECT_TRUE(mEngine->IsPaused(mEngine->SourceOf(PathOf("a"))));
    // Three seconds of updates while paused leave the fade value where it was.
    Step(3.0f);
    EXPECT_FLOAT_EQ(Value(), before);
    mList->Pause(false);
    EXPECT_TRUE(mList->IsPlaying("a"));
    Step(1.0f);
    EXPECT_GT(Value(), before);
}

TEST_F(MusicListTest, StopFadesOutAndGoesIdle) {
    PlayFull("a");
    const uint32_t source = mEngine->SourceOf(PathOf("a"));
    // Stop fades the current track out over the usual 5 s before clearing it.
    mList->Stop();
    Step(5.1f);
    EXPECT_TRUE(Current().empty());
    EXPECT_FALSE(mEngine->IsPlaying(source));
    // Pause, Stop and SetVolume without a current track change nothing.
    mList->Pause(true);
    EXPECT_FALSE(mList->IsPaused());
    mList->Stop();
    mList->SetVolume(0.5f);
}

TEST_F(MusicListTest, ATrackWithoutStreamStaysCurrentSilently) {
    // x's path is marked missing, so OpenStream returns 0; Play still succeeds and makes x current
    // with nothing playing, and a 6 s update must pass without a stream.
    mEngine->mMissing.insert(PathOf("x"));
    TiXmlDocument doc;
    doc.Parse("<s><music id=\"x\" name=\"x\"/></s>");
    TMusicPlayList list(doc.RootElement(), "music");
    EXPECT_TRUE(list.Play("x"));
    EXPECT_EQ(list.GetCurrent()->mId, "x");
    EXPECT_FALSE(list.IsPlaying("x"));
    list.Update(6.0f);
}

class SoundListTest : public testing::Test {
protected:
    void SetUp() override {
        // a carries volume 0.5 and d a 1 s delay, while b uses the defaults.
        mDoc.Parse("<s><sound id=\"a\" name=\"a\" volume=\"0.5\"/><sound id=\"b\" name=\"b\"/>"
                   "<sound id=\"d\" name=\"d\" delay=\"1\"/></s>");
    }
    ScopedFakeEngine mEngine;
    TiXmlDocument mDoc;
};

TEST_F(SoundListTest, PlaysItsOwnIdsOnly) {
    // true opens the streams at construction; StreamsOpenOnLoadAndCloseOnUnload passes false and
    // must call LoadStreams itself.
    TSoundPlayList list(mDoc.RootElement(), "sound", true, 0);
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_TRUE(list.Play("a"));
    EXPECT_TRUE(list.Play("b"));
    EXPECT_FALSE(list.Play("zzz"));
    // Ids match case-sensitively, so A does not find a.
    EXPECT_FALSE(list.Play("A"));
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_TRUE(list.IsPlaying("b"));
    EXPECT_FALSE(list.IsPlaying("zzz"));
    list.Stop();
    EXPECT_FALSE(list.IsPlaying("a"));
    EXPECT_EQ(list.FindSound("a")->mSourceId, 0u);
}

TEST_F(SoundListTest, VolumeLevelIsClampedPerEntry) {
    TSoundPlayList list(mDoc.RootElement(), "sound", true, 0);
    list.Play("a");
    // Level 2 clamps to 1 and does not change a's own 0.5; then level 0.5 gives a's source a gain
    // of 0.5 × 0.5 = 0.25.
    list.ApplyLevel(2.0f);
    EXPECT_FLOAT_EQ(list.GetLevel(), 1.0f);
    EXPECT_FLOAT_EQ(list.FindSound("a")->mCurrentVolume, 0.5f);
    list.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(list.FindSound("a")->mCurrentVolume, 0.5f);
    EXPECT_FLOAT_EQ(list.FindSound("b")->mCurrentVolume, 1.0f);
    list.ApplyLevel(0.5f);
    EXPECT_FLOAT_EQ(mEngine->Find(list.FindSound("a")->mSourceId)->gain, 0.25f);
}

TEST_F(SoundListTest, StreamsOpenOnLoadAndCloseOnUnload) {
    TSoundPlayList list(mDoc.RootElement(), "sound", false, 0);
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_TRUE(mEngine->mStreams.empty());
    list.LoadStreams();
    EXPECT_TRUE(list.IsLoaded());
    // One stream per entry: three entries open three streams.
    EXPECT_EQ(mEngine->mStreams.size(), 3u);
    list.Play("a");
    const uint32_t source = list.FindSound("a")->mSourceId;
    list.UnloadStreams();
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_TRUE(mEngine->mStreams.empty());
    EXPECT_EQ(mEngine->Find(source), nullptr) << "the source went with the stream";
    EXPECT_FALSE(list.IsPlaying("a"));
    for (const SharedPtr<TAlSoundInfo>& entry : list.GetEntries()) {
        EXPECT_EQ(entry->mStreamId, 0u);
        EXPECT_EQ(entry->mSourceId, 0u);
    }
}

TEST_F(SoundListTest, PauseAndResumeEveryEntryAndTheDelayKeepsCounting) {
    TSoundPlayList list(mDoc.RootElement(), "sound", true, 0);
    list.Play("a");
    list.Play("d");
    list.Pause(true);
    EXPECT_TRUE(mEngine->IsPaused(list.FindSound("a")->mSourceId));
    // 1.1 s passes d's 1 s delay while the list is paused, and d gets a source anyway; afterwards
    // a resumes instead of restarting, so it has still been played only once.
    list.Update(1.1f);
    EXPECT_NE(list.FindSound("d")->mSourceId, 0u) << "the delay ended during the pause";
    list.Pause(false);
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_EQ(mEngine->Find(list.FindSound("a")->mSourceId)->plays, 1);
}

} // namespace
