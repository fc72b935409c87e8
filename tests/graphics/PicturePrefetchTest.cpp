/*
 * Tests the start-up picture prefetch. A run of Start, Load calls and Finish stores the names read
 * under the assets root in a list file, and the next Start has its helpers decode those names so
 * that Load can hand the surfaces over. Each test begins and ends with no list file, and TearDown
 * calls Finish so that a failed assertion leaves no start-up open. Surfaces from Load are checked
 * byte for byte against IMG_Load. Other cases cover filtering of names, damaged or oversized
 * lists, abandoning a start-up and textures loading through the prefetch.
 */
#include "engine/graphics/PicturePrefetch.h"

#include "engine/core/BufferBin.h"
#include "engine/core/File.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class PicturePrefetchTest : public testing::Test {
protected:
    void SetUp() override {
        // The list is kept on disk between start-ups, so a list left by another test would
        // otherwise be prefetched here.
        std::remove(ResolvePath(TPicturePrefetch::kListPath).c_str());
        for (int i = 0; i < 6; ++i) {
            // Six pictures p0..p5, each 8 + i wide (p1 is 9, p4 is 12, p5 is 13) and 5 high; i
            // goes into the red byte so the files' pixels differ.
            assets.Png("pics/p" + std::to_string(i) + ".png", 8 + i, 5, [i](int x, int y) {
                return 0xFF000000u | static_cast<uint32_t>(x * 30 + i) << 16 |
                       static_cast<uint32_t>(y * 40);
            });
        }
    }
    void TearDown() override {
        // Finish closes any start-up that an early assertion left open, before the list file is
        // removed.
        TPicturePrefetch::Finish();
        std::remove(ResolvePath(TPicturePrefetch::kListPath).c_str());
    }
    std::string Path(const std::string& name) const { return assets.Root() + name; }
    // One start-up: each name read in turn; the surfaces are compared with a
    // plain decode of the same file.
    // With wait set, the helpers finish before the first read, so every
    // listed picture is handed over.
    void RunStartUp(const Names& names, int helpers, bool wait = true) {
        TPicturePrefetch::Start(helpers);
        if (wait) {
            TPicturePrefetch::WaitForHelpers();
        }
        for (const std::string& name : names) {
            // The caller owns and frees the surface, whether it was handed over by a helper or
            // decoded on the spot.
            SDL_Surface* ours = TPicturePrefetch::Load(Path(name));
            SDL_Surface* plain = IMG_Load(Path(name).c_str());
            // Both must fail or both succeed; SDL_FreeSurface below accepts the null surfaces of a
            // failed pair.
            ASSERT_EQ(ours != nullptr, plain != nullptr) << name;
            if (ours) {
                EXPECT_EQ(ours->w, plain->w) << name;
                EXPECT_EQ(ours->format->format, plain->format->format) << name;
                // The whole pixel block is compared, row padding included, which is why width and
                // format are checked first.
                EXPECT_EQ(0, std::memcmp(ours->pixels, plain->pixels,
                                         static_cast<size_t>(ours->pitch) * ours->h))
                    << name;
            }
            SDL_FreeSurface(ours);
            SDL_FreeSurface(plain);
        }
        // Once Finish returns true, ReadList gives back the names this start-up read.
        EXPECT_TRUE(TPicturePrefetch::Finish());
    }
    // Writes the on-disk form directly (a count, then the strings), so names that recording would
    // never store reach ReadList's own checks.
    static void StoreRawList(const Names& names) {
        TBufferBin buffer;
        buffer.WriteInt(static_cast<int32_t>(names.size()));
        for (const std::string& name : names) {
            buffer.WriteString(name);
        }
        ASSERT_TRUE(buffer.Save(TPicturePrefetch::kListPath, true, 0));
    }

    korvtest::SoftwareCanvas canvas{16, 16};
    korvtest::FixtureAssets assets;
};

TEST_F(PicturePrefetchTest, AStartUpRecordsWhatItReadAndTheNextOneGetsItDecoded) {
    // p0 is read twice but is listed once, at its first place.
    const Names first = {"pics/p3.png", "pics/p0.png", "pics/p5.png", "pics/p0.png"};
    RunStartUp(first, 2);
    // In reading order, once each; nothing failed, nothing outside the root.
    EXPECT_EQ(TPicturePrefetch::ReadList(), (Names{"pics/p3.png", "pics/p0.png", "pics/p5.png"}));
    // The first start-up had no list, so nothing was handed over.
    EXPECT_EQ(TPicturePrefetch::HandedOver(), 0);

    // With the helpers awaited, each of the three listed pictures is handed over, for 1 helper and
    // for 3.
    for (int helpers : {1, 3}) {
        RunStartUp({"pics/p3.png", "pics/p0.png", "pics/p5.png"}, helpers);
        EXPECT_EQ(TPicturePrefetch::HandedOver(), 3) << helpers;
    }
    // Racing the helpers: each picture comes once, decoded by whoever got to it.
    for (int round = 0; round < 20; ++round) {
        // Without waiting, Load races the helpers; RunStartUp's byte comparison shows that each
        // surface is whole, whoever decoded it.
        RunStartUp({"pics/p3.png", "pics/p0.png", "pics/p5.png"}, 2, false);
    }
}

TEST_F(PicturePrefetchTest, ReadsOffTheListAndMissingFilesBehaveAsWithoutIt) {
    RunStartUp({"pics/p1.png", "pics/p2.png", "pics/p4.png"}, 1);
    ASSERT_EQ(std::remove(Path("pics/p2.png").c_str()), 0);
    // p2 is gone, p4 is not asked for, p5 is new, p1 read twice.
    TPicturePrefetch::Start(2);
    TPicturePrefetch::WaitForHelpers();
    SDL_Surface* one = TPicturePrefetch::Load(Path("pics/p1.png"));
    EXPECT_NE(one, nullptr);
    // p2 was listed but is gone: Load gives null, as IMG_Load would.
    EXPECT_EQ(TPicturePrefetch::Load(Path("pics/p2.png")), nullptr);
    SDL_Surface* five = TPicturePrefetch::Load(Path("pics/p5.png"));
    SDL_Surface* again = TPicturePrefetch::Load(Path("pics/p1.png"));
    ASSERT_NE(five, nullptr);
    ASSERT_NE(again, nullptr);
    // 13 and 9 follow from width 8 + i for p5 and p1.
    EXPECT_EQ(five->w, 13);
    EXPECT_EQ(again->w, 9);
    for (SDL_Surface* surface : {one, five, again}) {
        SDL_FreeSurface(surface);
    }
    // A picture decoded for nobody is freed (the leak checker watches).
    EXPECT_TRUE(TPicturePrefetch::Finish());
    // p1 appears once and p5 is added; p2 failed and p4 was never read, so neither is kept.
    EXPECT_EQ(TPicturePrefetch::ReadList(), (Names{"pics/p1.png", "pics/p5.png"}));
}

TEST_F(PicturePrefetchTest, OnlyPlainNamesInsideTheAssetsRootAreKept) {
    // Of fourteen names only three survive: absolute paths, '..', backslashes, drive prefixes, a
    // newline, the empty and the 600-character name, and names without a kept extension are
    // dropped.
    StoreRawList({"pics/p1.png", "/etc/passwd", "../secret.png", "pics/../../x.png", "pics\\p2.png",
                  "c:pics/p3.png", std::string("pics/p\n4.png"), "", std::string(600, 'a'),
                  "pics/..png", "pics/p.webp", "pics/p", "pics/p5.png", "pics/photo.jpg"});
    EXPECT_EQ(TPicturePrefetch::ReadList(),
              (Names{"pics/p1.png", "pics/p5.png", "pics/photo.jpg"}));

    // Pictures read from outside the root are not noted.
    korvtest::TempDir elsewhere;
    // The empty file is overwritten with a real PNG below, so the outside read succeeds and is
    // still not noted.
    const std::string outside = elsewhere.Write("o.png", "");
    TPicturePrefetch::Start(1);
    SDL_FreeSurface(TPicturePrefetch::Load(Path("pics/p1.png")));
    SDL_Surface* copy = IMG_Load(Path("pics/p1.png").c_str());
    ASSERT_EQ(IMG_SavePNG(copy, outside.c_str()), 0);
    SDL_FreeSurface(copy);
    SDL_FreeSurface(TPicturePrefetch::Load(outside));
    EXPECT_TRUE(TPicturePrefetch::Finish());
    EXPECT_EQ(TPicturePrefetch::ReadList(), (Names{"pics/p1.png"}));
}

TEST_F(PicturePrefetchTest, DamagedOrHugeListsPrefetchNothingOrAreCut) {
    RunStartUp({"pics/p1.png", "pics/p2.png"}, 1);
    const std::string file = ResolvePath(TPicturePrefetch::kListPath);
    std::string bytes = korvtest::ReadFile(file);
    ASSERT_GT(bytes.size(), 8u);
    // Flipping one bit near the end changes a byte of the last name but not the file's length;
    // ReadList must still notice and log the damage.
    bytes[bytes.size() - 2] ^= 0x20;
    korvtest::WriteFile(file, bytes);
    {
        korvtest::LogCapture log;
        EXPECT_TRUE(TPicturePrefetch::ReadList().empty());
        EXPECT_TRUE(log.Contains("is damaged"));
    }
    RunStartUp({"pics/p2.png"}, 2);
    // A damaged list prefetches nothing, but this start-up stores a fresh list.
    EXPECT_EQ(TPicturePrefetch::HandedOver(), 0);
    EXPECT_EQ(TPicturePrefetch::ReadList(), (Names{"pics/p2.png"}));

    // An empty file and a single byte are too short even for the count.
    for (const char* content : {"", "\x01"}) {
        korvtest::WriteFile(file, content);
        EXPECT_TRUE(TPicturePrefetch::ReadList().empty());
    }

    // A count far beyond what the file holds, and more names than kept.
    TBufferBin buffer;
    // The largest int32 count: ReadList must stop where the file ends and keep no more than
    // kMaxEntries names.
    buffer.WriteInt(0x7FFFFFFF);
    for (size_t i = 0; i < TPicturePrefetch::kMaxEntries + 10; ++i) {
        buffer.WriteString("pics/p1.png");
    }
    ASSERT_TRUE(buffer.Save(TPicturePrefetch::kListPath, true, 0));
    EXPECT_EQ(TPicturePrefetch::ReadList().size(), TPicturePrefetch::kMaxEntries);
}

TEST_F(PicturePrefetchTest, AnAbandonedStartUpKeepsTheList) {
    RunStartUp({"pics/p1.png", "pics/p2.png"}, 1);
    TPicturePrefetch::Start(2);
    SDL_FreeSurface(TPicturePrefetch::Load(Path("pics/p3.png")));
    // Abandon ends the start-up without storing what it read, so the earlier list stays.
    TPicturePrefetch::Abandon();
    EXPECT_FALSE(TPicturePrefetch::Running());
    EXPECT_EQ(TPicturePrefetch::ReadList(), (Names{"pics/p1.png", "pics/p2.png"}));
}

TEST_F(PicturePrefetchTest, TexturesLoadThroughIt) {
    RunStartUp({"pics/p4.png"}, 1);
    TPicturePrefetch::Start(1);
    TPicturePrefetch::WaitForHelpers();
    // The name is given without its extension; pics/p4.png is loaded through the prefetch, counts
    // as the one hand-over, and is 12 wide (8 + 4).
    RefHandle<TTexture> texture = TTexture::GetCached("pics/p4");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 12u);
    EXPECT_TRUE(TPicturePrefetch::Finish());
    EXPECT_EQ(TPicturePrefetch::HandedOver(), 1);
}

} // namespace
