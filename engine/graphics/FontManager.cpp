/*
 * Holds the program's fonts in one registry, created on first use by Instance and deleted by
 * Destroy, and fills it from the font elements of an XML file through LoadFontsFromXml and
 * LoadFonts. The path helpers join a path from a font descriptor onto a base directory, folding
 * its leading '.' and '..' parts into that directory, and GetTextureAuto picks the texture cache
 * call by the name.
 */
#include "engine/graphics/FontManager.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/ImageFont.h"
#include "engine/graphics/Texture.h"

#include <vector>

namespace {
TFontManager* gFontManager = nullptr;

bool IsSep(char c) {
    return c == '/' || c == '\\';
}
} // namespace

TFontManager::TFontManager() = default;

TFontManager::~TFontManager() {
    Clear();
}

TFontManager* TFontManager::Instance() {
    if (!gFontManager) {
        gFontManager = new TFontManager();
    }
    return gFontManager;
}

void TFontManager::Destroy() {
    // Deleting null does nothing, so Destroy may run before any Instance.
    delete gFontManager;
    gFontManager = nullptr;
}

void TFontManager::LoadFonts(const TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "font", elements);
    for (const TiXmlElement* element : elements) {
        const std::string name = GetStringAttribute(element, "name", "");
        const std::string id = GetStringAttribute(element, "id", "");
        // Assigning over an existing id deletes the font it replaces.
        mFonts[id] = std::make_unique<ImageFont>(name);
    }
}

ImageFont* TFontManager::GetFont(const std::string& id) const {
    auto it = mFonts.find(id);
    return it == mFonts.end() ? nullptr : it->second.get();
}

void TFontManager::Clear() {
    mFonts.clear();
}

void LoadFontsFromXml(const std::string& path) {
    TFontManager* manager = TFontManager::Instance();
    TXmlFile file(path);
    // A file without a root loads nothing and leaves the registry as it was.
    if (const TiXmlElement* root = file.Root()) {
        manager->LoadFonts(root);
    }
    LogLine("load fonts complete");
}

std::string ResolveRelativePath(const std::string& relPath, const std::string& base) {
    // A relative path whose second character is ':' is drive-qualified and used as it is.
    if (relPath.size() >= 2 && relPath[1] == ':') {
        return relPath;
    }
    const bool backslash =
        relPath.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    const char sep = backslash ? '\\' : '/';
    std::string rel = relPath;
    std::string dir = base;
    std::string drive;
    // The base's drive is set aside so the '..' handling below never strips it.
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    if (!dir.empty() && !IsSep(dir.back())) {
        dir.push_back(sep);
    }
    // Only leading parts are folded: the first named part is appended and ends the loop, so a/../b
    // on base x/ gives x/a/../b.
    while (!dir.empty()) {
        const size_t cut = rel.find_first_of("\\/");
        if (cut == std::string::npos) {
            break;
        }
        const std::string part = rel.substr(0, cut);
        rel.erase(0, cut + 1);
        // Removes the directory's last part: ../b.png on fonts/x/ gives fonts/b.png. When the last
        // part is itself .., another .. is added instead, and once the directory is empty the
        // remaining .. parts stay in the path.
        if (part == "..") {
            // The directory ends in a separator; its last part starts after the one before.
            size_t start = 0;
            for (size_t i = dir.size() - 1; i-- > 0;) {
                if (IsSep(dir[i])) {
                    start = i + 1;
                    break;
                }
            }
            std::string last = dir.substr(start);
            if (!last.empty() && IsSep(last.back())) {
                last.pop_back();
            }
            if (last == "..") {
                dir += "..";
                dir.push_back(sep);
            } else {
                dir.erase(start);
            }
        } else if (part.empty()) {
            // A leading separator roots the path: the base directory, but not its drive, is
            // dropped.
            dir.assign(1, sep);
            break;
        } else if (part == ".") {
            continue;
        } else {
            dir += part;
            dir.push_back(sep);
            break;
        }
    }
    std::string result = drive + dir + rel;
    for (char& c : result) {
        if (IsSep(c)) {
            c = sep;
        }
    }
    return result;
}

std::string ResolveRelativePathForLoad(const std::string& rel, const std::string& base) {
    std::string result = ResolveRelativePath(rel, base);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

RefHandle<TTexture> GetTextureAuto(const std::string& name, bool requireBoth) {
    if (name.find('_') != std::string::npos) {
        return TTexture::GetCachedLockable(name, name, requireBoth);
    }
    return TTexture::GetCached(name);
}
