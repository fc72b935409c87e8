/*
 * Tests TAlSoundManager against a real OpenAL Soft loopback device. Audio is rendered into memory
 * and its level measured, so playback, gain, pause, looping and stream end are judged by what is
 * actually heard. The fixture writes small generated Ogg Vorbis sine files into a temporary assets
 * folder, installs the loopback engine as the program's audio engine, and restores the previous
 * engine and assets root afterwards. Further tests cover the sound and music play lists built on
 * the engine, the demo sound catalogue decoded with vorbisfile, a manager without a device, the
 * singleton's prepared default device, and OpenAL error texts.
 */
#include "engine/media/AlSoundManager.h"
#include "engine/core/File.h"
#include "engine/media/PlayList.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using korvtest::LoopbackEngine;

// The loopback sample rate. The test files are written at the same rate, so frame counts convert
// straight to seconds.
constexpr int kRate = LoopbackEngine::kRate;

// A loopback engine installed as the audio engine, and a temporary assets
// folder with small generated Ogg files: "short" (0.05 s), "long" (1 s) mono
// and "stereo" (1 s).
class AlSoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The previous assets root is saved before it is replaced. The readme gives the refusal
        // test a file that is not Ogg.
        mOldRoot = GetAssetsRoot();
        mRoot = mDir.Path() + "/assets/";
        mDir.Write("assets/readme.txt", "not a sound");
        ASSERT_TRUE(korvtest::WriteOggSine(mRoot + "short.ogg", 1, kRate, 0.05f, 441.0f, 0.5f));
        ASSERT_TRUE(korvtest::WriteOggSine(mRoot + "long.ogg", 1, kRate, 1.0f, 441.0f, 0.5f));
        ASSERT_TRUE(korvtest::WriteOggSine(mRoot + "stereo.ogg", 2, kRate, 1.0f, 441.0f, 0.5f));
        SetAssetsRoot(mRoot);
        mLoop = std::make_unique<LoopbackEngine>();
        // The test fails rather than skips when the loopback device cannot be created.
        ASSERT_TRUE(mLoop->Engine() && mLoop->Engine()->HasDevice())
            << "OpenAL Soft loopback device missing";
        SetAudioEngine(mLoop->Engine());
    }
    // The global engine pointer is cleared before the loopback engine is destroyed, so nothing is
    // left pointing at a freed engine.
    void TearDown() override {
        SetAudioEngine(nullptr);
        mLoop.reset();
        SetAssetsRoot(mOldRoot);
    }

    TAlSoundManager& Engine() { return *mLoop->Engine(); }
    uint32_t Open(const std::string& name) { return Engine().OpenStream(mRoot + name + ".ogg"); }
    // Renders and refills until the stream stops (or the time runs out); frames rendered.
    int RenderUntilStopped(uint32_t stream, int maxFrames) {
        int frames = 0;
        // The stream states as these tests use them are 0 before Play, 1 playing, 2 ended and 3
        // paused. The loop renders 1024 frames per step, running stream updates, until the state
        // leaves 1 or maxFrames is reached, so the count returned is a multiple of 1024.
        while (frames < maxFrames && Engine().GetStreamState(stream) == 1) {
            mLoop->RenderWithUpdates(1024, 1024);
            frames += 1024;
        }
        return frames;
    }

    korvtest::TempDir mDir;
    std::string mRoot;
    std::string mOldRoot;
    std::unique_ptr<LoopbackEngine> mLoop;
};

// Three ways to fail at open: no file, a file that is not Ogg, and three channels. Each returns id
// 0, logs its reason, and leaves no stream counted.
TEST_F(AlSoundManagerTest, OpenStreamRefusesWhatCannotPlay) {
    ASSERT_TRUE(korvtest::WriteOggSine(mRoot + "surround.ogg", 3, kRate, 0.1f, 441.0f, 0.5f));
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"missing", "Could not find file named"},
        {"readme", "Cannot open og file"},
        {"surround", "channels"},
    };
    for (const auto& c : cases) {
        korvtest::LogCapture log;
        const std::string path =
            mRoot + c.name + (std::string(c.name) == "readme" ? ".txt" : ".ogg");
        EXPECT_EQ(Engine().OpenStream(path), 0u) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name;
    }
    EXPECT_EQ(Engine().GetStreamCount(), 0u);
}

// Opening checks the first page only; a file whose later headers are missing
// or broken opens, is told when its headers are read (by the decoding thread
// or the first play, whichever comes first), and never plays.
TEST_F(AlSoundManagerTest, BrokenHeadersAfterTheFirstPageAreToldAndNeverPlay) {
    const std::string bytes = korvtest::ReadFile(mRoot + "long.ogg");
    ASSERT_GT(bytes.size(), 27u);
    // An Ogg page header is 27 bytes, byte 26 holds the segment count, and the segment sizes
    // follow it. Header, segment table and the sizes together give where the first page ends.
    size_t firstPage = 27 + static_cast<unsigned char>(bytes[26]);
    for (size_t i = 0; i < static_cast<unsigned char>(bytes[26]); ++i) {
        firstPage += static_cast<unsigned char>(bytes[27 + i]);
    }
    ASSERT_LT(firstPage, bytes.size());
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"cut", bytes.substr(0, firstPage)},
        {"garbled", bytes.substr(0, firstPage) + std::string(bytes.size() - firstPage, '\x5a')},
    };
    for (const auto& c : cases) {
        mDir.Write(std::string("assets/") + c.name + ".ogg", c.content);
        korvtest::LogCapture log;
        const uint32_t stream = Open(c.name);
        ASSERT_NE(stream, 0u) << c.name;
        // Both plays fail, and the header failure is logged only once, whichever of the decoding
        // thread or the first Play found it.
        EXPECT_EQ(Engine().Play(stream, false, 1.0f), 0u) << c.name;
        EXPECT_EQ(Engine().Play(stream, false, 1.0f), 0u) << c.name;
        int told = 0;
        for (const std::string& line : log.Lines()) {
            told += line.find("Cannot open og file") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1) << c.name;
        Engine().Unload(stream);
    }
    // A good file opened beside them still plays.
    const uint32_t good = Open("stereo");
    ASSERT_NE(good, 0u);
    EXPECT_NE(Engine().Play(good, false, 1.0f), 0u);
}

// Levels are measured relative to "full", the level at gain 1. Before each measurement, 512 frames
// are rendered and thrown away, so the measured window starts after the change.
TEST_F(AlSoundManagerTest, APlayedSoundReachesTheOutputAtItsGain) {
    uint32_t stream = Open("long");
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(Engine().GetStreamState(stream), 0);
    EXPECT_NEAR(mLoop->Render(4096), 0.0f, 1e-6f) << "nothing plays before Play";

    uint32_t source = Engine().Play(stream, false, 1.0f);
    ASSERT_NE(source, 0u);
    mLoop->Render(512);
    const float full = mLoop->Render(4096);
    EXPECT_GT(full, 0.1f);

    // Replaying at gain 0.5 restarts on the same source and halves the level.
    EXPECT_EQ(Engine().Play(stream, false, 0.5f), source) << "a replay keeps its source";
    mLoop->Render(512);
    EXPECT_NEAR(mLoop->Render(4096) / full, 0.5f, 0.05f);

    Engine().SetGain(source, 0.25f);
    mLoop->Render(512);
    EXPECT_NEAR(mLoop->Render(4096) / full, 0.25f, 0.05f);
    // A refill pass must keep the gain set by SetGain rather than go back to the play gain.
    Engine().UpdateStreams();
    mLoop->Render(512);
    EXPECT_NEAR(mLoop->Render(4096) / full, 0.25f, 0.05f) << "the refill keeps the stored gain";

    Engine().Stop(source);
    EXPECT_FALSE(Engine().IsPlaying(source));
    mLoop->Render(512);
    EXPECT_NEAR(mLoop->Render(4096), 0.0f, 1e-4f);
}

// A 0.05 s file fits in one buffer. It must still reach state 2 within a second and leave its
// source neither playing nor paused, and a later Play reuses that source.
TEST_F(AlSoundManagerTest, AFileShorterThanOneBufferPlaysAndEnds) {
    uint32_t stream = Open("short");
    uint32_t source = Engine().Play(stream, false, 1.0f);
    ASSERT_NE(source, 0u);
    EXPECT_TRUE(Engine().IsPlaying(source));
    EXPECT_LT(RenderUntilStopped(stream, kRate), kRate);
    EXPECT_EQ(Engine().GetStreamState(stream), 2);
    EXPECT_FALSE(Engine().IsPlaying(source));
    EXPECT_FALSE(Engine().IsPaused(source));
    EXPECT_NEAR(mLoop->Render(4096), 0.0f, 1e-4f);
    EXPECT_EQ(Engine().Play(stream, false, 1.0f), source) << "plays again on its own source";
}

TEST_F(AlSoundManagerTest, TheTailPlaysWhenBothBuffersRanOutAsTheFileEnds) {
    // Two full buffers and a tail of about a quarter second (mono, 16 bits).
    const int block = static_cast<int>(TAlSoundManager::kBlockSize / 2);
    const int tail = kRate / 4;
    const float seconds = static_cast<float>(2 * block + tail) / static_cast<float>(kRate);
    ASSERT_TRUE(korvtest::WriteOggSine(mRoot + "three.ogg", 1, kRate, seconds, 441.0f, 0.5f));
    const uint32_t stream = Open("three");
    ASSERT_NE(Engine().Play(stream, false, 1.0f), 0u);
    // No refill pass until both queued buffers have played out: the next
    // pass finds the tail in the file and nothing after it.
    EXPECT_GT(mLoop->Render(2 * block), 0.1f);
    // Rendering without updates lets both buffers drain to silence. The manual UpdateStreams must
    // then find the tail and keep the stream in state 1, rather than treat the drained source as
    // finished.
    EXPECT_NEAR(mLoop->Render(1024), 0.0f, 1e-4f);
    Engine().UpdateStreams();
    EXPECT_EQ(Engine().GetStreamState(stream), 1);
    // The window is 2048 frames shorter than the tail, so it measures only audio from the tail.
    EXPECT_GT(mLoop->RenderWithUpdates(tail - 2048, 1024), 0.1f) << "the tail is heard";
    EXPECT_LT(RenderUntilStopped(stream, kRate), kRate);
    EXPECT_EQ(Engine().GetStreamState(stream), 2);
}

// A sub-buffer mono file and a stereo file each loop for 3 s, far past their ends, and must still
// be in state 1 and audible.
TEST_F(AlSoundManagerTest, ALoopKeepsPlayingAcrossTheEndOfTheFile) {
    for (const char* name : {"short", "stereo"}) {
        uint32_t stream = Open(name);
        uint32_t source = Engine().Play(stream, true, 1.0f);
        ASSERT_NE(source, 0u) << name;
        mLoop->RenderWithUpdates(3 * kRate, 1024);
        EXPECT_EQ(Engine().GetStreamState(stream), 1) << name;
        EXPECT_GT(mLoop->RenderWithUpdates(4096, 1024), 0.1f) << name;
        Engine().Unload(stream);
    }
}

TEST_F(AlSoundManagerTest, PauseFreezesAndResumeContinues) {
    uint32_t stream = Open("long");
    uint32_t source = Engine().Play(stream, false, 1.0f);
    // 8192 frames play before the pause. A second of rendering with updates is then silent, and
    // the stream stays in state 3.
    mLoop->RenderWithUpdates(8192, 1024);
    Engine().Pause(source, true);
    EXPECT_TRUE(Engine().IsPaused(source));
    EXPECT_FALSE(Engine().IsPlaying(source));
    mLoop->Render(256);
    EXPECT_NEAR(mLoop->RenderWithUpdates(kRate, 1024), 0.0f, 1e-4f);
    EXPECT_EQ(Engine().GetStreamState(stream), 3) << "the refill skips a paused stream";

    Engine().Pause(source, false);
    EXPECT_TRUE(Engine().IsPlaying(source));
    // It goes on where it stopped: the rest of the second, not a whole one.
    const int rest = RenderUntilStopped(stream, 2 * kRate);
    // What remains should be about one second minus the 8192 frames already played, give or take
    // 4096 for chunk rounding and queued buffers.
    EXPECT_GT(rest, kRate - 8192 - 4096);
    EXPECT_LT(rest, kRate - 8192 + 4096);
}

// Resuming a source whose stream reached state 2 must not start it again.
TEST_F(AlSoundManagerTest, ASoundThatEndedIsNotRestartedByResume) {
    uint32_t stream = Open("short");
    uint32_t source = Engine().Play(stream, false, 1.0f);
    RenderUntilStopped(stream, kRate);
    Engine().Pause(source, true);
    Engine().Pause(source, false);
    EXPECT_EQ(Engine().GetStreamState(stream), 2);
    EXPECT_FALSE(Engine().IsPlaying(source));
    EXPECT_NEAR(mLoop->RenderWithUpdates(4096, 1024), 0.0f, 1e-4f);
}

TEST_F(AlSoundManagerTest, ADamagedFileEndsItsPlayInsteadOfHanging) {
    // Scribble over the audio pages after the headers, once plain, once looping.
    std::string bytes = korvtest::ReadFile(mRoot + "long.ogg");
    ASSERT_GT(bytes.size(), 4000u);
    // Every seventh byte from offset 3500 on is flipped, which damages the audio pages after the
    // headers.
    for (size_t i = 3500; i < bytes.size(); i += 7) {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    korvtest::WriteFile(mRoot + "damaged.ogg", bytes);
    for (bool loop : {false, true}) {
        uint32_t stream = Open("damaged");
        ASSERT_NE(stream, 0u);
        Engine().Play(stream, loop, 1.0f);
        // The plain play must end within 4 s. The looping play only has to get through 2 s of
        // rendering with updates without hanging.
        if (!loop) {
            EXPECT_LT(RenderUntilStopped(stream, 4 * kRate), 4 * kRate);
        } else {
            mLoop->RenderWithUpdates(2 * kRate, 1024);
        }
        Engine().Unload(stream);
    }
}

// Id 0 and an id never issued are ignored by every call. A second Unload of the same stream
// changes nothing, and the stream count ends at zero.
TEST_F(AlSoundManagerTest, UnknownIdsLeaveTheEngineUsable) {
    Engine().Unload(0);
    Engine().Unload(987654);
    Engine().Stop(987654);
    Engine().Pause(987654, true);
    Engine().SetGain(987654, 0.5f);
    EXPECT_EQ(Engine().Play(987654, false, 1.0f), 0u);
    EXPECT_FALSE(Engine().IsPlaying(0));
    uint32_t stream = Open("long");
    EXPECT_NE(Engine().Play(stream, false, 1.0f), 0u);
    Engine().Unload(stream);
    Engine().Unload(stream);
    EXPECT_EQ(Engine().GetStreamCount(), 0u);
}

// a plays to its end, then b plays on a different source. a must report that it is not playing,
// the list's Update clears a's source id, and stopping a leaves b playing.
TEST_F(AlSoundManagerTest, AnEndedEntryNeverAnswersForAnotherEntrysSound) {
    TiXmlDocument doc;
    doc.Parse("<s><sound id=\"a\" name=\"short\"/><sound id=\"b\" name=\"long\"/></s>");
    TSoundPlayList list(doc.RootElement(), "sound", true, 0);
    SharedPtr<TAlSoundInfo> a = list.FindSound("a");
    SharedPtr<TAlSoundInfo> b = list.FindSound("b");
    list.Play("a");
    const uint32_t sourceA = a->mSourceId;
    RenderUntilStopped(a->mStreamId, kRate);
    list.Play("b");
    EXPECT_NE(b->mSourceId, sourceA);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    list.Update(0.016f);
    EXPECT_EQ(a->mSourceId, 0u) << "a's end was seen";
    a->Stop();
    EXPECT_TRUE(b->IsPlaying()) << "stopping a leaves b alone";
}

// Music fades in over ten updates of 0.5 s each, so the level at each step should be step/10 of
// the final level. After Stop, each of five further updates lowers it by the same tenth.
TEST_F(AlSoundManagerTest, MusicCrossFadeFollowsItsTimeline) {
    TiXmlDocument doc;
    doc.Parse("<s><music id=\"m\" name=\"stereo\" loop=\"-1\"/></s>");
    TMusicPlayList list(doc.RootElement(), "music");
    ASSERT_TRUE(list.Play("m"));
    mLoop->RenderWithUpdates(2048, 1024);
    float levels[11] = {};
    for (int step = 1; step <= 10; ++step) {
        list.Update(0.5f);
        mLoop->Render(256);
        levels[step] = mLoop->RenderWithUpdates(2048, 1024);
    }
    const float full = levels[10];
    ASSERT_GT(full, 0.1f);
    for (int step = 1; step <= 10; ++step) {
        EXPECT_NEAR(levels[step] / full, step / 10.0f, 0.05f) << "at " << step * 0.5f << " s";
    }
    list.Stop();
    for (int step = 1; step <= 5; ++step) {
        list.Update(0.5f);
        mLoop->Render(256);
        EXPECT_NEAR(mLoop->RenderWithUpdates(2048, 1024) / full, 1.0f - step / 10.0f, 0.05f);
    }
}

// The whole file as 16-bit samples (first channel), through vorbisfile.
std::vector<int16_t> DecodeAll(const std::string& path) {
    std::vector<int16_t> samples;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return samples;
    }
    const int channels = ov_info(&file, -1)->channels;
    char block[8192];
    int bitstream = 0;
    long got = 0;
    while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &bitstream)) > 0) {
        const auto* pcm = reinterpret_cast<const int16_t*>(block);
        for (long i = 0; i < got / 2; i += channels) {
            samples.push_back(pcm[i]);
        }
    }
    ov_clear(&file);
    return samples;
}

// Walks every element of the demo sounds.xml. Each must open and be audible on a loopback engine;
// effects must last under 2.5 s and music under 20 s. Any entry whose loop attribute is other than
// "1" must start and end within 600 of zero, so the loop's seam does not click. At least 33
// entries are expected.
TEST(DemoSoundsTest, EverySoundPlaysAndEveryLoopJoinsQuietly) {
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile((korvtest::DemoAssetsRoot() + "sounds.xml").c_str()));
    LoopbackEngine loop;
    ASSERT_TRUE(loop.Engine() && loop.Engine()->HasDevice());
    int count = 0;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const std::string id = e->Attribute("id");
        const std::string path = korvtest::DemoAssetsRoot() + e->Attribute("name") + ".ogg";
        uint32_t stream = loop.Engine()->OpenStream(path);
        ASSERT_NE(stream, 0u) << id;
        ASSERT_NE(loop.Engine()->Play(stream, false, 1.0f), 0u) << id;
        // Music swells in over its first bar: listen a little longer.
        const int frames = std::string(e->Value()) == "sound" ? LoopbackEngine::kRate / 2
                                                              : 2 * LoopbackEngine::kRate;
        EXPECT_GT(loop.RenderWithUpdates(frames, 1024), 0.005f) << id;
        loop.Engine()->Unload(stream);

        const std::vector<int16_t> samples = DecodeAll(path);
        ASSERT_GT(samples.size(), 100u) << id;
        // Effects stay short; a loop's two ends are near silence, so no click
        // where the end meets the start.
        const bool loops = e->Attribute("loop") && std::string(e->Attribute("loop")) != "1";
        const double seconds = static_cast<double>(samples.size()) / LoopbackEngine::kRate;
        EXPECT_LT(seconds, std::string(e->Value()) == "sound" ? 2.5 : 20.0) << id;
        if (loops) {
            EXPECT_LT(std::abs(samples.front()), 600) << id;
            EXPECT_LT(std::abs(samples.back()), 600) << id;
        }
        ++count;
    }
    EXPECT_GE(count, 33);
}

TEST(AlSoundManagerNoDeviceTest, EveryCallIsSilentAndSafe) {
    korvtest::LogCapture log;
    // Built with no device, the constructor logs "No audio device" once. Every later call then
    // returns 0 or false, or does nothing, and logs no further lines.
    TAlSoundManager engine(nullptr, nullptr);
    EXPECT_FALSE(engine.HasDevice());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("No audio device"));
    const std::string path = korvtest::DemoAssetsRoot() + "sounds/hint.ogg";
    uint32_t stream = engine.OpenStream(path);
    EXPECT_EQ(stream, 0u);
    EXPECT_EQ(engine.Play(stream, true, 1.0f), 0u);
    engine.UpdateStreams();
    engine.Stop(1);
    engine.Pause(1, true);
    engine.Pause(1, false);
    engine.SetGain(1, 0.5f);
    EXPECT_FALSE(engine.IsPlaying(1));
    EXPECT_FALSE(engine.IsPaused(1));
    engine.Unload(1);
    engine.Shutdown();
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Start-up opens the default device on another thread; the program-wide
// engine takes it over, and a preparation nobody took is closed by Destroy.
TEST(AlSoundManagerPreparedDeviceTest, TheFirstInstanceTakesThePreparedDevice) {
    // No engine singleton may exist yet. The probe opens and closes the default device only to
    // learn whether this machine has one, so the expectations hold either way.
    ASSERT_EQ(TAlSoundManager::Get(), nullptr);
    ALCdevice* probe = alcOpenDevice(nullptr);
    const bool haveDevice = probe != nullptr;
    if (probe) {
        alcCloseDevice(probe);
    }
    const std::string sound = korvtest::DemoAssetsRoot() + "sounds/hint.ogg";

    TAlSoundManager::PrepareDefaultDevice();
    TAlSoundManager::PrepareDefaultDevice(); // one preparation at a time
    // Preparing does not create the engine, so Get stays null. Instance creates the engine, and it
    // takes the prepared device.
    EXPECT_EQ(TAlSoundManager::Get(), nullptr);
    TAlSoundManager* engine = TAlSoundManager::Instance();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->HasDevice(), haveDevice);
    const uint32_t stream = engine->OpenStream(sound);
    EXPECT_EQ(stream != 0, haveDevice);
    engine->Unload(stream);
    TAlSoundManager::PrepareDefaultDevice(); // the engine exists: nothing to prepare
    EXPECT_EQ(TAlSoundManager::Instance(), engine);
    TAlSoundManager::Destroy();
    EXPECT_EQ(TAlSoundManager::Get(), nullptr);

    // Prepared but never taken (a start-up that gave up): closed, and the
    // next engine opens its own device.
    TAlSoundManager::PrepareDefaultDevice();
    // With no engine created, Destroy must close the preparation nobody took, so the next Instance
    // opens a device of its own.
    TAlSoundManager::Destroy();
    EXPECT_EQ(TAlSoundManager::Get(), nullptr);
    EXPECT_EQ(TAlSoundManager::Instance()->HasDevice(), haveDevice);
    TAlSoundManager::Destroy();
}

// GetAlErrorText maps each OpenAL error code to a fixed sentence. A code without a sentence of its
// own, AL_OUT_OF_MEMORY here, gets the generic text.
TEST(AlSoundManagerErrorTextTest, NamesEveryError) {
    const struct {
        ALenum error;
        const char* text;
    } cases[] = {
        {AL_INVALID_NAME, "The specified source name is not valid"},
        {AL_INVALID_ENUM, "The specified parameter is not valid"},
        {AL_INVALID_VALUE, "The value given is out of range"},
        {AL_INVALID_OPERATION, "There is no current context"},
        {AL_OUT_OF_MEMORY, "Unknown OpenAL error"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetAlErrorText(c.error), c.text) << c.error;
    }
}

TEST_F(AlSoundManagerTest, AnOpenAlErrorIsLoggedWithItsText) {
    korvtest::LogCapture log;
    alSourcePlay(0x7fff0000u); // no such source
    // CheckAlError reads the pending OpenAL error and logs it with its text. Reading it clears it,
    // so the third call finds no error and returns false.
    EXPECT_TRUE(CheckAlError());
    EXPECT_TRUE(log.Contains("OpenAL error: The specified source name is not valid"));
    ALfloat value = 0.0f;
    alGetListenerf(0x7fff, &value); // no such parameter
    EXPECT_TRUE(CheckAlError());
    EXPECT_TRUE(log.Contains("OpenAL error: The specified parameter is not valid"));
    EXPECT_FALSE(CheckAlError());
}

} // namespace
