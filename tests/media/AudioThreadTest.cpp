#include "engine/core/File.h"
#include "engine/media/AlSoundManager.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <thread>

namespace {

// The real audio thread refills streams on the default device (the null
// output in tests, mixing in real time) while the main thread plays, stops,
// pauses and removes sounds as fast as it can. Run under ThreadSanitizer too.
TEST(AudioThreadTest, MainThreadPlayAndStopBesideTheAudioThread) {
    korvtest::TempDir dir;
    const std::string root = dir.Path() + "/assets/";
    dir.Write("assets/keep", "");
    ASSERT_TRUE(korvtest::WriteOggSine(root + "a.ogg", 1, 22050, 0.05f, 441.0f, 0.5f));
    ASSERT_TRUE(korvtest::WriteOggSine(root + "b.ogg", 2, 22050, 3.0f, 330.0f, 0.5f));
    const std::string oldRoot = GetAssetsRoot();
    SetAssetsRoot(root);

    TAlSoundManager engine;
    if (!engine.HasDevice()) {
        SetAssetsRoot(oldRoot);
        GTEST_SKIP() << "no OpenAL device";
    }
    TSoundManager* manager = TSoundManager::CreateWith(&engine, true);
    ASSERT_TRUE(manager->IsAudioThreadRunning());
    TiXmlDocument doc;
    doc.Parse("<s><sound id=\"a\" name=\"a\"/><sound id=\"b\" name=\"b\" loop=\"-1\"/>"
              "<music id=\"m\" name=\"b\"/><music id=\"n\" name=\"a\"/></s>");
    manager->AddMusicPlayList("music", doc.RootElement(), "music");

    // Short sounds end on the audio thread between the main thread's calls,
    // so both threads write the streams' states.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (round % 200 == 0) {
            manager->AddSoundPlayList("sound", doc.RootElement(), "sound", true, 0);
        }
        if (round % 20 == 0) {
            manager->PlaySound(round % 40 ? "a" : "b");
        }
        manager->Update(0.016f);
        (void)manager->IsSoundPlaying("a");
        if (round % 30 == 0) {
            manager->StopSound("b");
        }
        if (round % 70 == 0) {
            manager->PlayMusic(round % 140 ? "m" : "n");
        }
        if (round % 110 == 0) {
            manager->Pause(true);
            manager->Update(0.016f);
            manager->Pause(false);
        }
        if (round % 390 == 0) {
            manager->RemoveSoundPlayList("sound");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++round;
    }
    EXPECT_GT(round, 50);
    TSoundManager::Destroy();
    EXPECT_EQ(engine.GetStreamCount(), 0u) << "every list gave its streams back";
    SetAssetsRoot(oldRoot);
}

} // namespace
