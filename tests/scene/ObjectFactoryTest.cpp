/*
 * Checks the factory that turns a kind name from scene data into a new object.
 * RegisterSceneObjectKinds fills a TBaseObjectFactory, and Create builds an object by name. A
 * static kind table, read through FindKind and Kinds, fixes each name's type code and movable
 * flag. Register accepts a maker only for a table name and only once, and Create logs a table name
 * with no maker once and returns null. The program-wide TObjectFactory is filled and cleared the
 * same way, and the sound and dialog objects the factory builds are checked for how they behave
 * when shown, locked and restored.
 */
#include "engine/scene/ObjectFactory.h"

#include "engine/core/BaseBuffer.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/DialogObject.h"
#include "engine/scene/ParticleObject.h"
#include "engine/scene/SoundObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

using namespace scenetest;

// Each case is checked twice: once against the object Create builds, and once against the static
// table entry for the name. At the end, the set of tested names must equal the set of
// registrations.
TEST(ObjectFactory, EveryRegisteredNameMakesItsKindWithItsCode) {
    TBaseObjectFactory factory;
    RegisterSceneObjectKinds(factory);
    // Every name registered so far, with its code and whether it is always movable.
    const struct {
        const char* name;
        int code;
        bool movable;
    } cases[] = {
        {"", 0, false},
        {"cadrobj", 18, false},
        {"particle", 47, false},
        {"sound_obj", 54, false},
        {"dialog_obj", 56, false},
        {"hidden", 1, false},
        {"switcher", 2, false},
        {"doublescore", 67, false},
        {"labyrinth_object", 26, false},
        {"cloud", 0, false},
        {"morph_obj", 51, false},
        {"double_morph_obj", 51, false},
        {"morph_obj2", 52, false},
    };
    // The empty name is left out of this set because it has no table entry; it is checked by its
    // dynamic type at the end.
    std::set<std::string> tested;
    for (const auto& c : cases) {
        std::unique_ptr<TObject> object = factory.Create(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->GetType(), c.code) << c.name;
        EXPECT_EQ(object->IsMovable(), c.movable) << c.name;
        // FindKind is static, so the table lookup does not depend on what this factory instance
        // registered.
        if (*c.name != '\0') {
            const TObjectKindInfo* kind = TBaseObjectFactory::FindKind(c.name);
            ASSERT_NE(kind, nullptr) << c.name;
            EXPECT_EQ(kind->code, c.code) << c.name;
            EXPECT_EQ(kind->movable, c.movable) << c.name;
            tested.insert(c.name);
        }
    }
    // The table above covers every registration: a new kind must join it.
    const auto names = factory.RegisteredNames();
    // Comparing sets ignores order, so the check fails only when a registered name has no case or
    // a case has no registration.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), tested);
    // typeid on the dereferenced result reads the dynamic type: the empty name yields a base
    // TObject, not a subclass.
    EXPECT_EQ(typeid(*factory.Create("")), typeid(TObject));
}

// Name matching is exact: a change of case, a trailing space or a lone space finds nothing.
// "slider" is in the table but has no maker after scene registration.
TEST(ObjectFactory, UnregisteredAndUnknownNamesGiveNull) {
    TBaseObjectFactory factory;
    RegisterSceneObjectKinds(factory);
    for (const char* name : {"Switcher", "switcher ", "cadrObj", "slider", "unknown", " "}) {
        EXPECT_EQ(factory.Create(name), nullptr) << name;
    }
}

TEST(ObjectFactory, AMissingKindIsLoggedOnceWhenDataAsksForIt) {
    korvtest::LogCapture log;
    TBaseObjectFactory factory;
    RegisterSceneObjectKinds(factory);
    // The same missing kind is asked for three times, yet exactly one log line may name it, so a
    // repeated request must not log again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(factory.Create("slider"), nullptr);
    }
    int lines = 0;
    for (const auto& line : log.Lines()) {
        lines +=
            line.find("Object type slider has no registered kind") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

// Names can share a code: light_obj and fading_video are both 58, and group and fgroup are both
// 42. A code therefore does not lead back to a single name.
TEST(ObjectFactory, TableHoldsAliasesAndSharedCodes) {
    const auto* light = TBaseObjectFactory::FindKind("light_obj");
    const auto* fading = TBaseObjectFactory::FindKind("fading_video");
    ASSERT_TRUE(light && fading);
    EXPECT_EQ(light->code, 58);
    EXPECT_EQ(fading->code, 58);
    EXPECT_EQ(TBaseObjectFactory::FindKind("group")->code, 42);
    EXPECT_EQ(TBaseObjectFactory::FindKind("fgroup")->code, 42);
    EXPECT_EQ(TBaseObjectFactory::FindKind("cloud")->code, 0);
    EXPECT_EQ(TBaseObjectFactory::Kinds().size(), 89u);
    int movable = 0;
    std::set<std::string> names;
    for (const auto& kind : TBaseObjectFactory::Kinds()) {
        movable += kind.movable ? 1 : 0;
        names.insert(kind.name);
    }
    EXPECT_EQ(movable, 15);
    // Equal counts mean that none of the 89 table names appears twice.
    EXPECT_EQ(names.size(), TBaseObjectFactory::Kinds().size());
}

// A later layer may add a maker for a table name that scene registration left out. A second maker
// for the same name, or one for a name outside the table, is refused and logged.
TEST(ObjectFactory, LaterLayersRegisterOnlyKnownKindsOnce) {
    korvtest::LogCapture log;
    TBaseObjectFactory factory;
    RegisterSceneObjectKinds(factory);
    EXPECT_TRUE(factory.Register("slider", [] { return std::make_unique<TObject>(); }));
    EXPECT_NE(factory.Create("slider"), nullptr);
    EXPECT_FALSE(factory.Register("slider", [] { return std::make_unique<TObject>(); }));
    EXPECT_TRUE(log.Contains("Object type slider registered twice"));
    EXPECT_FALSE(factory.Register("sliderx", [] { return std::make_unique<TObject>(); }));
    EXPECT_TRUE(log.Contains("Object type sliderx is not a known kind"));
}

// Instance hands back one shared object, so this test leaves it cleared for any later user of the
// singleton.
TEST(ObjectFactory, ProgramFactoryIsFilledAtStartAndEmptiedAtShutdown) {
    TObjectFactory& factory = TObjectFactory::Instance();
    EXPECT_EQ(&factory, &TObjectFactory::Instance());
    RegisterSceneObjectKinds(factory);
    EXPECT_NE(factory.Create("particle"), nullptr);
    factory.Clear();
    EXPECT_EQ(factory.Create("particle"), nullptr);
    // The empty name still builds after Clear, so it does not depend on the cleared registrations.
    EXPECT_NE(factory.Create(""), nullptr);
}

// A locked sound object stays silent when shown. Afterwards Unlock sends a play, while Lock and
// OnHide each send a stop, even the second stop in a row.
TEST(SoundObject, PlaysWhileShownAndUnlocked) {
    SoundRecorder recorder;
    TSoundObject object;
    LoadObject(object, R"(<object id="waves" locked="1"/>)");
    ASSERT_TRUE(object.mLocked);
    object.OnShow();
    EXPECT_TRUE(recorder.sounds.empty());
    object.Unlock();
    object.Lock();
    object.OnHide();
    EXPECT_EQ(recorder.sounds,
              (std::vector<std::string>{"play waves", "stop waves", "stop waves"}));
    recorder.sounds.clear();
    object.Unlock();
    // Both calls send a play, so a second play is issued without checking whether the sound is
    // already playing.
    object.OnShow();
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"play waves", "play waves"}));
}

// A writer dialog is saved and a fresh reader is restored from those bytes and then shown. The
// reader presses itself only when the writer was activated and its click range was still open.
TEST(DialogObject, PressesItselfOnShowAfterActivationWhileItsRangeIsOpen) {
    const struct {
        const char* name;
        bool activated;
        bool rangeOpen;
        bool pressed;
    } cases[] = {
        {"activated, open", true, true, true},
        {"activated, closed", true, false, false},
        {"not activated", false, true, false},
    };
    for (const auto& c : cases) {
        RecordingListener listener;
        TDialogObject writer;
        LoadObject(writer, R"(<object id="talk" w="20" h="20" cob="1"/>)");
        writer.SetPosition(10.0f, 10.0f, false);
        if (c.activated) {
            writer.ActivateAt(0, 0, 0);
        }
        if (!c.rangeOpen) {
            // The closed range reaches the reader only through the saved record, since the reader
            // never calls this itself.
            writer.SetClickLimitReached();
        }
        TBaseBuffer plain, withByte;
        writer.TObject::SaveState(plain);
        writer.SaveState(withByte);
        // Calling TObject::SaveState explicitly gives the base record length, and the dialog adds
        // exactly one byte to it.
        EXPECT_EQ(withByte.ByteCount(), plain.ByteCount() + 1) << c.name;

        TDialogObject reader;
        LoadObject(reader, R"(<object id="talk" w="20" h="20" cob="1"/>)");
        reader.SetPosition(10.0f, 10.0f, false);
        reader.SetObjectListener(&listener);
        reader.LoadState(withByte);
        EXPECT_EQ(reader.mActivated, c.activated) << c.name;
        reader.OnShow();
        const bool clicked = std::find(listener.calls.begin(), listener.calls.end(),
                                       "clicked talk") != listener.calls.end();
        EXPECT_EQ(clicked, c.pressed) << c.name;
        // A press drops the test alpha to 0, hides the reader and counts one click, taking mClicks
        // from -1 to 0.
        EXPECT_EQ(reader.mTestAlpha == 0, c.pressed) << c.name;
        if (c.pressed) {
            EXPECT_FALSE(reader.IsVisible()) << c.name;
            EXPECT_EQ(reader.mClicks, 0) << c.name;
        }
    }
}

} // namespace
