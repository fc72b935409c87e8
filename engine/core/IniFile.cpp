/*
 * Parses INI text into sections of string keys and values held in maps ordered by strcmp. Load
 * reads the whole file into memory through TFile and hands it to Parse. Parse walks the text line
 * by line, keeps a pointer to the current section and stores each key into it. A section's typed
 * getters convert the stored text only when asked. A repeated section header merges into the
 * existing section, and a repeated key keeps its last value.
 */
#include "engine/core/IniFile.h"

#include "engine/core/File.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Spaces only: a tab stays part of a key.
std::string_view TrimSpaces(std::string_view text) {
    // Example: "  key " trims to "key", and an all-space line gives an empty view.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

bool StrLess::operator()(const std::string& a, const std::string& b) const {
    // strcmp stops at an embedded NUL, so two names that differ only after one compare equal and
    // share a map entry.
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

const std::string* IniSection_t::Find(const std::string& key) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

void IniSection_t::GetString(const std::string& key, const std::string& def,
                             std::string& out) const {
    const std::string* value = Find(key);
    out = value ? *value : def;
}

std::string IniSection_t::GetString(const std::string& key, const std::string& def) const {
    const std::string* value = Find(key);
    return value ? *value : def;
}

int IniSection_t::GetInt(const std::string& key, int def) const {
    const std::string* value = Find(key);
    if (!value) {
        return def;
    }
    // atoi without its undefined overflow.
    long long parsed = std::strtoll(value->c_str(), nullptr, 10);
    // Example: "42abc" gives 42, "abc" gives 0 and "99999999999" is clamped to 2147483647.
    if (parsed > INT32_MAX) {
        return INT32_MAX;
    }
    if (parsed < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(parsed);
}

float IniSection_t::GetFloat(const std::string& key, float def) const {
    const std::string* value = Find(key);
    // The double is narrowed to float, and text with no number such as "abc" gives 0.
    return value ? static_cast<float>(std::strtod(value->c_str(), nullptr)) : def;
}

void IniSection_t::SetValue(const std::string& key, const std::string& value) {
    // A repeated key overwrites, so the last occurrence in the text wins.
    mValues[key] = value;
}

void IniFile_t::Load(const std::string& path, bool clear) {
    TFile file;
    if (!file.Open(path, false)) {
        return;
    }
    long size = file.GetSize();
    // An empty file, or a size of -1 when fstat fails, returns before the buffer is sized, leaving
    // the object unchanged.
    if (size <= 0) {
        return;
    }
    std::vector<char> text(static_cast<size_t>(size));
    if (file.Read(text.data(), text.size()) != 1) {
        return;
    }
    file.Close();
    // The buffer has no terminator. Parse is given its size, and its strnlen never looks past it.
    Parse(text.data(), text.size(), clear);
}

void IniFile_t::Parse(const char* text, size_t length, bool clear) {
    if (!text || length == 0) {
        return;
    }
    // With clear false, the new sections merge into the existing ones and existing keys are
    // overwritten.
    if (clear) {
        mSections.clear();
    }
    // The text ends at its first NUL, as it always has for C strings.
    std::string_view all(text, strnlen(text, length));
    IniSection_t* section = nullptr;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view line = all.substr(start, end - start);
        // The CR is dropped only when an LF ended the line, so a CR at the very end of the text
        // stays part of the last line.
        if (end < all.size() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // end + 1 skips the LF. On the final line it reaches past the end and stops the loop.
        start = end + 1;

        if (line.empty() || line.front() == ';') {
            continue;
        }
        // A header without a closing bracket takes the rest of the line as its name, so "[main"
        // opens main. The name is not trimmed, so "[ main ]" opens a different section.
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            // The pointer stays valid as later sections are added, because std::map does not move
            // its elements on insert.
            section = &GetSection(std::string(name));
            continue;
        }
        if (!section) {
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            std::string_view word = TrimSpaces(line);
            if (!word.empty()) {
                section->SetValue(std::string(word), std::string());
            }
            continue;
        }
        // Only the key is trimmed: for "a = 1 " the key is "a" and the value keeps its spaces as "
        // 1 ". The first '=' splits the line, so later ones belong to the value.
        section->SetValue(std::string(TrimSpaces(line.substr(0, equals))),
                          std::string(line.substr(equals + 1)));
    }
}

IniSection_t& IniFile_t::GetSection(const std::string& name) {
    return mSections[name];
}

const IniSection_t* IniFile_t::FindSection(const std::string& name) const {
    auto it = mSections.find(name);
    return it == mSections.end() ? nullptr : &it->second;
}
