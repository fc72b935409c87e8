#include "engine/objects/AnimObject.h"
#include "engine/objects/ArcMoverObject.h"
#include "engine/objects/AsterixObject.h"
#include "engine/objects/BallShooterObject.h"
#include "engine/objects/BlendingObject.h"
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/GunBallObject.h"
#include "engine/objects/LightObject.h"
#include "engine/objects/MoverObject.h"
#include "engine/objects/MovingClockArrowObject.h"
#include "engine/objects/RotatorObject.h"
#include "engine/objects/ShowSequenceObject.h"
#include "engine/objects/SliderObject.h"
#include "engine/objects/TimerObject.h"
#include "engine/rooms/GameSpace.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/objects/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every kind that moves, turns, fades or counts is stepped over the same span
// at 30, 60 and 144 updates a second: where it ends and what it fired must
// not depend on the frame rate.
namespace {

using kindstest::Adopt;
using kindstest::LoadKind;

// What a run left: numbers compared within the case's tolerance, and what
// the object fired (reactions, clicks, sounds), compared exactly.
struct Outcome {
    std::vector<float> values;
    std::vector<std::string> fired;
};

constexpr int kRates[] = {30, 60, 144};

// Calls `each` (dt, time before the update) for every update of the span,
// which is a whole number of sixths of a second: a whole number of updates
// at every rate.
void Steps(int rate, float seconds, const std::function<void(float, float)>& each) {
    const float dt = 1.0f / static_cast<float>(rate);
    const int count = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
    for (int i = 0; i < count; ++i) {
        each(dt, static_cast<float>(i) * dt);
    }
}

// The listener lines that start with one of the prefixes, in order.
std::vector<std::string> Fired(const scenetest::RecordingListener& listener) {
    std::vector<std::string> fired;
    for (const std::string& call : listener.calls) {
        if (call.rfind("addtasks", 0) == 0 || call.rfind("clicked", 0) == 0) {
            fired.push_back(call);
        }
    }
    return fired;
}

// A gun ball of 10 x 10 at (100, y0) shot straight up to y 0, with a 60 x 20
// barrier whose x the drive sets by time. `barrierTop` places it.
struct GunRig {
    GunRig(int y0, int barrierX, int barrierTop, int offBoardX) {
        auto barrier = scenetest::MakeBox("bar", static_cast<float>(barrierX),
                                          static_cast<float>(barrierTop), 60, 20);
        bar = barrier.get();
        space.mObjects.push_back(std::move(barrier));
        auto made = std::make_unique<TGunBallObject>();
        ball = made.get();
        ball->mOwner = &space;
        scenetest::LoadObject(*ball, "<o id=\"ball\" x=\"100\" y=\"" + std::to_string(y0) +
                                         "\" w=\"10\" h=\"10\" endX=\"100\" endY=\"0\" "
                                         "deliveredX=\"700\" deliveredY=\"50\" offBoardX=\"" +
                                         std::to_string(offBoardX) +
                                         "\" barrier=\"bar\" etasks=\"delivered\"/>");
        ball->SetObjectListener(&listener);
        space.mObjects.push_back(std::move(made));
    }

    TGameSpace space;
    TObject* bar = nullptr;
    TGunBallObject* ball = nullptr;
    scenetest::RecordingListener listener;
};

// Shots of `length` units up through a barrier whose underside stands at
// each of 61 heights along the way: how many are sent back, and how far from
// the underside the ball's top was when it turned.
Outcome UndersideCatches(int rate, int length) {
    Outcome outcome;
    int caught = 0;
    int worstGap = 0;
    for (int offset = 0; offset <= 60; ++offset) {
        // The ball starts `length` below its end point at y 0.
        const int underside = length / 2 - 30 + offset;
        GunRig rig(length, 70, underside - 20, -1000);
        rig.ball->ActivateAt(0, 0, 0);
        int turnedAt = 0;
        bool turned = false;
        Steps(rate, 1.5f, [&](float dt, float) {
            if (turned || rig.ball->GetState() != TGunBallObject::kOut) {
                return;
            }
            rig.ball->Update(dt);
            if (rig.ball->GetState() == TGunBallObject::kBack) {
                turned = true;
                turnedAt = rig.ball->GetIntY();
            }
        });
        caught += turned ? 1 : 0;
        if (turned) {
            worstGap = std::max(worstGap, std::abs(turnedAt - underside));
        }
    }
    outcome.values = {static_cast<float>(caught), static_cast<float>(worstGap)};
    return outcome;
}

// The barrier stands aside while the ball flies out, then under its way
// back (top at 150) so that the ball lands on it; from 2 s on it slides left
// at 250 units a second, past the off-board x -37, which no rate's steps hit
// exactly. The ball is delivered once, at the same time at every rate, and
// the barrier is unlocked again.
Outcome RideAndDeliver(int rate) {
    GunRig rig(300, 400, 150, -37);
    rig.ball->ActivateAt(0, 0, 0);
    float deliveredAt = -1.0f;
    Steps(rate, 4.0f, [&](float dt, float t) {
        if (t >= 2.0f) {
            rig.bar->SetPosition(80.0f - 250.0f * (t - 2.0f), 150.0f, false);
        } else if (t >= 1.3f) {
            rig.bar->SetPosition(80.0f, 150.0f, false);
        }
        rig.ball->Update(dt);
        if (deliveredAt < 0.0f && rig.ball->GetState() == TGunBallObject::kDelivered) {
            deliveredAt = t + dt;
        }
    });
    return {{deliveredAt, static_cast<float>(rig.ball->GetIntX()),
             static_cast<float>(rig.ball->GetIntY()), rig.bar->mLocked ? 1.0f : 0.0f,
             rig.ball->mVisible ? 1.0f : 0.0f},
            Fired(rig.listener)};
}

// A launcher with a full pull and a bar out of the way: how high the ball
// rises and when it is back on the spring; then one whose bar's underside
// (at 300) sends it back down once.
struct ShooterRig {
    explicit ShooterRig(float barY) {
        assets.SolidPng("textures/spring.png", 20, 100, 0xFFFFFFFFu);
        shooter = LoadKind<TBallShooterObject>(
            R"(<o id="shooter" ball="ball" bar="bar" handle="handle" spring="spring" )"
            R"(del_pos="200" ach_px="600" ach_py="20" kick_sound="kick"/>)");
        shooter->mOwner = &space;
        auto made =
            LoadKind<TUDFlexibleObject>(R"(<o id="spring" name="spring" x="100" y="400"/>)");
        made->LoadGraphics();
        Adopt(*shooter, std::move(made));
        ball = kindstest::AddBox(*shooter, "ball", 105, 0, 10, 10);
        kindstest::AddBox(*shooter, "bar", 300, barY, 100, 20);
        handle = Adopt(*shooter, LoadKind<TSpringedObject>(R"(<o id="handle" time="0.1"/>)"));
        shooter->OnShow();
        motiontest::PullAndRelease(*shooter, *handle, 1.0f);
    }

    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    scenetest::FakeSpace space{"room"};
    scenetest::SoundRecorder sounds;
    std::unique_ptr<TBallShooterObject> shooter;
    TObject* ball = nullptr;
    TSpringedObject* handle = nullptr;
};

Outcome ShooterFlight(int rate, float barY) {
    ShooterRig rig(barY);
    int highest = rig.ball->GetIntY();
    float landedAt = -1.0f;
    Steps(rate, 3.0f, [&](float dt, float t) {
        rig.shooter->Update(dt);
        highest = std::min(highest, rig.ball->GetIntY());
        if (landedAt < 0.0f && rig.shooter->GetState() == TBallShooterObject::kReady) {
            landedAt = t + dt;
        }
    });
    Outcome outcome{{landedAt, static_cast<float>(highest)}, {}};
    for (const std::string& sound : rig.sounds.sounds) {
        outcome.fired.push_back(sound);
    }
    return outcome;
}

// An arc of 180 degrees over a second, looked at half a second after its end.
Outcome FiniteArc(int rate) {
    scenetest::RecordingListener listener;
    auto arc = LoadKind<TArcMoverObject>(
        R"(<o id="arc" rectX="0" rectY="0" rectW="200" rectH="100" startAngle="0" )"
        R"(sweepAngle="180" time="1" etasks="arcend"/>)");
    arc->SetObjectListener(&listener);
    arc->ActivateAt(0, 0, 0);
    Steps(rate, 1.5f, [&](float dt, float) { arc->Update(dt); });
    return {{arc->mCurrentAngle, arc->mX, arc->mY}, Fired(listener)};
}

// The menu's firefly: a full turn every nine seconds for ever.
Outcome EndlessArc(int rate) {
    auto arc = LoadKind<TArcMoverObject>(
        R"(<o id="arc" rectX="0" rectY="0" rectW="140" rectH="64" startAngle="0" )"
        R"(sweepAngle="360" time="9" loop="-1" play="1"/>)");
    Steps(rate, 40.0f, [&](float dt, float) { arc->Update(dt); });
    return {{arc->mCurrentAngle}, {}};
}

// A two-second timer activated at 0, 3, 6 and 9 s with "maxactive" 1: it
// starts twice and so clicks twice, each two seconds after its start.
Outcome LimitedTimer(int rate) {
    scenetest::RecordingListener listener;
    auto timer = LoadKind<TTimerObject>(R"(<o id="t" time="2" maxactive="1"/>)");
    timer->SetObjectListener(&listener);
    std::vector<float> clickTimes;
    int activations = 0;
    Steps(rate, 12.0f, [&](float dt, float t) {
        if (t + dt / 2.0f >= 3.0f * static_cast<float>(activations) && activations < 4) {
            ++activations;
            timer->ActivateAt(0, 0, 0);
        }
        const std::size_t before = listener.calls.size();
        timer->Update(dt);
        if (listener.calls.size() != before) {
            clickTimes.push_back(t + dt);
        }
    });
    return {clickTimes, Fired(listener)};
}

// The menu's seconds hand (sixty divisions, a second each, a 0.12 s turn):
// how many divisions it has moved after 30.5 s, and where it points.
Outcome TickingHand(int rate) {
    auto hand = LoadKind<TMovingClockArrowObject>(
        R"(<o id="hand" div_num="60" time_per_div="1" time_tick="0.12" start_count="20"/>)");
    hand->LoadGraphics();
    int ticks = 0;
    int division = hand->mDivision;
    Steps(rate, 30.5f, [&](float dt, float) {
        hand->Update(dt);
        if (hand->mDivision != division) {
            ++ticks;
            division = hand->mDivision;
        }
    });
    return {{static_cast<float>(ticks), hand->GetAngle()}, {}};
}

// A star turning once every 0.77 s, which no frame length divides.
Outcome TurningStar(int rate) {
    auto star = LoadKind<TAsterixObject>(R"(<o id="star" rot_time="0.77" active="1"/>)");
    star->ActivateAt(0, 0, 0);
    Steps(rate, 40.0f, [&](float dt, float) { star->Update(dt); });
    return {{star->GetShownDegrees()}, {}};
}

// Shooting stars each shown 0.23 s, then 0.31 s of nothing: times no frame
// length divides.
Outcome ShowSequence(int rate) {
    auto sequence = LoadKind<TShowSequenceObject>(
        R"(<o id="s" showtime="0.23" delaytime="0.31" count="-1" active="1"/>)");
    for (const char* id : {"a", "b", "c"}) {
        kindstest::AddBox(*sequence, id, 0, 0, 10, 10);
    }
    int shows = 0;
    int shown = -1;
    Steps(rate, 40.0f, [&](float dt, float) {
        sequence->Update(dt);
        int now = -1;
        for (std::size_t i = 0; i < sequence->mChildren.size(); ++i) {
            now = sequence->mChildren[i]->mVisible ? static_cast<int>(i) : now;
        }
        shows += now != shown && now >= 0 ? 1 : 0;
        shown = now;
    });
    return {{static_cast<float>(shows), static_cast<float>(shown)}, {}};
}

// Frame items: one child every 0.13 s for ten cycles of three, then event 0.
Outcome FrameItems(int rate) {
    scenetest::RecordingListener listener;
    auto items =
        LoadKind<TCadrItemsObject>(R"(<o id="i" speed="0.13" count="10" etasks="shown"/>)");
    for (const char* id : {"a", "b", "c"}) {
        kindstest::AddBox(*items, id, 0, 0, 10, 10);
    }
    items->SetObjectListener(&listener);
    items->ActivateAt(0, 0, 0);
    float endedAt = -1.0f;
    Steps(rate, 5.0f, [&](float dt, float t) {
        items->Update(dt);
        if (endedAt < 0.0f && !Fired(listener).empty()) {
            endedAt = t + dt;
        }
    });
    return {{endedAt}, Fired(listener)};
}

// A window light flickering with the same random draws at every rate.
Outcome Flicker(int rate) {
    int draw = 0;
    TLightObject::SetRandomSource([&draw] { return (draw++ * 7919) % 32767; });
    auto light = LoadKind<TLightObject>(
        R"(<o id="l" mina="0.2" maxa="1" da="0.25" mint="0.13" maxt="0.41"/>)");
    Steps(rate, 20.0f, [&](float dt, float) { light->Update(dt); });
    TLightObject::SetRandomSource(nullptr);
    return {{static_cast<float>(draw), light->mAlpha}, {}};
}

// A strip that moves right 100 units in 0.37 s, waits 0.29 s, moves back.
Outcome LineAnimation(int rate) {
    auto anim = LoadKind<TLineMovingAnimObject>(
        R"(<o id="a" test="1"><movedat pause="0.29" startX="0" startY="0" endX="100" endY="0" )"
        R"(time="0.37"/><movedat pause="0.29" startX="100" startY="0" endX="0" endY="0" )"
        R"(time="0.37"/></o>)");
    Steps(rate, 20.0f + 1.0f / 3.0f, [&](float dt, float) { anim->Update(dt); });
    return {{anim->GetStrip().GetX(), static_cast<float>(anim->mStepIndex)}, {}};
}

// A fade over four steps of 0.5 s, reporting its end.
Outcome Fade(int rate) {
    scenetest::RecordingListener listener;
    auto fade = LoadKind<TBlendingObject>(R"(<o id="f" time="0.5" etasks="faded"/>)");
    fade->SetObjectListener(&listener);
    fade->ActivateAt(0, 0, 0);
    float peak = 0.0f;
    Steps(rate, 3.0f, [&](float dt, float) {
        fade->Update(dt);
        peak = std::max(peak, fade->mAlpha);
    });
    return {{fade->mAlpha, peak}, Fired(listener)};
}

// A looped mover over three points, 0.37 s a step, going on by itself.
Outcome LoopedMover(int rate) {
    scenetest::RecordingListener listener;
    auto mover = LoadKind<TMoverObject>(
        R"(<o id="m" poss="0,0;100,0;100,100" time="0.37" continuesteps="1" active="1" )"
        R"(etasks="step"/>)");
    mover->SetObjectListener(&listener);
    int steps = 0;
    Steps(rate, 30.5f, [&](float dt, float) {
        mover->Update(dt);
        steps += static_cast<int>(Fired(listener).size());
        listener.calls.clear();
    });
    return {{static_cast<float>(steps), mover->mX, mover->mY}, {}};
}

// One-shot motions: a springing handle let go from 1, a stretch to a half
// and a rotator's two turns.
Outcome Springs(int rate) {
    auto handle = LoadKind<TSpringedObject>(R"(<o id="h" time="0.3"/>)");
    handle->SetValue(1.0f);
    handle->mSpring.Start(true, 1.0f, 0.0f, 0.3f);
    float halfway = -1.0f;
    Steps(rate, 0.5f, [&](float dt, float t) {
        handle->Update(dt);
        if (halfway < 0.0f && handle->GetValue() <= 0.5f) {
            halfway = t + dt;
        }
    });
    return {{handle->GetValue(), halfway}, {}};
}

Outcome Rotator(int rate) {
    scenetest::RecordingListener listener;
    auto rotator = LoadKind<TRotatorObject>(R"(<o id="r" turns="2" time="1.5" etasks="turned"/>)");
    rotator->SetObjectListener(&listener);
    rotator->ActivateAt(0, 0, 0);
    Steps(rate, 2.0f, [&](float dt, float) { rotator->Update(dt); });
    return {{rotator->GetImage().GetAngle()}, Fired(listener)};
}

struct Case {
    const char* name;
    std::function<Outcome(int)> run;
    // How far the numbers may differ from those at 60 updates a second.
    float tolerance;
    // What it must fire, at every rate; not checked when empty.
    std::vector<std::string> fires = {};
};

TEST(FrameRateTiming, EveryMovingKindEndsTheSameAtThirtySixtyAndOneFortyFour) {
    const float frame = 1.0f / 30.0f;
    const Case cases[] = {
        {"gun ball, 300-unit shots", [](int rate) { return UndersideCatches(rate, 300); }, 0.0f},
        {"gun ball, ride and delivery",
         RideAndDeliver,
         frame + 0.001f,
         {"addtasks delivered by ball"}},
        {"ball shooter, free flight", [](int rate) { return ShooterFlight(rate, 1000.0f); },
         frame + 0.001f},
        {"ball shooter, bounce under the bar",
         [](int rate) { return ShooterFlight(rate, 280.0f); },
         frame + 0.001f,
         {"play kick"}},
        {"arc mover, one pass", FiniteArc, 0.01f, {"addtasks arcend by arc"}},
        {"arc mover, endless", EndlessArc, 0.05f},
        {"timer, maxactive", LimitedTimer, frame + 0.001f, {"clicked t", "clicked t"}},
        {"ticking clock hand", TickingHand, 0.001f},
        {"turning star", TurningStar, 1.0f},
        {"show sequence", ShowSequence, 0.0f},
        {"frame items", FrameItems, frame + 0.001f, {"addtasks shown by i"}},
        {"flickering light", Flicker, 0.02f},
        {"line animation", LineAnimation, 4.0f},
        {"fade", Fade, 0.001f, {"addtasks faded by f"}},
        {"looped mover", LoopedMover, 1.0f},
        {"springing handle", Springs, frame + 0.001f},
        {"rotator", Rotator, 0.001f, {"addtasks turned by r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome base = c.run(60);
        if (!c.fires.empty()) {
            EXPECT_EQ(base.fired, c.fires);
        }
        for (int rate : kRates) {
            SCOPED_TRACE(rate);
            const Outcome other = c.run(rate);
            EXPECT_EQ(other.fired, base.fired);
            ASSERT_EQ(other.values.size(), base.values.size());
            for (std::size_t i = 0; i < base.values.size(); ++i) {
                EXPECT_NEAR(other.values[i], base.values[i], c.tolerance) << "value " << i;
            }
        }
    }
}

// Shots of 300, 600 and 900 units pass a barrier's underside at 61 heights:
// each is sent back, within 7 units of the underside, at every rate.
TEST(FrameRateTiming, TheGunBallIsSentBackByEveryUndersideItMeets) {
    for (int length : {300, 600, 900}) {
        for (int rate : kRates) {
            SCOPED_TRACE(std::to_string(length) + " units at " + std::to_string(rate));
            const Outcome outcome = UndersideCatches(rate, length);
            EXPECT_EQ(outcome.values[0], 61.0f);
            EXPECT_LE(outcome.values[1], 7.0f);
        }
    }
}

// A barrier that moves many units an update still delivers the ball when it
// passes the off-board x, whichever way it goes; one that goes while the ball
// rides drops it, and the ball flies back to its start, ready again.
TEST(FrameRateTiming, ARidingBallIsDeliveredPastTheOffBoardXOrDroppedWithItsBarrier) {
    const Outcome delivered = RideAndDeliver(60);
    EXPECT_EQ(delivered.fired, (std::vector<std::string>{"addtasks delivered by ball"}));
    EXPECT_EQ(delivered.values[1], 700.0f);
    EXPECT_EQ(delivered.values[2], 50.0f);
    EXPECT_EQ(delivered.values[3], 0.0f) << "the barrier stays locked";

    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "hidden");
        GunRig rig(300, 400, 150, -1000);
        rig.ball->ActivateAt(0, 0, 0);
        std::unique_ptr<TObject> taken;
        Steps(60, 3.0f, [&](float dt, float t) {
            if (t >= 1.3f) {
                rig.bar->SetPosition(80.0f, 150.0f, false);
            }
            if (t >= 2.0f && rig.ball->GetState() == TGunBallObject::kRide && !taken &&
                rig.bar->IsVisible()) {
                if (removed) {
                    taken = std::move(rig.space.mObjects.front());
                    rig.space.mObjects.erase(rig.space.mObjects.begin());
                } else {
                    rig.bar->SetVisible(false);
                }
            }
            rig.ball->Update(dt);
        });
        EXPECT_EQ(rig.ball->GetState(), TGunBallObject::kBack);
        Steps(60, 1.5f, [&](float dt, float) { rig.ball->Update(dt); });
        EXPECT_EQ(rig.ball->GetState(), TGunBallObject::kReady);
        EXPECT_EQ(rig.ball->GetIntY(), 300);
        EXPECT_TRUE(rig.listener.calls.empty());
    }

    // Passed going right in one jump of 300 units.
    GunRig rig(300, 400, 150, 200);
    rig.ball->ActivateAt(0, 0, 0);
    Steps(60, 3.0f, [&](float dt, float t) {
        if (t >= 1.3f) {
            rig.bar->SetPosition(t >= 2.0f ? 380.0f : 80.0f, 150.0f, false);
        }
        rig.ball->Update(dt);
    });
    EXPECT_EQ(rig.ball->GetState(), TGunBallObject::kDelivered);
}

// A pass of 180 degrees ends on 180 at every rate, at the right end of the
// ellipse, not one frame's share past it.
TEST(FrameRateTiming, AnArcEndsOnItsEndAngle) {
    for (int rate : kRates) {
        SCOPED_TRACE(rate);
        const Outcome outcome = FiniteArc(rate);
        EXPECT_FLOAT_EQ(outcome.values[0], 180.0f);
        EXPECT_EQ(outcome.values[1], 200.0f);
        EXPECT_EQ(outcome.values[2], 50.0f);
    }
}

// A shot lasts as long at 144 updates a second as at 60, and as long as its
// 61 steps of a sixtieth of a second take.
TEST(FrameRateTiming, ABallShooterShotTakesItsStepsTime) {
    for (int rate : kRates) {
        SCOPED_TRACE(rate);
        const Outcome outcome = ShooterFlight(rate, 1000.0f);
        EXPECT_NEAR(outcome.values[0], 61.0f / 60.0f, 1.0f / static_cast<float>(rate) + 0.001f);
    }
}

// A stall of an hour runs a few stretches at most and drops the rest: no kind
// spins through every turn it missed.
TEST(FrameRateTiming, ALongStallDropsWhatItMissed) {
    auto hand = LoadKind<TMovingClockArrowObject>(R"(<o id="hand" time_tick="0.1"/>)");
    hand->LoadGraphics();
    auto arc = LoadKind<TArcMoverObject>(
        R"(<o id="arc" rectW="140" rectH="64" sweepAngle="360" time="0.001" loop="-1" play="1"/>)");
    auto star = LoadKind<TAsterixObject>(R"(<o id="star" rot_time="0.001"/>)");
    star->ActivateAt(0, 0, 0);
    auto mover = LoadKind<TMoverObject>(
        R"(<o id="m" poss="0,0;100,0" time="0.001" continuesteps="1" active="1"/>)");
    hand->Update(3600.0f);
    arc->Update(3600.0f);
    star->Update(3600.0f);
    mover->Update(3600.0f);
    EXPECT_GE(hand->mDivision, 0);
    EXPECT_LT(hand->mDivision, 60);
    EXPECT_TRUE(arc->mRunning);
    EXPECT_GE(arc->mCurrentAngle, 0.0f);
    EXPECT_LT(arc->mCurrentAngle, 360.0f);
    EXPECT_GE(star->GetShownDegrees(), 0.0f);
    EXPECT_LE(star->GetShownDegrees(), 360.0f);
}

} // namespace
