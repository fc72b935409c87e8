#include "engine/core/File.h"
#include "engine/objects/ArcMoverObject.h"
#include "engine/objects/AsterixObject.h"
#include "engine/objects/BlendingObject.h"
#include "engine/objects/LightObject.h"
#include "engine/objects/MovingClockArrowObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/objects/ShowSequenceObject.h"
#include "engine/rooms/Room.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/rooms/RoomsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What of a decoration shows that it moves or changes.
struct Look {
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 0.0f;
    float angle = 0.0f;
    std::set<std::string> shownChildren;
};

Look LookOf(TObject& object) {
    // The angle drawn: the sprite's.
    const float angle = object.mSprite ? object.mSprite->GetAngle() : object.GetAngle();
    Look look{object.mX, object.mY, object.mAlpha, angle, {}};
    for (const auto& child : object.mChildren) {
        if (child && child->IsVisible()) {
            look.shownChildren.insert(child->mName);
        }
    }
    return look;
}

void EveryObject(TObject& object, const std::function<void(TObject&)>& visit) {
    visit(object);
    for (const auto& child : object.mChildren) {
        if (child) {
            EveryObject(*child, visit);
        }
    }
}

// The shipped backdrop room of the main menu, loaded the way the menu loads
// it, with every object kind of the game registered.
class MainMenuBackdropTest : public ::testing::Test {
protected:
    MainMenuBackdropTest() {
        RegisterObjectKinds(TObjectFactory::Instance());
        SetAssetsRoot(korvtest::DemoAssetsRoot());
        room = LoadRoom("mainmenu.xml");
        room->mOpen = true;
        room->Show();
    }

    roomtest::RoomEnvironment env;
    korvtest::SoftwareCanvas canvas{1366, 768};
    roomtest::SoundSpy sound;
    korvtest::LogCapture log;
    std::unique_ptr<TRoom> room;
};

TEST_F(MainMenuBackdropTest, EveryPictureItNamesIsShipped) {
    int pictures = 0;
    for (const auto& top : room->GetObjects()) {
        EveryObject(*top, [&pictures](TObject& object) {
            if (object.mTextureName.empty()) {
                return;
            }
            SCOPED_TRACE(object.mTextureName);
            ++pictures;
            ASSERT_NE(object.mSprite, nullptr);
            EXPECT_NE(object.mSprite->GetTexturePtr(), nullptr);
            EXPECT_EQ(object.mDrawZ, 0);
        });
    }
    // The sky, two clouds, the lamp and the decorations' eight.
    EXPECT_EQ(pictures, 12);
    EXPECT_FALSE(log.Contains("skipped"));
    EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(MainMenuBackdropTest, EachDecorationKindIsBuiltAndMovesAsItDraws) {
    struct Case {
        const char* id;
        int type;
        std::function<bool(TObject*)> isKind;
        // What has to differ between the first look and a later one.
        std::function<bool(const Look&, const Look&)> changed;
    };
    const auto moved = [](const Look& a, const Look& b) { return a.x != b.x || a.y != b.y; };
    const auto faded = [](const Look& a, const Look& b) { return a.alpha != b.alpha; };
    const auto turned = [](const Look& a, const Look& b) { return a.angle != b.angle; };
    const Case cases[] = {
        {"window", TLightObject::kType,
         [](TObject* o) { return dynamic_cast<TLightObject*>(o) != nullptr; }, faded},
        {"star", TAsterixObject::kType,
         [](TObject* o) { return dynamic_cast<TAsterixObject*>(o) != nullptr; }, turned},
        {"aurora", TBlendingObject::kType,
         [](TObject* o) { return dynamic_cast<TBlendingObject*>(o) != nullptr; }, faded},
        {"firefly", TArcMoverObject::kType,
         [](TObject* o) { return dynamic_cast<TArcMoverObject*>(o) != nullptr; }, moved},
        {"shooting_stars", 0,
         [](TObject* o) { return dynamic_cast<TShowSequenceObject*>(o) != nullptr; },
         [](const Look& a, const Look& b) { return a.shownChildren != b.shownChildren; }},
        {"clock_hand", TMovingClockArrowObject::kType,
         [](TObject* o) { return dynamic_cast<TMovingClockArrowObject*>(o) != nullptr; }, turned},
    };
    std::vector<TObject*> objects;
    std::vector<Look> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TObject* object = room->FindObject(c.id);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isKind(object));
        EXPECT_EQ(object->GetType(), c.type);
        objects.push_back(object);
        first.push_back(LookOf(*object));
    }
    // Ten seconds at sixty frames, drawn every sixth: each has changed at some
    // frame, the aurora has bloomed, and every shooting star has shown.
    std::vector<bool> seenChange(objects.size(), false);
    std::set<std::string> meteorsShown;
    float brightestAurora = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        room->Update(1.0f / 60.0f);
        if (frame % 6 == 0) {
            canvas.Clear();
            room->DrawBackLayer();
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Look now = LookOf(*objects[i]);
            seenChange[i] = seenChange[i] || cases[i].changed(first[i], now);
        }
        const Look meteors = LookOf(*room->FindObject("shooting_stars"));
        meteorsShown.insert(meteors.shownChildren.begin(), meteors.shownChildren.end());
        // Never more than one shooting star at a time.
        EXPECT_LE(meteors.shownChildren.size(), 1u);
        brightestAurora = std::max(brightestAurora, room->FindObject("aurora")->mAlpha);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_TRUE(seenChange[i]) << cases[i].id;
    }
    EXPECT_EQ(meteorsShown, (std::set<std::string>{"meteor1", "meteor2", "meteor3"}));
    EXPECT_GT(brightestAurora, 0.9f);
    EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(MainMenuBackdropTest, DecorationsKeepOnGoingAndTheAuroraBloomsOnEveryShow) {
    TObject* aurora = room->FindObject("aurora");
    TObject* firefly = room->FindObject("firefly");
    TObject* hand = room->FindObject("clock_hand");
    ASSERT_NE(aurora, nullptr);
    ASSERT_NE(firefly, nullptr);
    ASSERT_NE(hand, nullptr);
    // Two minutes on the aurora rests unseen; the firefly still flies and the
    // hand still ticks.
    for (int frame = 0; frame < 120 * 30; ++frame) {
        room->Update(1.0f / 30.0f);
    }
    EXPECT_EQ(aurora->mAlpha, 0.0f);
    const float startX = firefly->mX;
    const float startY = firefly->mY;
    const float startAngle = hand->GetAngle();
    bool flew = false;
    for (int frame = 0; frame < 3 * 30; ++frame) {
        room->Update(1.0f / 30.0f);
        flew = flew || firefly->mX != startX || firefly->mY != startY;
    }
    EXPECT_TRUE(flew);
    EXPECT_NE(hand->GetAngle(), startAngle);

    // The menu comes back: the aurora blooms to full and fades away again.
    room->Hide();
    room->Show();
    float highest = 0.0f;
    for (int frame = 0; frame < 17 * 30; ++frame) {
        room->Update(1.0f / 30.0f);
        highest = std::max(highest, aurora->mAlpha);
    }
    EXPECT_GT(highest, 0.95f);
    EXPECT_EQ(aurora->mAlpha, 0.0f);
}

// The menu keeps the same time at 30, 60 and 144 frames a second: after a
// minute and a half second the seconds hand has ticked sixty times, and the
// firefly, the star, the clouds, the shooting stars and the lamp's frames
// stand where they do at sixty frames.
TEST_F(MainMenuBackdropTest, DecorationsKeepTimeAtEveryFrameRate) {
    struct Seen {
        int ticks = 0;
        float hand = 0.0f;
        Look firefly;
        Look star;
        Look cloud;
        Look meteors;
        int lampFrame = 0;
        // The dial as drawn, around the hand's pivot.
        std::vector<uint32_t> dial;
    };
    const auto run = [this](int rate) {
        std::unique_ptr<TRoom> menu = LoadRoom("mainmenu.xml");
        menu->mOpen = true;
        menu->Show();
        auto* hand = dynamic_cast<TMovingClockArrowObject*>(menu->FindObject("clock_hand"));
        EXPECT_NE(hand, nullptr);
        Seen seen;
        if (hand == nullptr) {
            return seen;
        }
        int division = hand->mDivision;
        for (int frame = 0; frame < 60 * rate + rate / 2; ++frame) {
            menu->Update(1.0f / static_cast<float>(rate));
            seen.ticks += hand->mDivision != division ? 1 : 0;
            division = hand->mDivision;
        }
        seen.hand = LookOf(*hand).angle;
        seen.firefly = LookOf(*menu->FindObject("firefly"));
        seen.star = LookOf(*menu->FindObject("star"));
        seen.cloud = LookOf(*menu->FindObject("cloud"));
        seen.meteors = LookOf(*menu->FindObject("shooting_stars"));
        seen.lampFrame = menu->FindObject("lamp")->mStartFrame;
        canvas.Clear();
        menu->DrawBackLayer();
        for (int y = 404 - 50; y < 404 + 50; ++y) {
            for (int x = 10; x < 110; ++x) {
                seen.dial.push_back(canvas.At(x, y));
            }
        }
        return seen;
    };
    const Seen base = run(60);
    EXPECT_EQ(base.ticks, 60);
    for (int rate : {30, 60, 144}) {
        SCOPED_TRACE(rate);
        const Seen seen = run(rate);
        EXPECT_EQ(seen.ticks, 60);
        EXPECT_NEAR(seen.hand, base.hand, 0.001f);
        EXPECT_NEAR(seen.firefly.x, base.firefly.x, 2.0f);
        EXPECT_NEAR(seen.firefly.y, base.firefly.y, 2.0f);
        EXPECT_NEAR(seen.star.angle, base.star.angle, 0.02f);
        EXPECT_NEAR(seen.cloud.x, base.cloud.x, 2.0f);
        EXPECT_EQ(seen.meteors.shownChildren, base.meteors.shownChildren);
        EXPECT_EQ(seen.lampFrame, base.lampFrame);
        EXPECT_TRUE(seen.dial == base.dial) << "the drawn hand points elsewhere";
    }
}

} // namespace
