#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
struct SDL_Cursor;

// An image cursor: drawn by the game at the pointer, animated from frames laid
// out in rows on its image.
class TGameCursor {
public:
    TGameCursor() = default;
    virtual ~TGameCursor() = default;
    TGameCursor(const TGameCursor&) = delete;
    TGameCursor& operator=(const TGameCursor&) = delete;

    // Reads the attributes of a "cursor" element.
    void ReadAttributes(const TiXmlElement* element);
    // The frame's rectangle on the image. An animated cursor whose frames
    // cannot be laid out (no frame width, image missing or narrower than a
    // frame) shows frame 0 as a one-frame cursor would and does not animate.
    TRect GetFrameRect(int32_t frame);
    // Whether the frames can be laid out in rows on the image.
    bool CanAnimate();

    // Loads the image through the texture cache; both kinds load it.
    virtual void LoadImage();
    // Called every frame while the pointer is inside; advances the animation.
    virtual void Update(float dt);
    // Called when the cursor becomes current: restarts the animation.
    virtual void Activate();
    // Draws the current frame with the hotspot on the design point.
    virtual void Draw(int32_t x, int32_t y);
    // Draws the current frame centred on the point.
    virtual void DrawCentered(int32_t x, int32_t y);

    std::string mName;
    std::string mFileName;
    TRect mRect;
    int32_t mHotspotX = 0;
    int32_t mHotspotY = 0;
    int32_t mFrames = 1;
    float mSpeed = 0.0f; // seconds per frame; 0 advances on every update
    bool mSystem = false;
    float mFrameTimer = 0.0f;
    int32_t mCurrentFrame = 0;
    StaticImage mImage;

protected:
    void ApplyFrameRect();
};

// An operating-system colour cursor made from the same image. The SDL cursor
// is made once, on the first activation, and freed with the cursor.
class TSystemGameCursor final : public TGameCursor {
public:
    TSystemGameCursor() = default;
    ~TSystemGameCursor() override;

    // Loading again frees the SDL cursor made from the old picture; the next
    // activation makes a new one.
    void LoadImage() override;
    void Update(float dt) override { (void)dt; }
    void Activate() override;
    void Draw(int32_t x, int32_t y) override {
        (void)x;
        (void)y;
    }

    SDL_Cursor* GetSdlCursor() const { return mSdlCursor; }

private:
    void FreeSdlCursor();

    SDL_Cursor* mSdlCursor = nullptr;
    bool mTried = false;
};

// The program's cursors from "cursors.xml": image cursors drawn by the game
// (custom mode) or system cursors (custom mode off), chosen by name.
class TGameCursors {
public:
    TGameCursors() = default;
    virtual ~TGameCursors();
    TGameCursors(const TGameCursors&) = delete;
    TGameCursors& operator=(const TGameCursors&) = delete;

    // Makes the set on first use.
    static TGameCursors* Get();
    // The set if it exists, else null.
    static TGameCursors* Peek();
    // Deletes the set and its cursors (shutdown).
    static void Destroy();

    // Appends the cursors of the file's "cursors" element, loads their images
    // and selects "default". A missing or broken file adds nothing.
    void Load(const std::string& fileName);
    void ReadCursors(const TiXmlElement* element);
    // The first cursor of the current mode's kind with exactly that name.
    TGameCursor* FindCursor(const std::string& name);
    void SelectCursor(const std::string& name);
    void SetDefaultCursor();
    // Image cursors when on; the system pointer is shown exactly when off.
    void SetCustomCursor(bool on);
    // Animates the current cursor while the pointer is inside and shown.
    void Update(float dt);
    // Draws the current cursor at the pointer while inside and shown.
    void Draw();
    size_t GetCount() const { return mCursors.size(); }
    TGameCursor* GetCurrent() const { return mCurrent; }

    std::vector<std::unique_ptr<TGameCursor>> mCursors;
    TGameCursor* mCurrent = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    bool mInside = true;
    bool mShown = true;
    bool mCustom = true;
};

// Installs an operating-system colour cursor from "assets/" + name (".png"
// added when the name has no '.'); the cursor made is returned (null when the
// image or the cursor cannot be made) and the caller frees it.
SDL_Cursor* SetImageCursor(const std::string& name, int32_t hotspotX, int32_t hotspotY);
