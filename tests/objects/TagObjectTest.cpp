/*
 * Exercises TTagObject, a 4 x 4 sliding-tile puzzle loaded from generated XML with 16 positions
 * and 16 images. The fixture replaces the shuffle's random source with a fixed function and
 * restores it in the destructor. Arrange sets cell values and pictures directly, so tests can
 * start from known layouts. The tests cover the shuffle invariants, load validation, gap-adjacent
 * moves, the animated slide, the win event, locking and hints, and the saved state. The saved
 * state is a base record, a hint index, a shown byte, then one nested record per cell.
 */
#include "engine/objects/TagObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeSpace;
using scenetest::RecordingListener;
using scenetest::SoundRecorder;

// A 4 x 4 frame of 20 x 20 tiles centred at (10 + 20 c, 10 + 20 r); tile v is
// "tiles/t<v>", 0 is the empty cell.
std::string PuzzleXml(int images = 16, int positions = 16) {
    // There are three locked hints, h0 to h2; moves play "slide", and a win adds the task "won".
    std::string xml = "<o id=\"tag\" move_sound=\"slide\" etasks=\"won\" hintlocked=\"h0,h1,h2\">";
    // Positions run row by row: for k = 5, the column is 1 and the row is 1, giving (30, 30).
    for (int k = 0; k < positions; ++k) {
        xml += "<pos x=\"" + std::to_string(10 + 20 * (k % 4)) + "\" y=\"" +
               std::to_string(10 + 20 * (k / 4)) + "\"/>";
    }
    for (int v = 0; v < images; ++v) {
        // Image 0 gets an empty filename; it is the gap.
        xml += "<image val=\"" + std::to_string(v) + "\" filename=\"" +
               (v == 0 ? std::string() : "tiles/t" + std::to_string(v)) + "\"/>";
    }
    return xml + "</o>";
}

// Scripted shuffles: every draw gives 0, so Fisher-Yates rotates the list.
class TagTest : public ::testing::Test {
protected:
    // Tiles 1..15 get 20 x 20 PNGs, and the random source always returns 0 unless a test installs
    // another.
    TagTest() {
        for (int v = 1; v <= 15; ++v) {
            mAssets.SolidPng("tiles/t" + std::to_string(v) + ".png", 20, 20, 0xFF00FF00u);
        }
        TTagObject::SetRandomSource([] { return 0; });
    }
    // Clearing the source keeps a scripted random function from leaking into later tests.
    ~TagTest() override { TTagObject::SetRandomSource(nullptr); }

    std::unique_ptr<TTagObject> Puzzle() {
        auto tag = LoadKind<TTagObject>(PuzzleXml());
        // The owner, listener and graphics are set in this order before a test presses anything.
        tag->mOwner = &mSpace;
        tag->SetObjectListener(&mListener);
        tag->LoadGraphics();
        return tag;
    }

    // Puts the tiles in the given order (cell by cell).
    static void Arrange(TTagObject& tag, const std::vector<int>& values) {
        for (int k = 0; k < TTagObject::kCells; ++k) {
            TTagCell& cell = tag.mCells[static_cast<std::size_t>(k)];
            const int v = values[static_cast<std::size_t>(k)];
            cell.value = v;
            cell.picture.reset();
            if (v != 0) {
                cell.picture = std::make_unique<StaticImage>();
                cell.picture->Load("tiles/t" + std::to_string(v));
                cell.picture->SetPosition(static_cast<float>(cell.x), static_cast<float>(cell.y),
                                          true);
            }
        }
    }

    static bool PressCell(TTagObject& tag, int k) {
        // The event lands at the centre of cell k, with the left button pressed.
        TObjectMouseEvent event = EventAt(10 + 20 * (k % 4), 10 + 20 * (k / 4));
        event.buttons = 1;
        return tag.OnMouseDown(&event);
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    FakeSpace mSpace{"room"};
    RecordingListener mListener;
    SoundRecorder mSounds;
};

TEST_F(TagTest, ShuffleIsAlwaysSolvableWithThirteenInCellThreeAndTheGapLast) {
    std::mt19937 engine(7);
    // Shifting the 32-bit engine output right by one keeps every draw non-negative within int
    // range; the 300 rounds run on one engine seeded with 7.
    TTagObject::SetRandomSource([&engine] { return static_cast<int>(engine() >> 1); });
    for (int seed = 0; seed < 300; ++seed) {
        std::vector<TTagObject::TEntry> entries;
        for (int v = 0; v < 16; ++v) {
            entries.push_back({FormatString("t%d", v), v});
        }
        TTagObject::Shuffle(entries);
        // Each shuffle must keep an even inversion count, value 13 in cell 3 and the gap in cell
        // 15, with the names still paired to their values.
        ASSERT_EQ(TTagObject::CountInversions(entries) % 2, 0) << seed;
        ASSERT_EQ(entries[3].value, 13);
        ASSERT_EQ(entries[15].value, 0);
        ASSERT_EQ(entries[3].name, "t13");
    }
    // The inversion count skips 0 only as the later element of a pair.
    EXPECT_EQ(TTagObject::CountInversions({{"", 2}, {"", 0}, {"", 1}}), 1);
    EXPECT_EQ(TTagObject::CountInversions({{"", 0}, {"", 2}, {"", 1}}), 1);
}

TEST_F(TagTest, LoadPlacesTheTilesAndHidesTheMissingOne) {
    auto tag = Puzzle();
    ASSERT_TRUE(tag->mValid);
    // Cell 3 holds 13 after loading, but its picture stays hidden as the missing tile until
    // Unlock.
    EXPECT_EQ(tag->mCells[3].value, 13);
    ASSERT_NE(tag->mCells[3].picture, nullptr);
    EXPECT_FALSE(tag->mCells[3].picture->IsVisible());
    EXPECT_EQ(tag->mCells[15].value, 0);
    EXPECT_EQ(tag->mCells[15].picture, nullptr);
    // The home layout has the gap last and tile 1 first.
    EXPECT_EQ(tag->mCells[15].homeValue, 0);
    EXPECT_EQ(tag->mCells[0].homeValue, 1);
    EXPECT_EQ(tag->mCells[5].x, 30);
    EXPECT_EQ(tag->mCells[5].y, 30);
    EXPECT_EQ(tag->mHintIndex, 0);
}

TEST_F(TagTest, BadDataLeavesThePuzzleInert) {
    for (const std::string& xml :
         {PuzzleXml(15, 16), PuzzleXml(16, 3),
          std::string("<o><pos/><image val=\"13\" filename=\"a\"/></o>")}) {
        korvtest::LogCapture log;
        // These cases are 15 images, 3 positions, and a single position with one image; each must
        // log exactly one line and load no pictures.
        auto tag = LoadKind<TTagObject>(xml);
        EXPECT_FALSE(tag->mValid);
        EXPECT_EQ(log.Lines().size(), 1u);
        for (const TTagCell& cell : tag->mCells) {
            EXPECT_EQ(cell.picture, nullptr);
        }
        TObjectMouseEvent event = EventAt(10, 10);
        event.buttons = 1;
        // On an invalid puzzle these calls must do nothing that a test could observe, and they
        // must not fail.
        tag->OnMouseDown(&event);
        tag->Update(1.0f);
        tag->OnTileMoved();
    }
    // A repeated value is refused as well.
    std::string twice = PuzzleXml();
    // 8 is the length of val="14", so value 15 now appears twice.
    twice.replace(twice.find("val=\"14\""), 8, "val=\"15\"");
    EXPECT_FALSE(LoadKind<TTagObject>(twice)->mValid);
}

TEST_F(TagTest, PressesSlideOnlyTilesNextToTheGap) {
    auto tag = Puzzle();
    // The gap is in cell 14 and tile 15 is in cell 15: one move from solved.
    std::vector<int> solvedButOne = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};
    Arrange(*tag, solvedButOne);
    mSounds.sounds.clear();
    // Cell 0 has no empty neighbour.
    PressCell(*tag, 0);
    // Cell 0's neighbours, cells 1 and 4, both hold tiles, so the press plays "wrong".
    EXPECT_EQ(mSounds.sounds, std::vector<std::string>{"play wrong"});
    EXPECT_EQ(tag->mCells[0].value, 1);
    // The empty cell: nothing but the plain handling.
    mSounds.sounds.clear();
    PressCell(*tag, 14);
    EXPECT_TRUE(mSounds.sounds.empty());

    // Cell 15 is next to the gap, so the values swap at once and the picture moves to cell 14.
    PressCell(*tag, 15);
    EXPECT_EQ(mSounds.sounds, std::vector<std::string>{"play slide"});
    EXPECT_EQ(tag->mCells[14].value, 15);
    EXPECT_EQ(tag->mCells[15].value, 0);
    EXPECT_EQ(tag->mCells[15].picture, nullptr);
    tag->Update(0.04f);
    // Cell 15's x is 70 and cell 14's is 50, so 60 is partway through the slide.
    EXPECT_FLOAT_EQ(tag->mCells[14].picture->mDrawX, 60.0f);
    EXPECT_TRUE(mListener.calls.empty());
    // Pressed again while it slides: the sound, but no move.
    PressCell(*tag, 14);
    EXPECT_EQ(mSounds.sounds.size(), 2u);
    EXPECT_EQ(tag->mCells[14].value, 15);
    // The win comes when the slide ends.
    tag->Update(0.04f);
    // By 0.08 s the tile rests at 50, and only then is the win reported.
    EXPECT_FLOAT_EQ(tag->mCells[14].picture->mDrawX, 50.0f);
    EXPECT_EQ(mListener.calls, std::vector<std::string>{"addtasks won by tag"});
    EXPECT_EQ(mSounds.sounds.back(), "play onwin");
    // Out of place again: no second win.
    PressCell(*tag, 14);
    tag->Update(0.1f);
    EXPECT_EQ(tag->mCells[15].value, 15);
    EXPECT_EQ(mListener.calls.size(), 1u);
}

TEST_F(TagTest, SolvedAtLoadWaitsForAMoveAndLockedOrRightPressesDoNotSlide) {
    auto tag = Puzzle();
    Arrange(*tag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
    // A solved layout that no move produced does not report a win on Update.
    tag->Update(1.0f);
    EXPECT_TRUE(mListener.calls.empty());
    // (50, 70) is the centre of cell 14, but with button 2 the tile does not move.
    TObjectMouseEvent right = EventAt(50, 70);
    right.buttons = 2;
    tag->OnMouseDown(&right);
    EXPECT_EQ(tag->mCells[14].value, 15);
    tag->Lock();
    // A locked puzzle refuses the press outright.
    EXPECT_FALSE(PressCell(*tag, 14));
    EXPECT_EQ(tag->mCells[14].value, 15);
}

TEST_F(TagTest, UnlockShowsTheMissingTileAndActivationHidesCellTwelve) {
    auto tag = Puzzle();
    tag->Lock();
    EXPECT_EQ(tag->GetLockedHint(), "h0");
    // Activation deactivates the puzzle, hides cell 12 and advances the hint from h0 to h1.
    tag->ActivateAt(0, 0, 0);
    EXPECT_FALSE(tag->mActive);
    EXPECT_FALSE(tag->mCells[12].picture->IsVisible());
    EXPECT_EQ(tag->mHintIndex, 1);
    EXPECT_EQ(tag->GetLockedHint(), "h1");
    // Before Unlock, OnShow keeps the missing tile hidden.
    tag->OnShow();
    EXPECT_FALSE(tag->mCells[3].picture->IsVisible());
    tag->Unlock();
    // Unlock advances the hint again, marks the puzzle shown and reveals cell 3; no locked hint is
    // given once unlocked.
    EXPECT_EQ(tag->mHintIndex, 2);
    EXPECT_TRUE(tag->mShown);
    EXPECT_TRUE(tag->mCells[3].picture->IsVisible());
    EXPECT_EQ(tag->GetLockedHint(), "");
    tag->mCells[3].picture->SetVisible(false);
    // After mShown is set, OnShow shows cell 3 again even though a test hid it.
    tag->OnShow();
    EXPECT_TRUE(tag->mCells[3].picture->IsVisible());
}

TEST_F(TagTest, ATileFarOutSavesItsPlaceAtTheIntLimit) {
    auto tag = Puzzle();
    Arrange(*tag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
    // 3e9 and -3e9 lie beyond the int range, and NaN and 1e30 are not representable as ints
    // either.
    tag->mCells[0].picture->SetPosition(3.0e9f, -3.0e9f, true);
    tag->mCells[1].picture->SetPosition(std::nanf(""), 1.0e30f, true);
    TBaseBuffer own;
    tag->SaveState(own);
    TBaseBuffer reader(own);
    // Skips the base state, the hint index and the shown byte to reach the cell records.
    tag->TObject::LoadState(reader);
    reader.ReadInt();
    reader.ReadByte();
    // Out-of-range coordinates saturate at INT_MAX and INT_MIN, and NaN is saved as 0.
    const int expected[2][2] = {{2147483647, -2147483647 - 1}, {0, 2147483647}};
    for (const auto& place : expected) {
        TBaseBuffer record;
        reader.ReadBuffer(record);
        record.ReadInt();
        record.ReadString();
        EXPECT_EQ(record.ReadInt(), place[0]);
        EXPECT_EQ(record.ReadInt(), place[1]);
    }
}

TEST_F(TagTest, StateRoundTripsWithNestedRecordsAndRefusesForeignNames) {
    auto tag = Puzzle();
    tag->mHintIndex = 2;
    tag->mShown = true;
    TBaseBuffer own;
    tag->SaveState(own);
    TBaseBuffer expected;
    tag->TObject::SaveState(expected);
    expected.WriteInt(2);
    expected.WriteByte(1);
    // Each cell record holds its value; a non-empty cell adds the tile's file name and its x and
    // y.
    for (const TTagCell& cell : tag->mCells) {
        TBaseBuffer record;
        record.WriteInt(cell.value);
        if (cell.value != 0) {
            record.WriteString("tiles/t" + std::to_string(cell.value));
            record.WriteInt(cell.x);
            record.WriteInt(cell.y);
        }
        expected.WriteBuffer(record);
    }
    EXPECT_EQ(own.Bytes(), expected.Bytes());

    // Installs another random source, so the fresh copy's own shuffle is overwritten by the loaded
    // state.
    TTagObject::SetRandomSource([] { return 5; });
    auto copy = LoadKind<TTagObject>(PuzzleXml());
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_EQ(copy->mHintIndex, 2);
    EXPECT_TRUE(copy->mShown);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(copy->mCells[k].value, tag->mCells[k].value);
        // A cell has a picture exactly when its value is not 0.
        EXPECT_EQ(copy->mCells[k].picture == nullptr, tag->mCells[k].value == 0);
    }

    // An edited record naming a file the room does not list gives an empty cell.
    TBaseBuffer edited;
    tag->TObject::SaveState(edited);
    edited.WriteInt(0);
    edited.WriteByte(0);
    for (int k = 0; k < 16; ++k) {
        TBaseBuffer record;
        record.WriteInt(k == 0 ? 7 : 0);
        if (k == 0) {
            // This name is not among the puzzle's images, so loading it must be refused.
            record.WriteString("../../secret");
            record.WriteInt(1);
            record.WriteInt(2);
        }
        edited.WriteBuffer(record);
    }
    korvtest::LogCapture log;
    copy->LoadState(edited);
    // The refused record leaves cell 0 empty, with one log line.
    EXPECT_EQ(copy->mCells[0].value, 0);
    EXPECT_EQ(copy->mCells[0].picture, nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
