#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/Button.h"
#include "engine/gui/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MosaicLayout_t;
class TBoardMahjong;
class TMyImage;
class TSimpleTextImage;
class TTileset;

// The picture panel from which the player picks a tile group: fades in, and
// hides itself two seconds after it has fully appeared unless the pointer
// rests on it or on the round button that opened it: a player who looks the
// pictures over before moving to one must not see the panel go under the
// pointer on its way. A pointer that has left the window rests on nothing.
class TileGroupPanel final : public IncValueListener {
public:
    TileGroupPanel();

    void Show(int selected);
    void Hide(bool atOnce);
    void Update(float dt);
    void OnPointer(int x, int y);
    void Draw();
    bool Contains(int x, int y) const;
    float GetAlpha() const { return mAlpha.GetValue(); }
    // The panel, or the button that opens it, lies under the point.
    bool Holds(int x, int y) const;

    IncValue mAlpha;
    StaticImage mPicture;
    std::vector<TMyImage*> mItems; // the tile-group images, not owned
    TMyWindow* mOpener = nullptr;  // the round button, not owned
    int32_t mState = 2;            // 0 fading in, 1 fading out, 2 steady
    float mHideCountdown = 0.0f;
    float mHideDelay = 2.0f;
    int32_t mPointerX = -1;
    int32_t mPointerY = -1;
};

// The board's controls and indicators around the mosaic: widgets of the host
// window (id 4), built from the interface layout, which owns them; the HUD
// keeps plain pointers, cleared by Clear. It hears its buttons and pictures
// and hands the clicks that change the game to the board.
class TBoardHud final : public TStandartRegenerateButtonListener, public TMyWindowListener {
public:
    explicit TBoardHud(TBoardMahjong& board);
    ~TBoardHud() override = default;
    TBoardHud(const TBoardHud&) = delete;
    TBoardHud& operator=(const TBoardHud&) = delete;

    // Builds, as children of the host, every widget that does not exist yet.
    void Build(TMyWindow* host);
    // Deletes every child of the host (the widgets go with them) and forgets them.
    void Clear();

    // Image i visible exactly when i < n (a hidden one loses its hover).
    static void ShowFirstImages(std::vector<TMyImage*>& list, int n);
    // Image i checked exactly when i < n.
    static void MarkFirstImages(std::vector<TMyImage*>& list, int n);
    // The image whose id is id checked alone.
    static void SelectImageInList(std::vector<TMyImage*>& list, int id);
    static std::string FormatTimerText(float seconds);

    // The colour and shape pictures follow a layout (the board or a secret).
    void ShowColoursOf(MosaicLayout_t* layout);
    void SetColourImages(MosaicLayout_t* layout);
    // The preview of the group the cells are drawn with, and the panel's
    // pictures of every group, in the tileset's own tiles where it has them.
    void ShowTileGroupPreview(const TTileset* tileset, int group);
    void ShowTileGroupPictures(const TTileset* tileset);
    void MarkDoneColours(MosaicLayout_t* layout);
    void MarkDoneShapes(MosaicLayout_t* layout);
    void SetColourChangeMode(int32_t mode);
    void UpdateTimerLabel(float seconds);
    void SetGameTypeLabel(const std::string& caption);
    // The HUD at the start of play on a layout.
    void ShowFor(MosaicLayout_t* layout);
    // The HUD as a level starts: no mistakes, no time, the first colour mode.
    void ResetForLevel(bool tilesetsAllowed);
    // The game-type caption emptied as the level-complete window comes; the
    // countdown keeps the time left at the end.
    void ClearLabels();
    static void HideButton(TMyButton* button);

    // Widget callbacks.
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button) override;
    void OnRegenerateButtonCharged(int32_t parentId, TMyWindow* parent, int32_t id,
                                   TMyButton* button) override;
    void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) override;
    void OnWindowMouseEnter(TMyWindow* window) override;
    void OnWindowMouseLeave(TMyWindow* window) override;

    TMyWindow* mHost = nullptr;
    TStandartRegenerateButton* mHintButton = nullptr;
    TMyButton* mTileArrow = nullptr;
    TMyButton* mMenuButton = nullptr;
    TMyButton* mSkipSecretButton = nullptr;
    TMyButton* mSkipMazeButton = nullptr;
    TMyButton* mShowWireButton = nullptr;
    TMyImage* mColorChangeBack = nullptr;
    TMyImage* mImageBack = nullptr;
    TMyImage* mShapeImage = nullptr;
    TMyImage* mColorChangeImage = nullptr;
    TMyImage* mColorMixHint = nullptr;
    TSimpleTextImage* mGameTypeLabel = nullptr;
    TSimpleTextImage* mTimerLabel = nullptr;
    std::vector<TMyImage*> mColourImages;
    std::vector<TMyImage*> mShapeImages;
    std::vector<TMyImage*> mErrorIcons;
    std::vector<TMyImage*> mTileGroupImages;
    TileGroupPanel mTilePanel;
    int32_t mColourChangeMode = 1;
    std::array<std::string, 3> mTileGroupPreviews{"textures/tilesets/prevsquarebig",
                                                  "textures/tilesets/prevcirclebig",
                                                  "textures/tilesets/prev6big"};
    std::array<std::string, 3> mColourChangePictures{"textures/items/changecolorred",
                                                     "textures/items/changecolorblue",
                                                     "textures/items/changecolorgreen"};

private:
    TMyButton* CreateHudButton(const std::string& name, bool visible);
    TMyImage* CreateHudImage(const std::string& name);
    // The tileset's picture of a group on the image, else the plain one.
    void ShowGroupPicture(TMyImage* image, const TTileset* tileset, int group);
    void BuildImageList(std::vector<TMyImage*>& list, const std::string& prefix, bool listen);

    TBoardMahjong& mBoard;
};
