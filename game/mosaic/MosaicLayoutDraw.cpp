#include "game/mosaic/MosaicLayout.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

namespace {

constexpr float kHighlightFactor = 0.3f;
constexpr float kGuideAlpha = 0.3f;

void DrawAt(StaticImage& image, const MosaicItem_t& item, float alpha) {
    image.SetPosition(static_cast<float>(item.mX), static_cast<float>(item.mY), false);
    image.Draw(alpha);
}

} // namespace

void MosaicLayout_t::DrawItems() {
    if (!mVisible) {
        return;
    }
    const float alpha = mAlpha;
    const bool guide = mColorGuide && GetColorRecord(mCurrentColor) != nullptr;
    const int current = CurrentColorNumber();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->Draw(alpha);
            if (guide && item->mActive && item->mSolution == current && item->mColor <= 0) {
                DrawAt(mHighlightImage, *item, kGuideAlpha);
            }
        }
    }
    if (mCurrentColumn != -1 && mCurrentRow != -1) {
        if (ShowsLineHighlight()) {
            DrawLineHighlight(mCurrentRow, mCurrentColumn, mHighlightImage, kHighlightFactor);
        }
        if (ShowsCellHighlight()) {
            if (MosaicItem_t* item = GetItem(mCurrentColumn, mCurrentRow)) {
                DrawAt(mOverImage, *item, alpha);
            }
        }
    }
    if (mColorGuide) {
        DrawItemMarks();
    }
}

void MosaicLayout_t::DrawLineHighlight(int row, int column, StaticImage& image, float factor) {
    const float alpha = mAlpha * factor;
    for (size_t r = 0; r < mItems.size(); ++r) {
        if (static_cast<int>(r) == row) {
            for (auto& item : mItems[r]) {
                DrawAt(image, *item, alpha);
            }
        } else if (MosaicItem_t* item = GetItem(column, static_cast<int>(r))) {
            DrawAt(image, *item, alpha);
        }
    }
}

void MosaicLayout_t::DrawItemMarks() {
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->DrawMark(mAlpha);
        }
    }
}

void MosaicLayout_t::DrawNumbers() {
    if (mShowClueArea) {
        DrawClueBackgrounds(1.0f);
    }
    DrawColorNumbers(mCurrentColor, mAlpha);
}

void MosaicLayout_t::DrawClueBackgrounds(float alpha) {
    for (const auto* list : {&mRowBacks, &mColBacks, &mRowBackLines, &mColBackLines}) {
        for (const auto& sprite : *list) {
            sprite->Draw(alpha);
        }
    }
}

void MosaicLayout_t::DrawColorNumbers(int colorIndex, float alpha) {
    (void)alpha; // numbers set their own alpha from their crossed state
    MosaicColorRecord* record = GetColorRecord(colorIndex);
    if (!record) {
        return;
    }
    for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
        for (auto& line : *lists) {
            for (auto& number : line) {
                number->Draw(1.0f);
            }
        }
    }
}

void MosaicLayout_t::RenderPictureToTexture() {
    mPictureImage.mTexture = RefHandle<TTexture>();
    const int width = mColumns * mCellWidth;
    const int height = mRows * mCellHeight;
    SDL_Renderer* renderer = TRenderer::Get();
    if (width <= 0 || height <= 0 || !renderer) {
        return;
    }
    RefHandle<TTexture> texture = TTexture::CreateBlank(width, height, 2);
    if (!texture.Get() || !texture->GetSdlTexture()) {
        LogLine("Layout %s: no picture texture of %dx%d", mFileName.c_str(), width, height);
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture->GetSdlTexture()) != 0) {
        LogLine("Layout %s: cannot draw into the picture: %s", mFileName.c_str(), SDL_GetError());
        return;
    }
    // A transparent start: the picture's empty cells stay see-through.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (!item->mActive || item->mSolution <= 0) {
                continue;
            }
            SetItemColor(item.get(), TMosaicColorRef{item->mSolution, item->mSolutionExtra}, false);
            item->mTileImage.SetPosition(static_cast<float>(mCellWidth * item->mColumn),
                                         static_cast<float>(mCellHeight * item->mRow), false);
            item->mTileImage.Draw(1.0f);
            item->mTileImage.SetPosition(static_cast<float>(item->mX), static_cast<float>(item->mY),
                                         false);
        }
    }
    // A target texture is finished by flushing; presenting would show the window.
    SDL_RenderFlush(renderer);
    SDL_SetRenderTarget(renderer, previous);
    mPictureImage.mTexture = texture;
}
