#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"

#include <map>
#include <memory>
#include <string>

class ImageFont;
class TTexture;
class TiXmlElement;

// The program's fonts by id, loaded from "fonts.xml" at start-up. The registry
// owns them; pointers handed out die with Clear or with the registry.
class TFontManager final {
public:
    TFontManager();
    ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    // Makes the registry (empty) on first use.
    static TFontManager* Instance();
    // Deletes the registry and every font (shutdown).
    static void Destroy();

    // Builds a font from every <font id="..." name="descriptor"/> child of the
    // root in document order; a later duplicate id replaces (and deletes) the earlier font.
    void LoadFonts(const TiXmlElement* root);
    // Exact, case-sensitive lookup; null for an unknown id.
    ImageFont* GetFont(const std::string& id) const;
    void Clear();
    size_t GetCount() const { return mFonts.size(); }

private:
    std::map<std::string, std::unique_ptr<ImageFont>> mFonts;
};

// Start-up step: "fonts.xml" into the registry, then logs "load fonts complete"
// whether or not the file was there.
void LoadFontsFromXml(const std::string& path = "fonts.xml");

// Combines a path written in a font descriptor with the descriptor's directory.
// Keeps Windows forms: a drive-qualified path is returned as it is, and one
// "\" in either input makes "\" the separator of the result.
std::string ResolveRelativePath(const std::string& rel, const std::string& base);
// The same with every "\" turned into "/", as file and texture loads want it.
std::string ResolveRelativePathForLoad(const std::string& rel, const std::string& base);

// A name holding "_" is a colour/mask pair (name.jpg optional, name.png the
// mask whose red channel is the opacity); any other name a plain image.
RefHandle<TTexture> GetTextureAuto(const std::string& name, bool requireBoth);
