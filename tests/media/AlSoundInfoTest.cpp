/*
 * Tests TAlSoundInfo, one sound entry read from an XML element, against a fake audio engine that
 * records opened streams, sources, gains and plays. MakeEntry parses a snippet and calls Create,
 * opening the stream at once unless told not to. The tests then drive Play, Update, Stop,
 * SetVolume and Unload and compare the entry's ids with the engine's records. Repeats, delays and
 * the finished callback all advance only inside Update, so each test steps time by calling it with
 * a small delta.
 */
#include "engine/media/AlSoundInfo.h"
#include "engine/core/File.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

namespace {

using korvtest::ScopedFakeEngine;

// Counts OnSoundFinished so the tests can check that the callback fires once per finished run.
class RecordingListener final : public TSoundInfoListener {
public:
    void OnSoundFinished() override { ++mFinished; }
    int mFinished = 0;
};

// doc is local, so the returned entry must keep what it needs after the document is destroyed on
// return.
SharedPtr<TAlSoundInfo> MakeEntry(const std::string& xml, bool openNow = true) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    return TAlSoundInfo::Create(doc.RootElement(), openNow);
}

std::string PathOf(const std::string& name) {
    return GetAssetsRoot() + name + ".ogg";
}

TEST(AlSoundInfoTest, ReadsAttributesWithDefaults) {
    ScopedFakeEngine engine;
    // Defaults: one play, full volume, no delay and streamed. No stream is opened when openNow is
    // false, and the stored path starts at the "assets/" root.
    SharedPtr<TAlSoundInfo> plain = MakeEntry("<sound id=\"a\" name=\"sounds/a\"/>", false);
    EXPECT_EQ(plain->mId, "a");
    EXPECT_EQ(plain->mFilePath, "assets/sounds/a.ogg");
    EXPECT_EQ(plain->mPlayCount, 1);
    EXPECT_FLOAT_EQ(plain->mBaseVolume, 1.0f);
    EXPECT_FLOAT_EQ(plain->mDelay, 0.0f);
    EXPECT_TRUE(plain->mStreamed);
    EXPECT_EQ(plain->mStreamId, 0u) << "not opened without openNow";

    SharedPtr<TAlSoundInfo> full = MakeEntry(
        "<sound id=\"b\" name=\"b\" loop=\"2+1\" volume=\"0.5\" delay=\"1.5\" streamed=\"0\"/>");
    EXPECT_EQ(full->mPlayCount, 3);
    EXPECT_FLOAT_EQ(full->mBaseVolume, 0.5f);
    EXPECT_FLOAT_EQ(full->mDelay, 1.5f);
    EXPECT_FALSE(full->mStreamed);
    EXPECT_NE(full->mStreamId, 0u);
    EXPECT_EQ(engine->mStreams[full->mStreamId], PathOf("b")) << "opened under the assets root";

    // Backslashes in the name become forward slashes before the file is opened.
    SharedPtr<TAlSoundInfo> windows = MakeEntry("<sound id=\"w\" name=\"sounds\\w\"/>");
    EXPECT_EQ(engine->mStreams[windows->mStreamId], PathOf("sounds/w"));
}

// A name is refused when it is absolute or when a ".." path component would climb out of the
// assets folder; ".." inside a component, as in "a..b", is accepted. A refused entry opens no
// stream and logs "refused file name".
TEST(AlSoundInfoTest, RefusesNamesThatLeaveTheAssetsFolder) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"sounds/click", true},    {"a..b", true},
        {"/etc/passwd", false},    {"../secret", false},
        {"sounds/../../x", false}, {"sounds\\..\\..\\x", false},
        {"sounds/..", false},      {"..", false},
    };
    for (const Case& c : cases) {
        // A fresh engine and log capture for each name, so one case's stream or log line cannot
        // satisfy another.
        ScopedFakeEngine engine;
        korvtest::LogCapture log;
        SharedPtr<TAlSoundInfo> entry =
            MakeEntry(std::string("<sound id=\"x\" name=\"") + c.name + "\"/>");
        EXPECT_EQ(entry->mStreamId != 0, c.accepted) << c.name;
        EXPECT_EQ(log.Contains("refused file name"), !c.accepted) << c.name;
    }
}

// With loop 3, Update restarts the source after each end it sees, but never while the source still
// plays. After the third end it tells the listener once and releases the source id, and later
// Updates do nothing.
TEST(AlSoundInfoTest, PlaysTheCountThenTellsTheListenerOnce) {
    ScopedFakeEngine engine;
    RecordingListener listener;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" loop=\"3\"/>");
    entry->mFinishedListener = &listener;
    entry->Play();
    // Every repeat reuses this same source id.
    const uint32_t source = entry->mSourceId;
    ASSERT_NE(source, 0u);
    for (int play = 1; play <= 3; ++play) {
        EXPECT_EQ(engine->Find(source)->plays, play);
        entry->Update(0.1f);
        EXPECT_EQ(engine->Find(source)->plays, play) << "no restart while it plays";
        engine->EndSource(source);
        entry->Update(0.1f);
    }
    EXPECT_EQ(engine->Find(source)->plays, 3);
    EXPECT_EQ(listener.mFinished, 1);
    EXPECT_EQ(entry->mSourceId, 0u);
    entry->Update(0.1f);
    EXPECT_EQ(listener.mFinished, 1);
}

// With loop -1, looping is left to the engine's source instead of restarts from Update. Stop
// releases the source, and Update then ignores the entry, so the listener is never called.
TEST(AlSoundInfoTest, EndlessLoopLoopsInTheEngineAndStopSilencesIt) {
    ScopedFakeEngine engine;
    RecordingListener listener;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" loop=\"-1\"/>");
    entry->mFinishedListener = &listener;
    entry->Play();
    const uint32_t source = entry->mSourceId;
    EXPECT_TRUE(engine->Find(source)->loop);
    entry->Stop();
    EXPECT_EQ(entry->mSourceId, 0u);
    EXPECT_FALSE(engine->IsPlaying(source));
    entry->Update(0.1f);
    EXPECT_EQ(listener.mFinished, 0) << "a stopped entry is ignored by Update";
    EXPECT_EQ(engine->Find(source)->plays, 1);
}

// With delay 2, nothing plays during the first 19 steps of 0.1 s; the 20th step starts the sound,
// at the volume set just before it rather than the volume at Play time.
TEST(AlSoundInfoTest, DelayStartsLaterWithTheVolumeOfThatMoment) {
    ScopedFakeEngine engine;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" delay=\"2\"/>");
    entry->Play();
    for (int i = 0; i < 19; ++i) {
        entry->Update(0.1f);
    }
    EXPECT_TRUE(engine->mPlayLog.empty());
    entry->SetVolume(0.25f);
    entry->Update(0.1f);
    ASSERT_EQ(engine->mPlayLog.size(), 1u);
    EXPECT_FLOAT_EQ(engine->Find(entry->mSourceId)->gain, 0.25f);
}

// A second Play restarts the countdown: after 0.8 s Play rearms the full second, another 0.8 s is
// still short, and 0.3 s more reaches 1.1 s after the rearm.
TEST(AlSoundInfoTest, PlayDuringTheDelayRearmsIt) {
    ScopedFakeEngine engine;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" delay=\"1\"/>");
    entry->Play();
    entry->Update(0.8f);
    entry->Play();
    entry->Update(0.8f);
    EXPECT_TRUE(engine->mPlayLog.empty());
    entry->Update(0.3f);
    EXPECT_EQ(engine->mPlayLog.size(), 1u);
}

// Playing again while playing restarts the existing source instead of taking a second one.
TEST(AlSoundInfoTest, PlayWhilePlayingRestartsOnTheSameSource) {
    ScopedFakeEngine engine;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\"/>");
    entry->Play();
    const uint32_t source = entry->mSourceId;
    entry->Play();
    EXPECT_EQ(entry->mSourceId, source);
    EXPECT_EQ(engine->Find(source)->plays, 2);
    EXPECT_EQ(engine->mSources.size(), 1u);
}

// A paused source is not treated as ended, so Update does not start the second of the two plays.
TEST(AlSoundInfoTest, AStillPausedSourceIsNotRestarted) {
    ScopedFakeEngine engine;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" loop=\"2\"/>");
    entry->Play();
    engine->Pause(entry->mSourceId, true);
    entry->Update(0.1f);
    EXPECT_EQ(engine->Find(entry->mSourceId)->plays, 1);
}

// The gain is the level clamped to 0..1 times the base volume of 0.5. So 0.5 gives 0.25, 2 clamps
// to 1 and gives 0.5, and -1 and NaN both give 0.
TEST(AlSoundInfoTest, VolumeIsClampedAndScaledByTheBase) {
    ScopedFakeEngine engine;
    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\" volume=\"0.5\"/>");
    entry->Play();
    const struct {
        float level;
        float expected;
    } cases[] = {{0.5f, 0.25f}, {2.0f, 0.5f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 0.5f}};
    for (const auto& c : cases) {
        entry->SetVolume(c.level);
        EXPECT_FLOAT_EQ(entry->mCurrentVolume, c.expected) << c.level;
        EXPECT_FLOAT_EQ(engine->Find(entry->mSourceId)->gain, c.expected) << c.level;
    }
}

// An entry whose file is missing plays nothing through Play and Update. Unload stops the source
// and releases the stream, zeroing both ids.
TEST(AlSoundInfoTest, MissingFileStaysSilentAndUnloadGivesTheStreamBack) {
    ScopedFakeEngine engine;
    engine->mMissing.insert(PathOf("gone"));
    SharedPtr<TAlSoundInfo> missing = MakeEntry("<sound id=\"g\" name=\"gone\"/>");
    missing->Play();
    missing->Update(0.1f);
    EXPECT_TRUE(engine->mPlayLog.empty());

    SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\"/>");
    entry->Play();
    entry->Unload();
    EXPECT_EQ(entry->mStreamId, 0u);
    EXPECT_EQ(entry->mSourceId, 0u);
    EXPECT_TRUE(engine->mStreams.empty());
}

// The stream is unloaded only when the last SharedPtr goes, not when the first one is reset.
TEST(AlSoundInfoTest, TheLastReferenceUnloadsTheStream) {
    ScopedFakeEngine engine;
    {
        SharedPtr<TAlSoundInfo> entry = MakeEntry("<sound id=\"a\" name=\"a\"/>");
        SharedPtr<TAlSoundInfo> copy = entry;
        entry.Reset();
        EXPECT_EQ(engine->mStreams.size(), 1u);
    }
    EXPECT_TRUE(engine->mStreams.empty());
}

} // namespace
