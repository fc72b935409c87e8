#include "game/mosaic/EffectSound.h"
#include "engine/media/SoundManager.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectSoundTest, WithoutAManagerTheEffectsStaySilent) {
    ASSERT_EQ(TSoundManager::Get(), nullptr);
    EffectPlaySound("cellmove");
    EXPECT_FALSE(EffectIsSoundPlaying("cellmove"));
    // Playing never makes the manager (at shutdown it may already be gone).
    EXPECT_EQ(TSoundManager::Get(), nullptr);
}

TEST(EffectSoundTest, HooksHearEveryIdButTheEmptyOne) {
    effecttest::SoundRecorder sound;
    EffectPlaySound("newpair");
    EffectPlaySound("");
    EXPECT_EQ(sound.mPlayed, std::vector<std::string>{"newpair"});
    sound.mPlaying = true;
    EXPECT_TRUE(EffectIsSoundPlaying("newpair"));
    EXPECT_FALSE(EffectIsSoundPlaying(""));
}

} // namespace
