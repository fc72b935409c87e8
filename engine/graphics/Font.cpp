/*
 * The base font's measuring: every width is 0, and each character or kerned width goes through the
 * virtual string forms, so a subclass overriding StringWidth or StringWidthW also changes
 * CharWidth, CharWidthKern and their wide counterparts.
 */
#include "engine/graphics/Font.h"

int TMyFont::StringWidth(const std::wstring& text) {
    (void)text;
    return 0;
}

int TMyFont::CharWidth(wchar_t c) {
    return StringWidth(std::wstring(1, c));
}

int TMyFont::CharWidthKern(wchar_t c, wchar_t previous) {
    (void)previous;
    return CharWidth(c);
}

int TMyFont::StringWidthW(const std::wstring& text) {
    (void)text;
    return 0;
}

int TMyFont::CharWidthW(wchar_t c) {
    return StringWidthW(c == 0 ? std::wstring() : std::wstring(1, c));
}

int TMyFont::CharWidthKernW(wchar_t c, wchar_t previous) {
    (void)previous;
    return CharWidthW(c);
}

void TMyFont::DrawString(int x, int y, const std::wstring& text, TColor color, bool draw) {
    (void)x;
    (void)y;
    (void)text;
    (void)color;
    (void)draw;
}
