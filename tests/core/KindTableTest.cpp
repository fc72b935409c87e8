/*
 * Checks TKindTable, a registry that maps exact names to makers and builds objects by name. Each
 * table carries a label that starts every log line it writes. Register turns away a taken name or
 * a null maker. Make and Lookup log an unknown name once, with the place of the first asker when
 * one is given, while MakeQuietly and Find stay silent. With a std::unique_ptr as the second type
 * argument, the table keeps one object per name and lends it out instead of making new ones.
 */
#include "engine/core/KindTable.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual std::string Name() const = 0;
};

struct Square final : Shape {
    std::string Name() const override { return "square"; }
};

struct Circle final : Shape {
    std::string Name() const override { return "circle"; }
};

// Counts the captured lines that contain the fragment anywhere.
int LinesWith(const korvtest::LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const std::string& line : log.Lines()) {
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(KindTable, MakesEachRegisteredKindByItsExactName) {
    TKindTable<Shape> table("Shape type");
    EXPECT_TRUE(table.Register("square", [] { return std::make_unique<Square>(); }));
    // The empty string is an ordinary name.
    EXPECT_TRUE(table.Register("", [] { return std::make_unique<Circle>(); }));
    EXPECT_EQ(table.Make("square")->Name(), "square");
    EXPECT_EQ(table.Make("")->Name(), "circle");
    EXPECT_EQ(table.MakeQuietly("square")->Name(), "square");
    // Names that differ in case, have extra spaces or lack a letter all miss.
    for (const char* near : {"Square", "square ", " square", "squar"}) {
        EXPECT_FALSE(table.IsRegistered(near)) << near;
        EXPECT_EQ(table.MakeQuietly(near), nullptr) << near;
    }
    // Names lists "" before "square", the reverse of registration order.
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"", "square"}));
}

// Registering a taken name or a null maker is turned away with one line and
// leaves the table as it was.
TEST(KindTable, ATakenNameOrANullMakerIsRefusedWithALine) {
    korvtest::LogCapture log;
    TKindTable<Shape> table("Shape type");
    ASSERT_TRUE(table.Register("square", [] { return std::make_unique<Square>(); }));
    // A taken name with a null maker reports the missing maker, not the taken name.
    const struct {
        const char* name;
        TKindTable<Shape>::Maker maker;
        const char* line;
    } cases[] = {
        {"square", [] { return std::make_unique<Circle>(); }, "Shape type square registered twice"},
        {"circle", nullptr, "Shape type circle registered with no maker"},
        {"square", nullptr, "Shape type square registered with no maker"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(table.Register(c.name, c.maker)) << c.line;
        // Each refusal writes exactly one line.
        EXPECT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(LinesWith(log, c.line), 1) << c.line;
    }
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"square"}));
    EXPECT_EQ(table.Make("square")->Name(), "square");
}

// Data may ask for a missing kind many times: the line is said once per
// name, with the place of the first element that asked.
TEST(KindTable, AnUnknownNameGivesNullAndIsLoggedOnceWithItsPlace) {
    korvtest::LogCapture log;
    TKindTable<Shape> table("Shape type");
    table.Register("square", [] { return std::make_unique<Square>(); });
    EXPECT_EQ(table.Make("hexagon", "rooms/hall.xml:12"), nullptr);
    EXPECT_EQ(table.Make("hexagon", "rooms/hall.xml:30"), nullptr);
    EXPECT_EQ(table.Lookup("hexagon"), nullptr);
    EXPECT_EQ(table.Make("oval"), nullptr);
    EXPECT_EQ(table.Make("Square", "rooms/hall.xml:31"), nullptr);
    // There are three lines. Hexagon is reported once for its three asks, Make and Lookup alike.
    // Oval is reported without a place. Square misses because of its case.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(LinesWith(log, "Shape type hexagon has no registered kind; its elements are "
                             "skipped (rooms/hall.xml:12)"),
              1);
    EXPECT_EQ(LinesWith(log, "Shape type oval has no registered kind; its elements are skipped"),
              1);
    EXPECT_EQ(LinesWith(log, "Shape type Square has no registered kind"), 1);

    // The quiet forms say nothing; Clear forgets what was said.
    log.Clear();
    EXPECT_EQ(table.Find("circle"), nullptr);
    EXPECT_EQ(table.MakeQuietly("circle"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // Clear drops the registrations and the record of names already reported, so hexagon is
    // reported again.
    table.Clear();
    EXPECT_FALSE(table.IsRegistered("square"));
    EXPECT_EQ(table.Make("hexagon"), nullptr);
    EXPECT_EQ(LinesWith(log, "Shape type hexagon has no registered kind"), 1);
}

// A table of shared strategies holds the objects and lends them out.
TEST(KindTable, ATableOfSharedObjectsLendsTheSameOne) {
    korvtest::LogCapture log;
    TKindTable<Shape, std::unique_ptr<Shape>> table("Strategy");
    ASSERT_TRUE(table.Register("square", std::make_unique<Square>()));
    EXPECT_FALSE(table.Register("square", std::make_unique<Circle>()));
    // A null object is refused with the same "no maker" line.
    EXPECT_FALSE(table.Register("circle", nullptr));
    const std::unique_ptr<Shape>* first = table.Find("square");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)->Name(), "square");
    // Both finds give the same stored object.
    EXPECT_EQ(table.Find("square")->get(), first->get());
    EXPECT_EQ(table.Lookup("circle", "a.xml:3"), nullptr);
    EXPECT_TRUE(log.Contains("Strategy square registered twice"));
    EXPECT_TRUE(log.Contains("Strategy circle registered with no maker"));
    EXPECT_TRUE(log.Contains("Strategy circle has no registered kind; its elements are skipped "
                             "(a.xml:3)"));
}

} // namespace
