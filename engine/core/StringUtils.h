#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// Encodings. Wide text is one code point per wchar_t.
std::wstring StringToWString(const std::string& s);  // each byte becomes the code point of its value
std::string WStringToString(const std::wstring& s);  // code points up to 255 as bytes; empty if any is above
std::wstring Utf8ToWString(const std::string& utf8); // invalid bytes become U+FFFD
std::string WStringToUtf8(const std::wstring& s);    // surrogates and out-of-range values become U+FFFD

// Paths; "/" and "\" both separate.
std::string GetDirectory(const std::string& path, bool withSeparator);
std::string GetFileNameWithoutExtension(const std::string& path);

// Text.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
bool StrEqual(const char* a, const char* b);
std::string ToLower(const std::string& s);
std::wstring ToUpperW(const std::wstring& s);
char* TrimLeft(char* text); // trims spaces at both ends, in place
int SplitString(const char* text, char delimiter, std::vector<std::string>& out);
bool WStringToInt(const std::wstring& text, int& value);
bool WStringToFloat(const std::wstring& text, float& value);
