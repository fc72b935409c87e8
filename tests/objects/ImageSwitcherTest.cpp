/*
 * Checks TImageSwitcher from XML to saved bytes. LoadSwitcher parses inline XML and hands the root
 * element to LoadFromXml, which turns the image children into pictures 0 and 1, puts the folder in
 * front of each filename and reads the flag attribute as the first selection. Toggle flips the
 * selection. GetCentre is (0, 0) until picture 0 has been loaded. SaveState and LoadState write
 * and read two bytes.
 */
#include "engine/objects/ImageSwitcher.h"
#include "engine/core/BaseBuffer.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// A parse error is reported as a failure that shows the XML, but loading still goes on with the
// document's root element.
TImageSwitcher LoadSwitcher(const std::string& xml, const std::string& folder) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << xml;
    TImageSwitcher switcher;
    switcher.LoadFromXml(document.RootElement(), folder);
    return switcher;
}

TEST(ImageSwitcher, LoadsTwoPicturesAndTogglesBetweenThem) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    assets.SolidPng("pics/a.png", 20, 10, 0xFFFF0000u);
    TImageSwitcher switcher =
        LoadSwitcher("<sw flag=\"1\"><image filename=\"a\" x=\"10\" y=\"20\"/>"
                     "<other/><image filename=\"b\" x=\"30\" y=\"40\"/></sw>",
                     "pics/");
    // The <other/> element between the two images is passed over, and flag="1" starts with picture
    // 1 selected.
    EXPECT_EQ(switcher.mPicture0.mImageName, "pics/a");
    EXPECT_EQ(switcher.mPicture1.mImageName, "pics/b");
    EXPECT_FLOAT_EQ(switcher.mPicture1.GetX(), 30.0f);
    EXPECT_FLOAT_EQ(switcher.mPicture1.GetY(), 40.0f);
    EXPECT_TRUE(switcher.mSelected);
    EXPECT_TRUE(switcher.IsShown());
    EXPECT_TRUE(switcher.Toggle());
    EXPECT_FALSE(switcher.mSelected);
    EXPECT_EQ(&switcher.SelectedPicture(), &switcher.mPicture0);
    EXPECT_TRUE(switcher.Toggle());
    EXPECT_TRUE(switcher.mSelected);

    ASSERT_TRUE(switcher.mPicture0.Load(switcher.mPicture0.mImageName));
    // Picture 0 is 20 by 10 at (10, 20), so its centre is (10 + 20 / 2, 20 + 10 / 2) = (20, 25).
    EXPECT_EQ(switcher.GetCentre(), TIntPair(20, 25));

    // One picture only, no flag: the second stays empty, picture 0 selected.
    TImageSwitcher single = LoadSwitcher("<sw><image filename=\"a\"/></sw>", "");
    EXPECT_FALSE(single.mSelected);
    EXPECT_EQ(single.mPicture1.mImageName, "");
    EXPECT_EQ(single.GetCentre(), TIntPair(0, 0));
}

TEST(ImageSwitcher, SavesTheSelectionAndTheShownFlagAsTwoBytes) {
    TImageSwitcher switcher;
    // Toggling from the unselected default and then SetShown(false) gives the bytes {1, 0}: the
    // selection first, the shown flag second.
    switcher.Toggle();
    switcher.SetShown(false);
    TBaseBuffer buffer;
    TSaveable& saveable = switcher;
    saveable.SaveState(buffer);
    EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{1, 0}));

    TImageSwitcher loaded;
    loaded.LoadState(buffer);
    EXPECT_TRUE(loaded.mSelected);
    EXPECT_FALSE(loaded.IsShown());
    // Reaching the end shows that LoadState reads exactly the two bytes SaveState wrote.
    EXPECT_TRUE(buffer.IsAtEnd());

    TImageSwitcher fresh;
    TBaseBuffer defaults;
    fresh.SaveState(defaults);
    EXPECT_EQ(defaults.Bytes(), (std::vector<uint8_t>{0, 1}));
}

} // namespace
