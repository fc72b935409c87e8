#pragma once

#include <map>
#include <string>

// The localized text table, loaded from "termins.xml" (a spreadsheet saved as
// XML: Worksheet / Table / Row / Cell / Data). Keys are matched with ASCII
// letters lower-cased; texts are stored wide, one code point per wchar_t.
// A key the table lacks is answered with the key itself.
class TTermins final {
public:
    TTermins() = default;
    TTermins(const TTermins&) = delete;
    TTermins& operator=(const TTermins&) = delete;

    // Makes the table on first use.
    static TTermins* Instance();
    // Deletes the table (shutdown); the next Instance makes an empty one.
    static void Destroy();

    // Adds the rows of a file, later rows replacing earlier ones with the same
    // key. False when the file, its first "Worksheet" or that one's first
    // "Table" is missing.
    bool Load(const std::string& path);

    // The text narrowed to bytes (empty when it holds a character above 255),
    // or the key unchanged when missing.
    std::string GetText(const std::string& key) const;
    // The text, or the key widened byte by byte; an empty key gives "". The
    // five further texts are accepted for old callers and ignored.
    std::wstring GetWText(const std::string& key, const std::string& = std::string(),
                          const std::string& = std::string(), const std::string& = std::string(),
                          const std::string& = std::string(),
                          const std::string& = std::string()) const;
    bool HasText(const std::string& key) const;

    // UTF-8 in and out, so typed text (a player's name) survives the round trip.
    std::wstring ToWide(const std::string& utf8) const;
    std::string ToNarrow(const std::wstring& text) const;

    // The table never carries a language code, so never Japanese.
    bool IsJapanese() const { return false; }

private:
    const std::wstring* Find(const std::string& key) const;

    std::map<std::string, std::wstring> mTexts;
};
