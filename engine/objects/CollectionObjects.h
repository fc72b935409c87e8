#pragma once

#include "engine/core/MessageManager.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

class TSimpleTextImage;
struct TCollectionItem;

// "note_collection": shows the picture of the collection its id names, bright
// once an item of it is found and at 0.3 before. Without a collection its
// alpha factor is 0 and it stays transparent.
class TNoteCollectionObject final : public TObject {
public:
    static constexpr int kType = 65;

    int GetType() override { return kType; }
    void LoadGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Scales by the factor; a result outside 0..1 changes nothing.
    void SetAlpha(float alpha) override;

    float mAlphaFactor = 0.0f;
    // The alpha asked for, before the factor.
    float mRequestedAlpha = 1.0f;
};

// "note_collection_item": one note shown in a room, its picture, points and
// found flag taken from its collection item; faint until found, and a points
// label fades in while the pointer is over a found note.
class TNoteCollectionItemObject final : public TObject {
public:
    static constexpr int kType = 66;

    TNoteCollectionItemObject();
    ~TNoteCollectionItemObject() override;
    TNoteCollectionItemObject(const TNoteCollectionItemObject&) = delete;
    TNoteCollectionItemObject& operator=(const TNoteCollectionItemObject&) = delete;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void SetAlpha(float alpha) override;
    // The object at full alpha and its label; nothing calls it yet.
    virtual void DrawFullAlpha();

    TSimpleTextImage& GetLabel() { return *mLabel; }

    IncValue mLabelFade;
    float mLabelFadeTime = 0.2f;
    float mAlphaFactor = 0.0f;
    // The alpha asked for, before the factor.
    float mRequestedAlpha = 1.0f;
    TCollectionItem* mRecord = nullptr; // in the registry

private:
    void FadeLabelTo(float target, float seconds);

    std::unique_ptr<TSimpleTextImage> mLabel;
};

// Where a collection item hands its effect: the spaces side plays it and is
// told when it ends. Installed by the host; without one the effect is skipped.
class TCollectionEffectHost {
public:
    virtual ~TCollectionEffectHost() = default;
    // x, y: the item's centre; doneMessage: what the effect posts at its end.
    virtual void StartCollectionEffect(int x, int y, const std::string& image, float duration,
                                       const std::string& doneMessage, int points,
                                       const std::string& itemId) = 0;
    virtual void OnCollectionEffectDone(const std::string& itemId) = 0;

    // Not owned; null removes it.
    static void Install(TCollectionEffectHost* host);
    static TCollectionEffectHost* Get();
};

// "collection_item": a counted press without a tool finds its collection
// item: the points are scored, the catch sound plays, the effect starts from
// the item's centre and the item hides.
class TCollectionItemObject final : public TObject, public TMyMessageListener {
public:
    static constexpr int kType = 64;

    TCollectionItemObject() = default;
    ~TCollectionItemObject() override = default;
    TCollectionItemObject(const TCollectionItemObject&) = delete;
    TCollectionItemObject& operator=(const TCollectionItemObject&) = delete;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // Subscribes to its effect's closing message.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // The closing message of its own effect goes to the effect host.
    void OnMessage(SharedPtr<TMyMessage> message) override;

    std::string DoneMessageName() const;

    std::string mItemId;
};
