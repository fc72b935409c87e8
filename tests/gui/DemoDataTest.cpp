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

// The demo data the game ships: cursors, the shade, the program-wide layout
// and a plain screen built from it.
class GuiDemoData : public ::testing::Test {
protected:
    void SetUp() override { SetAssetsRoot(korvtest::DemoAssetsRoot()); }
    void TearDown() override {
        TGameCursors::Destroy();
        TMyWindowManager::Destroy();
        InterfaceLayout.Clear();
        TTermins::Destroy();
        TFontManager::Destroy();
    }
    korvtest::SoftwareCanvas mCanvas{64, 64};
};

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
    cursors->mCustom = true;
    cursors->SetDefaultCursor();
    ASSERT_NE(cursors->GetCurrent(), nullptr);
    EXPECT_FALSE(cursors->GetCurrent()->mSystem);
}

TEST_F(GuiDemoData, ShadeCoversTheDesignSpaceOpaquely) {
    RefHandle<TTexture> shade = TTexture::GetCached("textures/gui/sh1");
    ASSERT_TRUE(shade);
    EXPECT_GE(shade->GetWidth(), 1366u);
    EXPECT_GE(shade->GetHeight(), 768u);
    TFaderShadow fader;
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
    EXPECT_EQ(title->mX, 683 - 260);
    ASSERT_NE(title->mFont, nullptr);
    const TMyFont* caption =
        TFontManager::Instance()->GetFont(InterfaceLayout.FindStyle("caption")->mFont);
    EXPECT_EQ(title->mFont, caption);
    mCanvas.Clear(0xFF000000u);
    TMyWindowManager::Get()->Draw();
    EXPECT_LT(mCanvas.CountAll(0xFF000000u), 64 * 64);
}
