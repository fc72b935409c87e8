#pragma once

#include "engine/graphics/Color.h"

#include <string>

// The abstract font every text user measures and draws with. Characters are
// code points; the narrow operations use only the low 8 bits of each one.
// The base measures nothing: every metric and width is 0.
class TMyFont {
public:
    TMyFont() = default;
    virtual ~TMyFont() = default;
    TMyFont(const TMyFont&) = default;
    TMyFont& operator=(const TMyFont&) = default;

    virtual int GetAscent() const { return mAscent; }
    virtual int GetAscentPadding() const { return mAscentPadding; }
    virtual int GetDescent() const { return mFontHeight - mAscent; }
    virtual int GetHeight() const { return mFontHeight; }
    virtual int GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return mFontHeight + mLineSpacingOffset; }

    // Narrow measurement of a wide text.
    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    // The previous character is ignored here; kerned narrow widths are the bitmap font's own.
    virtual int CharWidthKern(wchar_t c, wchar_t previous);
    virtual int StringWidthW(const std::wstring& text);
    // Character 0 measures the empty text.
    virtual int CharWidthW(wchar_t c);
    virtual int CharWidthKernW(wchar_t c, wchar_t previous);
    // Kept for the interface; no font draws through it.
    virtual void DrawString(int x, int y, const std::wstring& text, TColor color, bool draw);
    // A new font equal to this one, owned by the caller; null for the base.
    virtual TMyFont* Duplicate() const { return nullptr; }

protected:
    int mAscent = 0;
    int mAscentPadding = 0;
    int mFontHeight = 0;
    int mLineSpacingOffset = 0;
};
