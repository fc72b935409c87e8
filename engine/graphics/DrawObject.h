#pragma once

#include "engine/graphics/Color.h"

#include <string>

// An integer rectangle with the layout of SDL_Rect.
struct TRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const TRect&) const = default;
};

// A float rectangle (source regions in texture pixels).
struct TRectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const TRectF&) const = default;
};

// The smallest rectangle holding both.
TRect UnionRect(const TRect& a, const TRect& b);

// The base of everything the engine draws and animates. Owners draw, update,
// place, scale, rotate, show and hide their children through these operations
// without knowing their kinds.
class DrawObject {
public:
    DrawObject() = default;
    DrawObject(const DrawObject&) = default;
    DrawObject& operator=(const DrawObject&) = default;
    virtual ~DrawObject() = default;

    virtual void SetTag(int tag) { mTag = tag; }
    // Called once per frame by the owner; overrides draw with their own alpha
    // times the parent's and draw nothing while invisible.
    virtual void Draw(float parentAlpha) { (void)parentAlpha; }
    virtual void Poll() {}
    // Advances by dt seconds; true when the object has finished.
    virtual bool Update(float dt) {
        (void)dt;
        return false;
    }
    virtual bool IsFinished() { return mFinished; }
    // The flag means "the point is the centre" for sprites; the base ignores it.
    virtual void SetPosition(float x, float y, bool flag) {
        (void)flag;
        mX = x;
        mY = y;
        mDrawX = x;
        mDrawY = y;
    }
    virtual void Reset() {}
    virtual void SetVisible(bool visible) { mVisible = visible; }
    virtual bool IsVisible() { return mVisible; }
    virtual void Refresh() {}
    virtual float GetX() { return mDrawX; }
    virtual float GetY() { return mDrawY; }
    virtual void SetScale(float s) { SetScaleXY(s, s); }
    virtual void SetScaleXY(float sx, float sy) {
        mObjScaleX = sx;
        mObjScaleY = sy;
    }
    virtual float GetScaleX() { return mObjScaleX; }
    virtual float GetScaleY() { return mObjScaleY; }
    // Restarts the object's animation from the beginning.
    virtual void Start() {}
    virtual void SetAngle(float radians) { mAngle = radians; }
    virtual float GetAngle() { return mAngle; }
    virtual int GetWidth() { return static_cast<int>(mWidth); }
    virtual int GetHeight() { return static_cast<int>(mHeight); }

    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    bool mFinished = false;
    int mId = 0;
    std::string mName;
    // A number attached by data ("tag"); mystery-lands scenery keeps its depth here.
    float mTagValue = 0.0f;
    bool mVisible = true;
    float mDrawX = 0.0f;
    float mDrawY = 0.0f;
    float mTranslateX = 0.0f;
    float mTranslateY = 0.0f;
    float mAlpha = 1.0f;
    float mObjScaleX = 1.0f;
    float mObjScaleY = 1.0f;
    float mAngle = 0.0f; // radians
    int mTag = 0;
    int mTexCenterX = 0;
    int mTexCenterY = 0;
};

class TCadrImage;

// Told by a frame strip each time it wraps; may not delete the strip.
class TCadrImageListener {
public:
    virtual ~TCadrImageListener() = default;
    virtual void OnCadrImageLoop(TCadrImage* strip);
};
