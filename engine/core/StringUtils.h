#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// Encodings. Wide text is one code point per wchar_t; the UTF-8 code is our
// own, so no locale is ever involved.
std::wstring StringToWString(const std::string& s); // each byte becomes the code point of its value
std::string
WStringToString(const std::wstring& s); // code points up to 255 as bytes; empty if any is above
std::wstring Utf8ToWString(const std::string& utf8); // invalid bytes become U+FFFD
// True when every sequence is well formed (no overlong forms, surrogates or
// values above U+10FFFF); a NUL byte is valid UTF-8.
bool IsValidUtf8(const std::string& bytes);
std::string
WStringToUtf8(const std::wstring& s); // surrogates and out-of-range values become U+FFFD

// The code point that replaces undecodable input.
inline constexpr wchar_t kReplacementChar = 0xFFFD;

// Paths; "/" and "\" both separate.
// The part before the last separator (with it when asked); "" without a separator.
std::string GetDirectory(const std::string& path, bool withSeparator);
// The part after the last separator, without the text from a "." after that separator.
std::string GetFileNameWithoutExtension(const std::string& path);

// Text.
// printf-style formatting into a string of any length.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Byte-wise, case-sensitive; null equals only null.
bool StrEqual(const char* a, const char* b);
// ASCII letters only, whatever the locale.
std::string ToLower(const std::string& s);
std::wstring ToUpperW(const std::wstring& s);
// Trims spaces (only the space character) at both ends, in place: returns a
// pointer behind the leading spaces and writes zeros over the trailing ones.
// Null gives null.
char* TrimLeft(char* text);
// The same trim on a copy.
std::string TrimSpaces(const std::string& text);
// Clears out, cuts the text at every delimiter, trims each piece of spaces and
// keeps the pieces that are not empty; returns their count.
int SplitString(const char* text, char delimiter, std::vector<std::string>& out);
int SplitString(const std::string& text, char delimiter, std::vector<std::string>& out);
// Optional leading "-", decimal digits, or hexadecimal after "0x"/"0X" ("x" at
// index 1 only). Anything else: value 0 and false.
bool WStringToInt(const std::wstring& text, int& value);
// Optional leading "-", digits, one "." and digits; no exponent, no blanks.
// Anything else: value 0 and false.
bool WStringToFloat(const std::wstring& text, float& value);
