/*
 * Converts text between bytes, UTF-8 and wide strings, cuts paths, formats, trims, splits and
 * parses numbers with hand-written loops. The UTF-8 work rests on two helpers: NextUtf8 decodes
 * one sequence and reports an ill-formed one, which Utf8ToWString turns into U+FFFD and
 * IsValidUtf8 into a false result; AppendUtf8 encodes one code point for WStringToUtf8.
 * FormatString gathers its arguments and passes them to FormatStringV, which measures the result
 * with a first vsnprintf. The C-string SplitString copies its text and runs the std::string loop.
 */
#include "engine/core/StringUtils.h"

#include <cstdio>
#include <cstring>

namespace {

// The highest Unicode code point; WStringToUtf8 replaces anything above it.
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// UTF-16 surrogate halves are not characters of their own, so WStringToUtf8 never encodes them.
bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Picks 1 to 4 bytes by range: the lead byte carries the length marker and the top bits, and each
// following byte carries 6 bits under 10xxxxxx. For example U+00E9 is below 0x800, so it becomes
// 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the sequence at i and moves i past it. An ill-formed sequence gives
// false and i moves past its longest valid prefix (at least one byte).
// Overlong forms, surrogates and values above U+10FFFF are ill-formed.
bool NextUtf8(const std::string& utf8, size_t& i, char32_t& c) {
    const size_t n = utf8.size();
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
        c = b0;
        ++i;
        return true;
    }
    int length = 0;
    // low and high bound only the second byte. The lead bytes E0, ED, F0 and F4 narrow that range;
    // every later continuation byte must lie in 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, and F5 and above would go past U+10FFFF,
    // so those lead bytes take the failure branch, as stray continuation bytes do.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (b0 == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) {
            low = 0x90;
        } else if (b0 == 0xF4) {
            high = 0x8F; // nothing above U+10FFFF
        }
    } else {
        ++i;
        return false;
    }
    size_t j = i + 1;
    // Example: E2 82 AC starts with c = 2, then (2 << 6) | 2 = 130, then (130 << 6) | 44 = 8364,
    // which is U+20AC.
    for (int k = 1; k < length; ++k, ++j) {
        if (j >= n) {
            // The text ends inside the sequence, so i moves to the end and the whole cut-off
            // prefix counts as one error.
            i = j;
            return false;
        }
        const auto b = static_cast<unsigned char>(utf8[j]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            // i stops on the offending byte rather than past it, so that byte starts the next
            // decode; E0 80 therefore gives two errors, one per byte.
            i = j;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i = j;
    return true;
}

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

} // namespace

// Widening without decoding: byte 0xE9 becomes code point 0xE9, so a multi-byte UTF-8 sequence
// turns into several characters.
std::wstring StringToWString(const std::string& s) {
    std::wstring out;
    out.reserve(s.size());
    for (char c : s) {
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return out;
}

std::string WStringToString(const std::wstring& s) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        if (c < 0 || c > 255) {
            return std::string();
        }
        out += static_cast<char>(static_cast<unsigned char>(c));
    }
    return out;
}

std::wstring Utf8ToWString(const std::string& utf8) {
    // Each ill-formed sequence (its longest valid prefix, at least one byte)
    // becomes one U+FFFD, as the Unicode standard recommends.
    std::wstring out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        out += NextUtf8(utf8, i, c) ? static_cast<wchar_t>(c) : kReplacementChar;
    }
    return out;
}

bool IsValidUtf8(const std::string& bytes) {
    size_t i = 0;
    char32_t c = 0;
    while (i < bytes.size()) {
        if (!NextUtf8(bytes, i, c)) {
            return false;
        }
    }
    return true;
}

std::string WStringToUtf8(const std::wstring& s) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t w : s) {
        const auto c = static_cast<char32_t>(w);
        if (w < 0 || c > kMaxCodePoint || IsSurrogate(c)) {
            // U+FFFD comes out as the three bytes EF BF BD.
            AppendUtf8(out, kReplacementChar);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string GetDirectory(const std::string& path, bool withSeparator) {
    const size_t sep = LastSeparator(path);
    if (sep == std::string::npos) {
        return std::string();
    }
    return path.substr(0, withSeparator ? sep + 1 : sep);
}

std::string GetFileNameWithoutExtension(const std::string& path) {
    const size_t sep = LastSeparator(path);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    // Only the last dot counts, so "x.tar.gz" gives "x.tar" and ".hidden" gives an empty name.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatStringV(format, args);
    va_end(args);
    return out;
}

std::string FormatStringV(const char* format, va_list args) {
    if (!format) {
        return std::string();
    }
    // A va_list can be walked once: every attempt works on its own copy.
    char small[161];
    va_list attempt;
    va_copy(attempt, args);
    const int needed = vsnprintf(small, sizeof small, format, attempt);
    va_end(attempt);
    // A negative result reports an encoding error in the format or its arguments.
    if (needed < 0) {
        return std::string();
    }
    // needed excludes the terminator, so a result of up to 160 characters fits the 161-byte
    // buffer; 161 or more goes to the heap.
    if (static_cast<size_t>(needed) < sizeof small) {
        return std::string(small, static_cast<size_t>(needed));
    }
    // One extra byte for the terminator that vsnprintf always writes; the resize then drops it
    // from the length.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    va_copy(attempt, args);
    const int written = vsnprintf(out.data(), out.size(), format, attempt);
    va_end(attempt);
    // The arguments are the same, so the length is too; a failure gives "".
    out.resize(written == needed ? static_cast<size_t>(needed) : 0);
    return out;
}

bool StrEqual(const char* a, const char* b) {
    if (!a || !b) {
        return a == b;
    }
    return strcmp(a, b) == 0;
}

std::string ToLower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::wstring ToUpperW(const std::wstring& s) {
    std::wstring out = s;
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return out;
}

char* TrimLeft(char* text) {
    if (!text) {
        return nullptr;
    }
    while (*text == ' ') {
        ++text;
    }
    size_t length = strlen(text);
    // Trailing spaces are overwritten with zeros in the caller's buffer, so the text must be
    // writable; an all-space text ends up as an empty string at its end.
    while (length > 0 && text[length - 1] == ' ') {
        text[--length] = '\0';
    }
    return text;
}

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

int SplitString(const char* text, char delimiter, std::vector<std::string>& out) {
    out.clear();
    if (!text) {
        return 0;
    }
    return SplitString(std::string(text), delimiter, out);
}

int SplitString(const std::string& text, char delimiter, std::vector<std::string>& out) {
    out.clear();
    // Like the C-string form, the text ends at its first zero byte.
    const std::string whole(text.c_str());
    size_t start = 0;
    // The <= lets the piece after the last delimiter count. "a,,b" gives "a" and "b": the empty
    // middle piece is dropped, and start reaches size + 1, which ends the loop.
    while (start <= whole.size()) {
        size_t end = whole.find(delimiter, start);
        if (end == std::string::npos || delimiter == '\0') {
            end = whole.size();
        }
        std::string piece = TrimSpaces(whole.substr(start, end - start));
        if (!piece.empty()) {
            out.push_back(std::move(piece));
        }
        start = end + 1;
    }
    return static_cast<int>(out.size());
}

bool WStringToInt(const std::wstring& text, int& value) {
    value = 0;
    if (text.empty()) {
        return false;
    }
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    unsigned int acc = 0;
    unsigned int base = 10;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        unsigned int digit = 0;
        if (i == 0 && c == L'-') {
            negative = true;
            continue;
        }
        // "0x1F" reads as 31: the 0 leaves acc at 0, the x at index 1 switches to base 16, and
        // then 1 * 16 + 15 = 31.
        if ((c == L'x' || c == L'X') && i == 1 && acc == 0) {
            base = 16;
            continue;
        }
        if (c >= L'0' && c <= L'9') {
            digit = static_cast<unsigned int>(c - L'0');
        } else if (base == 16 && c >= L'a' && c <= L'f') {
            digit = static_cast<unsigned int>(c - L'a' + 10);
        } else if (base == 16 && c >= L'A' && c <= L'F') {
            digit = static_cast<unsigned int>(c - L'A' + 10);
        } else {
            return false;
        }
        // The product wraps modulo 2^32, so "4294967297" gives 1.
        acc = acc * base + digit;
    }
    value = static_cast<int>(negative ? 0u - acc : acc);
    return true;
}

bool WStringToFloat(const std::wstring& text, float& value) {
    value = 0.0f;
    if (text.empty()) {
        return false;
    }
    float result = 0.0f;
    // step is the weight of the next fraction digit (0.1, then 0.01 and so on), so "2.35" adds 0.3
    // and then 0.05 to 2.
    float step = 0.1f;
    bool fraction = false;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (i == 0 && c == L'-') {
            negative = true;
        } else if (c == L'.' && !fraction) {
            fraction = true;
        } else if (c >= L'0' && c <= L'9') {
            const auto digit = static_cast<float>(c - L'0');
            if (fraction) {
                result += digit * step;
                step /= 10.0f;
            } else {
                result = result * 10.0f + digit;
            }
        } else {
            return false;
        }
    }
    value = negative ? -result : result;
    return true;
}
