/*
 * Loads a demo scene file with one of each scene kind and runs it frame by frame on the software
 * renderer. SetUp walks the root's children and builds objects and their nested objects through
 * the object factory. It also builds trajectory movers, event generators and effectors. It then
 * offers each effector to the objects until one binds it. The generator listener restarts every
 * mover whose id matches the generator that fired. Frame advances one tick in a fixed order,
 * updates before draws, and the global trajectory library lives from SetUp to TearDown.
 */
#include "engine/core/XmlReader.h"
#include "engine/graphics/EventGenerator.h"
#include "engine/graphics/Trajectory.h"
#include "engine/graphics/TrajectoryMoverCadrImage2.h"
#include "engine/scene/CloudsObject.h"
#include "engine/scene/Effector.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/LabyrinthObject.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// Restarts the scenery whose id equals the generator's, as the mystery-lands board does.
class RestartScenery final : public TEventGeneratorListener {
public:
    // Every event is counted. Each mover with the generator's id is restarted, so several may
    // restart at once or none at all. movers must already point at the list before the first
    // generator update.
    void OnGenerateEvent(TEventGenerator* generator) override {
        ++events;
        for (auto* mover : *movers) {
            if (mover->mId == generator->mId) {
                mover->Start();
            }
        }
    }
    // Stays null until the end of SetUp, when it is pointed at the fixture's moverList.
    std::vector<TrajectoryMoverCadrImage2*>* movers = nullptr;
    int events = 0;
};

// Builds the demo set the way a space and the board would: objects (and their
// nested objects) through the factory, effectors bound by name, movers and generators.
class SceneKindsDemo : public testing::Test {
protected:
    // The global trajectory library is loaded before any element is parsed. The root's folder
    // attribute is passed to every object, and tags other than the four handled ones are skipped.
    void SetUp() override {
        ASSERT_TRUE(TTrajectoryLibrary::Global().Load("trajectories.dat"));
        RegisterSceneObjectKinds(objectKinds);
        RegisterSceneEffectorKinds(effectorKinds);
        mDocument = std::make_unique<TXmlFile>("scene/demo_kinds.xml");
        TiXmlElement* root = mDocument->Root();
        ASSERT_NE(root, nullptr);
        const std::string folder = GetStringAttribute(root, "folder", "");
        for (TiXmlElement* e = root->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            const std::string tag = e->Value();
            if (tag == "object") {
                std::unique_ptr<TObject> object = Build(e, folder);
                ASSERT_NE(object, nullptr) << GetStringAttribute(e, "type", "");
                // byName is keyed by name, so a later object with the same name replaces the
                // earlier entry. Both objects stay owned in objects.
                byName[object->mName] = object.get();
                objects.push_back(std::move(object));
            } else if (tag == "mover") {
                auto mover = std::make_unique<TrajectoryMoverCadrImage2>();
                mover->LoadFromXml(e);
                // moverList keeps raw pointers in the same order as movers, for the listener and
                // for tests that read a mover by index.
                moverList.push_back(mover.get());
                movers.push_back(std::move(mover));
            } else if (tag == "gener") {
                auto generator = std::make_unique<TEventGenerator>();
                generator->LoadFromXml(e);
                generator->mListener = &restarter;
                generators.push_back(std::move(generator));
            } else if (tag == "effector") {
                std::unique_ptr<TEffector> effector =
                    effectorKinds.Create(GetStringAttribute(e, "type", ""));
                ASSERT_NE(effector, nullptr) << GetStringAttribute(e, "type", "");
                effector->LoadFromXml(e);
                effectors.push_back(std::move(effector));
            }
        }
        // Set after the loop because moverList only becomes complete there. Generators have not
        // updated yet, so no event can arrive before this point.
        restarter.movers = &moverList;
        for (auto& effector : effectors) {
            bool bound = false;
            for (auto& object : objects) {
                // The || short-circuits, so once one top-level object accepts the effector, later
                // objects are not offered it.
                bound = bound || object->BindEffector(effector.get());
            }
            EXPECT_TRUE(bound) << effector->GetName();
        }
    }
    // The document is released before the shared library is cleared, leaving no state behind for
    // the next test.
    void TearDown() override {
        mDocument.reset();
        TTrajectoryLibrary::Global().Clear();
    }

    // Returns null for an unknown type. The owner is set to the fake space before LoadFromXml
    // runs. Each nested "object" child is built recursively with the same folder, registered by
    // name and added as a child; a nested child with an unknown type is dropped. InitChildren runs
    // only after every child has been added.
    std::unique_ptr<TObject> Build(const TiXmlElement* element, const std::string& folder) {
        std::unique_ptr<TObject> object =
            objectKinds.Create(GetStringAttribute(element, "type", ""));
        if (!object) {
            return nullptr;
        }
        object->mOwner = &space;
        object->LoadFromXml(element, folder);
        for (const TiXmlElement* child = element->FirstChildElement("object"); child != nullptr;
             child = child->NextSiblingElement("object")) {
            std::unique_ptr<TObject> nested = Build(child, folder);
            if (nested) {
                byName[nested->mName] = nested.get();
                object->AddChild(std::move(nested));
            }
        }
        object->InitChildren();
        return object;
    }

    // Object updates come first, then movers, then generators. A generator event therefore
    // restarts a mover after that mover has already updated this tick. Objects draw before movers,
    // so movers paint on top.
    void Frame(float dt) {
        for (auto& object : objects) {
            object->Update(dt);
        }
        for (auto& mover : movers) {
            mover->Update(dt);
        }
        for (auto& generator : generators) {
            generator->Update(dt);
        }
        for (auto& object : objects) {
            object->Draw(1.0f);
        }
        for (auto& mover : movers) {
            mover->Draw(1.0f);
        }
    }

    SoundRecorder sounds;
    // This fake space is the owner of every object Build creates.
    FakeSpace space{"demo"};
    TBaseObjectFactory objectKinds;
    TBaseEffectorsFactory effectorKinds;
    RestartScenery restarter;
    std::vector<std::unique_ptr<TObject>> objects;
    std::map<std::string, TObject*> byName;
    std::vector<std::unique_ptr<TrajectoryMoverCadrImage2>> movers;
    std::vector<TrajectoryMoverCadrImage2*> moverList;
    std::vector<std::unique_ptr<TEventGenerator>> generators;
    std::vector<std::unique_ptr<TEffector>> effectors;

private:
    std::unique_ptr<TXmlFile> mDocument;
};

// Each named object must exist once and report the listed type. The demo file must also give 2
// movers, 1 generator, 6 effectors, a 3 × 5 maze with a wall at row 0 column 2, and a "wave" path
// in the global library.
TEST_F(SceneKindsDemo, EveryKindLoadsWithItsType) {
    const std::map<std::string, int> types = {
        {"sky", 0},      {"beacon", 1},        {"reveal", 1},         {"lever", 2}, {"bonus", 67},
        {"lantern", 51}, {"lantern_pair", 51}, {"lantern_turns", 52}, {"maze", 26}, {"ball", 18},
    };
    for (const auto& [name, type] : types) {
        ASSERT_EQ(byName.count(name), 1u) << name;
        EXPECT_EQ(byName[name]->GetType(), type) << name;
    }
    EXPECT_EQ(movers.size(), 2u);
    EXPECT_EQ(generators.size(), 1u);
    EXPECT_EQ(effectors.size(), 6u);
    auto* maze = dynamic_cast<TLabyrinthObject*>(byName["maze"]);
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->GetRows(), 3);
    EXPECT_EQ(maze->GetCols(), 5);
    EXPECT_TRUE(maze->IsWall(0, 2));
    EXPECT_NE(TTrajectoryLibrary::FindGlobal("wave"), nullptr);
}

// The maze uses 32-pixel cells with its top edge at y = 260. Cell (0, 0) therefore has its centre
// at (16, 276), where the ball starts.
TEST_F(SceneKindsDemo, RunsDrawsAndPlaysOnTheSoftwareRenderer) {
    korvtest::SoftwareCanvas canvas(480, 400);
    for (auto& object : objects) {
        object->LoadGraphics();
        object->OnShow();
    }
    auto* sky = dynamic_cast<TCloudsObject*>(byName["sky"]);
    ASSERT_NE(sky, nullptr);
    auto* maze = dynamic_cast<TLabyrinthObject*>(byName["maze"]);
    ASSERT_NE(maze->GetBall(), nullptr);
    EXPECT_FLOAT_EQ(maze->GetBall()->mX, 16.0f); // centre of cell (0, 0)
    EXPECT_FLOAT_EQ(maze->GetBall()->mY, 276.0f);
    // moverStart is saved now so that later movement can be compared against it.
    byName["reveal"]->Activate();
    const float moverStart = moverList[0]->GetPathX();

    RecordingListener listener;
    maze->SetObjectListener(&listener);
    // The solution: right 1, down 2, right 3.
    const int path[][2] = {{0, 1}, {2, 1}, {2, 4}};
    float now = 0.0f;
    for (const auto& cell : path) {
        // Row and column become a click at the cell's centre. For example, row 2, column 4 gives
        // (4 × 32 + 16, 260 + 2 × 32 + 16) = (144, 340). Each move then gets 15 frames, or 0.5 s.
        TObjectMouseEvent press = EventAt(cell[1] * 32 + 16, 260 + cell[0] * 32 + 16);
        press.buttons = 1;
        maze->OnMouseDown(&press);
        EXPECT_FALSE(maze->IsMoveRefused());
        for (int i = 0; i < 15; ++i) {
            Frame(1.0f / 30.0f);
            now += 1.0f / 30.0f;
        }
    }
    EXPECT_TRUE(maze->IsSolved());
    // Solving must send the activation message for "gate" exactly once, not once per move.
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "aobj gate by maze"), 1);
    // Running to 10 s lets the clouds drift, the generator fire and restart the scenery, and the
    // activated reveal object finish.
    while (now < 10.0f) {
        Frame(1.0f / 30.0f);
        now += 1.0f / 30.0f;
    }
    EXPECT_NE(sky->GetOffset(0), 0.0f);
    EXPECT_NE(sky->GetOffset(1), 0.0f);
    EXPECT_GT(restarter.events, 0);
    EXPECT_NE(moverList[0]->GetPathX(), moverStart);
    EXPECT_FLOAT_EQ(byName["reveal"]->mAlpha, 1.0f);
    EXPECT_FALSE(byName["reveal"]->IsActive());
    // Some pixels, but not the whole 480 × 400 canvas, must hold this value, which shows that
    // drawing reached the canvas.
    EXPECT_GT(canvas.CountAll(0xFF000000u), 0);
    EXPECT_LT(canvas.CountAll(0xFF000000u), 480 * 400);
}

} // namespace
