/*
 * Reads cursor definitions from an XML file into one process-wide set, loads each cursor's picture
 * and keeps one cursor current, chosen by name. Load appends the parsed cursors, loads their
 * images and makes "default" current, and SelectCursor switches to another one. Image cursors are
 * drawn by the game each frame; their frame timer steps through frames laid out in rows on the
 * picture. System cursors build an SDL colour cursor on their first activation and draw nothing
 * themselves. The mCustom flag decides which of the two kinds FindCursor returns, so each name can
 * exist once per kind.
 */
#include "engine/gui/GameCursors.h"

#include "engine/core/File.h"
#include "engine/core/XmlReader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sstream>

namespace {

// Created by Get on first use and deleted by Destroy; Peek never creates it.
TGameCursors* gCursors = nullptr;

// Up to `count` integers separated by ","; missing ones stay as they are.
void ReadCommaInts(const TiXmlElement* element, const char* name, int32_t* out, int count) {
    const std::string text = GetStringAttribute(element, name, "");
    if (text.empty()) {
        return;
    }
    std::stringstream stream(text);
    std::string item;
    // Items past `count` are ignored. For example "10,20" read into four slots sets slots 0 and 1
    // and leaves slots 2 and 3 as the caller set them.
    for (int i = 0; i < count && std::getline(stream, item, ','); ++i) {
        out[i] = XmlTextToInt(item);
    }
}

// A name from data may not leave the assets folder.
} // namespace

void TGameCursor::ReadAttributes(const TiXmlElement* element) {
    mSystem = GetBoolAttribute(element, "system", false);
    mName = GetStringAttribute(element, "name", "");
    mFileName = GetStringAttribute(element, "filename", "");
    // A missing "rect" leaves width 0, which makes GetFrameRect use the whole image.
    int32_t rect[4] = {0, 0, 0, 0};
    ReadCommaInts(element, "rect", rect, 4);
    mRect = TRect{rect[0], rect[1], rect[2], rect[3]};
    int32_t hotspot[2] = {0, 0};
    ReadCommaInts(element, "hotspot", hotspot, 2);
    mHotspotX = hotspot[0];
    mHotspotY = hotspot[1];
    // The default of 1 frame makes CanAnimate false, so the cursor shows one still picture.
    mFrames = GetIntAttribute(element, "frames", 1);
    mSpeed = GetFloatAttribute(element, "speed", 0.0f);
}

bool TGameCursor::CanAnimate() {
    // A texture at least one frame wide gives GetFrameRect at least one column, so the division
    // and modulo there never see 0.
    if (mFrames <= 1 || mRect.w <= 0 || mRect.h <= 0) {
        return false;
    }
    TTexture* texture = mImage.GetTexturePtr();
    return texture && static_cast<int32_t>(texture->GetWidth()) >= mRect.w;
}

TRect TGameCursor::GetFrameRect(int32_t frame) {
    TTexture* texture = mImage.GetTexturePtr();
    const int32_t imageW = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    const int32_t imageH = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    if (!CanAnimate()) {
        if (mFrames > 1 && mRect.w > 0 && mRect.h > 0) {
            // Frames that do not fit the image: the first frame's place.
            return TRect{0, 0, mRect.w, mRect.h};
        }
        if (mRect.w > 0) {
            return mRect;
        }
        // No rectangle given: the whole texture, or 0x0 while no texture is loaded.
        return TRect{0, 0, imageW, imageH};
    }
    // Frames run left to right, then down. Example: a 96-wide image with 32x32 frames has 3
    // columns, so frame 4 is at (32, 32). A negative frame is treated as frame 0.
    const int32_t columns = imageW / mRect.w;
    const int32_t n = frame < 0 ? 0 : frame;
    return TRect{(n % columns) * mRect.w, (n / columns) * mRect.h, mRect.w, mRect.h};
}

void TGameCursor::ApplyFrameRect() {
    const TRect r = GetFrameRect(mCurrentFrame);
    // The integer frame rectangle becomes the image's float source rectangle, so only that part is
    // drawn.
    mImage.SetSourceRect(TRectF{static_cast<float>(r.x), static_cast<float>(r.y),
                                static_cast<float>(r.w), static_cast<float>(r.h)});
}

void TGameCursor::LoadImage() {
    mImage.Load(mFileName);
}

void TGameCursor::Update(float dt) {
    if (!CanAnimate()) {
        return;
    }
    // The timer is reset to 0 rather than reduced by mSpeed, so any leftover time is dropped. With
    // mSpeed 0 every update advances one frame, and frame mFrames-1 wraps to 0.
    mFrameTimer += dt;
    if (mFrameTimer >= mSpeed) {
        mCurrentFrame = (mCurrentFrame + 1) % mFrames;
        mFrameTimer = 0.0f;
        ApplyFrameRect();
    }
}

void TGameCursor::Activate() {
    mFrameTimer = 0.0f;
    mCurrentFrame = 0;
    // This also runs for cursors that do not animate, so a still cursor gets its rect or
    // whole-image source here.
    ApplyFrameRect();
}

void TGameCursor::Draw(int32_t x, int32_t y) {
    const int32_t w = mImage.GetWidth();
    const int32_t h = mImage.GetHeight();
    // The position is given as a centre, with the true flag as in DrawCentered, so adding half the
    // size and subtracting the hotspot puts the hotspot on the point. Example: size 32x32, hotspot
    // (4,4) and point (100,100) give centre (112,112), top-left (96,96), and the hotspot lands at
    // (100,100).
    mImage.SetPosition(static_cast<float>(x + w / 2 - mHotspotX),
                       static_cast<float>(y + h / 2 - mHotspotY), true);
    mImage.Draw(1.0f);
}

void TGameCursor::DrawCentered(int32_t x, int32_t y) {
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mImage.Draw(1.0f);
}

TSystemGameCursor::~TSystemGameCursor() {
    FreeSdlCursor();
}

void TSystemGameCursor::FreeSdlCursor() {
    if (mSdlCursor) {
        // SDL keeps using the installed cursor; put the default back first.
        if (SDL_GetCursor() == mSdlCursor) {
            SDL_SetCursor(SDL_GetDefaultCursor());
        }
        SDL_FreeCursor(mSdlCursor);
        mSdlCursor = nullptr;
    }
    // Clearing mTried lets the next Activate build the SDL cursor again.
    mTried = false;
}

void TSystemGameCursor::LoadImage() {
    // The old SDL cursor goes first so the next activation builds one from the new picture.
    FreeSdlCursor();
    TGameCursor::LoadImage();
}

void TSystemGameCursor::Activate() {
    TGameCursor::Activate();
    if (!mTried) {
        mTried = true;
        // SetImageCursor installs the cursor itself, so nothing more is done here. A failure
        // leaves null and is not retried until FreeSdlCursor runs.
        mSdlCursor = SetImageCursor(mFileName, mHotspotX, mHotspotY);
        return;
    }
    if (mSdlCursor) {
        // Later activations only reinstall the cursor built the first time.
        SDL_SetCursor(mSdlCursor);
    }
}

SDL_Cursor* SetImageCursor(const std::string& name, int32_t hotspotX, int32_t hotspotY) {
    if (!IsAssetName(name)) {
        return nullptr;
    }
    std::string path = GetAssetsRoot() + name;
    // Example: "hand" becomes the assets root + "hand.png", while "hand.bmp" is used as given.
    if (name.find('.') == std::string::npos) {
        path += ".png";
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        return nullptr;
    }
    // Under the dummy video driver colour cursors are not supported: null.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotspotX, hotspotY);
    // The surface is freed whether or not the cursor was created.
    SDL_FreeSurface(surface);
    if (cursor) {
        SDL_SetCursor(cursor);
    }
    return cursor;
}

TGameCursors::~TGameCursors() {
    // Current is cleared before the vector destroys the cursors it points to; the system cursors'
    // destructors free their SDL cursors.
    mCurrent = nullptr;
    mCursors.clear();
}

TGameCursors* TGameCursors::Get() {
    if (!gCursors) {
        gCursors = new TGameCursors();
    }
    return gCursors;
}

TGameCursors* TGameCursors::Peek() {
    return gCursors;
}

void TGameCursors::Destroy() {
    delete gCursors;
    gCursors = nullptr;
}

void TGameCursors::Load(const std::string& fileName) {
    TXmlFile file(fileName);
    TiXmlElement* root = file.Root();
    if (!root) {
        // The reader has logged it; the set stays as it was.
        return;
    }
    // Only the cursors added by this call load images. Loading a second file appends to the set,
    // and because FindCursor returns the first match, earlier entries win on a duplicate name.
    const size_t first = mCursors.size();
    ReadCursors(root->FirstChildElement("cursors"));
    for (size_t i = first; i < mCursors.size(); ++i) {
        mCursors[i]->LoadImage();
    }
    SetDefaultCursor();
}

void TGameCursors::ReadCursors(const TiXmlElement* element) {
    if (!element) {
        return;
    }
    for (const TiXmlElement* e = element->FirstChildElement("cursor"); e;
         e = e->NextSiblingElement("cursor")) {
        std::unique_ptr<TGameCursor> cursor;
        // The same "system" attribute is read into mSystem by ReadAttributes, so the object's kind
        // and its flag agree.
        if (GetBoolAttribute(e, "system", false)) {
            cursor = std::make_unique<TSystemGameCursor>();
        } else {
            cursor = std::make_unique<TGameCursor>();
        }
        cursor->ReadAttributes(e);
        mCursors.push_back(std::move(cursor));
    }
}

TGameCursor* TGameCursors::FindCursor(const std::string& name) {
    for (const auto& cursor : mCursors) {
        // With custom mode on, only image cursors (mSystem false) match; with it off, only system
        // cursors match.
        if (cursor->mSystem == !mCustom && cursor->mName == name) {
            return cursor.get();
        }
    }
    return nullptr;
}

void TGameCursors::SelectCursor(const std::string& name) {
    TGameCursor* cursor = FindCursor(name);
    // Choosing the current cursor again does not restart its animation. An unknown name leaves the
    // current cursor unchanged.
    if (cursor && cursor != mCurrent) {
        mCurrent = cursor;
        cursor->Activate();
    }
}

void TGameCursors::SetDefaultCursor() {
    if (mCursors.empty()) {
        return;
    }
    // If the current kind has no "default", the current cursor becomes null and nothing is drawn.
    mCurrent = FindCursor("default");
    if (mCurrent) {
        mCurrent->Activate();
    }
}

void TGameCursors::SetCustomCursor(bool on) {
    mCustom = on;
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    if (mCurrent) {
        const std::string name = mCurrent->mName;
        // The same name is looked up among the other kind's cursors. If that kind has no cursor
        // with this name, the old cursor stays current.
        SelectCursor(name);
    }
}

void TGameCursors::Update(float dt) {
    if (!mInside || !mShown) {
        return;
    }
    if (mCurrent) {
        mCurrent->Update(dt);
    }
    const int wanted = mCustom ? SDL_DISABLE : SDL_ENABLE;
    // The visibility is queried first so SDL_ShowCursor is only called to change it when it
    // differs from the mode.
    if (SDL_ShowCursor(SDL_QUERY) != wanted) {
        SDL_ShowCursor(wanted);
    }
}

void TGameCursors::Draw() {
    if (mInside && mShown && mCurrent) {
        // A system cursor's Draw does nothing, so only image cursors appear here.
        mCurrent->Draw(mX, mY);
    }
}
