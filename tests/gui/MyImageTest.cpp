/*
 * Checks how an image widget built from a layout record sizes itself, anchors itself and draws its
 * pictures. SetUp writes solid-colour PNG fixtures, and Build parses one "object" element into a
 * fresh record holder and creates the widget from that record. Draw paints onto a 200 by 100
 * software canvas, and the tests count pixels of each colour there. Each Build call replaces
 * mHolder, so a record stays reachable only until the next call.
 */
#include "engine/gui/MyImage.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UIImageRecords.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {

// Each pixel is compared as one 32-bit value, so every picture gets its own colour and a
// per-colour count shows which picture landed where.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class MyImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Square and wide fit the 200 by 100 box by different ratios, small is used for sizing and
        // offsets, and green and blue are 10 by 10 overlays.
        mAssets.SolidPng("pics/square.png", 100, 100, kRed);
        mAssets.SolidPng("pics/wide.png", 400, 100, kRed);
        mAssets.SolidPng("pics/small.png", 30, 20, kRed);
        mAssets.SolidPng("pics/green.png", 10, 10, kGreen);
        mAssets.SolidPng("pics/blue.png", 10, 10, kBlue);
    }
    // Reads one image record from an "object" element's attributes.
    std::unique_ptr<TMyImage> Build(const std::string& attributes, TMyWindow* parent = nullptr) {
        const std::string xml = "<l><object name=\"pic\" type=\"image\" " + attributes + "/></l>";
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        mHolder = std::make_unique<TUIInfoHolder>();
        mHolder->Load(doc.RootElement());
        auto* record = mHolder->FindObjectAs<TUIMyImage>("pic");
        // EXPECT rather than ASSERT, so a missing record still reaches CreateFromDescription as
        // null.
        EXPECT_NE(record, nullptr);
        return std::unique_ptr<TMyImage>(TMyImage::CreateFromDescription(record, parent));
    }

    korvtest::SoftwareCanvas mCanvas{200, 100};
    korvtest::FixtureAssets mAssets;
    std::unique_ptr<TUIInfoHolder> mHolder;
};

} // namespace

// Square 100x100 in 200x100: the ratios are 2 and 1, so the scale is 1 and the offset is
// (200-100)/2 = 50 across. Wide 400x100: the ratios are 0.5 and 1, so it is drawn 200x50 and the
// offset is (100-50)/2 = 25 down.
TEST_F(MyImageTest, FitModeScalesByTheSmallerRatioAndCentres) {
    struct Case {
        const char* image;
        float scale;
        int offsetX;
        int offsetY;
        int redRows; // rows of red drawn
        int redColumns;
    } cases[] = {
        {"pics/square", 1.0f, 50, 0, 100, 100},
        {"pics/wide", 0.5f, 0, 25, 50, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        auto image =
            Build(std::string("image=\"") + c.image + "\" w=\"200\" h=\"100\" drawmode=\"1\"");
        mCanvas.Clear(kBlack);
        image->Draw();
        EXPECT_FLOAT_EQ(image->mFirstImage.GetScaleX(), c.scale);
        EXPECT_EQ(image->mFitOffsetX, c.offsetX);
        EXPECT_EQ(image->mFitOffsetY, c.offsetY);
        EXPECT_EQ(mCanvas.CountAll(kRed), c.redRows * c.redColumns);
        EXPECT_EQ(mCanvas.At(c.offsetX, c.offsetY), kRed);
    }
}

// The first picture is missing, so nothing is drawn and the fit offsets stay 0, even though a
// checked picture exists and checked is set.
TEST_F(MyImageTest, FitModeWithoutAPictureDrawsNothing) {
    auto image = Build("image=\"pics/none\" w=\"200\" h=\"100\" drawmode=\"1\" "
                       "imagechecked=\"pics/green\" checked=\"1\"");
    mCanvas.Clear(kBlack);
    image->Draw();
    EXPECT_EQ(image->mFitOffsetX, 0);
    EXPECT_EQ(image->mFitOffsetY, 0);
    EXPECT_EQ(mCanvas.CountAll(kBlack), 200 * 100);
}

TEST_F(MyImageTest, SizeComesFromThePicturePlusTheExtraRectangle) {
    auto sized =
        Build("image=\"pics/small\" vr=\"1.2.3.4\" x=\"100\" y=\"50\" halign=\"0\" valign=\"1\"");
    EXPECT_EQ(sized->mWidth, 33);
    EXPECT_EQ(sized->mHeight, 24);
    EXPECT_EQ(sized->mX, 100 - 16); // anchored with the enlarged size
    EXPECT_EQ(sized->mY, 50 - 24);
    auto given = Build("image=\"pics/small\" w=\"7\"");
    EXPECT_EQ(given->mWidth, 7);
    EXPECT_EQ(given->mHeight, 20);
    auto missing = Build("image=\"pics/none\" vr=\"0.0.5.6\"");
    EXPECT_EQ(missing->mWidth, 5);
    EXPECT_EQ(missing->mHeight, 6);
    EXPECT_FALSE(Build("allowmousereaction=\"0\"")->mAcceptsInput);
}

// The parent sits at 10,5 and draw1x adds 2, so red spans x 12 to 41. Blue at 10+40 = 50 therefore
// never overlaps the 600 red pixels.
TEST_F(MyImageTest, CheckedAndSecondPicturesDrawOverTheFirstAtTheirOffsets) {
    TMyWindow parent;
    parent.mX = 10;
    parent.mY = 5;
    auto image = Build("image=\"pics/small\" checked=\"1\" draw2=\"1\" image2=\"pics/blue\" "
                       "draw2x=\"40\" draw1x=\"2\"",
                       &parent);
    mCanvas.Clear(kBlack);
    parent.Draw();
    EXPECT_EQ(mCanvas.At(12, 5), kRed); // the first picture at the parent offset plus its own
    EXPECT_EQ(mCanvas.At(11, 5), kBlack);
    EXPECT_EQ(mCanvas.CountAll(kRed), 30 * 20);
    EXPECT_EQ(mCanvas.CountAll(kBlue), 100); // at 10 + 40: clear of the red
    EXPECT_EQ(mCanvas.CountAll(kGreen), 0);  // checked without a checked picture
    EXPECT_EQ(mCanvas.At(50, 5), kBlue);

    // The checked picture is offset from the parent by its own 5,5, landing at 15,10, and does not
    // take draw1x.
    image->mCheckedImage.Load("pics/green");
    image->mCheckedOffsetX = 5;
    image->mCheckedOffsetY = 5;
    image->mDrawSecond = false;
    mCanvas.Clear(kBlack);
    parent.Draw();
    EXPECT_EQ(mCanvas.CountAll(kGreen), 100);
    EXPECT_EQ(mCanvas.At(15, 10), kGreen);
    EXPECT_EQ(mCanvas.CountAll(kBlue), 0);
    image.release(); // owned by the parent
}

// The widget keeps its 30x20 box while the new texture is 400 wide. The global alpha-map switch is
// on again after the call, yet the texture was loaded without a map.
TEST_F(MyImageTest, SetImageKeepsTheSizeAndRestoresTheAlphaMapSwitch) {
    auto image = Build("image=\"pics/small\"");
    image->SetImage("pics/wide");
    EXPECT_EQ(image->mWidth, 30);
    EXPECT_EQ(image->mHeight, 20);
    EXPECT_EQ(image->mFirstImage.GetWidth(), 400);
    EXPECT_TRUE(mBuildAlphaMap);
    EXPECT_FALSE(image->mFirstImage.GetTexturePtr()->HasAlphaMap()); // need cache off
}

// Registers three named cursors in the global cursor set. Destroy at the end clears that set for
// later tests.
TEST_F(MyImageTest, FingerSelectsTheRecordsCursorUnlessTheModeHasAHand) {
    TGameCursors* cursors = TGameCursors::Get();
    for (const char* name : {"default", "handspot", "glass"}) {
        auto cursor = std::make_unique<TGameCursor>();
        cursor->mName = name;
        cursors->mCursors.push_back(std::move(cursor));
    }
    cursors->SetDefaultCursor();
    auto glass = Build("image=\"pics/small\" dofinger=\"1\" cursorover=\"glass\"");
    glass->OnMouseEnter();
    EXPECT_EQ(cursors->GetCurrent()->mName, "glass");
    glass->OnMouseLeave();
    EXPECT_EQ(cursors->GetCurrent()->mName, "default");
    auto plain = Build("image=\"pics/small\"");
    // Without dofinger the record still names handspot, but entering does not switch to it.
    EXPECT_EQ(plain->mCursorName, "handspot");
    plain->OnMouseEnter();
    EXPECT_EQ(cursors->GetCurrent()->mName, "default");
    TGameCursors::Destroy();
}
