/*
 * Draws one cell of a picture-revealing mosaic in two passes. Draw puts down the cell's slice of a
 * shared picture and a reward mark, and DrawOver puts down the cover tile, a secret's chain and
 * the stroke counter. SetPlace must come first, since it sets the slice.
 */
#include "game/mosaic/MysteryMosaicItem.h"

#include "engine/graphics/StaticImage.h"

MysteryMosaicItem_t::~MysteryMosaicItem_t() = default;

void MysteryMosaicItem_t::SetPlace(int x, int y, int row, int column, int width, int height) {
    MosaicItem_t::SetPlace(x, y, row, column, width, height);
    // For example, row 2 and column 3 with cells of 40 by 40 give the slice (120, 80, 40, 40).
    mPicturePart = TRect{column * width, row * height, width, height};
}

void MysteryMosaicItem_t::Draw(float alpha) {
    const float fade = mFade.GetValue();
    if (mPicture) {
        // The sprite is shared by every cell, so its position and source rectangle are set again
        // before each draw.
        mPicture->SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mPicture->SetSourceRect(
            TRectF{static_cast<float>(mPicturePart.x), static_cast<float>(mPicturePart.y),
                   static_cast<float>(mPicturePart.w), static_cast<float>(mPicturePart.h)});
        mPicture->Draw(alpha * fade);
    }
    if (mReward && IsCorrect(false)) {
        mRewardImage.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mRewardImage.Draw(alpha * fade);
    }
}

void MysteryMosaicItem_t::DrawOver(float alpha) {
    const float fade = mFade.GetValue();
    if (mCover) {
        mCover->SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mCover->Draw(alpha * fade);
    }
    // Over the revealed piece: without its chain a secret cell would look
    // like any other and the level could not be finished knowingly.
    if (mSecretState == 1 && IsCorrect(false)) {
        mChainImage.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        // The chain is drawn without the fade, so it stays at full alpha while the cell fades.
        mChainImage.Draw(alpha);
    }
    mCounterImage.Draw(alpha * fade);
}
