/*
 * Loads paged documents from XML or INI into pages of texts, images and frame animations. It
 * tracks a current page, runs only that page's animations, and draws any requested page at mX/mY
 * plus each item's stored position. Both loaders clear first and finish by creating the text
 * renderer and starting page 0's animations. That single renderer is reconfigured for every text
 * it draws. Coordinates from data are clamped, so the later additions stay in range.
 */
#include "game/screens/PagedDocument.h"

#include "engine/core/IniFile.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/SimpleTextImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The minimum pieces of an INI TextN line are x, y, w, h, termin id, colour and align. A ninth and
// tenth piece add the font size and the font.
constexpr size_t kTextPieces = 7;
// The pieces of an ImageN line are x, y and the image name.
constexpr size_t kImagePieces = 3;
// Far beyond any screen, and far enough from the int limits that adding the
// document's position while drawing cannot overflow.
constexpr int64_t kMaxCoordinate = 1000000;
// A history file asks for its page count; pages past its sections are empty.
constexpr int kMaxPages = 256;

// A position plus a page offset, both from data: kept within reach.
int32_t Offset(int32_t value, int32_t offset) {
    // The sum is taken in 64 bits and then clamped. For example, 2000000000 + 500000000 gives
    // 1000000 instead of wrapping.
    const int64_t sum = static_cast<int64_t>(value) + offset;
    return static_cast<int32_t>(std::clamp(sum, -kMaxCoordinate, kMaxCoordinate));
}

int ToInt(const std::string& text) {
    return XmlTextToInt(text);
}

} // namespace

TPagedDocument::TPagedDocument() = default;
TPagedDocument::~TPagedDocument() = default;

// strtoul reads hex digits up to the first non-hex character. Bits 16, 8 and 0 are passed first
// and bits 24 last. For example, in 80FF0000 the top byte 0x80 becomes 128/255 ≈ 0.502 and red
// becomes 1.
TColorF TPagedDocument::ParseIniColor(const std::string& text) {
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    auto byte = [value](int shift) {
        return static_cast<float>((value >> shift) & 0xFFu) / 255.0f;
    };
    return TColorF(byte(16), byte(8), byte(0), byte(24));
}

// Dropping the renderer makes Draw skip all texts until a load creates a new one; images and
// animations are still drawn.
void TPagedDocument::Clear() {
    mPages.clear();
    mRenderer.reset();
    mIndex = 0;
}

const TDocumentPage* TPagedDocument::GetPage(int32_t index) const {
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return mPages[static_cast<size_t>(index)].get();
}

// Builds one page and appends it. Texts keep their raw positions, while images and animations are
// shifted by the page's DX/DY.
void TPagedDocument::LoadXmlPage(const TiXmlElement* element, bool loadTextures) {
    auto page = std::make_unique<TDocumentPage>();
    page->dx = GetIntAttribute(element, "DX", 0);
    page->dy = GetIntAttribute(element, "DY", 0);
    std::vector<TiXmlElement*> children;
    GetChildElements(element, "text", children);
    for (const TiXmlElement* child : children) {
        TDocumentText text;
        int rect[4] = {0, 0, 0, 0};
        // The help file's rectangles are not moved by the page offsets.
        if (GetFourIntsAttribute(child, "rect", rect)) {
            text.x = Offset(rect[0], 0);
            text.y = Offset(rect[1], 0);
            text.w = Offset(rect[2], 0);
            text.h = Offset(rect[3], 0);
        } else {
            text.x = Offset(GetIntAttribute(child, "x", 0), 0);
            text.y = Offset(GetIntAttribute(child, "y", 0), 0);
            text.w = Offset(GetIntAttribute(child, "w", 0), 0);
            text.h = Offset(GetIntAttribute(child, "h", 0), 0);
        }
        // The id attribute is a termin key; the string it resolves to now is stored.
        text.text = TTermins::Instance()->GetWText(GetStringAttribute(child, "id", ""));
        // With no colour attribute the alpha is 0, which Draw multiplies into an invisible text.
        text.color = GetColorAttribute(child, "color", TColorF(0.0f, 0.0f, 0.0f, 0.0f));
        text.align = GetIntAttribute(child, "align", 0);
        text.font = GetStringAttribute(child, "font", "");
        text.fontSize = GetIntAttribute(child, "fontsize", 0);
        page->texts.push_back(std::move(text));
    }
    // The vector is reused for the next tag name, so it is emptied first.
    children.clear();
    GetChildElements(element, "image", children);
    for (const TiXmlElement* child : children) {
        auto image = std::make_unique<TDocumentImage>();
        image->x = Offset(GetIntAttribute(child, "x", 0), page->dx);
        image->y = Offset(GetIntAttribute(child, "y", 0), page->dy);
        image->name = GetStringAttribute(child, "image", "");
        // With loadTextures off, only the name is kept and the sprite stays unloaded.
        if (loadTextures) {
            image->sprite.Load(image->name);
        }
        page->images.push_back(std::move(image));
    }
    children.clear();
    GetChildElements(element, "cadrimage", children);
    for (const TiXmlElement* child : children) {
        TDocumentAnimation animation;
        animation.x = Offset(GetIntAttribute(child, "x", 0), page->dx);
        animation.y = Offset(GetIntAttribute(child, "y", 0), page->dy);
        // Every animation gets an object, so StartAnimations, Update and Draw dereference it
        // without a check.
        animation.animation = std::make_unique<TCadrImage>();
        animation.animation->LoadFromXml(child, loadTextures, "");
        page->animations.push_back(std::move(animation));
    }
    mPages.push_back(std::move(page));
}

// A missing or unreadable file leaves zero pages but still creates the renderer.
void TPagedDocument::LoadFromXml(const std::string& path, bool loadTextures) {
    Clear();
    if (TXmlFile file(path); file.Root()) {
        std::vector<TiXmlElement*> pages;
        GetChildElements(file.Root(), "page", pages);
        for (const TiXmlElement* page : pages) {
            LoadXmlPage(page, loadTextures);
        }
    }
    mRenderer = std::make_unique<TSimpleTextImage>();
    StartAnimations();
}

void TPagedDocument::LoadFromIni(const std::string& path, bool loadTextures) {
    Clear();
    IniFile_t ini;
    ini.Load(path, true);
    // A zero or negative count reads no pages.
    int count = ini.GetSection("Main").GetInt("PagesCount", 0);
    // For example, PagesCount 1000 reads only Page0 to Page255.
    if (count > kMaxPages) {
        LogLine("%s: PagesCount %d, only %d pages are read", path.c_str(), count, kMaxPages);
        count = kMaxPages;
    }
    std::vector<std::string> pieces;
    for (int p = 0; p < count; ++p) {
        // A missing [PageN] section still yields an empty page, so page numbers stay aligned with
        // indices.
        const IniSection_t* section = ini.FindSection(FormatString("Page%d", p));
        auto page = std::make_unique<TDocumentPage>();
        if (section) {
            page->dx = section->GetInt("DX", 0);
            page->dy = section->GetInt("DY", 0);
            // Keys are read as Text0, Text1 and so on up to the first absent or empty one, so a
            // gap in the numbering ends the list.
            for (int i = 0;; ++i) {
                const std::string line = section->GetString(FormatString("Text%d", i), "");
                if (line.empty()) {
                    break;
                }
                pieces.clear();
                SplitString(line, ',', pieces);
                // A short line is skipped but does not end the list.
                if (pieces.size() < kTextPieces) {
                    LogLine("%s: Page%d Text%d has %zu of 7 pieces, skipped", path.c_str(), p, i,
                            pieces.size());
                    continue;
                }
                TDocumentText text;
                // Unlike XML texts, INI texts are shifted. For example, x 10 on a page with DX 5
                // gives 15, while w and h are never shifted.
                text.x = Offset(ToInt(pieces[0]), page->dx);
                text.y = Offset(ToInt(pieces[1]), page->dy);
                text.w = Offset(ToInt(pieces[2]), 0);
                text.h = Offset(ToInt(pieces[3]), 0);
                text.text = TTermins::Instance()->GetWText(pieces[4]);
                text.color = ParseIniColor(pieces[5]);
                text.align = ToInt(pieces[6]);
                if (pieces.size() > 7) {
                    text.fontSize = ToInt(pieces[7]);
                }
                if (pieces.size() > 8) {
                    text.font = pieces[8];
                }
                page->texts.push_back(std::move(text));
            }
            // Image lines follow the same numbering and stop rules as text lines.
            for (int i = 0;; ++i) {
                const std::string line = section->GetString(FormatString("Image%d", i), "");
                if (line.empty()) {
                    break;
                }
                pieces.clear();
                SplitString(line, ',', pieces);
                if (pieces.size() < kImagePieces) {
                    LogLine("%s: Page%d Image%d has %zu of 3 pieces, skipped", path.c_str(), p, i,
                            pieces.size());
                    continue;
                }
                auto image = std::make_unique<TDocumentImage>();
                image->x = Offset(ToInt(pieces[0]), page->dx);
                image->y = Offset(ToInt(pieces[1]), page->dy);
                image->name = pieces[2];
                if (loadTextures) {
                    image->sprite.Load(image->name);
                }
                page->images.push_back(std::move(image));
            }
        }
        mPages.push_back(std::move(page));
    }
    mRenderer = std::make_unique<TSimpleTextImage>();
    StartAnimations();
}

// Only the current page's animations are started; those of other pages stay as they were left.
void TPagedDocument::StartAnimations() {
    if (mIndex < 0 || mIndex >= GetPageCount()) {
        return;
    }
    for (TDocumentAnimation& animation : mPages[static_cast<size_t>(mIndex)]->animations) {
        animation.animation->Play(-1);
    }
}

bool TPagedDocument::NextPage() {
    if (mPages.empty()) {
        return false;
    }
    // At the last page the index stays put, yet animations restart and true is returned. For
    // example, with 3 pages at index 2, NextPage keeps index 2.
    if (mIndex < GetPageCount() - 1) {
        ++mIndex;
    }
    StartAnimations();
    return true;
}

bool TPagedDocument::PrevPage() {
    if (mPages.empty()) {
        return false;
    }
    if (mIndex > 0) {
        --mIndex;
    }
    StartAnimations();
    return true;
}

// Only the current page's animations advance. Drawing another page shows its animations without
// advancing them.
void TPagedDocument::Update(float dt) {
    if (mIndex < 0 || mIndex >= GetPageCount()) {
        return;
    }
    for (TDocumentAnimation& animation : mPages[static_cast<size_t>(mIndex)]->animations) {
        animation.animation->Update(dt);
    }
}

// The page drawn need not be the current one; an index outside the page list draws nothing.
void TPagedDocument::Draw(int32_t pageIndex, float alpha) {
    TDocumentPage* page = pageIndex >= 0 && pageIndex < GetPageCount()
                              ? mPages[static_cast<size_t>(pageIndex)].get()
                              : nullptr;
    if (!page) {
        return;
    }
    if (mRenderer) {
        for (const TDocumentText& text : page->texts) {
            // An empty font name falls back to "default". fontSize is never applied here.
            mRenderer->SetFont(text.font.empty() ? "default" : text.font);
            mRenderer->mColor = text.color;
            mRenderer->mHoverColor = text.color;
            mRenderer->mWidth = text.w;
            mRenderer->mHeight = text.h;
            // Offset kept both parts within a million, so this int addition cannot overflow for
            // any position the loaders store.
            mRenderer->mX = mX + text.x;
            mRenderer->mY = mY + text.y;
            mRenderer->mAlignment = text.align;
            mRenderer->mWrap = true;
            mRenderer->SetWText(text.text);
            // The text's own alpha counts: an INI alpha of 00 hides it.
            mRenderer->mAlpha = alpha * text.color.a;
            mRenderer->DrawSelf();
        }
    }
    // Texts are drawn first, then images, then animations.
    for (const auto& image : page->images) {
        image->sprite.SetPosition(static_cast<float>(mX + image->x),
                                  static_cast<float>(mY + image->y), false);
        image->sprite.Draw(alpha);
    }
    for (TDocumentAnimation& animation : page->animations) {
        animation.animation->GetSprite().SetPosition(static_cast<float>(mX + animation.x),
                                                     static_cast<float>(mY + animation.y), false);
        animation.animation->Draw(alpha);
    }
}
