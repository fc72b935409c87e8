/*
 * Checks that each shipped layout can be solved by line logic alone, and that each campaign level
 * and secret file loads. SolveLine runs a backward and then a forward dynamic program over one
 * line. SolveByLines repeats it over the rows and columns of each colour, ruling a found cell out
 * for the other colours, until a full pass changes nothing. Its unknown count and its mismatches
 * against the stored solution decide the shipped-layout test. The campaign test loads stages.xml
 * and picks the layout class from each level's type code.
 */
#include "engine/core/File.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/MosaicLayoutMysteryLand.h"
#include "game/mosaic/MosaicLayoutRome.h"
#include "game/mosaic/StageInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// What the player may know of one cell for one colour.
enum class Know { Unknown, Yes, No };

// Every placement of the runs on the line that agrees with what is known;
// answers the cells that all placements agree on, or nothing on a contradiction.
std::optional<std::vector<Know>> SolveLine(const std::vector<int>& runs,
                                           const std::vector<Know>& line) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    // fits[i][j]: the cells from i on can hold runs j.. (i == n: past the end).
    std::vector<std::vector<char>> fits(static_cast<size_t>(n + 2),
                                        std::vector<char>(static_cast<size_t>(k + 1), 0));
    auto at = [&](int i) { return line[static_cast<size_t>(i)]; };
    // A run of len may start at i only if it stays inside the line and covers no known-empty cell.
    // It must also not be followed directly by a known-filled cell, which would lengthen it.
    auto runFits = [&](int i, int len) {
        if (i + len > n) {
            return false;
        }
        for (int t = i; t < i + len; ++t) {
            if (at(t) == Know::No) {
                return false;
            }
        }
        return i + len == n || at(i + len) != Know::Yes;
    };
    // Filled from the end backwards, so fits[i+1] and fits[i+len+1] are ready when row i is
    // computed. Row n+1 serves a run ending exactly at n, whose gap index would be n+1.
    for (int i = n + 1; i >= 0; --i) {
        for (int j = k; j >= 0; --j) {
            bool ok = false;
            // Past the end, only the state with every run placed fits.
            if (i >= n) {
                ok = j == k;
            } else {
                // First option: cell i stays empty, which a known-filled cell forbids.
                if (at(i) != Know::Yes &&
                    fits[static_cast<size_t>(i + 1)][static_cast<size_t>(j)]) {
                    ok = true;
                }
                if (!ok && j < k) {
                    const int len = runs[static_cast<size_t>(j)];
                    // Second option: run j starts at i, followed by one gap cell, with runs j+1
                    // onward placed from i+len+1 (capped at n+1).
                    ok = runFits(i, len) && fits[static_cast<size_t>(std::min(n + 1, i + len + 1))]
                                                [static_cast<size_t>(j + 1)];
                    // A run ending on the last cell leaves no room for a gap, so it must be the
                    // last run.
                    if (ok && i + len == n) {
                        ok = j + 1 == k;
                    }
                }
            }
            fits[static_cast<size_t>(i)][static_cast<size_t>(j)] = ok;
        }
    }
    // No arrangement exists, so the known cells contradict the runs.
    if (!fits[0][0]) {
        return std::nullopt;
    }
    // Forward pass: reach marks states on some valid arrangement, and canFill and canEmpty record
    // what each cell can be in at least one of them.
    std::vector<char> canFill(static_cast<size_t>(n), 0), canEmpty(static_cast<size_t>(n), 0);
    std::vector<std::vector<char>> reach(static_cast<size_t>(n + 2),
                                         std::vector<char>(static_cast<size_t>(k + 1), 0));
    reach[0][0] = 1;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= k; ++j) {
            // A state counts only if it is reachable from the start and can still finish.
            if (!reach[static_cast<size_t>(i)][static_cast<size_t>(j)] ||
                !fits[static_cast<size_t>(i)][static_cast<size_t>(j)]) {
                continue;
            }
            if (at(i) != Know::Yes && fits[static_cast<size_t>(i + 1)][static_cast<size_t>(j)]) {
                canEmpty[static_cast<size_t>(i)] = 1;
                reach[static_cast<size_t>(i + 1)][static_cast<size_t>(j)] = 1;
            }
            if (j < k) {
                const int len = runs[static_cast<size_t>(j)];
                const int next = std::min(n + 1, i + len + 1);
                if (runFits(i, len) &&
                    fits[static_cast<size_t>(next)][static_cast<size_t>(j + 1)] &&
                    (i + len < n || j + 1 == k)) {
                    for (int t = i; t < i + len; ++t) {
                        canFill[static_cast<size_t>(t)] = 1;
                    }
                    if (i + len < n) {
                        // The gap cell after the run is empty in this arrangement.
                        canEmpty[static_cast<size_t>(i + len)] = 1;
                    }
                    reach[static_cast<size_t>(next)][static_cast<size_t>(j + 1)] = 1;
                }
            }
        }
    }
    std::vector<Know> out(line);
    for (int i = 0; i < n; ++i) {
        // A cell filled in every arrangement becomes Yes and one filled in none becomes No; any
        // other cell keeps its old value.
        if (canFill[static_cast<size_t>(i)] && !canEmpty[static_cast<size_t>(i)]) {
            out[static_cast<size_t>(i)] = Know::Yes;
        } else if (!canFill[static_cast<size_t>(i)]) {
            out[static_cast<size_t>(i)] = Know::No;
        }
    }
    return out;
}

// Solves the puzzle's clues the way a player can: colour by colour, line by
// line, from the clue numbers alone; a cell found for one colour is known to
// hold no other; inactive cells hold nothing. Answers the cells still unknown
// (-1 on a contradiction); fills wrong with the deduced cells that disagree
// with the stored picture.
int SolveByLines(const TMosaicPuzzle& puzzle, int& wrong) {
    const int rows = puzzle.mRows;
    const int columns = puzzle.mColumns;
    const int colors = puzzle.GetColorCount();
    // One knowledge grid per colour index, with cells stored row-major at r*columns+c.
    std::vector<std::vector<Know>> know(
        static_cast<size_t>(colors),
        std::vector<Know>(static_cast<size_t>(rows * columns), Know::Unknown));
    auto cell = [&](int color, int r, int c) -> Know& {
        return know[static_cast<size_t>(color)][static_cast<size_t>(r * columns + c)];
    };
    for (int color = 0; color < colors; ++color) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Inactive cells are known empty for every colour from the start.
                if (!puzzle.GetItem(c, r)->mActive) {
                    cell(color, r, c) = Know::No;
                }
            }
        }
    }
    // Sweeps repeat until a full pass over all colours changes no cell.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int color = 0; color < colors; ++color) {
            for (int r = 0; r < rows; ++r) {
                std::vector<Know> line;
                for (int c = 0; c < columns; ++c) {
                    line.push_back(cell(color, r, c));
                }
                // A contradiction in any line ends the whole solve with -1.
                auto solved = SolveLine(puzzle.RowClues(color, r), line);
                if (!solved) {
                    return -1;
                }
                for (int c = 0; c < columns; ++c) {
                    if ((*solved)[static_cast<size_t>(c)] != line[static_cast<size_t>(c)]) {
                        cell(color, r, c) = (*solved)[static_cast<size_t>(c)];
                        changed = true;
                    }
                }
            }
            for (int c = 0; c < columns; ++c) {
                std::vector<Know> line;
                for (int r = 0; r < rows; ++r) {
                    line.push_back(cell(color, r, c));
                }
                auto solved = SolveLine(puzzle.ColumnClues(color, c), line);
                if (!solved) {
                    return -1;
                }
                for (int r = 0; r < rows; ++r) {
                    if ((*solved)[static_cast<size_t>(r)] != line[static_cast<size_t>(r)]) {
                        cell(color, r, c) = (*solved)[static_cast<size_t>(r)];
                        changed = true;
                    }
                }
            }
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    // A cell known Yes for this colour is ruled out for every other colour, so one
                    // colour's lines can use what another colour found.
                    if (cell(color, r, c) != Know::Yes) {
                        continue;
                    }
                    for (int other = 0; other < colors; ++other) {
                        if (other != color && cell(other, r, c) != Know::No) {
                            cell(other, r, c) = Know::No;
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    int unknown = 0;
    wrong = 0;
    for (int color = 0; color < colors; ++color) {
        // Maps the colour index to the number stored in the cells' mSolution.
        const int number = puzzle.ColorNumber(color);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const Know k = cell(color, r, c);
                if (k == Know::Unknown) {
                    ++unknown;
                } else if ((k == Know::Yes) != (puzzle.GetItem(c, r)->mSolution == number)) {
                    ++wrong;
                }
            }
        }
    }
    // Only the unknown count is returned; the wrong count goes out through the reference.
    return unknown;
}

// Lists each .xml under the demo assets' layouts folder as an assets-relative path with forward
// slashes, sorted so the order is stable.
std::vector<std::string> ShippedLayouts() {
    std::vector<std::string> out;
    const std::filesystem::path root =
        std::filesystem::path(korvtest::DemoAssetsRoot()) / "layouts";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            out.push_back("layouts/" +
                          std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LayoutPuzzleTest, LineSolverFindsForcedCellsAndContradictions) {
    const Know U = Know::Unknown, Y = Know::Yes, N = Know::No;
    struct Case {
        std::vector<int> runs;
        std::vector<Know> line;
        std::optional<std::vector<Know>> expected;
    };
    // For example, runs {3} on four cells fit at 0-2 or 1-3, which share cells 1 and 2. Runs {2,1}
    // fit four cells only as YYNY. {2} cannot join two Yes cells split by a No. {1,1} on five
    // cells leaves every cell open.
    const Case cases[] = {
        {{3}, {U, U, U, U}, std::vector<Know>{U, Y, Y, U}},
        {{2, 1}, {U, U, U, U}, std::vector<Know>{Y, Y, N, Y}},
        {{}, {U, U}, std::vector<Know>{N, N}},
        {{1}, {N, U, N}, std::vector<Know>{N, Y, N}},
        {{2}, {Y, N, Y}, std::nullopt},
        {{1, 1}, {U, U, U, U, U}, std::vector<Know>{U, U, U, U, U}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolveLine(c.runs, c.line), c.expected);
    }
}

TEST(LayoutPuzzleTest, SolverLeavesAGuessingPictureUnsolved) {
    korvtest::TempDir dir;
    SetAssetsRoot(dir.Path() + "/assets/");
    // In the 2x2 picture "12"/"21", each line holds one cell of each colour, so either diagonal
    // fits and line logic decides nothing.
    dir.Write("assets/layouts/guess.xml",
              "<m><info rows=\"2\" cols=\"2\"/><line line=\"12\"/><line line=\"21\"/></m>");
    MosaicLayout_t layout;
    const bool loaded = layout.LoadFromFile("layouts/guess.xml", nullptr, "", nullptr, false);
    // The root is restored before the assert, so a failed load does not leave the temporary root
    // in place for later tests.
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    ASSERT_TRUE(loaded);
    int wrong = 0;
    // All 2 colours times 4 cells give 8 cells that stay unknown.
    EXPECT_EQ(SolveByLines(layout.GetPuzzle(), wrong), 8);
}

// Every shipped picture can be deduced from its clues without guessing: a
// level a player cannot deduce would punish correct play with mistakes.
TEST(LayoutPuzzleTest, EveryShippedLayoutHasOneDeducibleSolution) {
    const std::vector<std::string> files = ShippedLayouts();
    // At least eleven layouts are expected, so a missing or empty folder fails here instead of
    // passing with nothing checked.
    ASSERT_GE(files.size(), 11u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        MosaicLayout_t layout;
        ASSERT_TRUE(layout.LoadFromFile(file, nullptr, "meadow", nullptr, false));
        const int columns = layout.mColumns;
        const int rows = layout.mRows;
        // Each side must be 5 to 15 cells, and the picture must use 2 to 6 colours.
        EXPECT_TRUE(rows >= 5 && rows <= 15 && columns >= 5 && columns <= 15);
        EXPECT_GE(layout.GetColorCount(), 2);
        EXPECT_LE(layout.GetColorCount(), 6);
        int wrong = 0;
        // Zero unknown cells and zero wrong ones mean the clues force exactly the stored picture.
        EXPECT_EQ(SolveByLines(layout.GetPuzzle(), wrong), 0) << "cells left to guess";
        EXPECT_EQ(wrong, 0);
    }
}

// Every level of both campaigns has its layout file, and the secrets it names
// load too, each on the layout of its game type.
TEST(LayoutPuzzleTest, EveryCampaignLevelLoads) {
    ClearStages();
    LoadStages("stages.xml");
    int levels = 0;
    // Both stage lists are walked, and every level in them must be a mosaic level.
    for (TStageList* list : {&GetStages(), &GetStagesUsual()}) {
        for (const auto& stage : *list) {
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                ASSERT_NE(mosaic, nullptr);
                SCOPED_TRACE(mosaic->mFileName);
                ++levels;
                std::unique_ptr<MosaicLayout_t> layout;
                // Type 5 loads as Rome, 6 as labyrinth, and 7, 10 and 11 as mystery land; every
                // other code uses the base layout.
                switch (mosaic->mLayType) {
                case 5:
                    layout = std::make_unique<MosaicLayoutRome_t>();
                    break;
                case 6:
                    layout = std::make_unique<MosaicLayoutLabyrinth_t>();
                    break;
                case 7:
                case 10:
                case 11:
                    layout = std::make_unique<MosaicLayoutMysteryLand_t>();
                    break;
                default:
                    layout = std::make_unique<MosaicLayout_t>();
                }
                ASSERT_TRUE(layout->LoadFromFile(mosaic->mFileName, mosaic, mosaic->mTileset,
                                                 nullptr, false));
                // The layout must load one secret for each secret the level names.
                EXPECT_EQ(layout->GetSecrets().size(), mosaic->mSecrets.size());
                for (const auto& secret : layout->GetSecrets()) {
                    EXPECT_GT(secret->GetColorCount(), 0) << "the secret file loads";
                }
            }
        }
    }
    // Twelve levels across both campaigns.
    EXPECT_EQ(levels, 12);
    // The secret files listed for the stages load from layouts/secrets/ with the meadow tileset.
    for (const StageSecret& secret : GetStageSecrets()) {
        for (const std::string& name : secret.mSecrets) {
            MosaicLayout_t layout;
            EXPECT_TRUE(
                layout.LoadFromFile("layouts/secrets/" + name, nullptr, "meadow", nullptr, false))
                << name;
        }
    }
    // The stages file also filled the board looks; later tests expect none.
    ClearStages();
    ClearMosaicInfos();
}

} // namespace
