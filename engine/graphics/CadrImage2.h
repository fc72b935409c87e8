#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// An animation of separate images shown one after another for the same item
// time, looping without end (or stopping on the last item when asked).
class TCadrImage2 : public DrawObject {
public:
    struct Item {
        std::string name;
        StaticImage sprite;
        int x = 0;
        int y = 0;
        int offsetX = 0;
        int offsetY = 0;
        bool centered = false;
        float angle = 0.0f;
    };

    TCadrImage2() = default;
    ~TCadrImage2() override;
    TCadrImage2(const TCadrImage2&) = delete;
    TCadrImage2& operator=(const TCadrImage2&) = delete;

    // Appends the element's items and applies its settings.
    void LoadFromXml(const TiXmlElement* element, bool loadImages);
    // A file whose root is the sequence; read through a document of its own, so
    // it is safe while another loader walks the shared one. False when it does not load.
    bool LoadFromFile(bool loadImages, const std::string& path);
    bool LoadFromFile(const std::string& path, bool loadImages) {
        return LoadFromFile(loadImages, path);
    }
    void LoadItem(Item& item, const TiXmlElement* element);
    void LoadImages();
    void ReleaseImages();
    void SetAdditive(bool additive);

    float GetItemTime() const { return mItemTime; }
    void SetItemTime(float seconds) { mItemTime = seconds; }
    int GetItemCount() const { return mItemCount; }
    int GetCurrentItem() const { return mCurrentItem; }
    bool IsPlaying() const { return mPlaying; }
    // The picture size of the first item (0 without items or picture).
    int GetFirstItemWidth();
    int GetFirstItemHeight();
    const Item* GetItem(int index) const;
    Item* GetItem(int index) {
        return const_cast<Item*>(static_cast<const TCadrImage2*>(this)->GetItem(index));
    }

    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    void SetPosition(float x, float y, bool centered) override;
    void SetScaleXY(float sx, float sy) override;
    void Start() override;
    void SetAngle(float radians) override { mSeqAngle = radians; }
    float GetAngle() override { return mSeqAngle; }

    float mSeqAngle = 0.0f;
    float mSeqAlpha = 1.0f;
    bool mPlaying = false;
    float mItemTime = 0.0f;
    float mItemElapsed = 0.0f;
    int mCurrentItem = 0;
    int mItemCount = 0;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    std::vector<std::unique_ptr<Item>> mItems;
    // A pass stops advancing at the last item (not saved).
    bool mStayOnLast = false;
};
