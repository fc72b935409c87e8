#include "engine/rooms/RoomBackdrop.h"

#include "engine/core/Logger.h"

namespace {

TObjectMouseEvent PointerAt(int x, int y) {
    TObjectMouseEvent event;
    event.x = x;
    event.y = y;
    event.buttons = 1;
    return event;
}

} // namespace

TRoomBackdrop::~TRoomBackdrop() {
    Hide();
}

bool TRoomBackdrop::Load(const std::string& fileName) {
    Hide();
    mRoom = LoadRoom(fileName);
    if (!mRoom || mRoom->GetObjects().empty()) {
        LogLine("backdrop room %s has nothing to show", fileName.c_str());
        mRoom.reset();
        return false;
    }
    return true;
}

void TRoomBackdrop::Show() {
    if (!mRoom) {
        return;
    }
    mRoom->mOpen = true;
    mRoom->Show();
    mShown = true;
}

void TRoomBackdrop::Hide() {
    if (mRoom && mShown) {
        mRoom->Hide();
        mRoom->mOpen = false;
    }
    mShown = false;
}

void TRoomBackdrop::Update(float dt) {
    if (mRoom) {
        mRoom->Update(dt);
    }
}

void TRoomBackdrop::Draw() {
    if (mRoom) {
        mRoom->DrawBackLayer();
    }
}

bool TRoomBackdrop::OnMouseDown(int x, int y) {
    TObjectMouseEvent event = PointerAt(x, y);
    return mRoom && mRoom->OnMouseDown(&event);
}

bool TRoomBackdrop::OnMouseMove(int x, int y) {
    TObjectMouseEvent event = PointerAt(x, y);
    event.buttons = 0;
    return mRoom && mRoom->OnMouseMove(&event);
}

bool TRoomBackdrop::OnMouseUp(int x, int y) {
    TObjectMouseEvent event = PointerAt(x, y);
    return mRoom && mRoom->OnMouseUp(&event);
}
