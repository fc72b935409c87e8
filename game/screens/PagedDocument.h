#pragma once

#include "engine/graphics/CadrImage.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/StaticImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSimpleTextImage;
class TiXmlElement;

// One positioned text of a page.
struct TDocumentText {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    std::wstring text;
    TColorF color{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t align = 0;
    std::string font;
    int32_t fontSize = 0; // kept; nothing draws by it
};

struct TDocumentImage {
    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    StaticImage sprite;
};

struct TDocumentAnimation {
    int32_t x = 0;
    int32_t y = 0;
    std::unique_ptr<TCadrImage> animation;
};

struct TDocumentPage {
    int32_t dx = 0;
    int32_t dy = 0;
    std::vector<TDocumentText> texts;
    std::vector<std::unique_ptr<TDocumentImage>> images;
    std::vector<TDocumentAnimation> animations;
};

// Pages of positioned texts, pictures and frame animations, read from the
// help file (XML) or a city's history pages (INI), stepped page by page and
// drawn at a position. Lines outside the formats are skipped with a log line.
class TPagedDocument final {
public:
    TPagedDocument();
    ~TPagedDocument();
    TPagedDocument(const TPagedDocument&) = delete;
    TPagedDocument& operator=(const TPagedDocument&) = delete;

    // The help form: "page" children of the root with "text", "image" and
    // "cadrimage" children. With loadTextures off no picture is loaded.
    void LoadFromXml(const std::string& path, bool loadTextures = true);
    // The history form: [Main] PagesCount, [PageN] DX/DY, TextN and ImageN lines.
    void LoadFromIni(const std::string& path, bool loadTextures = true);
    // False without pages; else steps (never past the ends), restarts the
    // page's animations endlessly and answers true.
    bool NextPage();
    bool PrevPage();
    void Update(float dt);
    void Draw(int32_t page, float alpha);
    void Clear();

    int32_t GetIndex() const { return mIndex; }
    int32_t GetPageCount() const { return static_cast<int32_t>(mPages.size()); }
    const TDocumentPage* GetPage(int32_t index) const;

    // An INI colour: hexadecimal AARRGGBB, alpha 00 fully transparent.
    static TColorF ParseIniColor(const std::string& text);

    int32_t mX = 0;
    int32_t mY = 0;

private:
    void LoadXmlPage(const TiXmlElement* element, bool loadTextures);
    void StartAnimations();

    std::vector<std::unique_ptr<TDocumentPage>> mPages;
    int32_t mIndex = 0;
    std::unique_ptr<TSimpleTextImage> mRenderer;
};
