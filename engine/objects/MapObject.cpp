/*
 * Runs a map hotspot for one room. LoadFromXml reads five state pictures and a label keyed "room"
 * plus the object's name. OnShow resolves the room through the spaces registry and copies its
 * current, hints and first-show-pending flags. Those flags decide what DrawFullAlpha and
 * DrawHighlight paint. A press on a room already shown hides the map window and stores the room
 * name in mRoom, or an empty string for the current room. Update fades the out and previous
 * pictures, gives the label the previous picture's alpha and, while mMover runs, moves both of
 * them.
 */
#include "engine/objects/MapObject.h"

#include "engine/core/XmlReader.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowManager.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/SpacesRegistry.h"

#include <tinyxml.h>

namespace {

void LoadPicture(const TiXmlElement* element, const char* name, StaticImage& picture,
                 const std::string& folder) {
    // A missing element or child leaves the picture as it was.
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    if (child != nullptr) {
        LoadSpriteFromXml(child, &picture, folder);
    }
}

} // namespace

// The label starts transparent and takes its alpha from the previous picture in Update, so it only
// shows as that picture fades in.
TMapObject::TMapObject() : mLabel(std::make_unique<TSimpleTextImage>()) {
    mLabel->SetFont("maproomname");
    mLabel->mColor = TColorF{1.0f, 1.0f, 1.0f, 1.0f};
    mLabel->mHoverColor = mLabel->mColor;
    mLabel->SetSize(174, 20);
    mLabel->SetAlpha(0.0f);
}

TMapObject::~TMapObject() = default;

void TMapObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mSoundMouseEnter = GetStringAttribute(element, "soundmouseenter", "mapmouseenter");
    LoadPicture(element, "cur_img", mCurrentPicture, folder);
    LoadPicture(element, "task_img", mTaskPicture, folder);
    LoadPicture(element, "unav_img", mUnavailablePicture, folder);
    LoadPicture(element, "out_img", mOutPicture, folder);
    LoadPicture(element, "prev_img", mPreviousPicture, folder);
    // The label sits at the previous picture's truncated position plus the offsets. For example, a
    // picture at (100.7, 40) with offsets 15 and 115 puts the label at (115, 155).
    mPreviousX = TruncateToInt(mPreviousPicture.GetX());
    mPreviousY = TruncateToInt(mPreviousPicture.GetY());
    mLabel->SetTextKey("room" + mName);
    mLabel->Refresh();
    mLabel->SetPosition(mPreviousX + mLabelOffsetX, mPreviousY + mLabelOffsetY);
}

void TMapObject::LoadGraphics() {
    TObject::LoadGraphics();
    // The casts give every entry the type StaticImage*, which the braced list needs in order to
    // deduce one element type.
    for (StaticImage* picture :
         {&mCurrentPicture, &mTaskPicture, &mUnavailablePicture,
          static_cast<StaticImage*>(&mOutPicture), static_cast<StaticImage*>(&mPreviousPicture)}) {
        picture->Load(picture->GetImageName());
    }
}

void TMapObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    for (StaticImage* picture :
         {&mCurrentPicture, &mTaskPicture, &mUnavailablePicture,
          static_cast<StaticImage*>(&mOutPicture), static_cast<StaticImage*>(&mPreviousPicture)}) {
        picture->Release();
    }
}

void TMapObject::OnShow() {
    TObject::OnShow();
    // dynamic_cast yields null when the named space is missing or is not a room. The flags then
    // keep their earlier values.
    mRoomSpace = dynamic_cast<TRoom*>(FindGameSpace(mName));
    if (mRoomSpace != nullptr) {
        mCurrent = mRoomSpace->mMapFlag;
        mHasHints = mRoomSpace->HasHintObjectsForMap();
        mNotYetShown = mRoomSpace->mFirstShowPending;
    }
    // Clearing mHidden stops SetAlpha from scaling the out and previous pictures.
    mHidden = false;
    mOutPicture.SetAlpha(0.0f);
    mPreviousPicture.SetAlpha(0.0f);
    mLabel->SetAlpha(0.0f);
}

void TMapObject::OnHide() {
    TObject::OnHide();
    mHidden = true;
    mOutPicture.SetAlpha(0.0f);
    mPreviousPicture.SetAlpha(0.0f);
    mLabel->SetAlpha(0.0f);
}

bool TMapObject::Update(float dt) {
    TObject::Update(dt);
    mOutPicture.Update(dt);
    mPreviousPicture.Update(dt);
    mLabel->SetAlpha(mPreviousPicture.mAlpha);
    if (mMover.mRunning) {
        mMover.Update(dt);
        mPreviousPicture.SetPosition(mMover.GetX(), mMover.GetY(), false);
        mLabel->SetPosition(TruncateToInt(mMover.GetX()) + mLabelOffsetX,
                            TruncateToInt(mMover.GetY()) + mLabelOffsetY);
    }
    return false;
}

void TMapObject::SetAlpha(float alpha) {
    // An alpha outside 0 to 1 is not stored on the object or its sprite, but it still reaches the
    // three state pictures.
    if (alpha >= 0.0f && alpha <= 1.0f) {
        mAlpha = alpha;
        if (mSprite) {
            mSprite->mAlpha = alpha;
        }
    }
    mCurrentPicture.mAlpha = alpha;
    mTaskPicture.mAlpha = alpha;
    mUnavailablePicture.mAlpha = alpha;
    // While hidden, the fading pictures' alpha is multiplied rather than set, so repeated calls
    // compound: 0.5 twice leaves a quarter of the start value.
    if (mHidden) {
        mOutPicture.mAlpha *= alpha;
        mPreviousPicture.mAlpha *= alpha;
    }
}

bool TMapObject::OnMouseDown(TObjectMouseEvent* event) {
    // Rooms still waiting for their first show and unresolved rooms are not entered. The base
    // handler runs in every case.
    if (!mNotYetShown && mRoomSpace != nullptr && HitTest(event->x, event->y, false)) {
        if (TMyWindowManager* windows = TMyWindowManager::Peek()) {
            if (TMyWindow* map = windows->FindWindowById(kMapWindowId)) {
                map->Hide();
            }
        }
        // The current room is not opened again.
        mRoom = mCurrent ? std::string() : mName;
    }
    return TObject::OnMouseDown(event);
}

void TMapObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    mOutPicture.Draw(1.0f);
    // A room not yet shown draws the unavailable picture, even when it is the current room.
    if (mNotYetShown) {
        mUnavailablePicture.Draw(1.0f);
    } else if (mCurrent) {
        mCurrentPicture.Draw(1.0f);
    }
    mLabel->DrawSelf();
}

void TMapObject::DrawHighlight(float parentAlpha) {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    // The task picture needs hints in the room, a room already shown, and tips switched on in the
    // user profile.
    if (mHasHints && !mNotYetShown && profile != nullptr && profile->mTipsOn) {
        mTaskPicture.Draw(parentAlpha);
    }
}
