/*
 * A four-by-four sliding-tile puzzle. Sixteen cells each hold a tile value (0 for the gap), an
 * optional picture and a line mover, and each cell's home value is its index plus one, the last
 * cell's 0. LoadFromXml validates the pos and image children, shuffles the tiles into an
 * even-inversion layout with value 13 at cell 3 and the gap last, and places the pictures. A left
 * press on a tile next to the gap moves its picture and value into the gap cell and starts a
 * glide. Update moves the picture and, when a glide ends, calls OnTileMoved, which runs reactions
 * 0 when every cell holds its home value. ActivateAt, Unlock and OnShow hide or show the pictures
 * at cells 12 and 3, and the hint index counts activations and unlocks.
 */
#include "engine/objects/TagObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/PictureHit.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kSlideTime = 0.08f;
constexpr int kHiddenCell = 3;
constexpr int kActivationCell = 12;
constexpr int kMissingTile = 13;
constexpr int kLeftButton = 1;

// One source shared by every tag object; while it is empty, std::rand is used.
std::function<int()>& RandomSource() {
    static std::function<int()> source;
    return source;
}

int NextRandom() {
    return RandomSource() ? RandomSource()() : std::rand();
}

void PlaceCentred(StaticImage& picture, float x, float y) {
    picture.SetPosition(x, y, true);
}

} // namespace

// Every cell reports the end of its glide back to this object.
TTagObject::TTagObject() {
    for (TTagCell& cell : mCells) {
        cell.listener = this;
    }
}

TTagObject::~TTagObject() = default;

void TTagObject::SetRandomSource(std::function<int()> source) {
    RandomSource() = std::move(source);
}

int TTagObject::CountInversions(const std::vector<TEntry>& entries) {
    int count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            // A later smaller tile counts; the gap, 0, never does. For example 2, 1, 0, 3 has one
            // inversion.
            if (entries[j].value < entries[i].value && entries[j].value != 0) {
                ++count;
            }
        }
    }
    return count;
}

void TTagObject::Shuffle(std::vector<TEntry>& entries) {
    if (entries.size() < 2) {
        return;
    }
    // A generator stuck on one answer must not hang the load: after enough
    // tries the first two tiles (never 13 or the gap) swap, which fixes the parity.
    constexpr int kMaxTries = 64;
    for (int attempt = 0;; ++attempt) {
        // Each tile swaps with a random index at or below it.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const int draw = NextRandom();
            // A negative draw d maps to -(d + 1), which stays in range even for the smallest int:
            // -1 becomes 0 and -5 becomes 4.
            const std::size_t j = static_cast<std::size_t>(draw < 0 ? -(draw + 1) : draw) % (i + 1);
            std::swap(entries[i], entries[j]);
        }
        const auto thirteen = std::find_if(entries.begin(), entries.end(),
                                           [](const TEntry& e) { return e.value == kMissingTile; });
        // Tile 13 is moved to cell 3, the cell whose picture starts hidden.
        if (thirteen != entries.end() && entries.size() > kHiddenCell) {
            std::swap(*thirteen, entries[kHiddenCell]);
        }
        const auto empty = std::find_if(entries.begin(), entries.end(),
                                        [](const TEntry& e) { return e.value == 0; });
        if (empty != entries.end()) {
            // The gap goes to the last cell, so the inversion parity alone decides whether the
            // layout can be solved.
            std::swap(*empty, entries.back());
        }
        if (CountInversions(entries) % 2 == 0) {
            return;
        }
        if (attempt + 1 >= kMaxTries && entries.size() > kHiddenCell + 1) {
            std::swap(entries[0], entries[1]);
            return;
        }
    }
}

void TTagObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mMoveSound = GetStringAttribute(element, "move_sound", "");
    std::vector<std::pair<int, int>> positions;
    std::vector<TEntry> entries;
    for (const TiXmlElement* child = element != nullptr ? element->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "pos") {
            positions.emplace_back(GetIntAttribute(child, "x", 0), GetIntAttribute(child, "y", 0));
        } else if (tag == "image") {
            entries.push_back(
                {GetStringAttribute(child, "filename", ""), GetIntAttribute(child, "val", 0)});
        }
    }
    // Sixteen cells with each value once, or nothing to play.
    std::vector<int> values;
    for (const TEntry& entry : entries) {
        values.push_back(entry.value);
    }
    std::sort(values.begin(), values.end());
    // Valid means 16 of each child, with values that read exactly 0 to 15 once sorted.
    bool valid = positions.size() == kCells && entries.size() == kCells;
    for (int i = 0; valid && i < kCells; ++i) {
        valid = values[static_cast<std::size_t>(i)] == i;
    }
    mValid = valid;
    mTileNames.clear();
    // The board is emptied before the check, so an invalid puzzle draws no tiles and leaves
    // presses to the base handling.
    for (TTagCell& cell : mCells) {
        cell.picture.reset();
        cell.value = 0;
    }
    mHintIndex = 0;
    if (!mValid) {
        LogLine("tag_object %s: needs 16 pos and 16 image children with the values 0..15 "
                "once each (%zu, %zu given); the puzzle stays inert (%s)",
                mName.c_str(), positions.size(), entries.size(), XmlPlace(element).c_str());
        return;
    }
    for (const TEntry& entry : entries) {
        if (!entry.name.empty()) {
            mTileNames.push_back(entry.name);
        }
    }
    Shuffle(entries);
    for (int k = 0; k < kCells; ++k) {
        TTagCell& cell = mCells[static_cast<std::size_t>(k)];
        cell.x = positions[static_cast<std::size_t>(k)].first;
        cell.y = positions[static_cast<std::size_t>(k)].second;
        // Home values make the solved board 1 to 15 in cell order with the gap last.
        cell.homeValue = k + 1;
        const TEntry& entry = entries[static_cast<std::size_t>(k)];
        // An entry without a file name leaves its cell with no picture and value 0.
        if (!entry.name.empty()) {
            cell.picture = std::make_unique<StaticImage>();
            cell.picture->SetImageName(entry.name);
            PlaceCentred(*cell.picture, static_cast<float>(cell.x), static_cast<float>(cell.y));
            cell.value = entry.value;
        }
    }
    if (mCells[kHiddenCell].picture) {
        mCells[kHiddenCell].picture->SetVisible(false);
    }
    mCells[kCells - 1].homeValue = 0;
}

int TTagObject::EmptyNeighbour(int cell) const {
    const int row = cell / 4;
    const int column = cell % 4;
    // For example cell 6 (row 1, column 2) checks cells 2, 10, 5 and 7 in that order; edge cells
    // skip neighbours off the grid rather than wrapping.
    const int candidates[4][2] = {
        {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
    for (const auto& candidate : candidates) {
        if (candidate[0] < 0 || candidate[0] > 3 || candidate[1] < 0 || candidate[1] > 3) {
            continue;
        }
        const int k = candidate[0] * 4 + candidate[1];
        if (mCells[static_cast<std::size_t>(k)].value == 0) {
            return k;
        }
    }
    return -1;
}

bool TTagObject::Slide(int from, int to) {
    TTagCell& source = mCells[static_cast<std::size_t>(from)];
    TTagCell& target = mCells[static_cast<std::size_t>(to)];
    // A move needs an empty target and neither cell already gliding.
    if (target.value != 0 || source.slide.mRunning || target.slide.mRunning) {
        return false;
    }
    // The picture and value move at once; the picture stays drawn at the source until Update
    // follows the glide.
    target.picture = std::move(source.picture);
    target.value = source.value;
    source.value = 0;
    target.slide.Move(static_cast<float>(source.x), static_cast<float>(source.y),
                      static_cast<float>(target.x), static_cast<float>(target.y), kSlideTime, 0.0f,
                      0, false);
    return true;
}

bool TTagObject::OnMouseDown(TObjectMouseEvent* event) {
    // A locked puzzle takes no press and skips the base press handling.
    if (IsLocked()) {
        return false;
    }
    if (event->buttons != kLeftButton || !mValid) {
        return TObject::OnMouseDown(event);
    }
    for (int k = 0; k < kCells; ++k) {
        TTagCell& cell = mCells[static_cast<std::size_t>(k)];
        if (!cell.picture || !PictureHitTest(*cell.picture, event->x, event->y)) {
            continue;
        }
        const int empty = EmptyNeighbour(k);
        // The first hit tile that can move slides and ends the loop; a hit tile with no gap beside
        // it plays wrong, and the search goes on.
        if (empty >= 0) {
            ScenePlaySound(mMoveSound);
            Slide(k, empty);
            return TObject::OnMouseDown(event);
        }
        PlayRootSound("wrong");
    }
    return TObject::OnMouseDown(event);
}

bool TTagObject::Update(float dt) {
    TObject::Update(dt);
    for (TTagCell& cell : mCells) {
        if (!cell.slide.mRunning) {
            continue;
        }
        // Update reports the end of the glide; in that frame the picture is placed and the win
        // check runs.
        const bool ended = cell.slide.Update(dt);
        if (cell.picture) {
            PlaceCentred(*cell.picture, cell.slide.GetX(), cell.slide.GetY());
        }
        if (ended && cell.listener != nullptr) {
            cell.listener->OnTileMoved();
        }
    }
    return false;
}

bool TTagObject::TilesHome() const {
    for (const TTagCell& cell : mCells) {
        if (cell.value != cell.homeValue) {
            return false;
        }
    }
    return true;
}

void TTagObject::OnTileMoved() {
    // Checked after every finished glide, so solving fires the sound and reactions on the final
    // move.
    if (mValid && TilesHome()) {
        PlayRootSound("onwin");
        ApplyEventReactions(0);
    }
}

void TTagObject::PlayRootSound(const std::string& soundId) {
    TSceneSpace* root = GetRootSpace();
    // Silent when there is no root space or it has no sound player.
    if (TGameSoundPlayer* player = root != nullptr ? root->GetSoundPlayer() : nullptr) {
        player->PlaySound(soundId);
    }
}

void TTagObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // Whichever tile sits in cell 12 at that moment is hidden.
    if (mCells[kActivationCell].picture) {
        mCells[kActivationCell].picture->SetVisible(false);
    }
    ++mHintIndex;
}

void TTagObject::Unlock() {
    ++mHintIndex;
    // mShown makes later shows, including those after a loaded state, show cell 3's picture again.
    mLocked = false;
    mShown = true;
    if (mCells[kHiddenCell].picture) {
        mCells[kHiddenCell].picture->SetVisible(true);
    }
}

void TTagObject::OnShow() {
    TObject::OnShow();
    if (mShown && mCells[kHiddenCell].picture) {
        mCells[kHiddenCell].picture->SetVisible(true);
    }
}

void TTagObject::LoadGraphics() {
    TObject::LoadGraphics();
    for (TTagCell& cell : mCells) {
        if (cell.picture) {
            cell.picture->Load(cell.picture->GetImageName());
        }
    }
}

void TTagObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    for (TTagCell& cell : mCells) {
        if (cell.picture) {
            cell.picture->Release();
        }
    }
}

std::string TTagObject::GetLockedHint() {
    // The hint index grows by one on each activation and unlock, picking the next locked hint;
    // past the list the hint is empty.
    if (!IsLocked() || mHintIndex < 0 || mHintIndex >= static_cast<int>(mHintsLocked.size())) {
        return std::string();
    }
    return mHintsLocked[static_cast<std::size_t>(mHintIndex)];
}

void TTagObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    for (TTagCell& cell : mCells) {
        if (cell.picture && cell.picture->IsVisible()) {
            cell.picture->Draw(1.0f);
        }
    }
}

void TTagObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mHintIndex);
    buffer.WriteByte(mShown ? 1 : 0);
    for (TTagCell& cell : mCells) {
        // Each cell is a sub-buffer holding its value, then for a tile its picture name and
        // floored position; LoadState reads them in the same order.
        TBaseBuffer record;
        record.WriteInt(cell.value);
        if (cell.value != 0) {
            const std::string name = cell.picture ? cell.picture->GetImageName() : std::string();
            record.WriteString(name);
            // Flooring before truncation keeps negatives right: -3.5 is saved as -4. Mid-glide the
            // picture's current spot is saved; the glide itself is not.
            record.WriteInt(cell.picture ? TruncateToInt(std::floor(cell.picture->GetX())) : 0);
            record.WriteInt(cell.picture ? TruncateToInt(std::floor(cell.picture->GetY())) : 0);
        }
        buffer.WriteBuffer(record);
    }
}

void TTagObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mHintIndex = buffer.ReadInt();
    mShown = buffer.ReadByte() != 0;
    for (TTagCell& cell : mCells) {
        TBaseBuffer record;
        buffer.ReadBuffer(record);
        const int value = record.ReadInt();
        if (value == 0) {
            cell.value = 0;
            cell.picture.reset();
            continue;
        }
        const std::string name = record.ReadString();
        const int x = record.ReadInt();
        const int y = record.ReadInt();
        // A saved state may be edited: only the room file's own tiles, with a
        // value a tile can have, are taken.
        if (value < 0 || value >= kCells ||
            std::find(mTileNames.begin(), mTileNames.end(), name) == mTileNames.end()) {
            LogLine("tag_object %s: saved tile \"%s\" (%d) is not one of its tiles", mName.c_str(),
                    name.c_str(), value);
            cell.value = 0;
            cell.picture.reset();
            continue;
        }
        cell.value = value;
        if (!cell.picture) {
            cell.picture = std::make_unique<StaticImage>();
        }
        cell.picture->SetImageName(name);
        PlaceCentred(*cell.picture, static_cast<float>(x), static_cast<float>(y));
    }
}
