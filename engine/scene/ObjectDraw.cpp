/*
 * Positions, loads, updates and draws a scene object and its tree of children. The object keeps
 * mX/mY and a draw type. GetX/GetY turn these into the drawn top-left corner from the anchor, the
 * texture centre and the owner's offset. PlaceSprite and SyncSprite copy that corner, along with
 * scale, alpha, angle, blend mode and current frame, into the owned StaticImage. LoadGraphics
 * creates that sprite, and the sprite-using methods do nothing without it. Update advances the
 * delay, hint, executer, effector and frame strip and then re-syncs; Draw renders the object and
 * its children in the order mDrawChildsFirst picks.
 */
#include "engine/scene/Object.h"

#include "engine/graphics/ClipScope.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StaticImage.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Executer.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

#include <SDL.h>

#include <optional>

namespace {

// Sets the texture-load switches for one load and puts the defaults back on
// every way out.
class LoadSwitchScope final {
public:
    LoadSwitchScope(bool alphaMap, bool colorMap) {
        mBuildAlphaMap = alphaMap;
        mBuildColorMap = colorMap;
    }
    ~LoadSwitchScope() {
        mBuildAlphaMap = true;
        mBuildColorMap = false;
    }
    LoadSwitchScope(const LoadSwitchScope&) = delete;
    LoadSwitchScope& operator=(const LoadSwitchScope&) = delete;
};

// Puts the object's sprite where the object draws. A picture drawn from its
// centre turns about that centre: its sprite is placed by its middle, which
// puts the corner where GetX/GetY say. A turning point of its own (tcx/tcy)
// or a frame strip keeps the corner placement.
void PlaceSprite(TObject& object, bool framed) {
    // Example: a centred object with no texture centre and no frames, mX 200 and owner offset 10,
    // gets its sprite's middle at 210.
    if (object.mDrawType == kDrawCentre && object.mTexCenterX == 0 && object.mTexCenterY == 0 &&
        !framed) {
        object.mSprite->SetPosition(object.mX + object.GetOwnerOffsetX(),
                                    object.mY + object.GetOwnerOffsetY(), true);
        return;
    }
    object.mSprite->SetPosition(object.GetX(), object.GetY(), false);
}

} // namespace

float TObject::GetOwnerOffsetX() const {
    return mOwner != nullptr && !mSkipOwnerOffset ? mOwner->GetSpaceTranslateX() : 0.0f;
}

float TObject::GetOwnerOffsetY() const {
    return mOwner != nullptr && !mSkipOwnerOffset ? mOwner->GetSpaceTranslateY() : 0.0f;
}

float TObject::GetX() {
    // Centred anchors measure by the loaded sprite's width, or the truncated mWidth before
    // LoadGraphics; bottom-right uses mWidth alone.
    const float spriteWidth =
        static_cast<float>(mSprite ? mSprite->GetWidth() : TruncateToInt(mWidth));
    const float ownWidth = static_cast<float>(TruncateToInt(mWidth));
    const float sx = GetScaleX();
    float left = mX;
    switch (mDrawType) {
    // Raw objects skip the texture centre and the owner offset as well.
    case kDrawRaw:
        return mX;
    case kDrawCentre:
    case kDrawBottomCentre:
        // Example: mX 200, sprite 64 wide, scale 0.5 gives left 200 - 16 = 184.
        left = mX - 0.5f * spriteWidth * sx;
        break;
    // Example: mX 100, mWidth 50, scale 2 gives left 50, so the scaled box still ends at 150.
    case kDrawBottomRight:
        // The unscaled box keeps its right edge at mX + w.
        left = mX + ownWidth - ownWidth * sx;
        break;
    default:
        break;
    }
    // mTexCenterX is added back here because OnLoaded took it off mX.
    return left + static_cast<float>(mTexCenterX) + GetOwnerOffsetX();
}

float TObject::GetY() {
    const float spriteHeight =
        static_cast<float>(mSprite ? mSprite->GetHeight() : TruncateToInt(mHeight));
    const float sy = GetScaleY();
    float top = mY;
    switch (mDrawType) {
    case kDrawRaw:
        return mY;
    case kDrawCentre:
        top = mY - 0.5f * spriteHeight * sy;
        break;
    case kDrawBottomRight:
    case kDrawBottomCentre:
        // Both bottom anchors treat mY as the bottom edge: mY 300, sprite 40 high, scale 1 gives
        // top 260.
        top = mY - spriteHeight * sy;
        break;
    default:
        break;
    }
    return top + static_cast<float>(mTexCenterY) + GetOwnerOffsetY();
}

int TObject::GetWidth() {
    return TruncateToInt(mWidth);
}

int TObject::GetHeight() {
    return TruncateToInt(mHeight);
}

TRectF TObject::GetDrawRect() {
    // The size is the unscaled mWidth/mHeight, while ContainsPoint tests the scaled box.
    return TRectF{GetX(), GetY(), mWidth, mHeight};
}

int TObject::GetBlinkX() {
    // A centred object's mX already is its middle; other objects add half the unscaled width, e.g.
    // mX 10 and width 30 give 25.
    return mDrawType == kDrawCentre ? TruncateToInt(mX) : TruncateToInt(mX + 0.5f * mWidth);
}

int TObject::GetBlinkY() {
    return mDrawType == kDrawCentre ? TruncateToInt(mY) : TruncateToInt(mY + 0.5f * mHeight);
}

void TObject::SetCentreAnchor() {
    // The early return keeps a second call from shifting the position again.
    if (mDrawType == kDrawCentre) {
        return;
    }
    // Example: mX 10, width 100, scale 1 moves mX to 60, the box's middle.
    mX += 0.5f * mWidth * GetScaleX();
    mY += 0.5f * mHeight * GetScaleY();
    mDrawType = kDrawCentre;
}

void TObject::SetTextureCentre(int x, int y) {
    mTexCenterX = x;
    mTexCenterY = y;
}

const TFrameRect* TObject::CurrentFrame() const {
    // Null when animation is off or the index lies outside mFrames, so callers use the whole
    // texture.
    if (mAnimMode == 0 || mStartFrame < 0 || mStartFrame >= static_cast<int>(mFrames.size())) {
        return nullptr;
    }
    return &mFrames[static_cast<std::size_t>(mStartFrame)];
}

void TObject::SyncSprite() {
    // Dummies and objects without loaded graphics have nothing to sync.
    if (mDummy || !mSprite) {
        return;
    }
    DrawParams& params = mSprite->mDrawParams;
    // The pivot is set here but never cleared, so a zero texture centre leaves any earlier pivot
    // on the sprite.
    if (mTexCenterX != 0 || mTexCenterY != 0) {
        params.pivotX = static_cast<float>(mTexCenterX);
        params.pivotY = static_cast<float>(mTexCenterY);
        params.flags |= DrawFlags::Pivot;
        mSprite->mCustomPivot = true;
    }
    params.blendMode = mBlendMode;
    mSprite->SetScaleXY(mObjScaleX, mObjScaleY);
    mSprite->mAlpha = mAlpha;
    mSprite->SetAngle(mAngle);
    const TFrameRect* frame = CurrentFrame();
    PlaceSprite(*this, frame != nullptr);
    if (frame) {
        // Frame edges become left/top plus a size: left 64 and right 128 give x 64, width 64.
        params.srcRect = TRectF{static_cast<float>(frame->left), static_cast<float>(frame->top),
                                static_cast<float>(frame->right - frame->left),
                                static_cast<float>(frame->bottom - frame->top)};
        params.flags |= DrawFlags::SourceRect;
    }
}

void TObject::LoadGraphics() {
    // Each call replaces any earlier sprite.
    mSprite = std::make_unique<StaticImage>();
    {
        // No alpha map is asked for when mCheckOnlyBounds is set, the case in which ContainsPoint
        // never reads pixels.
        LoadSwitchScope switches(!mCheckOnlyBounds, mCacheRgb);
        mSprite->Load(mTextureName);
    }
    // Sizes from the data file win; the texture only fills a zero, and a texture reporting zero
    // leaves it zero.
    if (mWidth == 0.0f && mSprite->GetWidth() > 0) {
        mWidth = static_cast<float>(mSprite->GetWidth());
    }
    if (mHeight == 0.0f && mSprite->GetHeight() > 0) {
        mHeight = static_cast<float>(mSprite->GetHeight());
    }
    if (const TFrameRect* frame = CurrentFrame()) {
        mSprite->mDrawParams.srcRect =
            TRectF{static_cast<float>(frame->left), static_cast<float>(frame->top),
                   static_cast<float>(frame->right - frame->left),
                   static_cast<float>(frame->bottom - frame->top)};
        mSprite->mDrawParams.flags |= DrawFlags::SourceRect;
    }
    // Every child loads before this object syncs, and each child syncs again afterwards.
    ForEachChild([](TObject& child) { child.LoadGraphics(); });
    SyncSprite();
    ForEachChild([](TObject& child) { child.SyncSprite(); });
}

void TObject::ReleaseGraphics() {
    // The whole subtree loses its sprites; SyncSprite and DrawSelf then skip these objects.
    mSprite.reset();
    ForEachChild([](TObject& child) { child.ReleaseGraphics(); });
}

bool TObject::Update(float dt) {
    // The countdown may go below zero; OnMouseDown swallows presses only while it is above zero.
    if (mDelayLeft > 0.0f) {
        mDelayLeft -= dt;
    }
    if (mHintEffect) {
        // The effect reports its end; the object deletes it after its update.
        mHintEffect->Update(dt);
        if (mHintEffect->IsFinished()) {
            mHintEffect.reset();
        }
    }
    if (mExecuter != nullptr) {
        mExecuter->Update(this, dt);
    }
    if (mEffector != nullptr) {
        mEffector->Update(dt);
    }
    if (mAnimMode != 0 && !mFrames.empty()) {
        mFrameTimer += dt;
        // Example: delay 0.1, timer 0.08, dt 0.05 gives 0.13, the next frame, and 0.03 carried;
        // from 0 with dt 0.3, 0.2 is left, which is not under 0.1, so the timer goes to 0.
        if (mFrameTimer >= mFrameDelay) {
            // At most one frame per update. The time past the frame's end
            // counts towards the next, so the strip keeps its pace at any
            // frame rate; a whole frame's worth or more (a stall) is dropped.
            ++mStartFrame;
            mFrameTimer -= mFrameDelay;
            if (!(mFrameTimer < mFrameDelay)) {
                mFrameTimer = 0.0f;
            }
            // Mode 1 loops back to the first frame; any other non-zero mode holds the last one.
            if (mStartFrame >= static_cast<int>(mFrames.size())) {
                mStartFrame = mAnimMode == 1 ? 0 : static_cast<int>(mFrames.size()) - 1;
            }
        }
    }
    SyncSprite();
    ForEachChild([dt](TObject& child) { child.Update(dt); });
    return false;
}

void TObject::Draw(float parentAlpha) {
    if (!mVisible) {
        return;
    }
    if (mShowDebugFrame) {
        DrawDebugFrame();
    }
    // Drawing children first puts them beneath this object; the same parentAlpha goes down
    // unchanged.
    if (mDrawChildsFirst) {
        ForEachChild([parentAlpha](TObject& child) { child.Draw(parentAlpha); });
        DrawSelf(parentAlpha);
    } else {
        DrawSelf(parentAlpha);
        ForEachChild([parentAlpha](TObject& child) { child.Draw(parentAlpha); });
    }
}

void TObject::DrawSelf(float parentAlpha) {
    // The optional keeps the clip scope alive to the end of the function, so the sprite, debug
    // frame and hint all draw inside it; a width of zero or less means no clip.
    std::optional<TClipScope> clip;
    if (mClipRect.w > 0) {
        clip.emplace(TRenderer::Get(), mClipRect);
    }
    if (!mDummy && mSprite) {
        mSprite->Draw(parentAlpha);
    }
    if (mShowDebugFrame) {
        DrawDebugFrame();
    }
    if (mHintEffect) {
        // The hint draws at full alpha whatever parentAlpha is.
        mHintEffect->Draw(1.0f);
    }
}

void TObject::DrawDebugFrame() {
    const int w = TruncateToInt(mWidth * GetScaleX());
    const int h = TruncateToInt(mHeight * GetScaleY());
    // Red marks the raw position plus the owner offset and blue the drawn corner; the gap between
    // them shows the anchor and texture-centre shift.
    TRenderer::DrawRectFrame(TruncateToInt(mX + GetOwnerOffsetX()),
                             TruncateToInt(mY + GetOwnerOffsetY()), w, h,
                             TColorF(1.0f, 0.0f, 0.0f, 1.0f));
    TRenderer::DrawRectFrame(TruncateToInt(GetX()), TruncateToInt(GetY()), w, h,
                             TColorF(0.0f, 0.0f, 1.0f, 1.0f));
}

void TObject::SetPosition(float x, float y, bool moveChildren) {
    // The deltas are taken before mX/mY change, so every child moves by the same amount.
    const float dx = x - mX;
    const float dy = y - mY;
    mX = x;
    mY = y;
    if (mSprite) {
        PlaceSprite(*this, CurrentFrame() != nullptr);
    }
    // Children move with false, so grandchildren keep their places.
    if (moveChildren) {
        // From each child's own position: its drawn left/top would carry its
        // anchor offset into the move and make centred children drift.
        ForEachChild(
            [dx, dy](TObject& child) { child.SetPosition(child.mX + dx, child.mY + dy, false); });
    }
}

void TObject::MoveBy(int dx, int dy) {
    SetPosition(mX + static_cast<float>(dx), mY + static_cast<float>(dy), true);
    // The integer position fields are refreshed after the move so they match it.
    mIntPosX = GetIntX();
    mIntPosY = GetIntY();
}

void TObject::SetVisible(bool visible) {
    mVisible = visible;
    if (!visible) {
        // Hiding drops any hint effect; showing again does not bring it back.
        mHintEffect.reset();
    }
}

void TObject::SetAlpha(float alpha) {
    // Values outside 0..1 are ignored: 1.2 leaves the old alpha.
    if (alpha < 0.0f || alpha > 1.0f) {
        return;
    }
    mAlpha = alpha;
    if (mSprite) {
        mSprite->mAlpha = alpha;
    }
}

void TObject::Lock() {
    // HitTest with respectLocked refuses a locked object.
    mHintEffect.reset();
    mLocked = true;
}

void TObject::Unlock() {
    mLocked = false;
}

bool TObject::IsMovable() {
    // A named effector makes the object count as movable even with mMoveable off.
    return mMoveable || !mEffectorName.empty();
}

void TObject::OnLoaded() {
    ForEachChild([](TObject& child) { child.OnLoaded(); });
    if (mTexCenterX != 0 || mTexCenterY != 0) {
        // Example: mX 100 with tcx 20 becomes 80, and GetX adds 20 back; a second call would shift
        // the position again.
        mX -= static_cast<float>(mTexCenterX);
        mY -= static_cast<float>(mTexCenterY);
    }
    if (mActive) {
        // Objects loaded as active run Activate, which plays their activation sounds.
        Activate();
    }
}

void TObject::OnShow() {
    SyncSprite();
    if (CanShowXoHint()) {
        ShowXoHint();
    }
    ForEachChild([](TObject& child) { child.OnShow(); });
}

void TObject::OnHide() {
    ForEachChild([](TObject& child) { child.OnHide(); });
}

void TObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    mActive = true;
    // Without a root space or a sound player the object still becomes active, only silently.
    TSceneSpace* root = GetRootSpace();
    TGameSoundPlayer* player = root != nullptr ? root->GetSoundPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    for (const auto& sound : mSoundsOnActivate) {
        player->PlaySound(sound);
    }
}

void TObject::Activate() {
    ActivateAt(0, 0, 0);
}

void TObject::DeactivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    mActive = false;
    // Stopping goes through SceneStopSound rather than the root's player, so it also runs with no
    // root.
    for (const auto& sound : mSoundsOnActivate) {
        SceneStopSound(sound);
    }
}

void TObject::Deactivate() {
    DeactivateAt(0, 0, 0);
}

bool TObject::BindEffector(TEffector* effector) {
    // An unnamed effector names no object; matching it against every object
    // without an effector name would animate an arbitrary one.
    if (effector == nullptr || effector->GetName().empty()) {
        return false;
    }
    if (mEffectorName == effector->GetName()) {
        mEffector = effector;
        effector->SetOwner(this);
        return true;
    }
    // Children are searched depth first in index order; the first match binds, so an effector is
    // bound to at most one object.
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] && mChildren[i]->BindEffector(effector)) {
            return true;
        }
    }
    return false;
}

void TObject::StartEffector() {
    // With no bound effector, start and stop do nothing.
    if (mEffector != nullptr) {
        mEffector->Start();
    }
}

void TObject::StopEffector() {
    if (mEffector != nullptr) {
        mEffector->Stop();
    }
}
