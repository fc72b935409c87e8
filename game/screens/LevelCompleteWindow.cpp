/*
 * Builds and animates the level-complete dialog. The constructor shows one of three frame sizes,
 * loads the level's picture (or the board's rendered one) and places up to three star outlines at
 * the layout's Star spots. Once the fly-in ends, Update awards the stars one per interval, each
 * with a pair of ring bursts. DrawSelf draws the bursts under the outlines and stars, all shifted
 * to the window's absolute position. Starting the fly-out drops the bursts.
 */
#include "game/screens/LevelCompleteWindow.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/screens/GameHost.h"

#include <algorithm>
#include <string>

namespace {

// These are widget names per preview size, indexed by mPreviewType 0, 1 or 2. The picture tables
// below follow the same order.
const char* const kImages[3] = {"image", "imagebig", "imagebig15"};
const char* const kBacks[3] = {"imageback", "imagebackbig", "imagebackbig15"};
const char* const kFrames[3] = {"imageframe", "imageframebig", "imageframebig15"};
const char* const kBackPictures[3] = {"textures/gui/levelcomplete/frameback",
                                      "textures/gui/levelcomplete/framebackbig",
                                      "textures/gui/levelcomplete/framebackbig15"};
const char* const kFramePictures[3] = {"textures/gui/levelcomplete/frame",
                                       "textures/gui/levelcomplete/framebig",
                                       "textures/gui/levelcomplete/framebig15"};

TMyImage* FindImage(TMyWindow* window, const char* name) {
    return window->FindChildAs<TMyImage>(name);
}

} // namespace

std::string TLevelCompleteWindow::FindPicture(const std::string& layoutName) {
    // Names that are empty or fail IsAssetName produce no path, so no file is probed for them.
    if (layoutName.empty() || !IsAssetName(layoutName)) {
        return {};
    }
    const std::string base = "textures/biglayouts/" + layoutName;
    // A .png wins over a .jpg of the same name.
    if (FileExists(base + ".png")) {
        return base + ".png";
    }
    if (FileExists(base + ".jpg")) {
        return base + ".jpg";
    }
    return {};
}

TLevelCompleteWindow::TLevelCompleteWindow(const LevelCompleteRecord& record,
                                           const TLevelInfoMosaic* level, const TLevelStats& stats,
                                           TFlyWindowListener* listener)
    : TFlyWindow(listener, true, "ui/levelcomplete.xml"), mRecord(record) {
    (void)level;
    (void)stats;
    mId = kId;
    mOwned = true;
    mRecord.mNewBest = false;
    // The star count is clamped because it indexes the three star arrays; for example, 5 becomes 3
    // and -1 becomes 0.
    mRecord.mStars = std::clamp(mRecord.mStars, 0, 3);
    // Preview types outside 0..2 fall back to 0, since the type indexes the tables above.
    if (mRecord.mPreviewType < 0 || mRecord.mPreviewType > 2) {
        mRecord.mPreviewType = 0;
    }
    mScoreText = FindChildAs<TSimpleTextImage>("lvlscore");
    mNextButton = FindChildAs<TMyButton>("nextlevel");
    mMenuButton = FindChildAs<TMyButton>("mainmenu");
    mRepeatButton = FindChildAs<TMyButton>("repeat");

    const int size = mRecord.mPreviewType;
    for (int i = 0; i < 3; ++i) {
        for (const char* name : {kImages[i], kBacks[i], kFrames[i]}) {
            if (TMyImage* image = FindImage(this, name)) {
                // Only the chosen size's picture, back and frame stay visible, and hover is
                // cleared on all nine.
                image->mVisible = i == size;
                image->mHover = false;
            }
        }
    }
    if (TMyImage* back = FindImage(this, kBacks[size])) {
        back->SetImage(kBackPictures[size]);
    }
    if (TMyImage* frame = FindImage(this, kFrames[size])) {
        frame->SetImage(kFramePictures[size]);
    }
    mPicture = FindImage(this, kImages[size]);
    if (mPicture) {
        const std::string file = FindPicture(mRecord.mLayoutName);
        if (!file.empty()) {
            mPicture->SetImage(file);
        } else if (TBoardMahjong* board = TBoardMahjong::Peek()) {
            MosaicLayout_t* layout = board->GetLayout();
            layout->RenderPictureToTexture();
            mPicture->mFirstImage.ShareTexture(layout->GetPictureImage());
        }
    }

    for (int i = 0; i < 3; ++i) {
        mOutlines[static_cast<size_t>(i)].Load("textures/gui/levelcomplete/starshape");
        mStarImages[static_cast<size_t>(i)].Load("textures/gui/levelcomplete/star");
        mStarImages[static_cast<size_t>(i)].SetVisible(false);
        TUIBaseBox* spot =
            GetLayout() ? GetLayout()->FindObject("Star" + std::to_string(i + 1)) : nullptr;
        // A missing spot leaves mStarPlaced false, so that star's outline and star are never drawn
        // and it gets no burst, though it still counts and plays its sound when awarded.
        if (!spot) {
            LogLine("level complete: no Star%d in the layout; that star is skipped", i + 1);
            continue;
        }
        mStarPlaced[static_cast<size_t>(i)] = true;
        // Spot positions are relative to the window; Update and DrawSelf add the window's absolute
        // position through translation.
        mStarX[static_cast<size_t>(i)] = static_cast<float>(spot->mX);
        mStarY[static_cast<size_t>(i)] = static_cast<float>(spot->mY);
        mOutlines[static_cast<size_t>(i)].SetPosition(static_cast<float>(spot->mX),
                                                      static_cast<float>(spot->mY), true);
        mStarImages[static_cast<size_t>(i)].SetPosition(static_cast<float>(spot->mX),
                                                        static_cast<float>(spot->mY), true);
    }
}

void TLevelCompleteWindow::OnFlyInDone(TFlyWindow* window, int32_t id) {
    TFlyWindow::OnFlyInDone(window, id);
    // Phase 2 awards stars only for a won level with stars; phase 0 awards nothing.
    mPhase = mRecord.mWon && mRecord.mStars > 0 ? 2 : 0;
}

void TLevelCompleteWindow::OnFlyOutStart(TFlyWindow* window, int32_t id) {
    TFlyWindow::OnFlyOutStart(window, id);
    // The bursts never end by themselves, so both lists are emptied together here. mBursts holds
    // pointers owned by mEffects and must not outlive them.
    mBursts.clear();
    mEffects.Clear();
}

bool TLevelCompleteWindow::Update(float dt) {
    const bool closed = TFlyWindow::Update(dt);
    if (closed || mClosed) {
        return closed;
    }
    if (mPhase == 2) {
        // mStarDelay starts at 0, so the first star comes on the first step of phase 2 and each
        // further one kStarInterval later: three stars arrive at about 0, 0.5 and 1.0 s.
        if (mStarDelay > 0.0f) {
            mStarDelay -= dt;
        }
        if (mRecord.mWon && mStarsShown < mRecord.mStars && mStarDelay <= 0.0f) {
            const auto i = static_cast<size_t>(mStarsShown);
            mStarImages[i].SetVisible(mStarPlaced[i]);
            if (mStarPlaced[i]) {
                const float x = mStarX[i];
                const float y = mStarY[i];
                // Each star gets two rings: 1.5 s at scale 1.5 and 1.7 s at scale 2.0.
                for (const auto& [duration, scale] :
                     {std::pair{1.5f, 1.5f}, std::pair{1.7f, 2.0f}}) {
                    auto* burst = new EffectChange3One(x, y, duration, scale, 0.7f, false);
                    burst->Start("textures/gui/levelcomplete/star");
                    burst->mPassesWanted = -1;
                    mEffects.Add(burst, 0.0f);
                    mBursts.emplace_back(burst, mStarsShown);
                }
            }
            GamePlaySound("gotstar");
            mStarsShown += 1;
            mStarDelay = kStarInterval;
            if (mStarsShown >= mRecord.mStars) {
                mPhase = 3;
            }
        }
    }
    // Effects keep updating after phase 3, so the bursts go on once all stars are out.
    mEffects.Update(dt);
    // The bursts follow the window while it flies.
    int32_t ax = 0;
    int32_t ay = 0;
    GetAbsolutePosition(ax, ay);
    for (auto& [burst, star] : mBursts) {
        (void)star;
        burst->GetImage().mTranslateX = static_cast<float>(ax);
        burst->GetImage().mTranslateY = static_cast<float>(ay);
    }
    return closed;
}

void TLevelCompleteWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    int32_t ax = 0;
    int32_t ay = 0;
    GetAbsolutePosition(ax, ay);
    const float alpha = mAlpha * GetParentAlpha();
    // Effects are drawn before the images, so the bursts sit behind the outlines and stars. Each
    // outline is drawn before its star, which covers it once awarded.
    mEffects.Draw();
    for (size_t i = 0; i < 3; ++i) {
        if (!mStarPlaced[i]) {
            continue;
        }
        for (StaticImage* image : {&mOutlines[i], &mStarImages[i]}) {
            if (!image->IsVisible()) {
                continue;
            }
            image->mTranslateX = static_cast<float>(ax);
            image->mTranslateY = static_cast<float>(ay);
            image->Draw(alpha);
        }
    }
}
