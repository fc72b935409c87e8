/*
 * Tests the collection registry's lookups and three object kinds tied to its items: the note
 * collection, the note collection item and the collectible item. The fixture installs a registry
 * of two collections, "letters" and "gems", for static lookups to use, and on teardown removes it,
 * the effect host and the message manager. Note objects take their picture from a registry record
 * and scale their alpha by a dimming factor while nothing in the record is found. A collectible
 * item, when pressed, marks its record found, adds its points to the scene host, hides, and starts
 * an effect on the installed effect host. The host is told when that item's done message arrives.
 */
#include "engine/objects/CollectionObjects.h"
#include "engine/core/BaseBuffer.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/objects/CollectionRegistry.h"
#include "engine/scene/Tool.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/scene/FakeSceneHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeTool;
using scenetest::SoundRecorder;

// Installs a registry of two collections for the test's life.
class CollectionsTest : public ::testing::Test {
protected:
    // gem1 is in both collections with different points and found flags, so the lookup order can
    // be checked.
    CollectionsTest() {
        AddCollection("letters", "pics/letters", {{"note1", 10, false}, {"gem1", 50, false}});
        AddCollection("gems", "pics/gems", {{"gem1", 70, true}, {"gem2", 20, false}});
        // Install receives the fixture's member; the destructor installs nullptr again before that
        // member is destroyed.
        TCollectionRegistry::Install(&mRegistry);
    }
    ~CollectionsTest() override {
        TCollectionRegistry::Install(nullptr);
        TCollectionEffectHost::Install(nullptr);
        // Destroying the manager keeps message subscriptions from one test out of the next.
        TMessageManager::Destroy();
    }

    struct ItemSpec {
        const char* name;
        int points;
        bool found;
    };

    // Items get the picture "pics/" plus their name and keep the given order, which is also the
    // search order.
    void AddCollection(const std::string& name, const std::string& picture,
                       const std::vector<ItemSpec>& items) {
        auto collection = std::make_unique<TCollection>();
        collection->name = name;
        collection->picture = picture;
        for (const ItemSpec& row : items) {
            auto item = std::make_unique<TCollectionItem>();
            item->name = row.name;
            item->picture = std::string("pics/") + row.name;
            item->points = row.points;
            item->found = row.found;
            collection->items.push_back(std::move(item));
        }
        mRegistry.mCollections.push_back(std::move(collection));
    }

    TCollectionRegistry mRegistry;
    // The scene's host: the points scored and the sounds played.
    SoundRecorder mSceneSounds;
    // Declared after mSceneSounds, so the reference binds to a member that is already constructed.
    korvtest::FakeSceneHost& mSceneHost = mSceneSounds.host;
};

TEST_F(CollectionsTest, LookupsTakeTheFirstMatchInOrder) {
    TCollectionItem* gem = TCollectionRegistry::FindItem("gem1");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->points, 50); // the earlier collection's
    // Names must match exactly: a prefix or a trailing space finds nothing, and the collection
    // lookup is case-sensitive.
    EXPECT_EQ(TCollectionRegistry::FindItem("gem"), nullptr);
    EXPECT_EQ(TCollectionRegistry::FindItem("gem1 "), nullptr);
    EXPECT_EQ(TCollectionRegistry::FindCollection("gems")->picture, "pics/gems");
    EXPECT_EQ(TCollectionRegistry::FindCollection("Gems"), nullptr);
    EXPECT_FALSE(TCollectionRegistry::HasFoundItem(TCollectionRegistry::FindCollection("letters")));
    EXPECT_TRUE(TCollectionRegistry::HasFoundItem(TCollectionRegistry::FindCollection("gems")));
    // A null collection counts as having no found item.
    EXPECT_FALSE(TCollectionRegistry::HasFoundItem(nullptr));
    // An empty slot ends its collection's search.
    mRegistry.mCollections[1]->items.insert(mRegistry.mCollections[1]->items.begin(), nullptr);
    EXPECT_EQ(TCollectionRegistry::FindItem("gem2"), nullptr);
    // Without a registry, every lookup returns null.
    TCollectionRegistry::Install(nullptr);
    EXPECT_EQ(TCollectionRegistry::FindItem("note1"), nullptr);
    EXPECT_EQ(TCollectionRegistry::FindCollection("gems"), nullptr);
}

TEST_F(CollectionsTest, NoteCollectionTakesThePictureAndDimsUntilFound) {
    // The id names a collection, whose picture replaces the texture; nothing in "letters" is
    // found, so the factor is 0.3.
    auto dim = LoadKind<TNoteCollectionObject>("<o id=\"letters\" name=\"own\"/>");
    EXPECT_EQ(dim->mTextureName, "pics/letters");
    EXPECT_FLOAT_EQ(dim->mAlphaFactor, 0.3f);
    dim->LoadGraphics();
    EXPECT_FLOAT_EQ(dim->mAlpha, 0.3f);
    dim->SetAlpha(0.5f);
    // 0.5 times the factor 0.3 gives 0.15.
    EXPECT_FLOAT_EQ(dim->mAlpha, 0.15f);
    auto bright = LoadKind<TNoteCollectionObject>("<o id=\"gems\"/>");
    EXPECT_FLOAT_EQ(bright->mAlphaFactor, 1.0f);
    bright->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(bright->mAlpha, 0.5f);
    // 1.5 is out of range and is ignored, so the alpha stays at 0.5.
    bright->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(bright->mAlpha, 0.5f);

    TCollectionRegistry::Install(nullptr);
    auto none = LoadKind<TNoteCollectionObject>("<o id=\"gems\" name=\"own\"/>");
    // With no record, the texture falls back to "textures/" plus the name, and the alpha stays 0
    // through loads and sets.
    EXPECT_EQ(none->mTextureName, "textures/own");
    none->LoadGraphics();
    EXPECT_EQ(none->mAlpha, 0.0f);
    none->SetAlpha(1.0f);
    EXPECT_EQ(none->mAlpha, 0.0f);
    TBaseBuffer own;
    none->SaveState(own);
    TBaseBuffer plain;
    none->TObject::SaveState(plain);
    // A note collection saves nothing beyond the base object record.
    EXPECT_EQ(own.Bytes(), plain.Bytes());
}

TEST_F(CollectionsTest, NoteItemScalesAlphaAndFadesItsLabelProportionally) {
    // gem2 is not found and is worth 20, which gives the dim factor and the label "20 points"
    // placed at tx.
    auto note = LoadKind<TNoteCollectionItemObject>(
        "<o id=\"gem2\" text_alpha_time=\"1\" tx=\"3\" ty=\"4\"/>");
    EXPECT_EQ(note->mTextureName, "pics/gem2");
    EXPECT_TRUE(note->mCheckOnlyBounds);
    EXPECT_EQ(note->GetLabel().GetText(), L"20 points");
    EXPECT_EQ(note->GetLabel().GetX(), 3);
    note->SetAlpha(1.0f);
    EXPECT_FLOAT_EQ(note->mAlpha, 0.3f);
    note->SetAlpha(4.0f); // 1.2 is out of range: ignored
    EXPECT_FLOAT_EQ(note->mAlpha, 0.3f);
    // Not found: hovering shows no label.
    note->OnMouseEnter(0, 0);
    // A label is shown only for a found item.
    note->Update(0.5f);
    EXPECT_EQ(note->GetLabel().mAlpha, 0.0f);

    note->mRecord->found = true;
    note->OnMouseEnter(0, 0);
    note->Update(0.5f);
    // Halfway through the one-second fade, the label alpha is 0.5.
    EXPECT_FLOAT_EQ(note->GetLabel().mAlpha, 0.5f);
    // Leaving halfway fades out from there in half the time.
    note->OnMouseLeave(0, 0);
    EXPECT_FLOAT_EQ(note->mLabelFade.mDuration, 0.5f);
    note->Update(0.25f);
    EXPECT_FLOAT_EQ(note->GetLabel().mAlpha, 0.25f);
    note->OnMouseEnter(0, 0);
    // Re-entering at 0.25 leaves 0.75 still to rise at one unit per second, so the fade in lasts
    // 0.75.
    EXPECT_FLOAT_EQ(note->mLabelFade.mDuration, 0.75f);

    auto quick = LoadKind<TNoteCollectionItemObject>("<o id=\"gem1\" text_alpha_time=\"0\"/>");
    quick->mRecord->found = true;
    quick->OnMouseEnter(0, 0);
    // With a zero fade time, the label reaches full alpha on an update of zero length.
    quick->Update(0.0f);
    EXPECT_EQ(quick->GetLabel().mAlpha, 1.0f);
}

TEST_F(CollectionsTest, NotesKeepTheirDimmingWhenTheirPicturesComeBack) {
    // Each picture reload multiplied the factor in again: 0.3, 0.09, 0.027...
    auto collection = LoadKind<TNoteCollectionObject>("<o id=\"letters\" a=\"0.5\"/>");
    auto item = LoadKind<TNoteCollectionItemObject>("<o id=\"gem2\"/>");
    for (TObject* note : std::vector<TObject*>{collection.get(), item.get()}) {
        const float expected = note == collection.get() ? 0.15f : 0.3f;
        // Reloading three times keeps the same alpha, so the factor does not compound.
        for (int reload = 0; reload < 3; ++reload) {
            note->LoadGraphics();
            EXPECT_FLOAT_EQ(note->mAlpha, expected) << note->mName << " reload " << reload;
            note->ReleaseGraphics();
        }
        // An alpha set between reloads is the one scaled afterwards.
        note->SetAlpha(0.8f);
        // 0.8 x 0.3 = 0.24, and a second load without a release leaves it unchanged.
        note->LoadGraphics();
        EXPECT_FLOAT_EQ(note->mAlpha, 0.24f) << note->mName;
        note->LoadGraphics();
        EXPECT_FLOAT_EQ(note->mAlpha, 0.24f) << note->mName;
    }
}

TEST_F(CollectionsTest, NoteItemWithoutARecordIsTransparent) {
    TCollectionRegistry::Install(nullptr);
    auto note = LoadKind<TNoteCollectionItemObject>("<o id=\"gem2\" name=\"own\"/>");
    // With no registry, the item has no record, so it gets the fallback texture, an empty label
    // and zero alpha, and shows no label on hover.
    EXPECT_EQ(note->mRecord, nullptr);
    EXPECT_EQ(note->mTextureName, "textures/own");
    EXPECT_EQ(note->GetLabel().GetText(), L"");
    note->LoadGraphics();
    EXPECT_EQ(note->mAlpha, 0.0f);
    note->OnMouseEnter(0, 0);
    note->Update(1.0f);
    EXPECT_EQ(note->GetLabel().mAlpha, 0.0f);
}

// Records each host call as a string; the duration is cut to three characters, so 0.500000 becomes
// "0.5".
class RecordingEffectHost : public TCollectionEffectHost {
public:
    void StartCollectionEffect(int x, int y, const std::string& image, float duration,
                               const std::string& doneMessage, int points,
                               const std::string& itemId) override {
        calls.push_back("start " + std::to_string(x) + "," + std::to_string(y) + " " + image + " " +
                        std::to_string(duration).substr(0, 3) + " " + doneMessage + " " +
                        std::to_string(points) + " " + itemId);
    }
    void OnCollectionEffectDone(const std::string& itemId) override {
        calls.push_back("done " + itemId);
    }

    std::vector<std::string> calls;
};

// A 21 x 10 box at (11, 20), hit on bounds only, so (15, 25) lies inside it.
std::unique_ptr<TCollectionItemObject> Item(const std::string& iid) {
    auto item = LoadKind<TCollectionItemObject>("<o id=\"i\" iid=\"" + iid +
                                                "\" x=\"11\" y=\"20\" name=\"pics/gem\"/>");
    item->mWidth = 21.0f;
    item->mHeight = 10.0f;
    item->mCheckOnlyBounds = true;
    return item;
}

TEST_F(CollectionsTest, PressFindsTheItemOnceScoresAndHides) {
    RecordingEffectHost host;
    TCollectionEffectHost::Install(&host);
    SoundRecorder& sounds = mSceneSounds;
    auto item = Item("gem2");
    EXPECT_EQ(item->mCursor, "active");
    FakeTool tool("key");
    TObjectMouseEvent withTool = EventAt(15, 25, &tool);
    // A press with a tool is refused: the item is not found and nothing is scored.
    EXPECT_FALSE(item->OnMouseDown(&withTool));
    EXPECT_FALSE(TCollectionRegistry::FindItem("gem2")->found);
    EXPECT_EQ(mSceneHost.mScore, 0);

    TObjectMouseEvent press = EventAt(15, 25);
    // A plain press finds gem2, scores its 20 points, hides the item and plays the catch sound.
    EXPECT_TRUE(item->OnMouseDown(&press));
    EXPECT_TRUE(TCollectionRegistry::FindItem("gem2")->found);
    EXPECT_EQ(mSceneHost.mScore, 20);
    EXPECT_FALSE(item->IsVisible());
    EXPECT_NE(std::find(sounds.sounds.begin(), sounds.sounds.end(), "play collection_item_catch"),
              sounds.sounds.end());
    ASSERT_EQ(host.calls.size(), 1u);
    // 21,25 is the box centre: 11 + 21/2 = 21.5 cut to 21, and 20 + 10/2 = 25.
    EXPECT_EQ(host.calls[0].substr(0, 12), "start 21,25 ");
    // The effect lasts 0.5 and ends with "CollectionEffectDone" plus the item id, followed by the
    // points and the id.
    EXPECT_NE(host.calls[0].find(" 0.5 CollectionEffectDonegem2 20 gem2"), std::string::npos);
    // Hidden: a second press is not taken.
    EXPECT_FALSE(item->OnMouseDown(&press));
    EXPECT_EQ(mSceneHost.mScore, 20);
}

TEST_F(CollectionsTest, ClosingMessageOfItsOwnEffectReachesTheHost) {
    RecordingEffectHost host;
    TCollectionEffectHost::Install(&host);
    auto item = Item("gem1");
    // Loading the item subscribes it to its own done message.
    ASSERT_TRUE(TMessageManager::Instance()->FindListenerList("CollectionEffectDonegem1"));
    TMessageManager::Instance()->PostMessage("CollectionEffectDonegem2", 0.0f);
    TMessageManager::Instance()->Update(0.1f);
    // Another item's done message does not reach the host.
    EXPECT_TRUE(host.calls.empty());
    TMessageManager::Instance()->PostMessage("CollectionEffectDonegem1", 0.0f);
    TMessageManager::Instance()->Update(0.1f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"done gem1"});
    item.reset(); // unsubscribes
    TMessageManager::Instance()->PostMessage("CollectionEffectDonegem1", 0.0f);
    TMessageManager::Instance()->Update(0.1f);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(CollectionsTest, AReloadedItemListensForItsCurrentItemOnly) {
    RecordingEffectHost host;
    TCollectionEffectHost::Install(&host);
    auto item = Item("gem1");
    // Reloading twice with a new id drops the old subscription and leaves exactly one listener for
    // gem2.
    scenetest::LoadObject(*item, "<o id=\"i\" iid=\"gem2\"/>");
    scenetest::LoadObject(*item, "<o id=\"i\" iid=\"gem2\"/>");
    EXPECT_FALSE(TMessageManager::Instance()->FindListenerList("CollectionEffectDonegem1"));
    auto list = TMessageManager::Instance()->FindListenerList("CollectionEffectDonegem2");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Listeners().size(), 1u);
    TMessageManager::Instance()->PostMessage("CollectionEffectDonegem2", 0.0f);
    TMessageManager::Instance()->Update(0.1f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"done gem2"});
}

TEST_F(CollectionsTest, WithoutRecordOrEffectHost) {
    auto unknown = Item("nothing");
    TObjectMouseEvent press = EventAt(15, 25);
    // An unknown iid has no record, so the press is refused and the item stays visible.
    EXPECT_FALSE(unknown->OnMouseDown(&press));
    EXPECT_TRUE(unknown->IsVisible());
    // No effect host: the item is still found and hidden.
    auto item = Item("note1");
    EXPECT_TRUE(item->OnMouseDown(&press));
    EXPECT_FALSE(item->IsVisible());
    EXPECT_EQ(mSceneHost.mScore, 10);
}

} // namespace
