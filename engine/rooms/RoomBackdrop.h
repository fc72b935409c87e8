#pragma once

#include "engine/rooms/Room.h"

#include <memory>
#include <string>

// A room hosted by a screen as its animated backdrop: load it by file name,
// show it when the screen shows, update and draw it every frame, hand it the
// pointer in design coordinates if the screen wants the room to react. It
// hides itself (stopping its ambient loops) when it goes.
class TRoomBackdrop final {
public:
    TRoomBackdrop() = default;
    TRoomBackdrop(const TRoomBackdrop&) = delete;
    TRoomBackdrop& operator=(const TRoomBackdrop&) = delete;
    ~TRoomBackdrop();

    // Loads the description and its pictures; false (and no room) when the
    // file gave no object to show.
    bool Load(const std::string& fileName);
    // Every show of the host; the first one runs the room's first show.
    void Show();
    void Hide();
    void Update(float dt);
    // The back layer (drawz 0), which is all a backdrop draws.
    void Draw();
    bool OnMouseDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnMouseUp(int x, int y);

    // True while the first picture of the back layer is opaque and covers
    // the whole design area at full strength: nothing drawn before the
    // backdrop can show.
    bool CoversDesignArea() const;

    TRoom* GetRoom() const { return mRoom.get(); }
    bool IsShown() const { return mShown; }

private:
    std::unique_ptr<TRoom> mRoom;
    bool mShown = false;
};
