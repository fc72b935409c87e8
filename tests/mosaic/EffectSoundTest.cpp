/*
 * Checks that the sound helpers stay silent while no sound manager exists. With a recording host,
 * each non-empty id reaches the host, and the host's playing flag is passed back.
 */
#include "engine/media/SoundManager.h"
#include "game/screens/GameHost.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectSoundTest, WithoutAManagerTheEffectsStaySilent) {
    ASSERT_EQ(TSoundManager::Get(), nullptr);
    GamePlaySound("cellmove");
    EXPECT_FALSE(GameIsSoundPlaying("cellmove"));
    // Playing never makes the manager (at shutdown it may already be gone).
    EXPECT_EQ(TSoundManager::Get(), nullptr);
}

TEST(EffectSoundTest, TheHostHearsEveryIdButTheEmptyOne) {
    effecttest::SoundRecorder sound;
    GamePlaySound("newpair");
    // An empty id is dropped before the host sees it, so only "newpair" is logged.
    GamePlaySound("");
    EXPECT_EQ(sound.mPlayed, std::vector<std::string>{"newpair"});
    sound.mPlaying = true;
    EXPECT_TRUE(GameIsSoundPlaying("newpair"));
    EXPECT_FALSE(GameIsSoundPlaying(""));
}

} // namespace
