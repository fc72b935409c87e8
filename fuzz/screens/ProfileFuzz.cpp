#include "engine/core/BufferBin.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/screens/UserInfo.h"

// A player profile ("user:user<id>"): pairs, volumes, both campaigns'
// progress and difficulty settings; what loads is saved again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteSavedInput("user:user1", data, size);
    TUserInfo profile;
    if (profile.LoadFromFile("user:user1")) {
        (void)profile.SaveToFile("user:user2");
    }
    return 0;
}
