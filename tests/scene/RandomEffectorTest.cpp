/*
 * Tests the random effector. On SetOwner it fills value tracks with keys drawn inside ranges, and
 * it rebuilds them each time the track's total time runs out. std::srand seeds make the drawn
 * values repeat from run to run. A counting subclass hooks OnRegenerate to observe rebuilds, and
 * Track reads a channel's keys straight from the effector. Other tests cover track-name filtering,
 * rest defaults, tracks without a usable range, the own-start-value variant and cloning.
 */
#include "engine/scene/RandomEffector.h"

#include "engine/scene/CadrObject.h"
#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

template <typename Effector> void LoadEffector(Effector& effector, const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_NE(doc.RootElement(), nullptr) << xml;
    effector.LoadFromXml(doc.RootElement());
}

// Counts every OnRegenerate call, so a test can tell exactly when the keys were rebuilt.
class CountingRandomEffector final : public TRandomEffector {
public:
    void OnRegenerate() override { ++regenerations; }
    int regenerations = 0;
};

// Returns a reference to the live track, so a reference taken once sees the keys after every
// rebuild.
const TValueTrack& Track(TEffector& effector, int channel) {
    return effector.mChannels[static_cast<size_t>(channel)].track;
}

// With changes=3, dt=1, tbc=0.5 and tbr=2, each change is a 1 s move followed by a 0.5 s hold. The
// third move returns to the start value (rts=1), and a 2 s rest follows it. That gives keys at 0,
// 1, 1.5, 2.5, 3, 4, 6 and a total of 6. relative="1" with minmax -10,10 keeps every value within
// 90 to 110 around x = 100.
TEST(RandomEffector, KeyTimesValuesAndRegeneration) {
    std::srand(7);
    TObject owner;
    owner.mX = 100.0f;
    owner.mY = 40.0f;
    CountingRandomEffector effector;
    LoadEffector(effector, R"(<effector name="e" tracks="x" minmax="-10,10" relative="1")"
                           R"( changes="3" dt="1" tbc="0.5" tbr="2" rts="1"/>)");
    effector.SetOwner(&owner);
    const TValueTrack& x = Track(effector, TEffector::kX);
    const std::vector<float> times = {0.0f, 1.0f, 1.5f, 2.5f, 3.0f, 4.0f, 6.0f};
    ASSERT_EQ(x.mTimes.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(x.mTimes[i], times[i], 1e-5f) << i;
        EXPECT_GE(x.mValues[i], 90.0f) << i;
        EXPECT_LE(x.mValues[i], 110.0f) << i;
    }
    EXPECT_FLOAT_EQ(x.mValues.front(), 100.0f);
    EXPECT_FLOAT_EQ(x.mValues[5], 100.0f);
    EXPECT_FLOAT_EQ(x.mValues[6], 100.0f);
    EXPECT_FLOAT_EQ(x.mValues[1], x.mValues[2]); // a change holds its value
    EXPECT_FLOAT_EQ(effector.GetTotal(), 6.0f);
    EXPECT_TRUE(effector.IsRegenerationArmed());

    // Before 6 s no rebuild may happen, and y must never be written. Between 5.9 s and 6.2 s
    // exactly one rebuild must happen, and it keeps the same key count.
    float now = 0.0f;
    while (now < 5.9f) {
        effector.Update(0.05f);
        now += 0.05f;
        EXPECT_FLOAT_EQ(owner.mY, 40.0f); // channels it does not animate stay untouched
    }
    EXPECT_EQ(effector.regenerations, 0);
    while (now < 6.2f) {
        effector.Update(0.05f);
        now += 0.05f;
    }
    EXPECT_EQ(effector.regenerations, 1);
    EXPECT_EQ(x.mTimes.size(), times.size()); // the old keys were replaced
    // 20 more seconds pass, about three more 6 s cycles. Together with the first rebuild that
    // gives at least 4.
    for (int i = 0; i < 400; ++i) {
        effector.Update(0.05f);
        EXPECT_FLOAT_EQ(owner.mY, 40.0f);
        EXPECT_FLOAT_EQ(owner.mAlpha, 1.0f);
    }
    EXPECT_GE(effector.regenerations, 4);
    EXPECT_GE(owner.mX, 80.0f);
    EXPECT_LE(owner.mX, 120.0f);
}

// Without a changes attribute only the start key exists. The total is 0 and no regeneration is
// scheduled.
TEST(RandomEffector, NoChangesGiveOnlyTheStartKey) {
    TObject owner;
    owner.mX = 5.0f;
    TRandomEffector effector;
    LoadEffector(effector, R"(<effector name="e" tracks="x" minmax="0,1"/>)");
    effector.SetOwner(&owner);
    EXPECT_EQ(Track(effector, TEffector::kX).KeyCount(), 1);
    EXPECT_FLOAT_EQ(effector.GetTotal(), 0.0f);
    EXPECT_FALSE(effector.IsRegenerationArmed());
}

// When tbr is missing, the rest takes the hold values (tbc, tbcd). An explicit tbr=3 wins, and its
// deviation stays 0. An unknown name such as "zz" is dropped, while "x" and "o" are kept.
TEST(RandomEffector, RestDefaultsToHoldAndTrackNamesAreFiltered) {
    const struct {
        const char* xml;
        float tbr;
        float tbrd;
        size_t tracks;
    } cases[] = {
        {R"(<effector tracks="x,y" tbc="0.7" tbcd="0.2"/>)", 0.7f, 0.2f, 2},
        {R"(<effector tracks="x,zz,o"/>)", 0.0f, 0.0f, 2},
        {R"(<effector tracks="s" tbc="1" tbr="3"/>)", 3.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        TRandomEffector effector;
        LoadEffector(effector, c.xml);
        EXPECT_FLOAT_EQ(effector.mTbr, c.tbr) << c.xml;
        EXPECT_FLOAT_EQ(effector.mTbrd, c.tbrd) << c.xml;
        EXPECT_EQ(effector.mTracks.size(), c.tracks) << c.xml;
    }
}

// Two tracks with one range are logged as a mismatch. Each change adds two keys, so changes=4
// gives 1 + 2 × 4 = 9 keys. Every key for y, which has no range, holds its start of 20.
TEST(RandomEffector, ATrackWithoutARangeHoldsItsStartValue) {
    korvtest::LogCapture log;
    TObject owner;
    owner.mX = 10.0f;
    owner.mY = 20.0f;
    TRandomEffector effector;
    LoadEffector(effector, R"(<effector name="e" tracks="x,y" minmax="-5,5" changes="4" dt="1"/>)");
    EXPECT_TRUE(log.Contains("2 tracks but 1 ranges"));
    effector.SetOwner(&owner);
    const TValueTrack& y = Track(effector, TEffector::kY);
    ASSERT_EQ(y.KeyCount(), 9);
    for (float v : y.mValues) {
        EXPECT_FLOAT_EQ(v, 20.0f);
    }
}

// -1e40 is beyond the float range, so the range is not finite. Every key and the owner's x after 3
// s stay at the start of 10.
TEST(RandomEffector, AnEndlessRangeAlsoHoldsTheStartValue) {
    TCadrObject owner;
    owner.mX = 10.0f;
    TRandomEffector effector;
    LoadEffector(effector,
                 R"(<effector name="e" tracks="x" minmax="-1e40,4" changes="2" dt="1"/>)");
    effector.SetOwner(&owner);
    for (float v : Track(effector, TEffector::kX).mValues) {
        EXPECT_FLOAT_EQ(v, 10.0f);
    }
    for (int i = 0; i < 60; ++i) {
        effector.Update(0.05f);
    }
    EXPECT_FLOAT_EQ(owner.mX, 10.0f);
    // Damaged numbers reaching a frame-strip object's position do not upset it.
    owner.SetPosition(std::nanf(""), HUGE_VALF, true);
}

// With no changes attribute, the own-start-value variant uses one change. Each rebuild draws a new
// first key from sminmax. The loop records each distinct first value until it has four, within at
// most 5 s.
TEST(RandomEffector, OwnStartValuesAreDrawnAtEveryRegeneration) {
    std::srand(3);
    TObject owner;
    TRandomEffectorOwnSV effector;
    LoadEffector(effector, R"(<effector name="e" tracks="o" minmax="0,1" sminmax="0,1" dt="0.5")"
                           R"( tbc="0.5"/>)");
    EXPECT_EQ(effector.mChanges, 1);
    effector.SetOwner(&owner);
    // tracks="o" animates the alpha channel, which is why the kAlpha track is read.
    std::vector<float> starts = {Track(effector, TEffector::kAlpha).mValues.front()};
    for (int i = 0; i < 100 && starts.size() < 4; ++i) {
        effector.Update(0.05f);
        const float first = Track(effector, TEffector::kAlpha).mValues.front();
        if (first != starts.back()) {
            starts.push_back(first);
        }
    }
    ASSERT_EQ(starts.size(), 4u);
    for (float v : starts) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

// The clone must match the source's track list, start ranges, regeneration flag and total, checked
// after SetOwner has built the keys.
TEST(RandomEffector, CloneKeepsTheSettingsAndTheTimer) {
    TObject owner;
    TRandomEffectorOwnSV effector;
    LoadEffector(effector, R"(<effector name="e" tracks="a" minmax="0,1" sminmax="2,3" dt="1"/>)");
    effector.SetOwner(&owner);
    std::unique_ptr<TEffector> copy = effector.Clone();
    auto* clone = dynamic_cast<TRandomEffectorOwnSV*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mTracks, effector.mTracks);
    EXPECT_EQ(clone->mStartRanges, effector.mStartRanges);
    EXPECT_EQ(clone->IsRegenerationArmed(), effector.IsRegenerationArmed());
    EXPECT_FLOAT_EQ(clone->GetTotal(), effector.GetTotal());
}

} // namespace
