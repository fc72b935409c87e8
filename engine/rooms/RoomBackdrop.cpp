/*
 * Wraps one owned TRoom so a screen can use it as its backdrop. Load replaces any earlier room,
 * and it keeps the room only when the room has objects. Show and Hide toggle the room's mOpen flag
 * around the room's own show and hide, and mShown records which state applies. Update, Draw and
 * the pointer calls pass straight to the room and do nothing when no room is loaded.
 * CoversDesignArea lets the host skip drawing beneath an opaque, full-area back picture.
 */
#include "engine/rooms/RoomBackdrop.h"

#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Object.h"

namespace {

// Builds a pointer event with button 1 held. OnMouseMove clears the buttons afterwards, so only
// presses and releases carry a button.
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
    // Hides the previous room before the unique_ptr replaces it, so the old room gets its Hide
    // while it still exists.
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
    // mOpen is set before the room's Show runs, and it is cleared only after the room's Hide in
    // Hide below.
    mRoom->mOpen = true;
    mRoom->Show();
    mShown = true;
}

void TRoomBackdrop::Hide() {
    // Calling the room's Hide is skipped when the backdrop was never shown, so Hide and the
    // destructor can run on a loaded but unshown room.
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

bool TRoomBackdrop::CoversDesignArea() const {
    // A room still flying in, or one clipped to a rectangle, never counts as covering.
    if (!mRoom || mRoom->IsShowMoving() || mRoom->mClipRect.w > 0) {
        return false;
    }
    for (const auto& owned : mRoom->GetObjects()) {
        TObject* object = owned.get();
        // Only drawz-0 objects count; the first one found returns from inside the loop.
        if (object->mDrawZ != 0) {
            continue;
        }
        // Only the first picture drawn counts: it is what everything else is drawn over.
        const StaticImage* sprite = object->mSprite.get();
        const TTexture* texture = sprite ? sprite->GetTexturePtr() : nullptr;
        // Every condition must hold. For example, with a 1024x768 design area, a plain, visible,
        // opaque, unscaled and unrotated picture at (0,0) sized 1024x768 covers it. The same
        // picture at x = 1 fails, because GetX() <= 0 is false.
        return object->GetType() == kObjectPlain && !object->mDummy && object->IsVisible() &&
               texture && texture->IsOpaque() && object->mClipRect.w <= 0 &&
               object->mAlpha >= 1.0f && object->mObjScaleX == 1.0f && object->mObjScaleY == 1.0f &&
               object->mAngle == 0.0f && sprite->GetBlendMode() <= BlendMode::AlphaBlend &&
               object->GetX() <= 0.0f && object->GetY() <= 0.0f &&
               object->GetX() + static_cast<float>(object->GetWidth()) >=
                   static_cast<float>(mDesignWidth) &&
               object->GetY() + static_cast<float>(object->GetHeight()) >=
                   static_cast<float>(mDesignHeight);
    }
    // Also reached when the room has no drawz-0 object.
    return false;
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
