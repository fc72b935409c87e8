/*
 * Drives an EffectGo banner in fixed 1/64 s updates and checks its timeline: phase, alpha and
 * scale at chosen updates, the shown and done callbacks stamped with the update that raised them,
 * where and how opaque it draws, and that a listener may delete it inside a callback.
 * RecordingListener learns the update number only through mUpdate, so every driver sets mUpdate
 * before it calls Update. StepUntil stops at the first update whose call returns true and returns
 * that update's number.
 */
#include "game/mosaic/EffectGo.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using effecttest::StepUntil;

// At 64 updates a second the board's times fall on whole updates: 0.5 s is update 32, 1.0 s is
// update 64 and 2.5 s is update 160.
constexpr float kStep = 1.0f / 64.0f; // exact in binary

class RecordingListener final : public EffectGoListener {
public:
    void OnEffectGoDone(EffectGo* effect) override { Add("done", effect); }
    void OnEffectGoAppear(EffectGo* effect) override { Add("appear", effect); }
    void OnEffectGoShown(EffectGo* effect) override { Add("shown", effect); }

    void Add(const std::string& what, EffectGo* effect) {
        // An event reads as name, kind and stamp, so a kind 1 banner finishing in update 160 gives
        // "done 1 @160".
        mEvents.push_back(what + " " + std::to_string(effect->GetKind()) + " @" +
                          std::to_string(mUpdate));
    }

    std::vector<std::string> mEvents;
    // Written by the driver before each Update; it stays 0 if nothing sets it.
    int mUpdate = 0;
};

// Runs the banner to its end, recording its callbacks by update number.
int RunToEnd(EffectGo& banner, RecordingListener& listener) {
    // Runs up to 1000 updates; the result is the update in which Update first returned true.
    return StepUntil(1000, [&](int n) {
        listener.mUpdate = n;
        return banner.Update(kStep);
    });
}

// The board's values (appear 0.5 s, fade-out 1.5 s), 64 updates a second:
// in by 0.4 s, full until 1.0 s, out by 2.5 s, grown to 1.1 by 1.75 s.
TEST(BannerEffectTest, TheBoardsTimeline) {
    RecordingListener listener;
    EffectGo banner("", 683, 384, 0.5f, &listener, 1, 1.5f);
    struct Mark {
        int update;
        int phase;
        float alpha;
        float scale;
    };
    // Alpha climbs by (1/64) / 0.4 = 0.0390625 an update, so update 25 gives 0.9765625 and update
    // 26 clamps at 1. The fade-out spans 96 updates, so update 88 is 24 in and gives 1 - 24/96 =
    // 0.75. Scale reaches 1.1 after 48 updates of phase 2, at update 112.
    const Mark marks[] = {
        {1, 0, 0.0390625f, 1.0f}, {25, 0, 0.9765625f, 1.0f},    {26, 0, 1.0f, 1.0f},
        {31, 0, 1.0f, 1.0f},      {32, 1, 1.0f, 1.0f},          {63, 1, 1.0f, 1.0f},
        {64, 2, 1.0f, 1.0f},      {88, 2, 0.75f, 1.05f},        {112, 2, 0.5f, 1.1f},
        {136, 2, 0.25f, 1.1f},    {159, 2, 1.0f / 96.0f, 1.1f},
    };
    int update = 0;
    for (const Mark& mark : marks) {
        while (update < mark.update) {
            listener.mUpdate = ++update;
            // Every update before the last mark must report the banner unfinished.
            ASSERT_FALSE(banner.Update(kStep));
        }
        EXPECT_EQ(banner.GetPhase(), mark.phase) << mark.update;
        EXPECT_NEAR(banner.GetAlphaValue(), mark.alpha, 1e-4f) << mark.update;
        EXPECT_NEAR(banner.GetScaleValue(), mark.scale, 1e-4f) << mark.update;
    }
    // Update 160 finishes the banner; a further Update still returns true but raises no second
    // done.
    listener.mUpdate = ++update;
    EXPECT_TRUE(banner.Update(kStep));
    EXPECT_TRUE(banner.Update(kStep));
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"shown 1 @64", "done 1 @160"}));
}

TEST(BannerEffectTest, AppearAndFadeOutTimesMoveThePhases) {
    struct Case {
        float appear;
        float fadeOut;
        std::vector<std::string> events;
        int end;
    };
    const Case cases[] = {
        // Shorter than the fade-in: leaves phase 0 when the fade-in ends.
        {0.2f, 1.5f, {"shown 4 @64", "done 4 @160"}, 160},
        // 1.0 s or more: phase 1 lasts a single update.
        {1.2f, 1.5f, {"shown 4 @78", "done 4 @174"}, 174},
        // No fade-out: finished in the first update of phase 2.
        {0.5f, 0.0f, {"shown 4 @64", "done 4 @65"}, 65},
    };
    // In every case but the last, done comes 96 updates after shown, which is the 1.5 s fade at 64
    // updates a second; with no fade-out it comes one update later.
    for (const Case& c : cases) {
        RecordingListener listener;
        EffectGo banner("", 0, 0, c.appear, &listener, 4, c.fadeOut);
        EXPECT_EQ(RunToEnd(banner, listener), c.end) << c.appear << " " << c.fadeOut;
        EXPECT_EQ(listener.mEvents, c.events) << c.appear << " " << c.fadeOut;
    }
}

TEST(BannerEffectTest, WithoutAListenerItRunsItsCourse) {
    EffectGo banner("", 0, 0, 0.5f, nullptr, 3, 1.5f);
    // Never attached to the banner: it only carries the update counter that RunToEnd writes, so
    // its events stay empty.
    RecordingListener unused;
    EXPECT_EQ(RunToEnd(banner, unused), 160);
    EXPECT_TRUE(unused.mEvents.empty());
    EXPECT_EQ(banner.GetKind(), 3);
}

TEST(BannerEffectTest, ThePictureIsCentredAndDrawnAtTheBannersAlpha) {
    korvtest::SoftwareCanvas canvas(100, 60);
    korvtest::FixtureAssets assets;
    assets.SolidPng("loc/b.png", 40, 20, 0xFFFFFFFFu);
    // A 40 x 20 picture centred at (50, 30) covers columns 30..69 and rows 20..39 of the 100 x 60
    // canvas.
    EffectGo banner("loc/b", 50, 30, 0.5f, nullptr, 1, 1.5f);
    canvas.Clear();
    banner.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 100 * 60); // alpha 0 at creation
    // Forty updates pass update 26, where alpha reaches 1, and stop short of phase 2 at update 64,
    // so the picture draws fully opaque at scale 1.
    for (int i = 0; i < 40; ++i) {
        banner.Update(kStep);
    }
    canvas.Clear();
    banner.Draw(0.0f); // the parent alpha is not used
    EXPECT_EQ(canvas.Count(0xFFFFFFFFu, 30, 20, 70, 40), 40 * 20);
    // Columns 29 and 70 lie just outside each side of the picture.
    EXPECT_EQ(canvas.At(29, 30), 0xFF000000u);
    EXPECT_EQ(canvas.At(70, 30), 0xFF000000u);
}

} // namespace

namespace {

// Deletes the banner inside the chosen callback, as an owner without a list would.
class DeletingListener final : public EffectGoListener {
public:
    void OnEffectGoDone(EffectGo* effect) override { Handle("done", effect); }
    void OnEffectGoShown(EffectGo* effect) override { Handle("shown", effect); }

    // The event is recorded before any deletion, so the last entry names the callback that
    // deleted; clearing mBanner is what stops the driving loop.
    void Handle(const std::string& what, EffectGo* effect) {
        mEvents.push_back(what);
        if (what == mDeleteOn) {
            delete effect;
            mBanner = nullptr;
        }
    }

    std::string mDeleteOn;
    std::vector<std::string> mEvents;
    EffectGo* mBanner = nullptr;
};

TEST(BannerEffectTest, TheListenerMayDeleteTheBannerInsideEitherCallback) {
    for (const std::string when : {"shown", "done"}) {
        DeletingListener listener;
        listener.mDeleteOn = when;
        listener.mBanner = new EffectGo("", 0, 0, 0.5f, &listener, 1, 1.5f);
        // The loop stops as soon as mBanner is cleared, so the deleted banner is never updated
        // again, and Update itself must return without touching it. 400 updates is well past the
        // 160 the banner needs.
        for (int n = 0; n < 400 && listener.mBanner; ++n) {
            listener.mBanner->Update(kStep);
        }
        EXPECT_EQ(listener.mBanner, nullptr);
        EXPECT_EQ(listener.mEvents.back(), when);
        // Deleting on shown (update 64) leaves no done event; deleting on done leaves both events.
        EXPECT_EQ(listener.mEvents.size(), when == "shown" ? 1u : 2u);
    }
}

} // namespace
