/*
 * Implements the mosaic cell, the completion test of a colour record, and the clue number. A cell
 * keeps its shown colour, its solution and its secret state. It draws its tile, with reward, chain
 * and stroke-counter overlays, at the pixel rectangle that SetPlace gives it. A colour record
 * counts as complete when every row and column run it owns is flagged complete. A clue number
 * reads its run's length once, at construction. At draw time it asks IsDone whether to fade its
 * strip frame and draw its cross. IsDone combines the run's completeness, the number's line flag
 * and the user's setnumbersnow setting.
 */
#include "game/mosaic/MosaicItem.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/screens/UserInfo.h"

// The fade starts at 1, so a new cell draws fully opaque. The counter stays hidden until
// SetStrokeCounter gets k of at least 1.
MosaicItem_t::MosaicItem_t() {
    mFade.SetValue(1.0f);
    mCounterImage.SetVisible(false);
}

MosaicItem_t::~MosaicItem_t() = default;

// Example: solution 3, shown 3, secret state 1. The non-strict test gives true, but the strict
// test gives false until the secret state becomes 2. A cell with no secret (state 0) is judged by
// colour alone in both modes.
bool MosaicItem_t::IsCorrect(bool strict) {
    bool correct = mSolution == 0 || mSolution == -1 || mColor == mSolution;
    if (strict && mSecretState != 0) {
        correct = correct && mSecretState == 2;
    }
    return correct;
}

bool MosaicItem_t::IsExtraMatched() {
    return mExtra == mSolutionExtra;
}

// The reward and chain images are placed here but are placed again at every Draw, before they are
// drawn.
void MosaicItem_t::SetPlace(int x, int y, int row, int column, int width, int height) {
    mX = x;
    mY = y;
    mRow = row;
    mColumn = column;
    mW = width;
    mH = height;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    mTileImage.SetPosition(fx, fy, false);
    mCounterImage.SetPosition(fx, fy, false);
    mRewardImage.SetPosition(fx, fy, false);
    mChainImage.SetPosition(fx, fy, false);
}

// An inactive cell never hits. Example: mX 100 and mW 32 hit for x 100 to 131, but not for x 132.
bool MosaicItem_t::HitTest(int x, int y) {
    return mActive && x >= mX && y >= mY && x < mX + mW && y < mY + mH;
}

void MosaicItem_t::Update(float dt) {
    mFade.Update(dt);
}

// The reward and chain overlays need only the non-strict colour test. The chain is drawn with
// plain alpha, not alpha times fade, so it stays at full strength while the cell fades.
void MosaicItem_t::Draw(float alpha) {
    const float fade = mFade.GetValue();
    mTileImage.Draw(alpha * fade);
    if (mReward && IsCorrect(false)) {
        mRewardImage.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mRewardImage.Draw(alpha * fade);
    }
    if (mSecretState == 1 && IsCorrect(false)) {
        mChainImage.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mChainImage.Draw(alpha);
    }
    mCounterImage.Draw(alpha * fade);
}

void MosaicItem_t::DrawOver(float alpha) {
    (void)alpha;
}

void MosaicItem_t::DrawMark(float alpha) {
    (void)alpha;
    if (mMark) {
        TRenderer::DrawRectFrame(mX + mW / 2, mY + mH / 2, 16, 16, TColorF{1.0f, 0.0f, 0.0f, 1.0f});
    }
}

// The counter strip holds frames of cell height stacked top down. Example: k 3 with mH 32 selects
// the source rectangle at y 64.
void MosaicItem_t::SetStrokeCounter(int k) {
    if (k < 1) {
        mCounterImage.SetVisible(false);
        return;
    }
    mCounterImage.SetSourceRect(TRectF{0.0f, static_cast<float>((k - 1) * mH),
                                       static_cast<float>(mW), static_cast<float>(mH)});
    mCounterImage.SetVisible(true);
}

MosaicColorRecord::MosaicColorRecord() = default;
MosaicColorRecord::~MosaicColorRecord() = default;

// The test looks only at the runs' flags, not at their numbers. A record with no runs at all
// counts as complete.
bool MosaicColorRecord::IsComplete() const {
    for (const auto* lines : {&mRowRegions, &mColRegions}) {
        for (const auto& line : *lines) {
            for (const auto& region : line) {
                if (!region->mComplete) {
                    return false;
                }
            }
        }
    }
    return true;
}

TMosaicNumberItem::TMosaicNumberItem(MosaicRegion* region, int x, int y, int width, int height,
                                     TSimpleTextImage* text, StaticImage* strip,
                                     const TMosaicLayoutInfo* look, bool column)
    : mRegion(region), mX(x), mY(y), mW(width), mH(height), mTextImage(text), mStrip(strip) {
    // A null region gives the value 0 and the text "0". The wide text copies each character of the
    // decimal text, which holds only digits.
    mValue = region ? region->Value() : 0;
    mText = std::to_string(mValue);
    mWText.assign(mText.begin(), mText.end());
    // Without a look, the number keeps hint offsets 10 and 22, leaves its cross image unloaded,
    // and draws no hint text.
    if (look) {
        mDrawHints = look->mDrawNumberHints;
        mHintX = look->mHintX;
        mHintY = look->mHintY;
        mCrossImage.Load(column ? look->mCrossVert : look->mCrossHorz);
        if (mTextImage) {
            mTextImage->SetFont(look->mHintFont);
        }
    }
    // The cross is placed once, at the number's top-left, and never moved afterwards.
    mCrossImage.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

TMosaicNumberItem::~TMosaicNumberItem() = default;

// Example: with the run complete but its line not done, setting 0 gives false and setting 1 gives
// true. An incomplete run gives false whatever the other two inputs are.
bool TMosaicNumberItem::IsDoneFor(bool runComplete, bool lineDone, int setNumbersNow) {
    return runComplete && (setNumbersNow == 1 || lineDone);
}

bool TMosaicNumberItem::IsDone() const {
    // The setting is read on every call, so a change shows at the next draw.
    const int now = TUserInfo::Instance()->GetRireraVettings().mSetNumbersNow;
    return IsDoneFor(mRegion && mRegion->mComplete, mLineDone, now);
}

// Example: value 1 gives y 0, and value 4 with height 20 gives y 60.
TRectF TMosaicNumberItem::StripFrame(int value, int width, int height) {
    return TRectF{0.0f, static_cast<float>((value - 1) * height), static_cast<float>(width),
                  static_cast<float>(height)};
}

void TMosaicNumberItem::Draw(float alpha) {
    DrawStripAndCross();
    if (mDrawHints) {
        DrawHintText(alpha, mHintX, mHintY);
    }
}

// IsDone is evaluated once, so the strip's fade and the cross always agree. The strip sits 2
// pixels above the number's top and drops to half alpha once the number is done.
void TMosaicNumberItem::DrawStripAndCross() {
    const bool done = IsDone();
    if (mStrip) {
        mStrip->SetPosition(static_cast<float>(mX), static_cast<float>(mY - 2), false);
        mStrip->SetSourceRect(StripFrame(mValue, mW, mH));
        mStrip->mAlpha = done ? 0.5f : 1.0f;
        mStrip->Draw(1.0f);
    }
    if (done) {
        mCrossImage.mAlpha = 1.0f;
        mCrossImage.Draw(1.0f);
    }
}

// Draws only while the number is hovered and the user is not in expert mode. The offsets are
// subtracted from the position: mX 200 with offsetX 10 puts the text at x 190.
void TMosaicNumberItem::DrawHintText(float alpha, int offsetX, int offsetY) {
    if (!mHover || !mTextImage ||
        TUserInfo::Instance()->mDifficultyMode == TUserInfo::kModeExpert) {
        return;
    }
    mTextImage->mWidth = mW;
    mTextImage->mHeight = mH;
    mTextImage->mX = mX - offsetX;
    mTextImage->mY = mY - offsetY;
    mTextImage->SetWText(mWText);
    mTextImage->mColor = TColorF{0.0f, 1.0f, 0.0f, 1.0f};
    mTextImage->mHoverColor = mTextImage->mColor;
    mTextImage->mAlpha = alpha;
    mTextImage->Draw();
}

bool TMosaicNumberItem::HitTest(int x, int y) {
    return x >= mX && y >= mY && x < mX + mW && y < mY + mH;
}
