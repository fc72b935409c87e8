#include "engine/core/BufferBin.h"
#include "engine/rooms/Executers.h"
#include "engine/rooms/Room.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectFactory.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstring>
#include <memory>

namespace {

// A room with effectors, objects with children, and two levels of pockets, so
// that every part of a room's saved state is read.
const char kRoom[] = "<room name=\"r\" hint_on_show=\"t\"><Objects>"
                     "<object id=\"a\" effector=\"e\"><object id=\"c\"/></object>"
                     "<object id=\"b\" tools=\"key\"/></Objects>"
                     "<pockets><pocket name=\"p\"><object id=\"d\"/><pocket name=\"q\">"
                     "<object id=\"f\"/></pocket></pocket></pockets>"
                     "<lists><list/></lists>"
                     "<effector name=\"e\"><key id=\"x\" time=\"1\" value=\"5\"/></effector>"
                     "</room>";

} // namespace

// A saved room state, read into that room, which is then updated and saved.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterSceneObjectKinds(TObjectFactory::Instance());
        RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
        RegisterRoomExecuters(TExecutersRegistry::Instance());
        korvfuzz::WriteInput("state_room.xml", reinterpret_cast<const uint8_t*>(kRoom),
                             std::strlen(kRoom));
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("user:room.state", data, size);
    TBufferBin buffer;
    if (!buffer.Load("user:room.state", false, 0)) {
        return 0;
    }
    auto room = std::make_unique<TRoom>();
    room->LoadFromFile("state_room.xml");
    room->LoadState(buffer);
    (void)room->GetCurrentItemsList();
    room->Update(0.1f);
    TBufferBin again;
    room->SaveState(again);
    return 0;
}
