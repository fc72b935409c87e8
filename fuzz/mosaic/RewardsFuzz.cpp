/*
 * Fuzz target: each input becomes rewards.xml, loaded with the demo textures linked and a software
 * renderer in place, then checked against the connector and cleared.
 */
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/mosaic/Reward.h"

#include <vector>

// "rewards.xml": the reward kinds and their pictures, checked once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::UseSoftwareRenderer();
    korvfuzz::LinkDemoAsset("textures");
    korvfuzz::WriteInput("rewards.xml", data, size);
    LoadRewards("rewards.xml");
    std::vector<TReward*> met;
    (void)CheckRewards(*TRewardConnector::Instance(), met);
    RewardsClear();
    return 0;
}
