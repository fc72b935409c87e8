/*
 * Maps a point of the space onto a picture's own coordinates and asks the picture whether it is
 * pressed there.
 */
#include "engine/objects/PictureHit.h"

#include "engine/graphics/StaticImage.h"
#include "engine/scene/ObjectRecords.h"

bool PictureHitTest(StaticImage& picture, int x, int y) {
    if (picture.mCustomPivot) {
        // A picture with its own pivot already places itself, so its test takes the point
        // unchanged.
        return picture.HitTest(x, y);
    }
    float left = picture.mDrawX;
    float top = picture.mDrawY;
    if (picture.mCentered) {
        // The corner is half the scaled size back from a centred draw point: drawn at x 100 with
        // width 40 and scale 1, the left edge is 80.
        left -= static_cast<float>(picture.GetWidth()) * picture.GetScaleX() * 0.5f;
        top -= static_cast<float>(picture.GetHeight()) * picture.GetScaleY() * 0.5f;
    }
    const int64_t dx = int64_t{x} - TruncateToInt(left);
    const int64_t dy = int64_t{y} - TruncateToInt(top);
    // The offsets are worked out in 64 bits and refused beyond two billion, so the cast to int
    // below cannot overflow.
    if (dx < -2000000000 || dx > 2000000000 || dy < -2000000000 || dy > 2000000000) {
        return false;
    }
    return picture.HitTest(static_cast<int>(dx), static_cast<int>(dy));
}
