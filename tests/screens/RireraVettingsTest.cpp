/*
 * Tests the stream form of TBaseRireraVettings and its time lookup. Save writes the fixed fields
 * and then each time entry, with no entry count before them. Load therefore reads as many entries
 * as the target's list already holds. GetTime answers the time of the first entry of a type, or 5
 * seconds when no entry has that type.
 */
#include "game/screens/RireraVettings.h"

#include "engine/core/BaseBuffer.h"
#include "tests/screens/ProfileFixtures.h"

#include <gtest/gtest.h>

#include <string>

using profiletest::Hex;
using profiletest::ToHex;

namespace {

// Copies the buffer's bytes into a string so that ToHex can print them next to the expected bytes.
std::string Bytes(const TBaseBuffer& buffer) {
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

} // namespace

TEST(RireraVettings, StreamFormCarriesNoEntryCount) {
    TBaseRireraVettings saved;
    saved.mTimes = {{2.5f, 1}, {0.0015f, 5}, {-1.25f, 6}};
    TBaseBuffer buffer;
    saved.Save(buffer);
    // hint 30, use timer 0, bonus time 1, set numbers 1, max errors 3, then the entries
    EXPECT_EQ(ToHex(Bytes(buffer)), ToHex(Hex("1E 00 00 00  00  01  01 00 00 00  03 00 00 00"
                                              "C4 09 00 00 01 00 00 00  01 00 00 00 05 00 00 00"
                                              "1E FB FF FF 06 00 00 00")));

    // A target with an empty list reads only the fixed fields, so the three entries are still
    // unread in the buffer.
    TBaseRireraVettings empty;
    TBaseBuffer first(buffer);
    empty.Load(first);
    EXPECT_TRUE(empty.mTimes.empty()); // an empty list reads no entries
    EXPECT_FALSE(first.IsAtEnd());

    // Sizing the list to three before Load makes it read all three entries and reach the end of
    // the buffer.
    TBaseRireraVettings sized;
    sized.mTimes.resize(3);
    TBaseBuffer second(buffer);
    sized.Load(second);
    EXPECT_TRUE(second.IsAtEnd());
    EXPECT_FLOAT_EQ(sized.GetTime(1), 2.5f);
    // 0.0015 comes back as 0.001, so the stream form does not keep the float's full precision.
    EXPECT_FLOAT_EQ(sized.GetTime(5), 0.001f);
    EXPECT_FLOAT_EQ(sized.GetTime(6), -1.25f);
}

TEST(RireraVettings, GetTimeTakesTheFirstEntryOfATypeElseFiveSeconds) {
    TBaseRireraVettings settings;
    EXPECT_FLOAT_EQ(settings.GetTime(0), 5.0f);
    // There are two entries of type 4, and the first one wins; a zero time still counts as found.
    settings.mTimes = {{7.0f, 4}, {3.0f, 4}, {0.0f, 0}};
    EXPECT_FLOAT_EQ(settings.GetTime(4), 7.0f);
    EXPECT_FLOAT_EQ(settings.GetTime(0), 0.0f);
    EXPECT_FLOAT_EQ(settings.GetTime(1), 5.0f);
}
