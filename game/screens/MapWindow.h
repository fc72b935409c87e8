#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/ObjectsManager.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/ClassicWindow.h"
#include "game/screens/PagedDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EffectChange3One;
class TSimpleTextImage;

// The layout numbers of the marker grid.
struct TMapGrid {
    int32_t originX = 0; // "BoardXY"
    int32_t originY = 0;
    int32_t gapX = 0; // "BoardSpaceWH"
    int32_t gapY = 0;
    int32_t starX = 0; // "StarXY"
    int32_t starY = 0;
    int32_t starGap = 0;  // "StarSpaceX"
    int32_t previewX = 0; // "Prev", optional
    int32_t previewY = 0;
    int32_t markerW = 0; // the plate texture's width and a third of its height
    int32_t markerH = 0;
    static constexpr int32_t kColumns = 5;
};

struct TMapRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const TMapRect&) const = default;
};

// Where marker i of a city page stands.
TMapRect MarkerRect(const TMapGrid& grid, int32_t index);
// Where star k (0..2) of a marker at (x, y) stands, for stars of that width.
TMapRect StarRect(const TMapGrid& grid, int32_t markerX, int32_t markerY, int32_t k,
                  int32_t starWidth, int32_t starHeight);
// The marker's picture: the solved picture once a star was earned, else the game type's preview.
std::string MarkerPreviewTexture(int32_t gameType, int32_t bestStars,
                                 const std::string& layoutFile);
// The first level with no star, or -1.
int32_t FirstStarlessIndex(const std::vector<int32_t>& stars);

// One level of the city page: plate, stars, preview and a caption on hover.
class TLevelMarker final {
public:
    TLevelMarker(const TMapGrid& grid, const TMapRect& rect);
    ~TLevelMarker();
    TLevelMarker(const TLevelMarker&) = delete;
    TLevelMarker& operator=(const TLevelMarker&) = delete;

    void SetPreview(const std::string& texture);
    void SetCaptionKey(const std::string& key);
    bool Contains(int32_t x, int32_t y) const;
    void Draw(StaticImage& plate, StaticImage& gold, StaticImage& gray);
    void DrawHover(StaticImage& hoverPlate);
    // The preview picture, placed by its centre where it was last drawn.
    const StaticImage& GetPreview() const { return mPreview; }

    TMapRect mRect;
    int32_t mStars = 0;
    bool mHover = false;
    bool mPressed = false;
    std::string mPreviewName;

private:
    TMapGrid mGrid;
    StaticImage mPreview;
    std::unique_ptr<TSimpleTextImage> mCaption;
};

// One city's pictures, cross-fading in turn: 0.5 s fade, 5 s hold.
class TCitySlideshow final {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 5.0f;

    // Loads the pictures once from the XML file, then (re)starts the show.
    void Show(const std::string& path, bool loadTextures = true);
    void Advance(int32_t index);
    void Update(float dt);
    void Draw();

    int32_t GetCount() const { return static_cast<int32_t>(mPictures.size()); }
    int32_t GetCurrent() const { return mCurrent; }
    int32_t GetNext() const { return mNext; }
    int32_t GetState() const { return mState; }
    AlphaStaticImage* GetPicture(int32_t index);

private:
    std::vector<std::unique_ptr<AlphaStaticImage>> mPictures;
    int32_t mCurrent = -1;
    int32_t mNext = -1;
    int32_t mState = 0; // 0 cross-fading, 1 holding, 2 holding before the first fade
    IncValue mHold;
    bool mLoaded = false;
};

// The level-select screen ("ui/map.xml", id 6): one city of the current
// campaign at a time with its level markers, slideshow and history pages.
// Every index into the stage lists and the results is bounds-checked.
class TMapWindow final : public TClassicWindow, public TMyWindowListener {
public:
    TMapWindow();
    ~TMapWindow() override;

    void ShowCity(int32_t city);
    void BuildCityPage(int32_t city);
    void UpdateCityButtons();
    void UpdateHistoryButtons();

    int32_t GetDisplayedCity() const { return mCity; }
    int32_t GetCityCount() const;
    // The displayed city is finished and its next-city arrow leads on to
    // another city: what the tip on that arrow promises.
    bool CanTravelOn() const;
    const std::vector<std::unique_ptr<TLevelMarker>>& GetMarkers() const { return mMarkers; }
    const TMapGrid& GetGrid() const { return mGrid; }
    TPagedDocument& GetHistory() { return mHistory; }
    // The show of a city of the current campaign's list, or null outside it.
    TCitySlideshow* GetSlideshow(int32_t city);
    int32_t GetRingIndex() const { return mRingIndex; }
    // The ring bursting from the next level to play, or null.
    EffectChange3One* GetRing();

    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnMouseDrag(TMyMouseEvent* event) override;
    void OnPressLost() override;
    void OnPressCarried(TMyMouseEvent* event) override;
    // The pointer left the map: no picture stays lit, and a held one loses
    // its press.
    void OnMouseLeave() override;
    void OnShow() override;
    void OnHide() override;
    bool OnKeyUp(TMyKeyEvent* event) override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    bool GetButtonState(TMyButton* button, int32_t* state) override;
    void OnWindowMouseLeave(TMyWindow* window) override;

private:
    void ReadGrid();
    void OpenLevel(int32_t index);

    TMyButton* mNextCity = nullptr;
    TMyButton* mPrevCity = nullptr;
    TMyButton* mNextHistory = nullptr;
    TMyButton* mPrevHistory = nullptr;
    TMyButton* mMenu = nullptr;
    TMyButton* mMixed = nullptr;
    TMyButton* mUsual = nullptr;
    TMapGrid mGrid;
    StaticImage mPlate;
    StaticImage mGoldStar;
    StaticImage mGrayStar;
    StaticImage mHoverPlate;
    int32_t mCity = 0;
    std::vector<std::unique_ptr<TLevelMarker>> mMarkers;
    ObjectsManager mEffects;
    int32_t mRingIndex = -1;
    // One show per city of each campaign's list (0 "stages", 1 "stagesusual").
    std::array<std::vector<std::unique_ptr<TCitySlideshow>>, 2> mSlideshows;
    TPagedDocument mHistory;
    float mTipPlayTimer = 0.0f;
    float mTipNextTimer = 0.0f;
    bool mLevelOpening = false;
};
