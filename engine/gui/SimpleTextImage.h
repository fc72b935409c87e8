#pragma once

#include "engine/graphics/Color.h"
#include "engine/gui/Window.h"

#include <functional>
#include <string>

class TMyFont;
class TUIText;

// A text drawn with a bitmap font: one line or wrapped to the
// width, aligned, centred vertically, in a hover colour while hovered. With
// the finger flag it works as a link. Copies take every field but the tree.
class TSimpleTextImage : public TMyWindow {
public:
    explicit TSimpleTextImage(TMyWindow* parent = nullptr);
    TSimpleTextImage(const TSimpleTextImage& other);
    TSimpleTextImage& operator=(const TSimpleTextImage& other);
    ~TSimpleTextImage() override = default;

    // A new widget under the parent (when given), filled from the record.
    static TSimpleTextImage* Create(const TUIText* record, TMyWindow* parent);
    // Copies a text or image-text record; null changes nothing. A plain text
    // record gives no wrap and a hover colour equal to its colour.
    void ApplyUIText(const TUIText* record);
    // Each byte becomes the character of the same value; the key stays.
    void SetText(const std::string& text);
    void SetWText(const std::wstring& text) { mText = text; }
    void SetTextKey(const std::string& key);
    void ClearTextKey();
    // The registered font of that id, null when there is none.
    void SetFont(const std::string& fontId);
    void SetFontPtr(TMyFont* font) { mFont = font; }
    const std::wstring& GetText() const { return mText; }

    // Draws the text broken into lines inside the rectangle; answers the block height.
    int32_t DrawWrapped(int32_t x, int32_t y, int32_t width, int32_t height, TColor color,
                        int32_t alignment);
    // Draws count characters from start (to the end when negative); answers the line width.
    int32_t DrawLine(const std::wstring& text, int32_t x, int32_t y, TColor color, int32_t width,
                     int32_t alignment, int32_t start, int32_t count);
    // The height of the wrapped block at that width, nothing drawn.
    int32_t MeasureWrapped(int32_t width);

    TMyWindowType GetType() override { return WINDOW_TYPE_TEXT; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // Text := the key's text from the text table.
    void Refresh() override;

    TMyFont* mFont = nullptr;
    std::string mTextKey;
    std::wstring mText;
    std::wstring mLineScratch; // the line being drawn, reused from frame to frame
    TColorF mColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColorF mHoverColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mAlignment = 0; // 0 centred, 1 right, other left
    bool mWrap = false;

private:
    using TLineSink = std::function<void(int32_t start, int32_t count, int32_t baseline)>;
    // The line breaking shared by drawing and measuring.
    int32_t BreakLines(int32_t width, const TLineSink& sink);
};

// Draws one line of text with y on the baseline: through the bitmap font when
// it is one, else through the font interface's own drawing operation.
void DrawFontString(TMyFont* font, int32_t x, int32_t y, const std::wstring& text, TColor color);
