/*
 * Turns a cached texture into a sprite that can be placed, scaled, rotated, faded and hit-tested.
 * Load fetches the texture by name, and the setters and LoadSpriteFromXml fill position, scale,
 * pivot and region fields. Draw rebuilds the draw parameters from those fields on every call and
 * hands them to the texture, so changes take effect on the next draw. HitTest maps a point back
 * into texture pixels and checks that pixel's alpha. LoadSpriteFromXml only records the image name
 * with its prefix; it never fetches the texture itself.
 */
#include "engine/graphics/StaticImage.h"

#include "engine/core/MathUtils.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <cmath>

StaticImage::~StaticImage() {
    Release();
}

bool StaticImage::Load(const std::string& name) {
    Release();
    if (name.empty()) {
        return false;
    }
    // The name is kept even when neither cache lookup finds a texture, and the method then returns
    // false.
    mImageName = name;
    mTexture = TTexture::GetCachedLockable(name, name, true);
    if (!mTexture) {
        mTexture = TTexture::GetCached(name);
    }
    return !mTexture.IsEmpty();
}

void StaticImage::Release() {
    // The texture is dropped only when a name was set; an image that never had a name keeps a
    // texture taken through ShareTexture.
    if (mTexture && !mImageName.empty()) {
        mTexture.Reset();
    }
}

void StaticImage::ShareTexture(const StaticImage& other) {
    mTexture = other.mTexture;
}

void StaticImage::SetSourceRect(const TRectF& rect) {
    mDrawParams.srcRect = rect;
    mDrawParams.flags |= DrawFlags::SourceRect;
}

void StaticImage::SetPivot(float x, float y) {
    mDrawParams.pivotX = x;
    mDrawParams.pivotY = y;
    mDrawParams.flags |= DrawFlags::Pivot;
    mCustomPivot = true;
}

void StaticImage::UpdateDrawParams() {
    DrawParams& p = mDrawParams;
    // Scale sits on the diagonal and translation in the third row, so the position applies after
    // scaling and rotation about the pivot.
    p.matrix = Matrix3();
    p.matrix.m[0][0] = mObjScaleX;
    p.matrix.m[1][1] = mObjScaleY;
    p.angle = mAngle;
    float tx = mDrawX + mTranslateX + static_cast<float>(mOffsetX);
    float ty = mDrawY + mTranslateY + static_cast<float>(mOffsetY);
    const bool hasSource = (p.flags & DrawFlags::SourceRect) != 0;
    if (mCentered) {
        if (hasSource) {
            // A centred region turns about its own centre, like a whole texture.
            p.pivotX = p.srcRect.w * 0.5f;
            p.pivotY = p.srcRect.h * 0.5f;
            p.flags |= DrawFlags::Pivot;
        } else if (mTexture && !mCustomPivot) {
            p.pivotX = static_cast<float>(mTexture->GetWidth()) * 0.5f;
            p.pivotY = static_cast<float>(mTexture->GetHeight()) * 0.5f;
            p.flags |= DrawFlags::Pivot;
        }
        // The scaled pivot is subtracted so the given position becomes the centre. Example: a
        // 100x50 texture at scale 2 centred at (200,100) has pivot (50,25), so the origin is at
        // (100,50).
        tx -= p.pivotX * mObjScaleX;
        ty -= p.pivotY * mObjScaleY;
    } else if (!mCustomPivot) {
        // Without centring or a custom pivot, any earlier pivot is cleared so the image draws from
        // its top-left corner.
        p.pivotX = 0.0f;
        p.pivotY = 0.0f;
        p.flags &= ~DrawFlags::Pivot;
    } else {
        // The pivot is relative to the drawn region, so the region's own corner
        // is not subtracted: a frame strip turns about the same frame point on
        // every frame.
        tx -= p.pivotX * mObjScaleX;
        ty -= p.pivotY * mObjScaleY;
    }
    p.matrix.m[2][0] = tx;
    p.matrix.m[2][1] = ty;
}

void StaticImage::Draw(float parentAlpha) {
    TTexture* texture = mTexture.Get();
    if (!texture || texture->GetWidth() == 0 || !mVisible) {
        return;
    }
    UpdateDrawParams();
    mDrawParams.alpha = mAlpha * parentAlpha;
    texture->Draw(mDrawParams);
}

void StaticImage::SetPosition(float x, float y, bool centered) {
    mX = x;
    mY = y;
    mDrawX = x;
    mDrawY = y;
    mCentered = centered;
}

float StaticImage::GetX() {
    // The half width is added only when a source region has a width; a whole-texture image reports
    // mDrawX unchanged.
    if (mCentered && mDrawParams.srcRect.w != 0.0f) {
        return mDrawX + mDrawParams.srcRect.w / 2.0f;
    }
    return mDrawX;
}

float StaticImage::GetY() {
    if (mCentered && mDrawParams.srcRect.h != 0.0f) {
        return mDrawY + mDrawParams.srcRect.h / 2.0f;
    }
    return mDrawY;
}

int StaticImage::GetWidth() {
    if (mDrawParams.srcRect.w > 0.0f) {
        // A frame size from a damaged file saturates as the renderer's does.
        return static_cast<int>(std::min(mDrawParams.srcRect.w, 1.0e9f));
    }
    return mTexture ? static_cast<int>(mTexture->GetWidth()) : 0;
}

int StaticImage::GetHeight() {
    if (mDrawParams.srcRect.h > 0.0f) {
        // A frame size from a damaged file saturates as the renderer's does.
        return static_cast<int>(std::min(mDrawParams.srcRect.h, 1.0e9f));
    }
    return mTexture ? static_cast<int>(mTexture->GetHeight()) : 0;
}

bool StaticImage::IsOpaqueAt(int x, int y, int minAlpha) const {
    const TTexture* texture = mTexture.Get();
    // Bounds are in whole-texture pixels, not the source region, so a point outside the region but
    // inside the texture is still tested.
    if (!texture || x < 0 || y < 0 || x > static_cast<int>(texture->GetWidth()) - 1 ||
        y > static_cast<int>(texture->GetHeight()) - 1) {
        return false;
    }
    return texture->GetAlphaAt(x, y) >= minAlpha;
}

namespace {

// Truncation toward zero that stays defined for values beyond the int range.
int TruncToInt(double value) {
    // The negated range test also catches NaN, which fails both comparisons and is not above zero,
    // so it maps to -2000000000.
    if (!(value > -2.0e9 && value < 2.0e9)) {
        return value > 0.0 ? 2000000000 : -2000000000;
    }
    return static_cast<int>(value);
}

} // namespace

bool StaticImage::HitTest(int x, int y) {
    // A squashed sprite covers no pixels; 1/0 would make the test undefined.
    if (mObjScaleX == 0.0f || mObjScaleY == 0.0f || !std::isfinite(mObjScaleX) ||
        !std::isfinite(mObjScaleY)) {
        return false;
    }
    double px = x;
    double py = y;
    // With a custom pivot, the point is taken relative to GetX/GetY, rotated back by the angle,
    // and shifted by half the scaled size to the image's corner. Without one, the point is used as
    // it stands, already relative to the corner.
    if (mCustomPivot) {
        const double dx = x - TruncToInt(GetX());
        const double dy = y - TruncToInt(GetY());
        const double a = -static_cast<double>(mAngle);
        const int rx = TruncToInt(dx * std::cos(a) - dy * std::sin(a));
        const int ry = TruncToInt(dx * std::sin(a) + dy * std::cos(a));
        px = TruncToInt(rx + GetWidth() * mObjScaleX * 0.5);
        py = TruncToInt(ry + GetHeight() * mObjScaleY * 0.5);
    }
    // Dividing by the scale gives texture pixels: at scale 2, the point (40,20) tests pixel
    // (20,10).
    const int u = TruncToInt(px * (1.0f / mObjScaleX));
    const int v = TruncToInt(py * (1.0f / mObjScaleY));
    // A pixel counts as a hit only when its alpha is at least 63.
    return IsOpaqueAt(u, v, 63);
}

void LoadSpriteFromXml(const TiXmlElement* element, StaticImage* sprite,
                       const std::string& prefix) {
    if (!element || !sprite) {
        return;
    }
    std::string image = GetStringAttribute(element, "filename", "");
    if (image.empty()) {
        image = GetStringAttribute(element, "image", "");
    }
    // Only the name is recorded here, with the prefix prepended; the texture is not fetched.
    sprite->mImageName = prefix + image;

    const int x = GetIntAttribute(element, "x", 0);
    const int y = GetIntAttribute(element, "y", 0);
    const bool centered = GetBoolAttribute(element, "pos_is_center", false);
    sprite->SetPosition(static_cast<float>(x), static_cast<float>(y), centered);

    const int degrees = GetIntAttribute(element, "angle", 0);
    sprite->SetAngle(static_cast<float>(degrees) * kDegToRad);
    sprite->mAlpha = GetFloatAttribute(element, "alpha", 1.0f);
    sprite->SetVisible(GetBoolAttribute(element, "visible", true, "v"));
    sprite->mTranslateX = static_cast<float>(GetIntAttribute(element, "trancex", 0));
    sprite->mTranslateY = static_cast<float>(GetIntAttribute(element, "trancey", 0));

    const float scx = GetFloatAttribute(element, "scx", -1.0f);
    const float scy = GetFloatAttribute(element, "scy", -1.0f);
    // The scale changes only when both attributes are present; -1 marks a missing attribute, so an
    // explicit -1 is ignored too.
    if (scx != -1.0f && scy != -1.0f) {
        sprite->SetScaleXY(scx, scy);
    }
    const int tcx = GetIntAttribute(element, "tcx", -1);
    const int tcy = GetIntAttribute(element, "tcy", -1);
    if (tcx != -1 && tcy != -1) {
        sprite->SetPivot(static_cast<float>(tcx), static_cast<float>(tcy));
    }
    // When the attribute is absent, the blend mode is left as it was.
    if (element->Attribute("additive")) {
        sprite->SetBlendMode(GetBoolAttribute(element, "additive", false) ? BlendMode::Additive
                                                                          : BlendMode::AlphaBlend);
    }
}
