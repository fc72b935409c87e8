/*
 * These tests cover the registry of level stars, looked up by key. They check each star's
 * condition on hints, errors and time used against the time limit, the display of a limit as
 * minutes and seconds, and the star texts taken from a spreadsheet-style text table. SetUp builds
 * the registry before each test, and TearDown destroys the TTermins singleton so that a text table
 * loaded by one test is gone before the next.
 */
#include "game/mosaic/RireraVtar.h"
#include "engine/core/Termins.h"
#include "tests/mosaic/MosaicFixture.h"

#include <string>
#include <vector>

namespace {

class RireraVtarTest : public mosaictest::AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RireraVtarsInit();
    }
    void TearDown() override {
        TTermins::Destroy();
        AssetsFixture::TearDown();
    }

    // A text table with one row per (key, text) pair, in the spreadsheet form.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& rows) {
        // The first cell of each row is the key and the second is its text; both are pasted in
        // without escaping, so they must not contain markup characters.
        std::string xml = "<Workbook><Worksheet><Table>";
        for (const auto& [key, text] : rows) {
            xml += "<Row><Cell><Data>" + key + "</Data></Cell><Cell><Data>" + text +
                   "</Data></Cell></Row>";
        }
        xml += "</Table></Worksheet></Workbook>";
        Write("texts.xml", xml);
        // An ASSERT in a void helper only leaves the helper, and the calling test then goes on.
        ASSERT_TRUE(TTermins::Instance()->Load("texts.xml"));
    }

    // A key that is not registered counts as not earned, and the failure names the key.
    static bool Earned(const char* key, int hints, int errors, float used, float limit) {
        const TRireraVtar* star = FindRireraVtar(key);
        EXPECT_NE(star, nullptr) << key;
        // TLevelStats takes hints, errors, time used and time limit, in that order.
        return star && star->IsEarned(TLevelStats{hints, errors, used, limit});
    }
};

// All 18 keys must be found under their own key, and the lookup ignores case variants, keys
// outside the ranges, and stray spaces.
TEST_F(RireraVtarTest, EveryKeyIsRegisteredExactly) {
    const char* keys[] = {"complete", "0hint",  "1hint",  "2hint",  "3hint",  "4hint",
                          "5hint",    "6hint",  "0error", "1error", "2error", "3error",
                          "4error",   "5error", "75time", "80time", "85time", "90time"};
    for (const char* key : keys) {
        const TRireraVtar* star = FindRireraVtar(key);
        ASSERT_NE(star, nullptr) << key;
        EXPECT_EQ(star->mKey, key);
    }
    for (const char* key : {"Complete", "7hint", "6error", "95time", "", " complete"}) {
        EXPECT_EQ(FindRireraVtar(key), nullptr) << key;
    }
    // Building the registry again does not duplicate it.
    RireraVtarsInit();
    EXPECT_NE(FindRireraVtar("90time"), nullptr);
}

// A time star holds when the time used is at most its percentage of the limit. For example, 85 of
// 100 earns 85time but not 80time at 80.5, and a limit of zero or below earns none.
TEST_F(RireraVtarTest, ConditionsOnHintsErrorsAndTime) {
    struct Case {
        const char* key;
        int hints;
        int errors;
        float used;
        float limit;
        bool earned;
    } cases[] = {
        {"complete", 99, 99, 1000.0f, 1.0f, true},
        {"0hint", 0, 0, 0, 100, true},
        {"0hint", 1, 0, 0, 100, false},
        {"1hint", 1, 0, 0, 100, true},
        {"1hint", 2, 0, 0, 100, false},
        {"2hint", 2, 0, 0, 100, true},
        // "3hint" is the same test as "2hint".
        {"3hint", 2, 0, 0, 100, true},
        {"3hint", 3, 0, 0, 100, false},
        {"4hint", 3, 0, 0, 100, true},
        {"4hint", 4, 0, 0, 100, false},
        {"5hint", 4, 0, 0, 100, true},
        {"6hint", 5, 0, 0, 100, true},
        {"6hint", 6, 0, 0, 100, false},
        {"0error", 0, 0, 0, 100, true},
        {"0error", 0, 1, 0, 100, false},
        {"2error", 9, 2, 0, 100, true},
        {"3error", 0, 4, 0, 100, false},
        {"4error", 0, 4, 0, 100, true},
        // "5error" is the 4-error star.
        {"5error", 0, 4, 0, 100, true},
        {"5error", 0, 5, 0, 100, false},
        {"90time", 0, 0, 90, 100, true},
        {"85time", 0, 0, 90, 100, false},
        {"85time", 0, 0, 85, 100, true},
        {"80time", 0, 0, 80.5f, 100, false},
        {"75time", 0, 0, 0, 100, true},
        {"90time", 0, 0, 0, 100, true},
        // Without a time limit no time star is earned.
        {"75time", 0, 0, 0, 0, false},
        {"90time", 0, 0, 5, 0, false},
        {"90time", 0, 0, 0, -10, false},
        // Negative counts come only from bad data; the tests are signed.
        {"0hint", -1, 0, 0, 100, false},
        {"0error", 0, -1, 0, 100, false},
        {"1error", 0, -1, 0, 100, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Earned(c.key, c.hints, c.errors, c.used, c.limit), c.earned)
            << c.key << " h=" << c.hints << " e=" << c.errors << " u=" << c.used
            << " L=" << c.limit;
    }
}

// Seconds are truncated (59.9 gives 0 : 59) and zero-padded. Minutes past the hour wrap, so 3725 s
// shows as 2 : 05, the same as 125 s, and limits of zero or below show 0 : 00.
TEST_F(RireraVtarTest, TimeLimitTexts) {
    struct Case {
        float limit;
        const char* text;
    } cases[] = {
        {59.9f, "0 : 59"}, {600.0f, "10 : 00"}, {3725.0f, "2 : 05"}, {125.0f, "2 : 05"},
        {70.0f, "1 : 10"}, {69.0f, "1 : 09"},   {0.0f, "0 : 00"},    {-5.0f, "0 : 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatStarTime(c.limit), c.text) << c.limit;
    }
}

// Text keys are the star key with a star_ prefix, except that complete uses star_completelevel and
// 5error shares star_4error. Every time star uses star_time, with each $$ replaced by the
// formatted limit: 125 s becomes 2 : 05.
TEST_F(RireraVtarTest, StarTextsComeFromTheTextTable) {
    LoadTexts({{"star_completelevel", "Finish the picture"},
               {"star_2hint", "Two hints at most"},
               {"star_3hint", "Three hints at most"},
               {"star_4error", "At most four mistakes"},
               {"star_time", "Within $$ (and $$ again)"}});
    TLevelStats stats{0, 0, 10.0f, 125.0f};
    EXPECT_EQ(FindRireraVtar("complete")->GetText(stats), L"Finish the picture");
    EXPECT_EQ(FindRireraVtar("3hint")->GetText(stats), L"Three hints at most");
    EXPECT_EQ(FindRireraVtar("4error")->GetText(stats), L"At most four mistakes");
    EXPECT_EQ(FindRireraVtar("5error")->GetText(stats), L"At most four mistakes");
    // Every time star shows the limit, whatever its share.
    EXPECT_EQ(FindRireraVtar("75time")->GetText(stats), L"Within 2 : 05 (and 2 : 05 again)");
    EXPECT_EQ(FindRireraVtar("90time")->GetText(stats), L"Within 2 : 05 (and 2 : 05 again)");
    // A key without text shows the key.
    EXPECT_EQ(FindRireraVtar("0hint")->GetText(stats), L"star_0hint");
    EXPECT_EQ(GetStarText("star_5error"), L"star_5error");
}

TEST_F(RireraVtarTest, TimeTextKeepsCharactersOutsideLatin1) {
    // Reloading replaces the whole table. Cyrillic letters and the star sign must survive into the
    // wide string, and a star_time text without $$ is returned unchanged.
    LoadTexts({{"star_time", "Успей за $$ ★"}});
    EXPECT_EQ(FindRireraVtar("80time")->GetText(TLevelStats{0, 0, 0.0f, 600.0f}),
              L"Успей за 10 : 00 ★");
    LoadTexts({{"star_time", "Без времени"}});
    EXPECT_EQ(FindRireraVtar("80time")->GetText(TLevelStats{0, 0, 0.0f, 600.0f}), L"Без времени");
}

} // namespace
