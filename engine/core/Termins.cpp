/*
 * Keeps one lazily created table that Load fills and Find reads; every query method goes through
 * Find. Load walks the rows of the first sheet's table and pairs the text of the first cell's
 * Data, as the key, with the text of the cell after it. GetText and GetWText differ only in the
 * form of the answer: the stored wide text narrowed, or the key widened. ToWide and ToNarrow do
 * not use the table and only convert between UTF-8 and wide text.
 */
#include "engine/core/Termins.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"

#include <algorithm>

namespace {
TTermins* gTermins = nullptr;
} // namespace

TTermins* TTermins::Instance() {
    if (!gTermins) {
        gTermins = new TTermins();
    }
    return gTermins;
}

void TTermins::Destroy() {
    delete gTermins;
    gTermins = nullptr;
}

bool TTermins::Load(const std::string& path) {
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    if (!root) {
        return false;
    }
    TiXmlElement* sheet = root->FirstChildElement("Worksheet");
    TiXmlElement* table = sheet ? sheet->FirstChildElement("Table") : nullptr;
    if (!table) {
        return false;
    }
    for (TiXmlElement* row = table->FirstChildElement("Row"); row;
         row = row->NextSiblingElement("Row")) {
        TiXmlElement* keyCell = row->FirstChildElement("Cell");
        TiXmlElement* keyData = keyCell ? keyCell->FirstChildElement("Data") : nullptr;
        if (!keyData) {
            continue;
        }
        std::string key = GetElementText(keyData);
        // A row whose key is empty, or that has only one cell, adds nothing, and Load still
        // returns true.
        TiXmlElement* textCell = key.empty() ? nullptr : keyCell->NextSiblingElement("Cell");
        if (!textCell) {
            continue;
        }
        std::string text = GetElementText(textCell->FirstChildElement("Data"));
        if (text.empty()) {
            // Rich-text cells keep their text in ss:Data/Font.
            TiXmlElement* rich = textCell->FirstChildElement("ss:Data");
            if (rich) {
                text = GetElementText(rich->FirstChildElement("Font"));
            }
        }
        // A '#' in the sheet stands for a line break, so "A#B" is stored as A, a newline, then B.
        std::replace(text.begin(), text.end(), '#', '\n');
        // The text is decoded from UTF-8 before it is stored, and a later row with the same key in
        // any letter case overwrites the earlier one.
        mTexts[ToLower(key)] = Utf8ToWString(text);
    }
    return true;
}

const std::wstring* TTermins::Find(const std::string& key) const {
    auto it = mTexts.find(ToLower(key));
    return it == mTexts.end() ? nullptr : &it->second;
}

std::string TTermins::GetText(const std::string& key) const {
    const std::wstring* text = Find(key);
    return text ? WStringToString(*text) : key;
}

std::wstring TTermins::GetWText(const std::string& key, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&) const {
    if (key.empty()) {
        return std::wstring();
    }
    const std::wstring* text = Find(key);
    return text ? *text : StringToWString(key);
}

bool TTermins::HasText(const std::string& key) const {
    return Find(key) != nullptr;
}

std::wstring TTermins::ToWide(const std::string& utf8) const {
    return Utf8ToWString(utf8);
}

std::string TTermins::ToNarrow(const std::wstring& text) const {
    return WStringToUtf8(text);
}
