/*
 * Draws a window's text with a font, either on one line or broken into lines that fit the window's
 * width, aligned horizontally and centred vertically. The text is either looked up from a key by
 * Refresh or set directly. BreakLines is the only line-breaking routine: DrawWrapped runs it with
 * a drawing sink and MeasureWrapped with an empty one, so the measured and drawn blocks match.
 * DrawSelf measures first to find the block's top, then draws, with each line passing through
 * DrawLine and the scratch string to DrawFontString.
 */
#include "engine/gui/SimpleTextImage.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ImageFont.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UITextRecords.h"

#include <algorithm>

namespace {

// Truncates, then clamps: 0.5 gives 127 (127.5 cut), 1.2 gives 255 and a negative value gives 0.
int32_t ToByte(float value) {
    return std::clamp(static_cast<int32_t>(value * 255.0f), 0, 255);
}

} // namespace

void DrawFontString(TMyFont* font, int32_t x, int32_t y, const std::wstring& text, TColor color) {
    if (!font) {
        return;
    }
    if (auto* image = dynamic_cast<ImageFont*>(font)) {
        image->DrawStringW(x, y, text, color, TRect{}, true);
    } else {
        font->DrawString(x, y, text, color, true);
    }
}

TSimpleTextImage::TSimpleTextImage(TMyWindow* parent) : TMyWindow(parent) {
    mWidth = 300;
    mHeight = 30;
}

TSimpleTextImage::TSimpleTextImage(const TSimpleTextImage& other)
    : TMyWindow(other), mFont(other.mFont), mTextKey(other.mTextKey), mText(other.mText),
      mColor(other.mColor), mHoverColor(other.mHoverColor), mAlignment(other.mAlignment),
      mWrap(other.mWrap) {}

TSimpleTextImage& TSimpleTextImage::operator=(const TSimpleTextImage& other) {
    if (this != &other) {
        CopyFieldsFrom(other);
        mFont = other.mFont;
        mTextKey = other.mTextKey;
        mText = other.mText;
        mColor = other.mColor;
        mHoverColor = other.mHoverColor;
        mAlignment = other.mAlignment;
        mWrap = other.mWrap;
    }
    return *this;
}

TSimpleTextImage* TSimpleTextImage::Create(const TUIText* record, TMyWindow* parent) {
    auto* text = new TSimpleTextImage(parent);
    text->ApplyUIText(record);
    return text;
}

void TSimpleTextImage::ApplyUIText(const TUIText* record) {
    if (!record) {
        return;
    }
    const auto* imageText = dynamic_cast<const TUIImageText*>(record);
    mVAlign = record->mVAlign;
    mHAlign = record->mHAlign;
    mWidth = record->mWidth;
    mHeight = record->mHeight;
    SetPosition(record->mX, record->mY);
    SetFont(record->mFont);
    mAlignment = record->mFlags;
    mColor = record->mColor;
    mHoverColor = imageText ? imageText->mOverColor : record->mColor;
    mTextKey = record->mText;
    // The key is stored before Refresh, so the text shown is the key's; an empty key leaves the
    // text empty.
    Refresh();
    mWrap = imageText ? imageText->mWrapped : false;
    mId = record->mId;
    mName = record->mName;
    mHandCursor = record->mFinger;
}

// A later Refresh overwrites this text with the key's text, or with an empty string when the key
// is empty.
void TSimpleTextImage::SetText(const std::string& text) {
    mText = StringToWString(text);
}

void TSimpleTextImage::SetTextKey(const std::string& key) {
    mTextKey = key;
    Refresh();
}

void TSimpleTextImage::ClearTextKey() {
    mTextKey.clear();
    Refresh();
}

void TSimpleTextImage::SetFont(const std::string& fontId) {
    mFont = TFontManager::Instance()->GetFont(fontId);
}

void TSimpleTextImage::Refresh() {
    mText = mTextKey.empty() ? std::wstring() : TTermins::Instance()->GetWText(mTextKey);
}

// Greedy wrapping: characters are summed with kerning against the previous one until the line
// exceeds width, and then it is cut at the last space or newline. Example: width 10, four-pixel
// glyphs, "ab cd": the space brings the sum to 12, so "ab" is emitted and "cd" follows one line
// spacing lower. Callers must check mFont first.
int32_t TSimpleTextImage::BreakLines(int32_t width, const TLineSink& sink) {
    const int32_t n = static_cast<int32_t>(mText.size());
    const int32_t step = mFont->GetLineSpacing();
    int32_t baseline = mFont->GetAscent() - mFont->GetAscentPadding();
    int32_t lastBaseline = baseline;
    int32_t lineStart = 0;
    int32_t lastBreak = -1;
    int32_t lineWidth = 0;
    wchar_t previous = 0;
    int32_t i = 0;
    while (i < n) {
        const wchar_t c = mText[static_cast<size_t>(i)];
        if (c == L' ') {
            lastBreak = i;
        } else if (c == L'\n') {
            lastBreak = i;
            // A newline forces the overflow branch at once, so the line ends here whatever its
            // width.
            lineWidth = width + 1;
        }
        lineWidth += mFont->CharWidthKernW(c, previous);
        previous = c;
        if (lineWidth <= width) {
            ++i;
            continue;
        }
        int32_t next;
        if (lastBreak >= 0) {
            sink(lineStart, lastBreak - lineStart, baseline);
            next = lastBreak + 1;
            // After a space, the following spaces are skipped so the next line starts on a visible
            // character; after a newline, they are kept as an indent.
            if (mText[static_cast<size_t>(lastBreak)] != L'\n') {
                while (next < n && mText[static_cast<size_t>(next)] == L' ') {
                    ++next;
                }
            }
        } else {
            // With no break point, at least one character is taken, so a glyph wider than the
            // width, or a width of zero, still gives one character per line and the loop advances.
            const int32_t count = std::max(1, i - lineStart);
            sink(lineStart, count, baseline);
            next = lineStart + count;
        }
        lastBaseline = baseline;
        baseline += step;
        lastBreak = -1;
        lineWidth = 0;
        previous = 0;
        lineStart = next;
        i = next;
    }
    // The remainder is the last line; empty text emits nothing and measures as ascent less padding
    // plus descent.
    if (lineStart < n) {
        sink(lineStart, n - lineStart, baseline);
        lastBaseline = baseline;
    }
    return lastBaseline + mFont->GetDescent();
}

int32_t TSimpleTextImage::DrawWrapped(int32_t x, int32_t y, int32_t width, int32_t height,
                                      TColor color, int32_t alignment) {
    (void)height;
    if (!mFont) {
        return 0;
    }
    // One pointer captured besides this: the sink fits std::function's own
    // storage and drawing allocates nothing.
    struct TPlace {
        int32_t x, y, width, alignment;
        TColor color;
    } place{x, y, width, alignment, color};
    const TPlace* at = &place;
    // The sink is called only inside BreakLines, so the pointer to the local place stays valid;
    // each line's baseline is offset from the block's top y.
    return BreakLines(width, [this, at](int32_t start, int32_t count, int32_t baseline) {
        DrawLine(mText, at->x, at->y + baseline, at->color, at->width, at->alignment, start, count);
    });
}

int32_t TSimpleTextImage::DrawLine(const std::wstring& text, int32_t x, int32_t y, TColor color,
                                   int32_t width, int32_t alignment, int32_t start, int32_t count) {
    if (!mFont) {
        return 0;
    }
    // The start is clamped into 0..size and a negative count reads to the end, so out-of-range
    // arguments draw a shorter or empty line.
    const size_t from = std::min(static_cast<size_t>(std::max(0, start)), text.size());
    const size_t length = count < 0 ? std::wstring::npos : static_cast<size_t>(count);
    if (&text == &mLineScratch) {
        mLineScratch.erase(0, from);
        if (length < mLineScratch.size()) {
            mLineScratch.resize(length);
        }
    } else {
        mLineScratch.assign(text, from, length);
    }
    const std::wstring& line = mLineScratch;
    const int32_t lineWidth = mFont->StringWidthW(line);
    // Width 100 and a 40-pixel line shift x by 30 when centred and by 60 when right-aligned; a
    // line wider than width moves left.
    if (alignment == 0) {
        x += (width - lineWidth) / 2;
    } else if (alignment == 1) {
        x += width - lineWidth;
    }
    DrawFontString(mFont, x, y, line, color);
    return lineWidth;
}

int32_t TSimpleTextImage::MeasureWrapped(int32_t width) {
    if (!mFont) {
        return 0;
    }
    return BreakLines(width, [](int32_t, int32_t, int32_t) {});
}

void TSimpleTextImage::DrawSelf() {
    if (mText.empty() || !mFont || !mVisible) {
        return;
    }
    const TColorF& rgb = mHover ? mHoverColor : mColor;
    const float alpha = GetParentAlpha() * mAlpha;
    // Only red, green and blue come from the colour; opacity is the parent chain's alpha times the
    // window's own.
    const TColor color(ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(alpha));
    const int32_t left = mX + mParentOffsetX;
    const int32_t top = mY + mParentOffsetY;
    if (!mWrap) {
        const int32_t textWidth = mFont->StringWidthW(mText);
        int32_t dx = 0;
        if (mAlignment == 0) {
            dx = (mWidth - textWidth) / 2;
        } else if (mAlignment == 1) {
            dx = mWidth - textWidth;
        }
        // Here y is the baseline: height 30 and ascent 20 give 24.
        const int32_t dy = (mHeight + mFont->GetAscent()) / 2 - 1;
        DrawFontString(mFont, left + dx, top + dy, mText, color);
        return;
    }
    // Here y is the block's top: a 30-pixel box and a 20-pixel block give 4; a taller block starts
    // above the box.
    const int32_t dy = (mHeight - MeasureWrapped(mWidth)) / 2 - 1;
    DrawWrapped(left, top + dy, mWidth, mHeight, color, mAlignment);
}

void TSimpleTextImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mHandCursor) {
        TGameCursors::Get()->SelectCursor("handspot");
    }
}

void TSimpleTextImage::OnMouseLeave() {
    if (mHandCursor) {
        TGameCursors::Get()->SetDefaultCursor();
    }
    TMyWindow::OnMouseLeave();
}
