#include "engine/core/BufferBin.h"
#include "engine/rooms/Executers.h"
#include "engine/rooms/Room.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectFactory.h"
#include "fuzz/support/FuzzSupport.h"

#include <memory>

// A room description read the way the main menu reads its backdrop, then
// shown, updated, hinted, saved and read back, and released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterSceneObjectKinds(TObjectFactory::Instance());
        RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
        RegisterRoomExecuters(TExecutersRegistry::Instance());
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("fuzz_room.xml", data, size);
    std::unique_ptr<TRoom> room = LoadRoom("fuzz_room.xml");
    room->Show();
    for (int i = 0; i < 3; ++i) {
        room->Update(0.1f);
    }
    (void)room->ShowHint();
    (void)room->HasHintObjectsForMap();
    TBufferBin state;
    room->SaveState(state);
    room->LoadState(state);
    room->Hide();
    room->UnloadGraphics();
    return 0;
}
