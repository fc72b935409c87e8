/*
 * Object kinds for collectables. Two note kinds show a registry picture whose alpha is scaled by
 * whether the item or collection is found. A collection item, when pressed, marks its registry
 * item found, scores its points, starts a catch effect through the installed host and waits for
 * that effect's done message. Every alpha change goes through SetScaledAlpha, which keeps the
 * unscaled alpha so LoadGraphics can reapply the factor after a reload. The note item's label
 * fades through an IncValue that Update advances each frame.
 */
#include "engine/objects/CollectionObjects.h"

#include "engine/core/Termins.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/objects/CollectionRegistry.h"
#include "engine/objects/KindXml.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneSound.h"

#include <tinyxml.h>

#include <cmath>

namespace {

// Each item's done message is this prefix followed by its item id, so an item hears only its own
// effect.
const char* const kEffectDone = "CollectionEffectDone";
const char* const kCatchSound = "collection_item_catch";

// Set by Install and read by Get; not owned.
TCollectionEffectHost* gEffectHost = nullptr;

// The factor applies to the requested alpha; a result outside 0..1 is ignored.
// The requested alpha is kept apart, so that a picture reload scales the same
// alpha again instead of the one already scaled.
void SetScaledAlpha(TObject& object, float factor, float alpha, float& requested) {
    // For example, factor 0.3 and alpha 1 give 0.3. Factor 1 and alpha 1.2 are rejected, and the
    // requested alpha keeps its old value.
    const float scaled = factor * alpha;
    if (scaled < 0.0f || scaled > 1.0f) {
        return;
    }
    requested = alpha;
    object.mAlpha = scaled;
    if (object.mSprite) {
        object.mSprite->mAlpha = scaled;
    }
}

} // namespace

void TNoteCollectionObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // The id names the collection.
    mRequestedAlpha = mAlpha;
    if (const TCollection* collection = TCollectionRegistry::FindCollection(mName)) {
        mTextureName = collection->picture;
        // The note is bright if any item of its collection is found.
        mAlphaFactor = TCollectionRegistry::HasFoundItem(collection) ? 1.0f : 0.3f;
    }
}

void TNoteCollectionObject::LoadGraphics() {
    TObject::LoadGraphics();
    // The stored requested alpha is both input and target, so the same value is scaled again.
    SetScaledAlpha(*this, mAlphaFactor, mRequestedAlpha, mRequestedAlpha);
}

void TNoteCollectionObject::SetAlpha(float alpha) {
    SetScaledAlpha(*this, mAlphaFactor, alpha, mRequestedAlpha);
}

TNoteCollectionItemObject::TNoteCollectionItemObject()
    : mLabel(std::make_unique<TSimpleTextImage>()) {
    mLabel->SetFont("default");
    mLabel->mColor = TColorF{0.0f, 0.0f, 0.0f, 1.0f};
    mLabel->mHoverColor = mLabel->mColor;
    mLabel->SetSize(100, 20);
    // The label starts invisible; only the hover fade shows it.
    mLabel->SetAlpha(0.0f);
    mLabelFade.mFinishAtOnce = true;
}

TNoteCollectionItemObject::~TNoteCollectionItemObject() = default;

void TNoteCollectionItemObject::LoadFromXml(const TiXmlElement* element,
                                            const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mLabelFadeTime = GetSecondsAttribute(element, "text_alpha_time", 0.2f);
    mLabel->SetPosition(GetIntAttribute(element, "tx", 0), GetIntAttribute(element, "ty", 0));
    mRequestedAlpha = mAlpha;
    mRecord = TCollectionRegistry::FindItem(mName);
    // Without a record the note keeps factor 0 and has no label text.
    if (mRecord == nullptr) {
        return;
    }
    mTextureName = mRecord->picture;
    mAlphaFactor = mRecord->found ? 1.0f : 0.3f;
    mLabel->SetWText(std::to_wstring(mRecord->points) + L" " +
                     TTermins::Instance()->GetWText("points"));
    mCheckOnlyBounds = true;
}

void TNoteCollectionItemObject::LoadGraphics() {
    TObject::LoadGraphics();
    SetScaledAlpha(*this, mAlphaFactor, mRequestedAlpha, mRequestedAlpha);
}

void TNoteCollectionItemObject::SetAlpha(float alpha) {
    SetScaledAlpha(*this, mAlphaFactor, alpha, mRequestedAlpha);
}

void TNoteCollectionItemObject::FadeLabelTo(float target, float seconds) {
    // Elapsed time is reset so a fade started midway begins from the label's current alpha.
    mLabelFade.mElapsed = 0.0f;
    mLabelFade.Start(true, mLabel->mAlpha, target, std::fabs(seconds));
}

void TNoteCollectionItemObject::OnMouseEnter(int x, int y) {
    TObject::OnMouseEnter(x, y);
    if (mRecord != nullptr && mRecord->found) {
        // The time is in proportion to the distance left. At alpha 0.5 and a time of 0.2, the fade
        // in takes 0.1 seconds. Only found notes show the label.
        FadeLabelTo(1.0f, (1.0f - mLabel->mAlpha) * mLabelFadeTime);
    }
}

void TNoteCollectionItemObject::OnMouseLeave(int x, int y) {
    TObject::OnMouseLeave(x, y);
    // Fades out for any note, taking time in proportion to the alpha the label has now.
    FadeLabelTo(0.0f, mLabel->mAlpha * mLabelFadeTime);
}

bool TNoteCollectionItemObject::Update(float dt) {
    TObject::Update(dt);
    mLabelFade.Update(dt);
    // The label's alpha follows the fade value each frame.
    mLabel->SetAlpha(mLabelFade.GetValue());
    return false;
}

void TNoteCollectionItemObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    mLabel->DrawSelf();
}

void TCollectionEffectHost::Install(TCollectionEffectHost* host) {
    gEffectHost = host;
}

TCollectionEffectHost* TCollectionEffectHost::Get() {
    return gEffectHost;
}

std::string TCollectionItemObject::DoneMessageName() const {
    return kEffectDone + mItemId;
}

void TCollectionItemObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mItemId = GetStringAttribute(element, "iid", "");
    // A reload may name another item: only the current one's message counts.
    TMessageManager::Instance()->Unsubscribe(this);
    TMessageManager::Instance()->Subscribe(this, DoneMessageName());
    mCursor = "active";
}

bool TCollectionItemObject::OnMouseDown(TObjectMouseEvent* event) {
    // The press must pass the base handling and carry no tool.
    if (!TObject::OnMouseDown(event) || event->tool != nullptr) {
        return false;
    }
    TCollectionItem* record = TCollectionRegistry::FindItem(mItemId);
    if (record == nullptr) {
        return false;
    }
    record->found = true;
    TSceneHost::Get().AddCollectionScore(record->points);
    ScenePlaySound(kCatchSound);
    if (TCollectionEffectHost* host = TCollectionEffectHost::Get()) {
        // Centre in whole pixels: x 10.7 and width 21 give 10 + 10 = 20.
        const int x = TruncateToInt(GetX()) + GetWidth() / 2;
        const int y = TruncateToInt(GetY()) + GetHeight() / 2;
        // Without a sprite the effect gets an empty image name; it lasts 0.5.
        host->StartCollectionEffect(x, y, mSprite ? mSprite->GetImageName() : std::string(), 0.5f,
                                    DoneMessageName(), record->points, mItemId);
    }
    SetVisible(false);
    return true;
}

void TCollectionItemObject::OnMessage(SharedPtr<TMyMessage> message) {
    // A null message or another item's message is ignored.
    if (message && message->GetName() == DoneMessageName()) {
        if (TCollectionEffectHost* host = TCollectionEffectHost::Get()) {
            host->OnCollectionEffectDone(mItemId);
        }
    }
}
