/*
 * Builds a glint sweep over a mosaic layout. The constructor groups the set cells (those whose
 * recorded colour is non-zero) by anti-diagonal and gives each cell an additive blink strip placed
 * at that cell. Update runs the groups as a relay: a lead group plays, and the next group follows
 * once every lead strip shows the follow frame. When the lead finishes, the group two places on
 * becomes the new lead. Draw shows only the lead and the follower.
 */
#include "game/mosaic/EffectBlinkColls.h"

#include "engine/graphics/Texture.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"

#include <algorithm>

namespace {

constexpr const char* kBlinkImage = "textures/items/cellblink";
constexpr float kFrameTime = 0.001f;

} // namespace

EffectBlinkColls::EffectBlinkColls(MosaicLayout_t* layout) : mLayout(layout) {
    const int rows = layout ? layout->mRows : 0;
    const int columns = layout ? layout->mColumns : 0;
    // One flag per cell index, so a cell reached by both passes joins only the first group that
    // takes it.
    std::vector<bool> taken(static_cast<size_t>(std::max(rows * columns, 0)), false);
    auto isSet = [&](int row, int column) {
        MosaicItem_t* item = layout->GetItem(column, row);
        return item && item->mRecorded.mColor != 0;
    };
    // Takes a set cell into the group unless an earlier group has it.
    auto take = [&](std::vector<int>& group, int row, int column) {
        const int index = row * columns + column;
        if (isSet(row, column) && !taken[static_cast<size_t>(index)]) {
            taken[static_cast<size_t>(index)] = true;
            group.push_back(index);
        }
    };

    // The first pass only needs diagonals up to the rightmost column that holds a set cell.
    int lastColumn = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (isSet(r, c)) {
                lastColumn = std::max(lastColumn, c);
            }
        }
    }
    std::vector<std::vector<int>> groups;
    for (int k = 0; k <= lastColumn; ++k) {
        std::vector<int> group;
        // Diagonal k runs from row 0, column k, down and to the left. On a 3x3 board, k = 2 takes
        // (0,2), (1,1) and (2,0).
        for (int r = 0; r <= std::min(k, rows - 1); ++r) {
            take(group, r, k - r);
        }
        groups.push_back(std::move(group));
    }
    std::vector<std::vector<int>> second;
    // This pass starts its diagonals on the bottom row, from the right. On a 3x3 board, column 2
    // gives (2,2), column 1 gives (2,1) and (1,2), and column 0 gives nothing new.
    for (int c = columns - 1; c >= 0; --c) {
        std::vector<int> group;
        for (int i = 0; rows - 1 - i >= 0; ++i) {
            if (c + i < columns) {
                take(group, rows - 1 - i, c + i);
            }
        }
        second.push_back(std::move(group));
    }
    // Reversing orders these diagonals from the left, so the whole list runs from the top-left
    // corner towards the bottom-right.
    std::reverse(second.begin(), second.end());
    for (auto& group : second) {
        groups.push_back(std::move(group));
    }
    for (auto& group : groups) {
        // Diagonals with no set cells are dropped, so the group indices count only groups that
        // have glints.
        if (group.empty()) {
            continue;
        }
        std::vector<std::unique_ptr<TCadrImage>> images;
        for (int index : group) {
            MosaicItem_t* item = layout->GetItem(index % columns, index / columns);
            auto image = std::make_unique<TCadrImage>();
            image->GetSprite().Load(kBlinkImage);
            image->mTextureWidth = kFrames * kFrameSize;
            image->mTextureHeight = kFrameSize;
            image->SetFrames(kFrames, kFrameSize, kFrameSize, kFrameTime);
            image->GetSprite().SetBlendMode(BlendMode::Additive);
            image->GetSprite().SetPosition(static_cast<float>(item->mX),
                                           static_cast<float>(item->mY), false);
            image->mListener = this;
            images.push_back(std::move(image));
        }
        mIndexGroups.push_back(std::move(group));
        mImageGroups.push_back(std::move(images));
    }
    if (mImageGroups.empty()) {
        mFinished = true;
        return;
    }
    // Only the first lead starts here. Every other group is started from Update.
    PlayGroup(0, false);
}

EffectBlinkColls::~EffectBlinkColls() = default;

bool EffectBlinkColls::IsGroup(int index) const {
    return index >= 0 && index < static_cast<int>(mImageGroups.size());
}

void EffectBlinkColls::PlayGroup(int index, bool onlyIdle) {
    for (auto& image : mImageGroups[static_cast<size_t>(index)]) {
        if (!onlyIdle || !image->IsPlaying()) {
            image->Play(1);
        }
    }
}

bool EffectBlinkColls::GroupDone(int index) const {
    for (const auto& image : mImageGroups[static_cast<size_t>(index)]) {
        if (!image->mFinished) {
            return false;
        }
    }
    return true;
}

bool EffectBlinkColls::Update(float dt) {
    if (mFinished) {
        return true;
    }
    bool allDone = true;
    bool allAtFive = true;
    for (auto& image : mImageGroups[static_cast<size_t>(mCurrent)]) {
        image->Update(dt);
        allDone = allDone && image->mFinished;
        allAtFive = allAtFive && image->GetCurrentFrame() == kFollowFrame;
    }
    const int last = static_cast<int>(mImageGroups.size()) - 1;
    // The sweep is finished only when the last group was the lead and has played out.
    mFinished = mCurrent == last && allDone;
    // Leads step by two because the group in between was already started as a follower. With five
    // groups, the leads are 0, 2 and 4, and the followers are 1 and 3.
    if (!mFinished && allDone && IsGroup(mCurrent + 2)) {
        mCurrent += 2;
        PlayGroup(mCurrent, false);
    }
    if (!mFinished && allAtFive) {
        // A follower index is at least 1, so the initial 0 means no follower yet. The old follower
        // keeps updating after a lead change until the new lead reaches the follow frame.
        mNext = mCurrent + 1;
        if (IsGroup(mNext)) {
            // Only idle strips are started, so a follower that is already running is not
            // restarted.
            PlayGroup(mNext, true);
        }
    }
    if (mNext != 0 && IsGroup(mNext)) {
        for (auto& image : mImageGroups[static_cast<size_t>(mNext)]) {
            image->Update(dt);
        }
        // With an even number of groups the last one only ever follows: the
        // sweep is over once the lead has played out and that follower has too.
        if (!mFinished && mNext == last && mCurrent == last - 1 && allDone && GroupDone(mNext)) {
            mFinished = true;
        }
    }
    return mFinished;
}

void EffectBlinkColls::Draw(float parentAlpha) {
    if (mImageGroups.empty()) {
        return;
    }
    for (auto& image : mImageGroups[static_cast<size_t>(mCurrent)]) {
        image->Draw(parentAlpha);
    }
    if (mNext != 0 && IsGroup(mNext)) {
        for (auto& image : mImageGroups[static_cast<size_t>(mNext)]) {
            image->Draw(parentAlpha);
        }
    }
}

void EffectBlinkColls::OnCadrImageLoop(TCadrImage* strip) {
    if (strip) {
        strip->SetVisible(false);
    }
}
