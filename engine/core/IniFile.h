#pragma once

#include <cstddef>
#include <map>
#include <string>

// Byte-wise ordering of the C library's string comparison: names are
// case-sensitive and matched exactly.
struct StrLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// One "[name]" section: keys and their values.
class IniSection_t final {
public:
    using Map = std::map<std::string, std::string, StrLess>;

    // The value stored under the key, or null.
    const std::string* Find(const std::string& key) const;
    // The value when the key exists (also when empty), else the default.
    void GetString(const std::string& key, const std::string& def, std::string& out) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    // The C library's decimal conversion of the value (no digits give 0), else the default.
    int GetInt(const std::string& key, int def) const;
    // The C library's text-to-double conversion of the value, else the default.
    float GetFloat(const std::string& key, float def) const;
    void SetValue(const std::string& key, const std::string& value);

    const Map& Values() const { return mValues; }

private:
    Map mValues;
};

// An INI file read into memory. Format: ";" starts a comment line; "[name]"
// opens a section (the name runs to the first "]"); "key = value" stores the
// key trimmed of spaces and the value as written; a bare word is a key with an
// empty value; lines before the first section are ignored. A line ends at LF
// or CR LF (a CR right before the LF is dropped); a lone CR is text.
class IniFile_t {
public:
    IniFile_t() = default;
    virtual ~IniFile_t() = default;
    IniFile_t(const IniFile_t&) = delete;
    IniFile_t& operator=(const IniFile_t&) = delete;

    // Reads a file (logical path) through the file layer; a file that does
    // not open leaves the object unchanged.
    void Load(const std::string& path, bool clear);
    // Adds the sections and keys of the text; a length of 0 changes nothing.
    void Parse(const char* text, size_t length, bool clear);

    // The section of that name, created empty when missing.
    IniSection_t& GetSection(const std::string& name);
    // The section of that name, or null (does not create one).
    const IniSection_t* FindSection(const std::string& name) const;
    size_t GetSectionCount() const { return mSections.size(); }

private:
    std::map<std::string, IniSection_t, StrLess> mSections;
};
