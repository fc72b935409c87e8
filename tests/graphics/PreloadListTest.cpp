/*
 * Tests TPreloadList, one list reached through Create, Get and Destroy. Create reads the item
 * names from an XML file in the assets root, and LoadAll turns each name into an image whose
 * texture comes from the texture cache. A later Create or Destroy releases those images. Nameless
 * items keep their slot but get no texture, and a missing or garbled file gives an empty list. The
 * last test checks that the shipped resources.xml names only images that load.
 */
#include "engine/graphics/PreloadList.h"

#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PreloadListTest, ReadsLoadsSharesAndReleases) {
    korvtest::SoftwareCanvas canvas(8, 8);
    korvtest::FixtureAssets assets;
    assets.SolidPng("a.png", 2, 2, 0xFFFF0000u);
    assets.SolidPng("b.png", 3, 3, 0xFF00FF00u);
    assets.Write(
        "first.xml",
        R"(<list><item name="a"/><item/><item name="a"/><other name="b"/><item name="b"/></list>)");
    assets.Write("second.xml", R"(<list><item name="b"/></list>)");

    TPreloadList* list = TPreloadList::Create("first.xml");
    ASSERT_EQ(list, TPreloadList::Get());
    ASSERT_EQ(list->Names(), (std::vector<std::string>{"a", "", "a", "b"}));
    list->LoadAll();
    ASSERT_EQ(list->Images().size(), 4u);
    EXPECT_FALSE(list->Images()[1].GetTexture()); // the nameless item loads nothing
    // Both "a" items share one texture.
    EXPECT_EQ(list->Images()[0].GetTexturePtr(), list->Images()[2].GetTexturePtr());

    // Weak handles watch the textures without keeping them alive.
    WeakRefHandle<TTexture> a(list->Images()[0].GetTexture());
    WeakRefHandle<TTexture> b(list->Images()[3].GetTexture());
    // Later requests come from the cache.
    EXPECT_EQ(TTexture::GetCached("a").Get(), list->Images()[0].GetTexturePtr());

    // A new list releases the old images before it reads: both textures die.
    list = TPreloadList::Create("second.xml");
    // Both expire, so only the list's images held them; the cache does not keep them alive on its
    // own.
    EXPECT_TRUE(a.Expired());
    EXPECT_TRUE(b.Expired());
    list->LoadAll();
    WeakRefHandle<TTexture> b2(list->Images()[0].GetTexture());
    EXPECT_FALSE(b2.Expired());

    TPreloadList::Destroy();
    EXPECT_EQ(TPreloadList::Get(), nullptr);
    // Destroy releases the images of the current list.
    EXPECT_TRUE(b2.Expired());
}

TEST(PreloadListTest, MissingOrGarbledListIsEmpty) {
    korvtest::FixtureAssets assets;
    assets.Write("garbled.xml", "<list><item name=\"a\"></list");
    korvtest::LogCapture log;
    // A missing file gives an empty list, and LoadAll on it loads nothing.
    TPreloadList* list = TPreloadList::Create("absent.xml");
    list->LoadAll();
    EXPECT_TRUE(list->Names().empty());
    list = TPreloadList::Create("garbled.xml");
    EXPECT_TRUE(list->Names().empty());
    // The XML ends in "</list" with no closing bracket, and the logged line names the file.
    EXPECT_TRUE(log.Contains("garbled.xml"));
    TPreloadList::Destroy();
}

TEST(PreloadListTest, DemoListNamesImagesThatLoad) {
    korvtest::SoftwareCanvas canvas(8, 8);
    TPreloadList* list = TPreloadList::Create("resources.xml");
    list->LoadAll();
    ASSERT_FALSE(list->Names().empty());
    for (size_t i = 0; i < list->Images().size(); ++i) {
        // On failure, the name of the image that did not load is printed.
        EXPECT_TRUE(list->Images()[i].GetTexture()) << list->Names()[i];
    }
    TPreloadList::Destroy();
}

} // namespace
