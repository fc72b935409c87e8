/*
 * Checks the UV objects loaded from attribute markup. The plain kind reads four texture
 * coordinates with defaults and saves only the base object record. The spin kind waits out a start
 * delay, then scrolls its V pair by one unit per cycle from the loaded base, or down when
 * descending. A cycle time of zero, or times that are no number, fall back to a jump to the full
 * offset or to the defaults.
 */
#include "engine/objects/UVObject.h"
#include "engine/core/BaseBuffer.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using kindstest::LoadKind;

TEST(UVObject, ReadsItsCoordinatesAndSavesThePlainRecord) {
    auto plain = LoadKind<TUVObject>("<o/>");
    EXPECT_EQ(plain->mU1, 0.0f);
    EXPECT_EQ(plain->mV2, 1.0f);
    auto uv = LoadKind<TUVObject>("<o u1=\"0.5\" v1=\"-1\" u2=\"2\" v2=\"3\"/>");
    EXPECT_EQ(uv->mU1, 0.5f);
    EXPECT_EQ(uv->mV1, -1.0f);
    EXPECT_EQ(uv->mU2, 2.0f);
    EXPECT_EQ(uv->mV2, 3.0f);
    TBaseBuffer own;
    // The UV kind adds nothing to the saved record, so its bytes match the base TObject record
    // exactly.
    uv->SaveState(own);
    TBaseBuffer expected;
    uv->TObject::SaveState(expected);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
}

TEST(UVSpinObject, DelayHoldsThenScrollsUpByOnePerCycle) {
    // Worked: the 2 s delay is used up by 1 + 0.99 + 0.01. Then 1 s of the 4 s cycle adds 0.25 to
    // both V values, 4 s in all adds a full unit, and 2 s into the next cycle gives 0.25 + 0.5.
    auto spin = LoadKind<TUVSpinObject>("<o v1=\"0.25\" v2=\"0.75\" time=\"4\" stime=\"2\"/>");
    spin->Update(1.0f);
    spin->Update(0.99f);
    EXPECT_EQ(spin->mV1, 0.25f);
    spin->Update(0.01f); // the delay runs out
    EXPECT_EQ(spin->mV1, 0.25f);
    spin->Update(1.0f);
    EXPECT_FLOAT_EQ(spin->mV1, 0.5f);
    EXPECT_FLOAT_EQ(spin->mV2, 1.0f);
    spin->Update(3.0f);
    EXPECT_FLOAT_EQ(spin->mV1, 1.25f);
    // The next cycle starts again from the base.
    spin->Update(2.0f);
    EXPECT_FLOAT_EQ(spin->mV1, 0.75f);
}

TEST(UVSpinObject, DescendingAndZeroCycles) {
    auto down = LoadKind<TUVSpinObject>("<o time=\"2\" asc=\"false\"/>");
    down->Update(0.0f);
    down->Update(1.0f);
    EXPECT_FLOAT_EQ(down->mV1, -0.5f);
    EXPECT_FLOAT_EQ(down->mV2, 0.5f);

    for (const char* asc : {"true", "false"}) {
        SCOPED_TRACE(asc);
        // With a cycle time of zero the offset sits at its full unit after each update, up when
        // ascending and down otherwise, and V2 stays the default 1 above V1.
        auto zero = LoadKind<TUVSpinObject>(std::string("<o time=\"0\" asc=\"") + asc + "\"/>");
        const float end = std::string(asc) == "true" ? 1.0f : -1.0f;
        for (int i = 0; i < 4; ++i) {
            zero->Update(0.016f);
        }
        EXPECT_EQ(zero->mV1, end);
        EXPECT_EQ(zero->mV2, 1.0f + end);
    }
}

TEST(UVSpinObject, TimesThatAreNoNumberKeepTheDefaults) {
    korvtest::LogCapture log;
    auto spin = LoadKind<TUVSpinObject>("<o v1=\"0\" v2=\"1\" time=\"nan\" stime=\"inf\"/>");
    // Each time that is no number logs one line and keeps its default, so 7.5 s of the default 15
    // s cycle is half a unit.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(spin->mCycleTime, 15.0f);
    EXPECT_EQ(spin->mStartDelay, 0.0f);
    // The picture scrolls at the default pace.
    spin->Update(0.0f);
    spin->Update(7.5f);
    EXPECT_FLOAT_EQ(spin->mV1, 0.5f);
    EXPECT_FLOAT_EQ(spin->mV2, 1.5f);
}

} // namespace
