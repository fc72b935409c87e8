/*
 * Checks how logical names become file-system paths, and how TFile opens, reads, sizes and shares
 * files. ResolvePath turns a leading "user:" into the user data folder plus a slash, and puts
 * other names under the assets root, which these cases show ending in its own separator. The
 * FileTest fixture points the user folder at a fresh temporary folder for each test and puts the
 * shared test folder back when the test ends, so tests writing through "user:" never see each
 * other's files. TFile copies share one open handle and a count of holders, which the last tests
 * trace step by step.
 */
#include "engine/core/File.h"
#include "engine/core/AppInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ResolvePathTest, MapsLogicalPaths) {
    const std::string user = TAppInfo::Instance()->GetUserDataFolder();
    const std::string assets = GetAssetsRoot();
    struct Case {
        std::string logical;
        std::string expected;
    };
    // The cases show that "user:" is matched only at the very start and only in lower case, so
    // "x/user:y" and "User:settings.dat" go under the assets root. A name that starts with or
    // holds an "assets/" segment is kept as it is, and a drive letter is not treated as absolute.
    // Backslashes become slashes before the "assets/" check, so "mods\\assets\\b.png" is kept too.
    // The empty name gives the root alone.
    const Case cases[] = {
        {"user:settings.dat", user + "/settings.dat"},
        {"user:log.txt", user + "/log.txt"},
        {"user:user3", user + "/user3"},
        {"x/user:y", assets + "x/user:y"},
        {"User:settings.dat", assets + "User:settings.dat"},
        {"ui/interface.xml", assets + "ui/interface.xml"},
        {"assets/ui/interface.xml", "assets/ui/interface.xml"},
        {"a/assets/b", "a/assets/b"},
        {"C:/games/x.png", assets + "C:/games/x.png"},
        {"textures\\gui\\sh1.png", assets + "textures/gui/sh1.png"},
        {"mods\\assets\\b.png", "mods/assets/b.png"},
        {"user:saves\\slot1", user + "/saves/slot1"},
        {"", assets},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.logical), c.expected) << "for \"" << c.logical << "\"";
    }
}

// The folder is read at each call, so a new override changes the very next resolution; the second
// step also leaves the shared test folder in place for later tests.
TEST(ResolvePathTest, UserPathFollowsTheUserFolder) {
    korvtest::TempDir dir;
    TAppInfo::SetUserDataFolderOverride(dir.Path());
    EXPECT_EQ(ResolvePath("user:settings.dat"), dir.Path() + "/settings.dat");
    TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder());
    EXPECT_EQ(ResolvePath("user:settings.dat"), korvtest::TestUserFolder() + "/settings.dat");
}

// Points "user:" at a folder of its own for each test.
class FileTest : public testing::Test {
protected:
    // mDir is built before this body runs, so its folder already exists when it becomes the user
    // folder.
    FileTest() { TAppInfo::SetUserDataFolderOverride(mDir.Path()); }
    ~FileTest() override { TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder()); }

    std::string Full(const std::string& name) const { return mDir.Path() + "/" + name; }

    korvtest::TempDir mDir;
};

// An empty file still counts, while a folder of that name does not.
TEST_F(FileTest, FileExistsOnlyForReadableRegularFiles) {
    mDir.Write("here.txt", "x");
    mDir.Write("empty.txt", "");
    fs::create_directory(Full("folder"));
    EXPECT_TRUE(FileExists("user:here.txt"));
    EXPECT_TRUE(FileExists("user:empty.txt"));
    EXPECT_FALSE(FileExists("user:missing.txt"));
    EXPECT_FALSE(FileExists("user:folder"));
}

TEST_F(FileTest, RelativePathsOpenUnderTheAssetsRoot) {
    const std::string oldRoot = GetAssetsRoot();
    mDir.Write("game/assets/ui/panel.xml", "<x/>");
    // The root is given with a trailing slash, matching the way ResolvePath joins it to
    // "ui/panel.xml"; the old root is put back before the OpenPath checks.
    SetAssetsRoot(mDir.Path() + "/game/assets/");
    EXPECT_TRUE(FileExists("ui/panel.xml"));
    EXPECT_TRUE(FileExists("ui\\panel.xml"));
    EXPECT_FALSE(FileExists("panel.xml"));
    TFile file;
    EXPECT_TRUE(file.Open("ui/panel.xml", false));
    // "<x/>" is four bytes.
    EXPECT_EQ(file.GetSize(), 4);
    SetAssetsRoot(oldRoot);

    // A file-system path is taken as it is, not put under the assets root.
    EXPECT_TRUE(file.OpenPath(mDir.Path() + "/game/assets/ui/panel.xml", false));
    // OpenPath on a TFile that already holds a file gives that file up first, so the count is back
    // to one.
    EXPECT_EQ(file.OpenCount(), 1);
    // OpenPath does not resolve against the assets root, so the relative name fails.
    EXPECT_FALSE(file.OpenPath("ui/panel.xml", false));
}

TEST_F(FileTest, NewAndClosedFilesHoldNothing) {
    TFile file;
    char byte = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_EQ(file.OpenCount(), 0);
    EXPECT_TRUE(file.Path().empty());

    mDir.Write("data.bin", "abc");
    ASSERT_TRUE(file.Open("user:data.bin", false));
    // Path() reports the resolved file-system path, not the logical name given to Open.
    EXPECT_EQ(file.Path(), Full("data.bin"));
    EXPECT_FALSE(file.IsWrite());
    EXPECT_EQ(file.OpenCount(), 1);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_TRUE(file.Path().empty());
}

// Read answers 1 when the whole block was read, 0 when fewer bytes were left, and -1 when no file
// is open. Traced: the file holds 60 bytes, so blocks of 10 and 50 use them up exactly and both
// give 1, and the next 1-byte read finds nothing and gives 0.
TEST_F(FileTest, ReadReportsWholeBlocksAndTheEnd) {
    mDir.Write("sixty.bin", std::string(60, 'z'));
    TFile file;
    ASSERT_TRUE(file.Open("user:sixty.bin", false));
    char block[100] = {};
    EXPECT_EQ(file.Read(block, 100), 0) << "100 bytes asked with 60 left";

    // Opening again starts from the first byte.
    ASSERT_TRUE(file.Open("user:sixty.bin", false));
    EXPECT_EQ(file.Read(block, 10), 1);
    EXPECT_EQ(file.Read(block, 50), 1);
    EXPECT_EQ(file.Read(block, 1), 0);
}

TEST_F(FileTest, SizeIsTheWholeFileWhateverTheReadPosition) {
    mDir.Write("size.bin", std::string(37, 'q'));
    TFile file;
    ASSERT_TRUE(file.Open("user:size.bin", false));
    EXPECT_EQ(file.GetSize(), 37);
    char block[20];
    ASSERT_EQ(file.Read(block, 20), 1);
    EXPECT_EQ(file.GetSize(), 37);
}

TEST_F(FileTest, OpeningForWritingEmptiesTheFile) {
    mDir.Write("old.txt", "previous content");
    {
        // Leaving this scope destroys the TFile, which closes the file before its size is checked.
        TFile file;
        ASSERT_TRUE(file.Open("user:old.txt", true));
        EXPECT_TRUE(file.IsWrite());
    }
    EXPECT_EQ(fs::file_size(Full("old.txt")), 0u);

    TFile writer;
    ASSERT_TRUE(writer.Open("user:new.txt", true));
    // Handle() is a stdio FILE*, and the Close that follows ends the writes before the file is
    // read back.
    fputs("hello", writer.Handle());
    writer.Close();
    EXPECT_EQ(korvtest::ReadFile(Full("new.txt")), "hello");
}

TEST_F(FileTest, OpenFailsForMissingFilesFoldersAndBadParents) {
    fs::create_directory(Full("folder"));
    mDir.Write("plain", "x");
    TFile file;
    EXPECT_FALSE(file.Open("user:missing.bin", false));
    EXPECT_FALSE(file.Open("user:folder", false));
    EXPECT_FALSE(file.Open("user:folder", true));
    // Opening for writing fails when the parent is a plain file, and a failed Open leaves the
    // object closed with no size.
    EXPECT_FALSE(file.Open("user:plain/child", true));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), -1);
}

TEST_F(FileTest, CopiesShareTheFileUntilTheLastCloses) {
    mDir.Write("shared.bin", "0123456789");
    TFile first;
    ASSERT_TRUE(first.Open("user:shared.bin", false));
    // Copy construction and assignment both join the same handle, so three holders share one
    // count.
    TFile second(first);
    TFile third;
    third = second;
    EXPECT_EQ(first.OpenCount(), 3);
    EXPECT_EQ(third.Handle(), first.Handle());

    first.Close();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.OpenCount(), 2);
    char block[4] = {};
    // The holders share one FILE*, so they share its position: second reads "0123", and third goes
    // on with "4567".
    ASSERT_EQ(second.Read(block, 4), 1) << "closing one copy leaves the others usable";
    EXPECT_EQ(std::string(block, 4), "0123");
    second.Close();
    ASSERT_EQ(third.Read(block, 4), 1);
    EXPECT_EQ(std::string(block, 4), "4567");
    EXPECT_EQ(third.GetSize(), 10);
    EXPECT_EQ(third.OpenCount(), 1);
}

TEST_F(FileTest, ReopeningOrAssigningReleasesTheHeldFile) {
    mDir.Write("a.bin", "aaaa");
    mDir.Write("b.bin", "bb");
    TFile file;
    ASSERT_TRUE(file.Open("user:a.bin", false));
    TFile keeper(file);
    // Reopening leaves the other copy holding a.bin alone, so each file is now counted once.
    ASSERT_TRUE(file.Open("user:b.bin", false));
    EXPECT_EQ(file.OpenCount(), 1);
    EXPECT_EQ(keeper.OpenCount(), 1);
    EXPECT_EQ(keeper.GetSize(), 4);

    // Assignment drops keeper's a.bin and joins file's b.bin, so the count is 2 and the size is
    // b.bin's 2 bytes; self-assignment changes nothing.
    keeper = file;
    EXPECT_EQ(file.OpenCount(), 2);
    EXPECT_EQ(keeper.GetSize(), 2);
    keeper = keeper;
    EXPECT_EQ(keeper.OpenCount(), 2);
}

} // namespace
