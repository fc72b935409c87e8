/*
 * Keeps one process-wide preload list. Create deletes any earlier list and reads names from an XML
 * file, LoadAll then loads one StaticImage per name, and Destroy releases the list and deletes it.
 * Get returns null before Create and after Destroy.
 */
#include "engine/graphics/PreloadList.h"

#include "engine/core/XmlReader.h"

namespace {

TPreloadList* gPreloadList = nullptr;

} // namespace

TPreloadList::~TPreloadList() {
    ReleaseAll();
}

TPreloadList* TPreloadList::Create(const std::string& path) {
    Destroy();
    gPreloadList = new TPreloadList();
    gPreloadList->ReadList(path);
    return gPreloadList;
}

TPreloadList* TPreloadList::Get() {
    return gPreloadList;
}

void TPreloadList::Destroy() {
    if (gPreloadList) {
        gPreloadList->ReleaseAll();
        delete gPreloadList;
        gPreloadList = nullptr;
    }
}

void TPreloadList::ReadList(const std::string& path) {
    TXmlFile file(path);
    const TiXmlElement* root = file.Root();
    if (!root) {
        return;
    }
    std::vector<TiXmlElement*> items;
    GetChildElements(root, "item", items);
    for (const TiXmlElement* item : items) {
        // An item without a "name" attribute adds an empty name, which LoadAll still passes to
        // Load.
        mNames.push_back(GetStringAttribute(item, "name", ""));
    }
}

void TPreloadList::LoadAll() {
    // Cleared first, so images from an earlier LoadAll are dropped before the new set loads.
    mImages.clear();
    mImages.resize(mNames.size());
    for (size_t i = 0; i < mNames.size(); ++i) {
        mImages[i].Load(mNames[i]);
    }
}

void TPreloadList::ReleaseAll() {
    mImages.clear();
    mNames.clear();
}
