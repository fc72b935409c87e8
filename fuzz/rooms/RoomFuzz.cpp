#include "engine/core/BufferBin.h"
#include "engine/core/GameEvent.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/rooms/Executers.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Executer.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/Tool.h"
#include "fuzz/support/FuzzRenderer.h"
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The game's side of a room: the rooms' host whose registry finds it by name,
// a listener that hears its reports, and the host that closes a pocket when
// the room asks for it.
class TFuzzRoomOwner final : public TGameSpaceListener, public TRoomsHost {
public:
    TSpacesRegistry* GetSpacesRegistry() override { return &registry; }

    TSpacesRegistry registry;
    bool closeAsked = false;
};

// Presses and pointer positions at most per space, and pockets opened at most.
constexpr size_t kMaxPoints = 24;
constexpr size_t kMaxPockets = 6;

using TPoints = std::vector<std::pair<int, int>>;

void CollectPoints(TObject& object, TPoints& points) {
    if (points.size() >= kMaxPoints) {
        return;
    }
    // Held to a band around the screen: a press far off it finds nothing either.
    const auto centre = [](int at, int size) {
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(at) + size / 2, -100000, 100000));
    };
    points.emplace_back(centre(object.GetIntX(), object.GetWidth()),
                        centre(object.GetIntY(), object.GetHeight()));
    for (const auto& child : object.mChildren) {
        if (child) {
            CollectPoints(*child, points);
        }
    }
}

TPoints PointsOf(const TGameSpace& space) {
    TPoints points;
    for (const auto& object : space.GetObjects()) {
        CollectPoints(*object, points);
    }
    return points;
}

// The frames between two pointer actions; a pocket closes when asked.
void Frames(TRoom& room, TFuzzRoomOwner& owner, int count) {
    for (int i = 0; i < count; ++i) {
        room.Update(0.2f);
        if (owner.closeAsked) {
            owner.closeAsked = false;
            room.ClosePocket(false);
        }
    }
}

// A press, a drag and a release at each point, as a player's pointer does.
void PressEverywhere(TRoom& room, TFuzzRoomOwner& owner, const TPoints& points) {
    for (const auto& [x, y] : points) {
        TObjectMouseEvent event;
        event.x = x;
        event.y = y;
        event.buttons = 1;
        room.OnMouseMove(&event);
        room.OnMouseDown(&event);
        event.x += 9;
        event.y += 4;
        room.OnMouseDrag(&event);
        room.OnMouseMove(&event);
        room.OnMouseUp(&event);
        std::string cursor;
        (void)room.GetCursorAt(event.x, event.y, cursor);
        Frames(room, owner, 1);
    }
}

// Every pocket at every level, outer ones first.
void CollectPockets(TRoom& room, std::vector<TPocket*>& pockets) {
    for (auto& pocket : room.mPockets) {
        if (pockets.size() >= kMaxPockets) {
            return;
        }
        pockets.push_back(pocket.get());
        CollectPockets(*pocket, pockets);
    }
}

std::unique_ptr<TRoom> LoadOwnedRoom(TFuzzRoomOwner& owner) {
    auto room = std::make_unique<TRoom>();
    room->LoadFromFile("fuzz_room.xml");
    owner.registry.Register(room.get());
    owner.registry.SetCurrentSpace(room.get());
    room->SetSpaceListener(&owner);
    room->LoadGraphics(false);
    return room;
}

} // namespace

// A room description played through as the game would: loaded with its
// program-wide tools and pockets, registered and listened to, shown; every
// object pressed and dragged; every pocket opened (through its own link where
// an object has one), pressed inside, and closed one level or all; hidden
// while a pocket flies out and shown again; hinted; its state saved and read
// back into itself and into a fresh copy; hidden and released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzRoomOwner* owner = [] {
        korvfuzz::UseSoftwareRenderer();
        korvfuzz::LinkDemoAsset("textures");
        RegisterSceneObjectKinds(TObjectFactory::Instance());
        RegisterObjectKinds(TObjectFactory::Instance());
        RegisterObjectToolKinds();
        RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
        RegisterRoomExecuters(TExecutersRegistry::Instance());
        auto* made = new TFuzzRoomOwner();
        TRoomsHost::Install(made);
        SetGameEventPostSpy([made](const TGameEvent& event, bool) {
            if (event.mName == "closepocket") {
                made->closeAsked = true;
            }
        });
        return made;
    }();
    korvfuzz::WriteInput("fuzz_room.xml", data, size);
    std::unique_ptr<TRoom> room = LoadOwnedRoom(*owner);
    room->Show();
    Frames(*room, *owner, 2);
    PressEverywhere(*room, *owner, PointsOf(*room));
    room->ClosePocket(true);
    Frames(*room, *owner, 3);

    std::vector<TPocket*> pockets;
    CollectPockets(*room, pockets);
    for (size_t i = 0; i < pockets.size(); ++i) {
        TPocket* pocket = pockets[i];
        if (pocket->mParentSpace == room.get()) {
            room->ShowPocket(pocket, 40.0f, 30.0f);
        } else if (auto* outer = dynamic_cast<TRoom*>(pocket->mParentSpace);
                   outer != nullptr && outer->mOpen) {
            outer->ShowPocket(pocket, 10.0f, 10.0f);
        }
        Frames(*room, *owner, 2);
        PressEverywhere(*room, *owner, PointsOf(*pocket));
        room->ClosePocket(i % 2 == 0);
        Frames(*room, *owner, 3);
    }
    // Hidden while the first pocket flies out, then shown again.
    if (!pockets.empty() && pockets.front()->mParentSpace == room.get()) {
        room->ShowPocket(pockets.front(), 0.0f, 0.0f);
        room->ClosePocket(true);
    }
    room->Hide();
    room->Show();
    Frames(*room, *owner, 1);
    (void)room->ShowHint();
    (void)room->HasHintObjectsForMap();
    Frames(*room, *owner, 2);

    TBufferBin state;
    room->SaveState(state);
    TBufferBin forCopy = state;
    room->LoadState(state);
    std::unique_ptr<TRoom> copy = std::make_unique<TRoom>();
    copy->LoadFromFile("fuzz_room.xml");
    copy->LoadState(forCopy);
    TBufferBin again;
    copy->SaveState(again);
    copy.reset();

    room->Hide();
    room->UnloadGraphics();
    owner->registry.Unregister(room.get());
    room.reset();
    owner->closeAsked = false;
    ClearGameEvents();
    TToolsManager::Global().ClearTools();
    TToolsManager::Global().ClearTakenGifts();
    return 0;
}
