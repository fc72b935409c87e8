/*
 * Tests run against the demo assets the game ships: the cursor set, the full-screen shade, the
 * program-wide interface layout, and whole screens shown through the window manager.
 * ReleaseDemoData tears down every singleton these tests fill so that each test starts empty.
 * LinkedDemoAssets mirrors the demo folder through symbolic links in a temporary directory, so a
 * test can add a data file beside the shipped ones. DrawScreen shows a screen alone, runs it past
 * its fade, and samples the canvas, so that two screens can be compared pixel by pixel.
 */
#include "engine/core/File.h"
#include "engine/core/Termins.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ImageFont.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/ClassicWindow.h"
#include "engine/gui/Fader.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The demo data the game ships: cursors, the shade, the program-wide layout
// and a plain screen built from it.
void ReleaseDemoData() {
    // Destroys each singleton a test here may fill and clears the global layout, so the next test
    // loads everything from scratch.
    TGameCursors::Destroy();
    TMyWindowManager::Destroy();
    InterfaceLayout.Clear();
    TTermins::Destroy();
    TFontManager::Destroy();
}

class GuiDemoData : public ::testing::Test {
protected:
    // Points asset lookups at the shipped demo folder; GuiDemoScreen restores this in its TearDown
    // because LinkedDemoAssets moves it.
    void SetUp() override { SetAssetsRoot(korvtest::DemoAssetsRoot()); }
    void TearDown() override { ReleaseDemoData(); }
    korvtest::SoftwareCanvas mCanvas{64, 64};
};

// Each of the eight names is looked up with mCustom on and off. Every lookup must find a cursor
// with a nonempty picture, and at least one lookup across the sixteen must have several frames
// that can animate.
TEST_F(GuiDemoData, CursorsCoverEveryNameInBothKindsWithTheirPictures) {
    TGameCursors* cursors = TGameCursors::Get();
    cursors->Load("cursors.xml");
    int animated = 0;
    for (const char* name :
         {"default", "hand", "handspot", "drag", "text", "active", "tool", "glass"}) {
        for (bool custom : {true, false}) {
            SCOPED_TRACE(std::string(name) + (custom ? " image" : " system"));
            cursors->mCustom = custom;
            TGameCursor* cursor = cursors->FindCursor(name);
            ASSERT_NE(cursor, nullptr);
            EXPECT_GT(cursor->mImage.GetWidth(), 0);
            if (cursor->mFrames > 1) {
                EXPECT_TRUE(cursor->CanAnimate());
                ++animated;
            }
        }
    }
    EXPECT_GE(animated, 1);
    // With custom cursors on, the default cursor is taken from the images, not the system set.
    cursors->mCustom = true;
    cursors->SetDefaultCursor();
    ASSERT_NE(cursors->GetCurrent(), nullptr);
    EXPECT_FALSE(cursors->GetCurrent()->mSystem);
}

TEST_F(GuiDemoData, ShadeCoversTheDesignSpaceOpaquely) {
    RefHandle<TTexture> shade = TTexture::GetCached("textures/gui/sh1");
    ASSERT_TRUE(shade);
    // The shade texture must be at least the 1366 by 768 design size, so that it covers the
    // screen.
    EXPECT_GE(shade->GetWidth(), 1366u);
    EXPECT_GE(shade->GetHeight(), 768u);
    TFaderShadow fader;
    // Half a second into the fade, every one of the 64 * 64 = 4096 white-cleared pixels must be
    // opaque black.
    fader.Start();
    fader.Update(0.5f);
    mCanvas.Clear(0xFFFFFFFFu);
    fader.Draw();
    EXPECT_EQ(mCanvas.CountAll(0xFF000000u), 64 * 64);
}

TEST_F(GuiDemoData, InterfaceLayoutLoadsWithItsStylesAndLogs) {
    korvtest::LogCapture capture;
    LoadInterfaceLayout();
    EXPECT_TRUE(capture.Contains("load ui/interface.xml complete"));
    EXPECT_GE(InterfaceLayout.GetStyleCount(), 3u);
    EXPECT_NE(InterfaceLayout.FindStyle("caption"), nullptr);
    auto* title = InterfaceLayout.FindObjectAs<TUIImageText>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mFont, "big");
}

TEST_F(GuiDemoData, AShippedScreenShowsItsPictureAndStyledTextsThroughTheManager) {
    // Terms, fonts and the interface layout are loaded before the screen is built. The title's
    // text and font are checked against terms and the caption style.
    ASSERT_TRUE(TTermins::Instance()->Load("termins.xml"));
    LoadFontsFromXml("fonts.xml");
    LoadInterfaceLayout();
    auto* screen = new TClassicWindow("ui/pause.xml", true);
    TMyWindowManager::Get()->ShowScreen(screen, false, 0);
    EXPECT_EQ(screen->mWidth, 1366);
    EXPECT_EQ(screen->mHeight, 768);
    int texts = 0;
    for (TMyWindow* child : screen->GetChildren()) {
        if (child->GetType() == WINDOW_TYPE_TEXT) {
            ++texts;
            EXPECT_FALSE(static_cast<TSimpleTextImage*>(child)->GetText().empty());
        }
    }
    EXPECT_EQ(texts, 2);
    // The caption style comes from the program-wide layout.
    auto* title = static_cast<TSimpleTextImage*>(screen->FindChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), TTermins::Instance()->GetWText("pausetitle"));
    // The title record sits 260 to the left of the design centre: 683 - 260 = 423.
    EXPECT_EQ(title->mX, 683 - 260);
    ASSERT_NE(title->mFont, nullptr);
    const TMyFont* caption =
        TFontManager::Instance()->GetFont(InterfaceLayout.FindStyle("caption")->mFont);
    EXPECT_EQ(title->mFont, caption);
    mCanvas.Clear(0xFF000000u);
    TMyWindowManager::Get()->Draw();
    // At least one pixel must differ from the cleared black once the manager draws.
    EXPECT_LT(mCanvas.CountAll(0xFF000000u), 64 * 64);
}

namespace {

// The demo assets seen through a folder of links, so that a test can add a
// data file of its own beside the shipped ones.
class LinkedDemoAssets final {
public:
    // Every top-level demo entry except ui is linked as is. ui is made a real folder whose files
    // are linked one by one, so that Write adds files there without touching the shipped folder.
    LinkedDemoAssets() {
        namespace fs = std::filesystem;
        const fs::path demo = korvtest::DemoAssetsRoot();
        const fs::path root = fs::path(mDir.Path()) / "assets";
        fs::create_directories(root / "ui");
        for (const auto& entry : fs::directory_iterator(demo)) {
            if (entry.path().filename() != "ui") {
                fs::create_symlink(entry.path(), root / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(demo / "ui")) {
            fs::create_symlink(entry.path(), root / "ui" / entry.path().filename());
        }
        // Kept with a trailing slash because Write and the assets root join it directly with
        // relative paths.
        mRoot = root.string() + "/";
        SetAssetsRoot(mRoot);
    }
    void Write(const std::string& relative, const std::string& content) const {
        korvtest::WriteFile(mRoot + relative, content);
    }

private:
    korvtest::TempDir mDir;
    std::string mRoot;
};

// Whole shipped screens, drawn at the design size.
class GuiDemoScreen : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseDemoData();
        SetAssetsRoot(korvtest::DemoAssetsRoot());
    }
    korvtest::SoftwareCanvas mCanvas{1366, 768};
};

// The screen drawn alone through the manager, one pixel in six each way.
std::vector<uint32_t> DrawScreen(korvtest::SoftwareCanvas& canvas, const std::string& file,
                                 std::vector<std::string>& children) {
    auto* screen = new TClassicWindow(file, true);
    children.clear();
    for (TMyWindow* child : screen->GetChildren()) {
        children.push_back(child->mName);
    }
    TMyWindowManager::Get()->ShowScreen(screen, false, 0);
    // Past the fade-in.
    for (int frame = 0; frame < 60; ++frame) {
        TMyWindowManager::Get()->Update(1.0f / 60.0f);
    }
    canvas.Clear(0xFF000000u);
    TMyWindowManager::Get()->Draw();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 768; y += 6) {
        for (int x = 0; x < 1366; x += 6) {
            pixels.push_back(canvas.At(x, y));
        }
    }
    TMyWindowManager::Destroy();
    return pixels;
}

} // namespace

// A shipped screen given an object and a style of types no kind answers to:
// each is skipped with one line naming the type and where it stands, and the
// screen builds and draws the same as without them.
TEST_F(GuiDemoScreen, AnUnknownTypeInAShippedScreenIsSkippedWithItsPlaceAndTheRestDraws) {
    LinkedDemoAssets assets;
    ASSERT_TRUE(TTermins::Instance()->Load("termins.xml"));
    LoadFontsFromXml("fonts.xml");
    LoadInterfaceLayout();
    const std::string shipped = korvtest::ReadFile(korvtest::DemoAssetsRoot() + "ui/mainmenu.xml");
    const size_t layout = shipped.find("<layout>\n");
    ASSERT_NE(layout, std::string::npos);
    const size_t at = layout + std::string("<layout>\n").size();
    const int row = 1 + static_cast<int>(std::count(shipped.begin(), shipped.begin() + at, '\n'));
    assets.Write("ui/oddmenu.xml",
                 shipped.substr(0, at) +
                     "  <object name=\"gauge\" type=\"gauge\" x=\"300\" y=\"300\" w=\"50\" "
                     "h=\"50\" image=\"textures/gui/button\"/>\n"
                     "  <style name=\"menubutton\" type=\"glow\" w=\"10\" h=\"10\"/>\n" +
                     shipped.substr(at));

    std::vector<std::string> shippedChildren;
    // The shipped screen is drawn before the capture starts, so only lines from the odd screen are
    // counted.
    const std::vector<uint32_t> expected = DrawScreen(mCanvas, "ui/mainmenu.xml", shippedChildren);
    korvtest::LogCapture log;
    std::vector<std::string> oddChildren;
    const std::vector<uint32_t> drawn = DrawScreen(mCanvas, "ui/oddmenu.xml", oddChildren);
    // The odd screen is built a second time, yet each skip line is still expected exactly once in
    // the capture.
    DrawScreen(mCanvas, "ui/oddmenu.xml", oddChildren);

    // The screen is really drawn: most of it is the town picture, not the cleared black.
    EXPECT_GT(std::count_if(expected.begin(), expected.end(),
                            [](uint32_t pixel) { return pixel != 0xFF000000u; }),
              static_cast<std::ptrdiff_t>(expected.size() / 2));
    // Skipping the unknown object and style must leave the same nine children and identical
    // sampled pixels.
    EXPECT_EQ(oddChildren, shippedChildren);
    EXPECT_EQ(shippedChildren.size(), 9u);
    EXPECT_TRUE(drawn == expected) << "the screen draws differently";
    const std::string recordLine = "ui record type gauge has no registered kind; its elements "
                                   "are skipped (ui/oddmenu.xml:" +
                                   std::to_string(row) + ")";
    const std::string styleLine = "ui style type glow has no registered kind; its elements are "
                                  "skipped (ui/oddmenu.xml:" +
                                  std::to_string(row + 1) + ")";
    int recordLines = 0;
    int styleLines = 0;
    for (const std::string& line : log.Lines()) {
        recordLines += line.find(recordLine) != std::string::npos ? 1 : 0;
        styleLines += line.find(styleLine) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(recordLines, 1);
    EXPECT_EQ(styleLines, 1);
}
