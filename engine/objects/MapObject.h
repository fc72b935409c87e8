#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/LineMover.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

class TRoom;
class TSimpleTextImage;

// "map_obj": a hotspot on a map standing for the room its id names. On show
// it reads the room's flags; a press on a room shown before closes the map
// window and leads there through the ordinary room link (none for the
// current room). Its state pictures and name label are drawn only by
// DrawFullAlpha and DrawHighlight.
class TMapObject final : public TObject {
public:
    static constexpr int kType = 53;
    static constexpr int kMapWindowId = 6;

    TMapObject();
    ~TMapObject() override;
    TMapObject(const TMapObject&) = delete;
    TMapObject& operator=(const TMapObject&) = delete;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Looks its room up in the spaces registry and reads its flags.
    void OnShow() override;
    void OnHide() override;
    void DrawHighlight(float parentAlpha) override;
    // Also sets the state pictures' alpha.
    void SetAlpha(float alpha) override;
    virtual void DrawFullAlpha();

    TSimpleTextImage& GetLabel() { return *mLabel; }

    bool mCurrent = false;
    bool mHasHints = false;
    bool mNotYetShown = true;
    bool mHidden = false;
    StaticImage mCurrentPicture;
    StaticImage mTaskPicture;
    StaticImage mUnavailablePicture;
    AlphaStaticImage mOutPicture;
    AlphaStaticImage mPreviousPicture;
    int mPreviousX = 0;
    int mPreviousY = 0;
    int mLabelOffsetX = 15;
    int mLabelOffsetY = 115;
    TLineMover mMover;
    TRoom* mRoomSpace = nullptr; // in the spaces registry

private:
    std::unique_ptr<TSimpleTextImage> mLabel;
};
