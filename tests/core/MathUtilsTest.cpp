/*
 * Checks the small math helpers and the shared list of tip keys. RandomFloat, SqrtF and DegToRad
 * are tested by their values and ranges, and TIntPair by its two fields.
 */
#include "engine/core/MathUtils.h"
#include "engine/core/SharedStringConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

TEST(MathUtilsTest, RandomFloatStaysInItsHalfOpenRange) {
    struct Case {
        float a;
        float b;
    };
    // The reversed case {5, 1} stays between 1 and 5 but never returns 1, its second bound; equal
    // bounds always return that bound.
    const Case cases[] = {{0.0f, 1.0f}, {-3.0f, 7.0f}, {5.0f, 1.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " to " + std::to_string(c.b));
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        std::set<float> seen;
        for (int i = 0; i < 20000; ++i) {
            const float v = RandomFloat(c.a, c.b);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            if (c.a != c.b) {
                ASSERT_NE(v, c.b) << "the far bound is never reached";
            } else {
                ASSERT_EQ(v, c.a);
            }
            seen.insert(v);
        }
        if (c.a != c.b) {
            // More than 1000 distinct values must appear among the 20000 draws.
            EXPECT_GT(seen.size(), 1000u) << "values spread over the range";
        }
    }
}

TEST(MathUtilsTest, SqrtAndDegrees) {
    EXPECT_FLOAT_EQ(SqrtF(16.0f), 4.0f);
    EXPECT_FLOAT_EQ(SqrtF(2.0f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_TRUE(std::isnan(SqrtF(-1.0f)));
    // DegToRad uses a factor of 0.017453292 per degree.
    EXPECT_FLOAT_EQ(DegToRad(180.0f), 180.0f * 0.017453292f);
    EXPECT_NEAR(DegToRad(90.0f), 1.5707963f, 1e-6f);
    EXPECT_EQ(DegToRad(0.0f), 0.0f);
}

TEST(MathUtilsTest, IntPairHoldsFirstThenSecond) {
    const TIntPair pair(3, -4);
    EXPECT_EQ(pair.first, 3);
    EXPECT_EQ(pair.second, -4);
    EXPECT_EQ(TIntPair(), TIntPair(0, 0));
}

TEST(SharedStringConstantsTest, TipKeysAreDistinctAndComplete) {
    const auto keys = SharedStringConstants::AllTipKeys();
    EXPECT_EQ(keys.size(), 15u);
    std::set<std::string> distinct(keys.begin(), keys.end());
    EXPECT_EQ(distinct.size(), keys.size());
    for (const std::string key : keys) {
        // rfind from position 0 is a prefix test, so each key must start with "Tip".
        EXPECT_EQ(key.rfind("Tip", 0), 0u) << key;
    }
}

} // namespace
