#pragma once

#include "engine/graphics/EventGenerator.h"
#include "engine/graphics/StaticImage.h"
#include "game/mosaic/MosaicLayout.h"

#include <memory>
#include <vector>

class DrawObject;
class TCadrImage2;
class TCloudsObject;
class TEffector;
class TMorphingObject;
class TiXmlElement;

// The mosaic of game types 7, 10 and 11: a colour mosaic whose cells hide a
// picture inside a small animated scene read from the layout file: pictures,
// frame animations, moving animations, particles, scene objects, a cloud and
// a water layer behind, between and in front of the cells, event generators
// that restart animations, and effectors that animate scene objects.
class MosaicLayoutMysteryLand_t : public MosaicLayout_t, public TEventGeneratorListener {
public:
    // The board's cells sit edge to edge unless the file asks for a gap.
    static constexpr int kSeparatorSize = 0;

    MosaicLayoutMysteryLand_t();
    ~MosaicLayoutMysteryLand_t() override;

    // Every file starts from the edge-to-edge gap, not the last file's.
    bool LoadFromElement(TiXmlElement* root, const TLevelInfoMosaic* level,
                         const std::string& tileset, TMosaicLayoutInfo* look, bool mono) override;
    // The layout, then every scene element, generator and layer, each with dt.
    bool Update(float dt) override;
    // The cells cleared and the scene discarded; read again by the next load.
    void Reset() override;
    // Scene, picture pieces, covers and highlights, clipped to the board.
    void DrawItems() override;
    // Its scene moves by itself every frame: drawn live.
    bool CachesBoard() const override { return false; }
    std::unique_ptr<MosaicItem_t> CreateItem() override;
    // A code below 1 covers the cell with its state's tile; a colour uncovers it.
    void SetItemColor(MosaicItem_t* item, TMosaicColorRef color, bool record) override;
    // Called when play begins: starts every generator. The play state (current
    // colour, press and stroke) is left as the load made it.
    void ResetState() override;
    // Reads the scene: objects, generators and effectors, then binds the effectors.
    void LoadModeData(TiXmlElement* root) override;
    // Fits the scene to the board once cells and size are known.
    void OnLoaded() override;
    // Restarts every scene element whose id is the generator's.
    void OnGenerateEvent(TEventGenerator* generator) override;

    // The picture the coloured cells show pieces of, or null.
    StaticImage* GetPicture() const { return mPicture; }
    const std::vector<std::unique_ptr<DrawObject>>& GetFrontObjects() const {
        return mFrontObjects;
    }
    const std::vector<std::unique_ptr<DrawObject>>& GetBackObjects() const { return mBackObjects; }
    const std::vector<std::unique_ptr<TEventGenerator>>& GetGenerators() const {
        return mGenerators;
    }
    const std::vector<std::unique_ptr<TEffector>>& GetEffectors() const { return mEffectors; }
    TCadrImage2* GetBackdrop() const { return mBackdrop; }
    TCloudsObject* GetClouds() const { return mClouds.get(); }
    TMorphingObject* GetWater() const { return mWater.get(); }

protected:
    // The scene and its covers drawn under the labyrinth's maze.
    void DrawScene();
    // The scenery behind or among the cells, inside the cell blocks.
    void DrawSceneryBehind(float alpha);
    void DrawSceneryAmong(float alpha);
    void FindSceneBlocks();
    // Builds one "object" element into its list, or into a layer; skips unknown kinds.
    void ReadObject(TiXmlElement* element);
    void BindEffectors();
    void DiscardScene();

    // Effectors before the objects: objects point at them and go first.
    std::vector<std::unique_ptr<TEffector>> mEffectors;
    std::vector<std::unique_ptr<DrawObject>> mFrontObjects;
    std::vector<std::unique_ptr<DrawObject>> mBackObjects;
    TCadrImage2* mBackdrop = nullptr; // the first front object when it is a sequence
    std::unique_ptr<TCloudsObject> mClouds;
    std::unique_ptr<TMorphingObject> mWater;
    std::vector<std::unique_ptr<TEventGenerator>> mGenerators;
    // The last front picture, and the copy of it the cells cut their pieces from.
    StaticImage* mPicture = nullptr;
    StaticImage mPieceSprite;
    // The gap every file starts from.
    int mDefaultSeparatorSize = kSeparatorSize;
    // The runs of cells between separator gaps: the scenery is drawn inside
    // them only, so the gaps look as on any board.
    std::vector<TRect> mSceneBlocks;
};
