/*
 * Builds the scenery of a mystery-land mosaic from level XML and draws it in layers around the
 * cells. LoadModeData sorts "object" elements into back objects (z of -1) or front objects, keeps
 * one clouds and one water object, and reads plain generators and effectors. OnLoaded, after the
 * cells exist, picks the picture that cells show as their pieces, stretches back sprites, backdrop
 * and water onto the board, and splits the board into gap-free blocks. DrawScene layers scenery
 * behind and among the cells, clipped per block. Generators call OnGenerateEvent to start objects
 * by id.
 */
#include "game/mosaic/MosaicLayoutMysteryLand.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/CadrImage.h"
#include "engine/graphics/CadrImage2.h"
#include "engine/graphics/ClipScope.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TrajectoryMoverCadrImage2.h"
#include "engine/scene/CloudsObject.h"
#include "engine/scene/Effector.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/MorphingObject.h"
#include "engine/scene/ParticleObject.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/MysteryMosaicItem.h"
#include "game/mosaic/Tileset.h"

#include <SDL.h>
#include <tinyxml.h>

namespace {

// The alpha for the row and column highlight under the cursor, and the alpha for guide marks on
// cells still waiting for the current colour.
constexpr float kHighlightFactor = 0.3f;
constexpr float kGuideAlpha = 0.3f;

// The factor that stretches size onto target; 0 for a missing size, so that
// the caller leaves the scale alone instead of dividing by it.
float Stretch(int target, int size) {
    // For example, stretching a 320-pixel texture onto a 640-pixel board gives 2.0.
    return size > 0 ? static_cast<float>(target) / static_cast<float>(size) : 0.0f;
}

void DrawAt(StaticImage& image, const MosaicItem_t& item, float alpha) {
    // One shared image serves every cell: it is moved to the cell's corner before each draw.
    image.SetPosition(static_cast<float>(item.mX), static_cast<float>(item.mY), false);
    image.Draw(alpha);
}

} // namespace

MosaicLayoutMysteryLand_t::MosaicLayoutMysteryLand_t() {
    mSeparatorSize = kSeparatorSize;
}

MosaicLayoutMysteryLand_t::~MosaicLayoutMysteryLand_t() {
    // The objects hold their effectors: they go first.
    DiscardScene();
    mEffectors.clear();
}

bool MosaicLayoutMysteryLand_t::LoadFromElement(TiXmlElement* root, const TLevelInfoMosaic* level,
                                                const std::string& tileset, TMosaicLayoutInfo* look,
                                                bool mono) {
    // Each load resets the separator from mDefaultSeparatorSize, replacing the constructor's
    // value, so a subclass's default takes effect.
    mSeparatorSize = mDefaultSeparatorSize;
    return MosaicLayout_t::LoadFromElement(root, level, tileset, look, mono);
}

void MosaicLayoutMysteryLand_t::DiscardScene() {
    // Cells may point at mPieceSprite or at scene objects, so their picture pointers are cleared
    // before those objects go.
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (auto* cell = dynamic_cast<MysteryMosaicItem_t*>(item.get())) {
                cell->mPicture = nullptr;
            }
        }
    }
    // mBackdrop and mPicture point into mFrontObjects and are nulled before the list is cleared.
    mBackdrop = nullptr;
    mPicture = nullptr;
    mFrontObjects.clear();
    mBackObjects.clear();
    mClouds.reset();
    mWater.reset();
    mGenerators.clear();
    // The piece sprite stops sharing the old picture's texture.
    mPieceSprite = StaticImage();
}

void MosaicLayoutMysteryLand_t::Reset() {
    MosaicLayout_t::Reset();
    DiscardScene();
    // Effectors whose objects are gone animate nothing; the next load reads new ones.
    mEffectors.clear();
}

bool MosaicLayoutMysteryLand_t::Update(float dt) {
    MosaicLayout_t::Update(dt);
    for (auto& object : mFrontObjects) {
        object->Update(dt);
    }
    for (auto& object : mBackObjects) {
        object->Update(dt);
    }
    for (auto& generator : mGenerators) {
        generator->Update(dt);
    }
    if (mClouds) {
        mClouds->Update(dt);
    }
    if (mWater) {
        mWater->Update(dt);
    }
    return false;
}

void MosaicLayoutMysteryLand_t::ResetState() {
    for (auto& generator : mGenerators) {
        generator->Start();
    }
}

std::unique_ptr<MosaicItem_t> MosaicLayoutMysteryLand_t::CreateItem() {
    auto item = std::make_unique<MysteryMosaicItem_t>();
    // Without a look, the counter image comes from the fixed tileset path; it stays hidden until
    // shown.
    item->mCounterImage.Load(mLook ? mLook->mOverNumbers
                                   : std::string("textures/tilesets/overnumbers"));
    item->mCounterImage.SetVisible(false);
    return item;
}

void MosaicLayoutMysteryLand_t::SetItemColor(MosaicItem_t* item, TMosaicColorRef color,
                                             bool record) {
    if (!item) {
        return;
    }
    auto* cell = dynamic_cast<MysteryMosaicItem_t*>(item);
    // A negative code finds its tile by type, 0 the first tile (the cover every
    // untouched cell wears); a colour shows the picture instead.
    TilesetTile* tile = color.mColor < 1 ? FindTile(color.mColor, mTileGroup) : nullptr;
    item->mShownTile = tile;
    if (cell) {
        cell->mCover = tile ? &tile->mImage : nullptr;
        if (cell->mCover) {
            cell->mCover->SetPosition(static_cast<float>(item->mX), static_cast<float>(item->mY),
                                      false);
        }
    }
    // The cover is set first, then the puzzle records the paint against the current colour.
    mPuzzle.Paint(item, color, record, mCurrentColor);
}

void MosaicLayoutMysteryLand_t::ReadObject(TiXmlElement* element) {
    const std::string type = GetStringAttribute(element, "type", "");
    const int z = GetIntAttribute(element, "z", 0);
    std::unique_ptr<DrawObject> object;
    // An element with no type is a plain sprite loaded from its image name.
    if (type.empty()) {
        auto sprite = std::make_unique<StaticImage>();
        LoadSpriteFromXml(element, sprite.get(), "");
        sprite->Load(sprite->mImageName);
        object = std::move(sprite);
    } else if (type == "cadr") {
        auto strip = std::make_unique<TCadrImage>();
        strip->LoadFromXml(element, true, "");
        strip->Play(-1);
        object = std::move(strip);
    } else if (type == "cadr2") {
        auto sequence = std::make_unique<TCadrImage2>();
        sequence->LoadFromXml(element, true);
        sequence->Start();
        object = std::move(sequence);
    } else if (type == "cloudobj") {
        auto clouds = std::make_unique<TCloudsObject>();
        clouds->LoadFromXml(element, "");
        clouds->LoadGraphics();
        object = std::move(clouds);
    } else if (type == "cloud") {
        // Clouds and water are held apart from both lists and take no z; a later element of the
        // same type replaces the earlier one.
        mClouds = std::make_unique<TCloudsObject>();
        mClouds->LoadFromXml(element, "");
        return;
    } else if (type == "usual" || type == "hidden") {
        std::unique_ptr<TObject> scene;
        if (type == "hidden") {
            scene = std::make_unique<THiddenObject>();
        } else {
            scene = std::make_unique<TObject>();
        }
        scene->LoadFromXml(element, "");
        scene->LoadGraphics();
        // Scene objects are placed on the board; every other kind is in screen units.
        scene->SetPosition(scene->GetX() + static_cast<float>(mStartX),
                           scene->GetY() + static_cast<float>(mStartY), true);
        if (type == "hidden") {
            scene->ActivateAt(0, 0, 0);
        }
        object = std::move(scene);
    } else if (type == "hiddenwater") {
        mWater = std::make_unique<TMorphingObject>();
        mWater->LoadFromXml(element, "");
        return;
    } else if (type == "animation") {
        auto mover = std::make_unique<TrajectoryMoverCadrImage2>();
        mover->LoadFromXml(element);
        mover->Start();
        object = std::move(mover);
    } else if (type == "particle") {
        auto particles = std::make_unique<TParticleObject>();
        particles->LoadFromXml(element, "textures/");
        particles->Start();
        object = std::move(particles);
    } else {
        // Unknown types are ignored.
        return;
    }
    // The z value is kept in mTagValue: -1 puts an object behind the cells, and any other value
    // puts it in the front list. DrawSceneryAmong draws front objects only when their tag is 0, so
    // other values are updated but not drawn here.
    object->mTagValue = static_cast<float>(z);
    (z == -1 ? mBackObjects : mFrontObjects).push_back(std::move(object));
}

void MosaicLayoutMysteryLand_t::LoadModeData(TiXmlElement* root) {
    // A null root loads no scenery.
    if (!root) {
        return;
    }
    for (TiXmlElement* element = root->FirstChildElement("object"); element;
         element = element->NextSiblingElement("object")) {
        ReadObject(element);
    }
    for (TiXmlElement* element = root->FirstChildElement("gener"); element;
         element = element->NextSiblingElement("gener")) {
        // Only untyped generators are read; each reports to this layout through OnGenerateEvent.
        if (!GetStringAttribute(element, "type", "").empty()) {
            continue;
        }
        auto generator = std::make_unique<TEventGenerator>();
        generator->mListener = this;
        generator->LoadFromXml(element);
        mGenerators.push_back(std::move(generator));
    }
    // Typed effectors belong to rooms; the scenery takes plain ones only.
    mEffectors.clear();
    for (TiXmlElement* element = root->FirstChildElement("effector"); element;
         element = element->NextSiblingElement("effector")) {
        if (!GetStringAttribute(element, "type", "").empty()) {
            continue;
        }
        auto effector = std::make_unique<TEffector>();
        effector->LoadFromXml(element);
        mEffectors.push_back(std::move(effector));
    }
    // Effectors are bound only after every object has been read.
    BindEffectors();
}

void MosaicLayoutMysteryLand_t::BindEffectors() {
    // Only front objects that are TObject take effectors, and unnamed effectors are skipped. An
    // effector whose name matches the object's becomes its own, with the object as owner;
    // otherwise it is offered to each child of the object, and BindEffector on the child decides.
    for (auto& object : mFrontObjects) {
        auto* scene = dynamic_cast<TObject*>(object.get());
        if (!scene) {
            continue;
        }
        for (auto& effector : mEffectors) {
            if (effector->GetName().empty()) {
                continue;
            }
            if (scene->mEffectorName == effector->GetName()) {
                scene->mEffector = effector.get();
                effector->SetOwner(scene);
                continue;
            }
            TEffector* offered = effector.get();
            scene->ForEachChild([offered](TObject& child) { child.BindEffector(offered); });
        }
    }
}

void MosaicLayoutMysteryLand_t::OnLoaded() {
    // The blocks come from the cells' final positions, which is why this runs when loading is
    // done.
    FindSceneBlocks();
    const int left = mStartX;
    const int top = mStartY;
    const int width = mBoardWidth;
    const int height = mBoardHeight;

    mPicture = nullptr;
    // The picture is the last plain sprite in the front list, found by searching from the end.
    for (auto it = mFrontObjects.rbegin(); it != mFrontObjects.rend(); ++it) {
        if (auto* sprite = dynamic_cast<StaticImage*>(it->get())) {
            mPicture = sprite;
            break;
        }
    }
    // The cells cut their pieces from a copy, so the picture itself keeps its
    // place, scale and whole texture when it is drawn as scenery.
    mPieceSprite = StaticImage();
    if (mPicture) {
        mPieceSprite.ShareTexture(*mPicture);
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (auto* cell = dynamic_cast<MysteryMosaicItem_t*>(item.get())) {
                // Only cells with a positive solution show a piece of the picture.
                cell->mPicture = mPicture && cell->mSolution > 0 ? &mPieceSprite : nullptr;
            }
        }
    }

    for (auto& object : mBackObjects) {
        auto* sprite = dynamic_cast<StaticImage*>(object.get());
        if (!sprite) {
            continue;
        }
        // Each back sprite is pinned to the board's corner and stretched onto it; for example, a
        // 320x240 texture on a 640x480 board gets scale 2 by 2. A missing texture leaves the scale
        // unchanged.
        sprite->SetPosition(static_cast<float>(left), static_cast<float>(top), false);
        const float sx =
            Stretch(width, sprite->GetTexturePtr() ? sprite->GetTexturePtr()->GetWidth() : 0);
        const float sy =
            Stretch(height, sprite->GetTexturePtr() ? sprite->GetTexturePtr()->GetHeight() : 0);
        if (sx > 0.0f && sy > 0.0f) {
            sprite->SetScaleXY(sx, sy);
        }
    }

    // The backdrop exists only when the first front object is a TCadrImage2.
    mBackdrop =
        mFrontObjects.empty() ? nullptr : dynamic_cast<TCadrImage2*>(mFrontObjects.front().get());
    if (mBackdrop) {
        const float sx = Stretch(width, mBackdrop->GetFirstItemWidth());
        const float sy = Stretch(height, mBackdrop->GetFirstItemHeight());
        if (sx > 0.0f && sy > 0.0f) {
            mBackdrop->SetScaleXY(sx, sy);
        }
        mBackdrop->SetPosition(static_cast<float>(left), static_cast<float>(top), false);
    }

    // Clouds take the board rectangle both as their area and as their clip before their settings
    // are applied and graphics loaded.
    const TRect board{left, top, width, height};
    if (mClouds) {
        mClouds->mSettings.rect = board;
        mClouds->mClipRect = board;
        mClouds->ApplySettings();
        mClouds->LoadGraphics();
    }
    if (mWater) {
        // The water loads its graphics first, then is scaled, positioned and activated.
        mWater->LoadGraphics();
        const float sx = Stretch(width, mWater->GetWidth());
        const float sy = Stretch(height, mWater->GetHeight());
        if (sx > 0.0f && sy > 0.0f) {
            mWater->SetScaleXY(sx, sy);
        }
        mWater->SetPosition(static_cast<float>(left), static_cast<float>(top), true);
        mWater->ActivateAt(0, 0, 0);
    }
}

void MosaicLayoutMysteryLand_t::OnGenerateEvent(TEventGenerator* generator) {
    if (!generator) {
        return;
    }
    // Every object in either list whose id matches is started, so one event can start several
    // objects.
    for (auto* list : {&mFrontObjects, &mBackObjects}) {
        for (auto& object : *list) {
            if (object->mId == generator->mId) {
                object->Start();
            }
        }
    }
}

void MosaicLayoutMysteryLand_t::DrawItems() {
    if (!mVisible) {
        return;
    }
    // The enclosing clip is put back, so what the board draws after the
    // scene keeps it.
    TClipScope clip(TRenderer::Get(), TRect{mStartX, mStartY, mBoardWidth, mBoardHeight});
    DrawScene();
}

void MosaicLayoutMysteryLand_t::FindSceneBlocks() {
    // An empty grid leaves no blocks, and DrawScene then draws the scenery unclipped.
    mSceneBlocks.clear();
    if (mItems.empty() || mItems[0].empty()) {
        return;
    }
    // Runs of columns (along the first row) and of rows (down the first
    // column) whose cells touch; a separator gap ends a run.
    auto runs = [](const std::vector<std::pair<int, int>>& spans) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [start, size] : spans) {
            if (!out.empty() && out.back().first + out.back().second == start) {
                out.back().second += size;
            } else {
                out.emplace_back(start, size);
            }
        }
        return out;
    };
    // Only the first row gives the columns and only the first cell of each row gives the rows, so
    // every row is taken to share the first row's columns. For example, cells at x=10, 40 and 75,
    // each 30 wide, give runs (10, 60) and (75, 30).
    std::vector<std::pair<int, int>> columns;
    for (auto& item : mItems[0]) {
        columns.emplace_back(item->mX, item->mW);
    }
    std::vector<std::pair<int, int>> rows;
    for (auto& line : mItems) {
        if (!line.empty()) {
            rows.emplace_back(line[0]->mY, line[0]->mH);
        }
    }
    // The blocks are every pairing of a row run with a column run.
    for (const auto& [y, h] : runs(rows)) {
        for (const auto& [x, w] : runs(columns)) {
            mSceneBlocks.push_back(TRect{x, y, w, h});
        }
    }
}

void MosaicLayoutMysteryLand_t::DrawSceneryBehind(float alpha) {
    // Order behind the cells: back objects, then water, clouds and the backdrop on top.
    for (auto& object : mBackObjects) {
        object->Draw(alpha);
    }
    if (mWater) {
        mWater->Draw(alpha);
    }
    // The sky is there from the first frame; the cells fade in over it.
    if (mClouds) {
        mClouds->Draw(1.0f);
    }
    if (mBackdrop) {
        mBackdrop->Draw(alpha);
    }
}

void MosaicLayoutMysteryLand_t::DrawSceneryAmong(float alpha) {
    for (auto& object : mFrontObjects) {
        // The backdrop was already drawn behind the cells, so it is skipped here.
        if (object.get() != mBackdrop && object->mTagValue == 0.0f) {
            object->Draw(alpha);
        }
    }
}

void MosaicLayoutMysteryLand_t::DrawScene() {
    const float alpha = mAlpha;
    SDL_Renderer* renderer = TRenderer::Get();
    if (mSceneBlocks.empty()) {
        DrawSceneryBehind(alpha);
    }
    // The clip for each block ends with its scope, so scenery never shows in the separator gaps.
    for (const TRect& block : mSceneBlocks) {
        TClipScope clip(renderer, block);
        DrawSceneryBehind(alpha);
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->Draw(alpha);
        }
    }
    if (mSceneBlocks.empty()) {
        DrawSceneryAmong(alpha);
    }
    for (const TRect& block : mSceneBlocks) {
        TClipScope clip(renderer, block);
        DrawSceneryAmong(alpha);
    }
    // Guide marks need the guide switched on and a record for the current colour. They go only on
    // active cells that are still uncoloured (colour below 1) and whose solution is the current
    // colour number.
    const bool guide = mColorGuide && GetColorRecord(mCurrentColor) != nullptr;
    const int current = CurrentColorNumber();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->DrawOver(alpha);
            if (guide && item->mActive && item->mColor < 1 && item->mSolution == current) {
                DrawAt(mHighlightImage, *item, kGuideAlpha);
            }
        }
    }
    // Cursor highlights need both a row and a column; GetItem takes the column first.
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
