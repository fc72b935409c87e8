/*
 * Exercises TSoundManager against FakeAudioEngine, whose play log, stream table and per-file
 * sources let the tests see what reached the engine. Each fixture test gets a manager made by
 * CreateWith with no audio thread and destroyed in TearDown, and builds its play lists from inline
 * XML through AddSounds and AddMusic. The tests pin down how PlaySound picks among lists by name,
 * how unloaded lists differ for playing and stopping, how volumes are stored versus clamped, how
 * empty or unknown names are ignored, how lists give back streams, and how Destroy ends the audio
 * thread.
 */
#include "engine/media/SoundManager.h"
#include "engine/core/File.h"
#include "engine/media/PlayList.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>

namespace {

using korvtest::FakeAudioEngine;

// Builds the key Plays looks up in the fake engine: asset root, then name, then ".ogg". It has to
// match the path the manager hands the engine for an entry's name, or Plays is false even for a
// playing sound.
std::string PathOf(const std::string& name) {
    return GetAssetsRoot() + name + ".ogg";
}

// A manager over a fake engine, without the audio thread unless a test starts one.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override { mManager = TSoundManager::CreateWith(&mEngine, false); }
    // Destroying after each test leaves no manager behind, which the life tests below rely on when
    // they check that Get() returns null.
    void TearDown() override { TSoundManager::Destroy(); }

    // Adds a sound list from inline entries.
    void AddSounds(const std::string& name, const std::string& entries, bool openNow, int kind) {
        TiXmlDocument doc;
        // Wrapping the entries in one <s> root gives RootElement a single parent whose children
        // are the entries. Kind 1 is the kind that SetSoundVolume(1, ...) and GetVoiceVolume act
        // on in the tests below.
        doc.Parse(("<s>" + entries + "</s>").c_str());
        mManager->AddSoundPlayList(name, doc.RootElement(), "sound", openNow, kind);
    }
    void AddMusic(const std::string& name, const std::string& entries) {
        TiXmlDocument doc;
        doc.Parse(("<s>" + entries + "</s>").c_str());
        mManager->AddMusicPlayList(name, doc.RootElement(), "music");
    }
    bool Plays(const std::string& file) {
        // True only if the fake engine holds a source for that file and reports it playing.
        return mEngine.IsPlaying(mEngine.SourceOf(PathOf(file)));
    }

    FakeAudioEngine mEngine;
    TSoundManager* mManager = nullptr;
};

TEST_F(SoundManagerTest, TheFirstListInNameOrderWins) {
    // Both lists define "x" and "voice" is added first, yet the entry from "sound" plays because
    // "sound" sorts before "voice"; StopSound then reaches that same entry.
    AddSounds("voice", "<sound id=\"x\" name=\"voice_x\"/>", true, 1);
    AddSounds("sound", "<sound id=\"x\" name=\"sound_x\"/>", true, 0);
    mManager->PlaySound("x");
    EXPECT_TRUE(Plays("sound_x"));
    EXPECT_FALSE(Plays("voice_x"));
    EXPECT_TRUE(mManager->IsSoundPlaying("x"));
    mManager->StopSound("x");
    EXPECT_FALSE(Plays("sound_x"));
}

TEST_F(SoundManagerTest, UnloadedListsAreSkippedByPlayButSeenByStopAndQueries) {
    // With openNow false the list exists but its stream is not opened, so PlaySound passes over it
    // and the engine log stays empty.
    AddSounds("level", "<sound id=\"lv\" name=\"lv\"/>", false, 0);
    mManager->PlaySound("lv");
    EXPECT_TRUE(mEngine.mPlayLog.empty());

    // The list's owner plays it directly while the list is not loaded.
    SharedPtr<TSoundPlayList> list = mManager->FindSoundPlayList("level");
    ASSERT_TRUE(list);
    // Opening the one entry's stream does not mark the list loaded, as the assert below checks.
    // IsSoundPlaying and StopSound still find the sound, so they walk unloaded lists too.
    list->FindSound("lv")->OpenStream();
    list->Play("lv");
    ASSERT_FALSE(list->IsLoaded());
    EXPECT_TRUE(mManager->IsSoundPlaying("lv"));
    mManager->StopSound("lv");
    EXPECT_FALSE(mManager->IsSoundPlaying("lv"));

    // Once LoadStreams runs, the same PlaySound call that did nothing before now starts the file.
    list->LoadStreams();
    mManager->PlaySound("lv");
    EXPECT_TRUE(Plays("lv"));
}

TEST_F(SoundManagerTest, VolumesAreStoredAsGivenAndClampedForLists) {
    AddSounds("sound", "<sound id=\"a\" name=\"a\"/>", true, 0);
    AddSounds("voice", "<sound id=\"v\" name=\"v\"/>", true, 1);
    // Getters return the value as given, while each list gets the level clamped to 0..1.
    // SetSoundVolume(0, 1.5) keeps 1.5 but sets the list level to 1.0, and a list of that kind
    // added afterwards starts at 1.0 too.
    mManager->SetSoundVolume(0, 1.5f);
    EXPECT_FLOAT_EQ(mManager->GetSoundVolume(), 1.5f);
    EXPECT_FLOAT_EQ(mManager->FindSoundPlayList("sound")->GetLevel(), 1.0f);
    AddSounds("later", "<sound id=\"l\" name=\"l\"/>", true, 0);
    EXPECT_FLOAT_EQ(mManager->FindSoundPlayList("later")->GetLevel(), 1.0f);

    // Kind 1 reaches only the voice list; the kind 0 list stays at 1.0.
    mManager->SetSoundVolume(1, 0.25f);
    EXPECT_FLOAT_EQ(mManager->FindSoundPlayList("voice")->GetLevel(), 0.25f);
    EXPECT_FLOAT_EQ(mManager->FindSoundPlayList("sound")->GetLevel(), 1.0f);
    // Kind 2 matches no list and keeps the voice level.
    mManager->SetSoundVolume(2, 0.9f);
    EXPECT_FLOAT_EQ(mManager->GetVoiceVolume(), 0.25f);
    EXPECT_FLOAT_EQ(mManager->FindSoundPlayList("voice")->GetLevel(), 0.25f);

    // -3 is stored unclamped, and a music list added after it picks up the clamped 0.0.
    mManager->SetMusicVolume(-3.0f);
    EXPECT_FLOAT_EQ(mManager->GetMusicVolume(), -3.0f);
    AddMusic("music", "<music id=\"m\" name=\"m\"/>");
    EXPECT_FLOAT_EQ(mManager->FindMusicPlayList("music")->GetLevel(), 0.0f);
}

// The free calls the links of the app use reach the manager that exists.
TEST_F(SoundManagerTest, FreeVolumeCallsReachTheManager) {
    // These are the free functions, not members; they act on whatever manager currently exists.
    SetSoundVolume(1, 0.5f);
    SetMusicVolume(0.75f);
    EXPECT_FLOAT_EQ(mManager->GetVoiceVolume(), 0.5f);
    EXPECT_FLOAT_EQ(mManager->GetMusicVolume(), 0.75f);
}

TEST_F(SoundManagerTest, EmptyAndUnknownNamesDoNothing) {
    // Adding an entry with no id and a list named "" must not fail; the empty-named list is then
    // not found by that name.
    AddSounds("sound", "<sound name=\"noid\"/><sound id=\"a\" name=\"a\"/>", true, 0);
    AddMusic("music", "<music id=\"m\" name=\"m\"/>");
    AddSounds("", "<sound id=\"e\" name=\"e\"/>", true, 0);
    EXPECT_FALSE(mManager->FindSoundPlayList(""));
    mManager->PlaySound("");
    mManager->PlaySound("unknown");
    mManager->PlayMusicList("nosuchlist", true);
    // "musi" is a prefix of "music" and still finds nothing, so list names match whole.
    mManager->PlayMusicList("musi", false);
    mManager->StopSound("unknown");
    mManager->RemoveSoundPlayList("unknown");
    // None of these calls reached the engine, and no music started.
    EXPECT_TRUE(mEngine.mPlayLog.empty());
    EXPECT_FALSE(mManager->IsAnyMusicPlaying());
}

TEST_F(SoundManagerTest, MusicListsPlayStopAndAnswer) {
    AddMusic("music", "<music id=\"menu\" name=\"menu\" loop=\"-1\"/>");
    AddMusic("music1", "<music id=\"l1\" name=\"l1\"/><music id=\"l2\" name=\"l2\"/>");
    mManager->PlayMusic("menu");
    EXPECT_TRUE(mManager->IsMusicPlaying("menu"));
    EXPECT_TRUE(mManager->IsAnyMusicPlaying());
    mManager->StopMusic();
    // After StopMusic the second list is started. Sixty Update calls of 0.1 s advance six seconds,
    // after which its first track l1 plays and the menu track does not.
    mManager->PlayMusicList("music1", false);
    for (int i = 0; i < 60; ++i) {
        mManager->Update(0.1f);
    }
    EXPECT_FALSE(mManager->IsMusicPlaying("menu"));
    EXPECT_TRUE(mManager->IsMusicPlaying("l1"));
}

TEST_F(SoundManagerTest, PauseAndResumeReachEveryList) {
    AddSounds("sound", "<sound id=\"a\" name=\"a\"/>", true, 0);
    AddMusic("music", "<music id=\"m\" name=\"m\"/>");
    mManager->PlaySound("a");
    mManager->PlayMusic("m");
    // Pausing silences both the sound and the music list, and Pause(false) brings back the same
    // sound and track.
    mManager->Pause(true);
    EXPECT_FALSE(mManager->IsSoundPlaying("a"));
    EXPECT_FALSE(mManager->IsAnyMusicPlaying());
    mManager->Pause(false);
    EXPECT_TRUE(mManager->IsSoundPlaying("a"));
    EXPECT_TRUE(mManager->IsMusicPlaying("m"));
}

TEST_F(SoundManagerTest, ReplacingAndRemovingAListReleasesItsStreams) {
    AddSounds("stage", "<sound id=\"w\" name=\"w\"/>", true, 0);
    mManager->PlaySound("w");
    // Adding a list under a name already in use replaces it. The old list's stream is released
    // even though "w" was playing, leaving one stream.
    AddSounds("stage", "<sound id=\"w2\" name=\"w2\"/>", true, 0);
    EXPECT_EQ(mEngine.mStreams.size(), 1u) << "the replaced list gave its stream back";
    SharedPtr<TSoundPlayList> held = mManager->FindSoundPlayList("stage");
    held->Play("w2");
    // Removal drops the manager's reference and stops the list's sounds, but the stream lives on
    // until the last SharedPtr, here held, is reset.
    mManager->RemoveSoundPlayList("stage");
    EXPECT_FALSE(mManager->FindSoundPlayList("stage"));
    EXPECT_FALSE(held->IsPlaying("w2")) << "removing stops its sounds";
    EXPECT_EQ(mEngine.mStreams.size(), 1u) << "a holder keeps the list";
    held.Reset();
    EXPECT_TRUE(mEngine.mStreams.empty());
}

TEST_F(SoundManagerTest, LoadConfigReadsTheDemoSounds) {
    // Loads the demo sounds.xml: both sound lists come up loaded, voice has kind 1, and music1
    // holds two tracks.
    mManager->LoadConfig("sounds.xml");
    for (const char* list : {"sound", "voice"}) {
        ASSERT_TRUE(mManager->FindSoundPlayList(list)) << list;
        EXPECT_TRUE(mManager->FindSoundPlayList(list)->IsLoaded());
    }
    EXPECT_EQ(mManager->FindSoundPlayList("voice")->GetKind(), 1);
    ASSERT_TRUE(mManager->FindMusicPlayList("music"));
    ASSERT_TRUE(mManager->FindMusicPlayList("music1"));
    EXPECT_EQ(mManager->FindMusicPlayList("music1")->GetEntries().size(), 2u);
    // Every id the game plays by name has an entry whose file ships.
    for (const char* id : {"btnmouseenter",
                           "btnmousedown",
                           "flywindow",
                           "gamename",
                           "gotstar",
                           "hint",
                           "tip",
                           "ho_item_found",
                           "clockticking",
                           "need_tool",
                           "levelcomplete",
                           "loselevel",
                           "timeup",
                           "puzzledone",
                           "skip",
                           "selectcoll",
                           "timerbonus",
                           "wrongmosaic",
                           "bomb",
                           "changemosaiccolor",
                           "changemosaictileset",
                           "mosaiccellover",
                           "cellmove",
                           "newpair"}) {
        // Each id is looked up only in the "sound" list, and its file must exist on disk.
        SharedPtr<TAlSoundInfo> entry = mManager->FindSoundPlayList("sound")->FindSound(id);
        ASSERT_TRUE(entry) << id;
        EXPECT_TRUE(FileExists(entry->mFilePath.substr(7))) << id;
    }
    SharedPtr<TAlSoundInfo> menu = mManager->FindMusicPlayList("music")->FindSound("mainmenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->mPlayCount, -1);
    for (const SharedPtr<TAlSoundInfo>& track :
         mManager->FindMusicPlayList("music1")->GetEntries()) {
        EXPECT_TRUE(FileExists(track->mFilePath.substr(7))) << track->mId;
    }
}

TEST_F(SoundManagerTest, AMissingConfigLeavesNoLists) {
    // A config file that does not exist leaves the manager without lists, and later PlaySound and
    // Update calls must still run against that empty state.
    mManager->LoadConfig("no_such_sounds.xml");
    EXPECT_FALSE(mManager->FindSoundPlayList("sound"));
    EXPECT_FALSE(mManager->FindMusicPlayList("music"));
    mManager->PlaySound("hint");
    mManager->Update(0.1f);
}

TEST(SoundManagerLifeTest, DestroyJoinsTheAudioThreadPromptly) {
    FakeAudioEngine engine;
    TSoundManager* manager = TSoundManager::CreateWith(&engine, true);
    // Passing true to CreateWith starts the audio thread, unlike the fixture.
    EXPECT_TRUE(manager->IsAudioThreadRunning());
    // Let the thread make at least one pass and go to sleep.
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(150)) {
    }
    auto before = std::chrono::steady_clock::now();
    TSoundManager::Destroy();
    auto took = std::chrono::steady_clock::now() - before;
    // Destroy must return in under 200 ms although the thread has already run for 150 ms.
    // Afterwards both the manager and the installed audio engine are gone.
    EXPECT_LT(took, std::chrono::milliseconds(200));
    EXPECT_EQ(TSoundManager::Get(), nullptr);
    EXPECT_EQ(GetInstalledAudioEngine(), nullptr);
}

TEST(SoundManagerLifeTest, FreeCallsWithoutAManagerMakeNone) {
    // No fixture here, so no manager exists. Each free call, including one with a null C string,
    // must return quietly and must not create a manager.
    PlaySound("hint");
    PlaySound(std::string("hint"));
    PlaySound(static_cast<const char*>(nullptr));
    PlayMusic("music");
    StopMusic();
    SetMusicVolume(0.5f);
    SetSoundVolume(0, 0.5f);
    EXPECT_EQ(TSoundManager::Get(), nullptr);
}

} // namespace
