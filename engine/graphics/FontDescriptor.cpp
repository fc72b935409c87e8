/*
 * Parses font descriptor texts into commands and their parameter values. LoadDescriptor reads the
 * file's bytes, DecodeDescriptor turns them into code points, and RunDescriptorText splits the
 * text into commands at unquoted semicolons, dropping '#' comment lines. ParseCommand then cuts
 * each command with ParseList into tokens and nested lists and passes them to the subclass's
 * HandleCommand. Those tokens come from a pool of spare objects that Recycle refills after every
 * command and ReleaseSpares empties once the text is done. Defines live in a map that owns its
 * values, and the DataTo helpers read parameters through it.
 */
#include "engine/graphics/FontDescriptor.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"

#include <cstdio>

namespace {

const wchar_t kMsgListEnd[] = L"Unexpected List End";
const wchar_t kMsgListStart[] = L"Unexpected List Start";
const wchar_t kMsgSingleQuotes[] = L"Unterminated Single Quotes";
const wchar_t kMsgDoubleQuotes[] = L"Unterminated Double Quotes";
const wchar_t kMsgUnterminatedList[] = L"Unterminated List";
const wchar_t kMsgMissingCommand[] = L"Missing Command";
const wchar_t kMsgTooDeep[] = L"List Nested Too Deep";

// Ends a token in ParseList; the comma works like a blank, so (1, 2) and (1 2) cut into the same
// two tokens.
bool IsSeparator(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}

std::wstring DerefMessage(const std::wstring& name) {
    return L"Unable to Dereference \"" + name + L"\"";
}

// The whole file as code points: UTF-16 (either byte order, by its mark,
// surrogate pairs joined, a unit FFFF ending the text) or one byte each.
std::wstring DecodeDescriptor(const std::string& bytes) {
    std::wstring text;
    const size_t size = bytes.size();
    auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Two bytes sum to 0x1FD only as FE FF or FF FE, the two orders of the byte-order mark; the
    // first byte then picks the order.
    if (size >= 2 && byte(0) + byte(1) == 0x1FD) {
        const bool bigEndian = byte(0) == 0xFE;
        text.reserve(size / 2);
        // Reading starts after the mark; a last odd byte is dropped, since both bytes of a unit
        // must be inside.
        for (size_t i = 2; i + 1 < size; i += 2) {
            unsigned unit = bigEndian ? (byte(i) << 8) | byte(i + 1) : byte(i) | (byte(i + 1) << 8);
            if (unit == 0xFFFF) {
                break;
            }
            // A high half joins the following unit only when that one is a low half: D83D then
            // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
                unsigned low =
                    bigEndian ? (byte(i + 2) << 8) | byte(i + 3) : byte(i + 2) | (byte(i + 3) << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    text.push_back(
                        static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                    // Skips the low half; the loop's own step then moves past the pair.
                    i += 2;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit < 0xE000) {
                unit = 0xFFFD; // a lone half of a pair
            }
            text.push_back(static_cast<wchar_t>(unit));
        }
        return text;
    }
    // Without a mark each byte becomes the code point of the same value, so bytes 0x80 to 0xFF
    // stand for U+0080 to U+00FF.
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        text.push_back(static_cast<wchar_t>(byte(i)));
    }
    return text;
}

} // namespace

ListDataElement::~ListDataElement() {
    Clear();
}

// Duplicate dispatches on each element's real type, so nested lists are copied deeply as well.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    mElements.reserve(other.mElements.size());
    for (const DataElement* element : other.mElements) {
        mElements.push_back(element->Duplicate());
    }
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    if (this != &other) {
        // Copying before clearing keeps this list unchanged if the copy throws; the emptied vector
        // goes to copy and is destroyed with it.
        ListDataElement copy(other);
        Clear();
        mElements.swap(copy.mElements);
    }
    return *this;
}

void ListDataElement::Clear() {
    for (DataElement* element : mElements) {
        delete element;
    }
    mElements.clear();
}

// Defines are owned by the map. Spares are normally gone after LoadDescriptorText, but
// ParseCommand called on its own leaves some behind.
DescParserW::~DescParserW() {
    for (auto& entry : mDefines) {
        delete entry.second;
    }
    ReleaseSpares();
}

// A recycled token arrives with an empty string that keeps its earlier capacity.
SingleDataElementW* DescParserW::NewToken() {
    if (mSpareTokens.empty()) {
        return new SingleDataElementW();
    }
    SingleDataElementW* token = mSpareTokens.back();
    mSpareTokens.pop_back();
    return token;
}

ListDataElement* DescParserW::NewList() {
    if (mSpareLists.empty()) {
        return new ListDataElement();
    }
    ListDataElement* list = mSpareLists.back();
    mSpareLists.pop_back();
    return list;
}

// Depth first: an inner list is emptied before it joins the spares. Clearing list.mElements at the
// end matters, because its destructor would otherwise delete objects now held by the spares.
void DescParserW::Recycle(ListDataElement& list) {
    for (DataElement* element : list.mElements) {
        if (element->mIsList) {
            auto* inner = static_cast<ListDataElement*>(element);
            Recycle(*inner);
            mSpareLists.push_back(inner);
        } else {
            auto* token = static_cast<SingleDataElementW*>(element);
            token->mString.clear(); // its buffer serves the next token
            mSpareTokens.push_back(token);
        }
    }
    list.mElements.clear();
}

void DescParserW::ReleaseSpares() {
    for (SingleDataElementW* token : mSpareTokens) {
        delete token;
    }
    for (ListDataElement* list : mSpareLists) {
        delete list;
    }
    mSpareTokens.clear();
    mSpareLists.clear();
    mSpareTokens.shrink_to_fit();
    mSpareLists.shrink_to_fit();
}

bool DescParserW::Error(const std::wstring& message) {
    mError = message;
    return false;
}

DataElement* DescParserW::GetDefine(const std::wstring& name) {
    // Names are upper-cased on every lookup, so Color and COLOR reach the same entry.
    auto it = mDefines.find(ToUpperW(name));
    return it == mDefines.end() ? nullptr : it->second;
}

void DescParserW::SetDefine(const std::wstring& name, DataElement* value) {
    // operator[] makes a null slot for a new name, and deleting null does nothing; the old value
    // is kept alive when it is the very object being stored.
    DataElement*& slot = mDefines[ToUpperW(name)];
    if (slot != value) {
        delete slot;
    }
    slot = value;
}

bool DescParserW::LoadDescriptor(const std::string& path) {
    // Cleared before the open, so an open failure leaves no earlier message; that failure is only
    // logged, not passed to Error.
    mError.clear();
    TFile file;
    if (!file.Open(path, false)) {
        LogLine("error load font file %s", path.c_str());
        return false;
    }
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    // Reads 4096-byte chunks until fread returns 0, at the end of the file or on a read error.
    while ((got = fread(buffer, 1, sizeof(buffer), file.Handle())) > 0) {
        bytes.append(buffer, got);
    }
    file.Close();
    return LoadDescriptorText(DecodeDescriptor(bytes));
}

bool DescParserW::LoadDescriptorText(const std::wstring& text) {
    const bool ok = RunDescriptorText(text);
    ReleaseSpares(); // kept only while a text is read
    return ok;
}

bool DescParserW::RunDescriptorText(const std::wstring& text) {
    mError.clear();
    mCommand.clear();
    int line = 1;
    bool lineStart = true;
    bool comment = false;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool backslash = false;
    // The line of a command's first character is recorded, so a command spanning lines reports
    // where it began; a backslash held back inside quotes is written just before c.
    auto add = [&](wchar_t c) {
        if (mCommand.empty()) {
            mCommandLine = line;
        }
        if (backslash) {
            mCommand.push_back(L'\\');
            backslash = false;
        }
        mCommand.push_back(c);
    };
    auto execute = [&]() {
        // An empty command, as between two semicolons or at the end of the text, succeeds without
        // reaching ParseCommand.
        bool ok = mCommand.empty() || ParseCommand(mCommand);
        mCommand.clear();
        lineStart = true;
        comment = singleQuote = doubleQuote = backslash = false;
        return ok;
    };

    for (wchar_t c : text) {
        // Carriage returns are dropped, so a CR LF ending counts as one line.
        if (c == L'\r') {
            continue;
        }
        if (c == L'\n') {
            ++line;
        }
        // Blanks and empty lines before a command are skipped; '#' starts a comment only as the
        // first non-blank character of a line, elsewhere it is text.
        if (lineStart) {
            if (c == L' ' || c == L'\t' || c == L'\n') {
                continue;
            }
            lineStart = false;
            if (c == L'#') {
                comment = true;
            }
        }
        // Inside a command the newline is kept and ParseList treats it as a separator; a comment
        // line's newline is dropped with the comment.
        if (c == L'\n') {
            lineStart = true;
            if (comment) {
                comment = false;
            } else {
                add(c);
            }
            continue;
        }
        if (comment) {
            continue;
        }
        const bool quoted = singleQuote || doubleQuote;
        // Outside quotes the backslash is copied for ParseList to treat as an escape. Inside
        // quotes it is held back, and a second one writes both, so two backslashes stay two.
        if (c == L'\\') {
            if (!quoted) {
                add(c);
            } else if (backslash) {
                add(c); // the pending backslash goes in first
            } else {
                backslash = true;
            }
            continue;
        }
        // Quotes are written into the command; only an unescaped quote outside the other kind
        // toggles its own state, so a single quote inside double quotes is plain text.
        if (c == L'\'' || c == L'"') {
            bool& own = c == L'\'' ? singleQuote : doubleQuote;
            const bool other = c == L'\'' ? doubleQuote : singleQuote;
            if (other) {
                add(c);
            } else if (backslash) {
                add(c); // adds the backslash, then the quote; the quote stays open
            } else {
                own = !own;
                add(c);
            }
            continue;
        }
        // A semicolon inside quotes stays part of the token.
        if (c == L';' && !quoted) {
            if (!execute()) {
                return false;
            }
            continue;
        }
        add(c);
    }
    // Text after the last semicolon runs as a final command.
    return execute();
}

bool DescParserW::HandleDefine(ListDataElement& params) {
    if (params.mElements.size() != 3) {
        return Error(L"Invalid Number of Parameters");
    }
    const DataElement* name = params.mElements[1];
    const DataElement* value = params.mElements[2];
    // A name that starts like a number or a quoted text would be read as an immediate value and
    // never looked up, so it is refused.
    if (name->mIsList || IsImmediate(static_cast<const SingleDataElementW*>(name)->mString)) {
        return Error(L"Invalid Paramater Type");
    }
    const std::wstring key = ToUpperW(static_cast<const SingleDataElementW*>(name)->mString);
    // The old value goes before the new one is built; if dereferencing a list value fails, the
    // name is left undefined.
    auto old = mDefines.find(key);
    if (old != mDefines.end()) {
        delete old->second;
        mDefines.erase(old);
    }
    DataElement* stored = nullptr;
    // A list value is stored with names replaced and quotes removed; a single value naming a
    // define copies that define's value, and any other single token, an unknown name included, is
    // stored as written with its quotes.
    if (value->mIsList) {
        auto* list = new ListDataElement();
        if (!DerefList(*static_cast<const ListDataElement*>(value), *list)) {
            delete list;
            return false;
        }
        stored = list;
    } else if (const DataElement* named =
                   GetDefine(static_cast<const SingleDataElementW*>(value)->mString)) {
        stored = named->Duplicate();
    } else {
        stored = value->Duplicate();
    }
    mDefines[key] = stored;
    return true;
}

bool DescParserW::ParseCommand(const std::wstring& command) {
    ++mCommandCount;
    // The tokens go back to the spares afterwards: a long text cuts thousands
    // of them, and the same few objects (and their text buffers) serve every
    // command.
    ListDataElement params;
    size_t pos = 0;
    // false: at the top level a ')' is an error rather than an end.
    bool ok = ParseList(command, params, false, pos);
    if (ok && !params.mElements.empty()) {
        // A command whose first element is a list has no command word.
        ok = params.mElements[0]->mIsList ? Error(kMsgMissingCommand) : HandleCommand(params);
    }
    // Runs on success and on failure, leaving params empty so its destructor deletes nothing that
    // now sits in the spares.
    Recycle(params);
    return ok;
}

// pos is shared with the recursive calls: an inner call returns with pos on its ')', and the outer
// loop's ++pos steps past it.
bool DescParserW::ParseList(const std::wstring& text, ListDataElement& target, bool insideList,
                            size_t& pos, int depth) {
    SingleDataElementW* token = nullptr;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool escape = false;
    // A token is created on its first character, so runs of separators make no empty tokens.
    auto add = [&](wchar_t c) {
        if (!token) {
            token = NewToken();
            target.mElements.push_back(token);
        }
        token->mString.push_back(c);
    };
    for (; pos < text.size(); ++pos) {
        const wchar_t c = text[pos];
        // The escaped character is taken literally and the backslash itself is dropped; a
        // backslash at the very end adds nothing.
        if (escape) {
            add(c);
            escape = false;
            continue;
        }
        if (c == L'\\') {
            escape = true;
            continue;
        }
        // Quotes stay in the token so that IsImmediate and Unquote see them later; a quote after
        // other characters, as in a'b, continues the same token.
        if (c == L'\'' && !doubleQuote) {
            singleQuote = !singleQuote;
            add(c);
            continue;
        }
        if (c == L'"' && !singleQuote) {
            doubleQuote = !doubleQuote;
            add(c);
            continue;
        }
        if (singleQuote || doubleQuote) {
            add(c);
            continue;
        }
        if (c == L')') {
            if (insideList) {
                return true;
            }
            return Error(kMsgListEnd);
        }
        // A '(' right after token characters, as in a(, is refused; a separator has to come first.
        // depth is 0 at the command, so at most kMaxListDepth lists can nest.
        if (c == L'(') {
            if (token) {
                return Error(kMsgListStart);
            }
            if (depth >= kMaxListDepth) {
                return Error(kMsgTooDeep);
            }
            // The list joins target before it is filled, so on a failure it goes back to the
            // spares with the rest through Recycle.
            ListDataElement* list = NewList();
            target.mElements.push_back(list);
            ++pos;
            if (!ParseList(text, *list, true, pos, depth + 1)) {
                return false;
            }
            continue;
        }
        if (IsSeparator(c)) {
            token = nullptr;
            continue;
        }
        add(c);
    }
    // Checked only at the end of the text: a quote left open swallows every later ')'.
    if (singleQuote) {
        return Error(kMsgSingleQuotes);
    }
    if (doubleQuote) {
        return Error(kMsgDoubleQuotes);
    }
    if (insideList) {
        return Error(kMsgUnterminatedList);
    }
    return true;
}

// Leading digits, signs and quotes mark immediate values, which DerefList and VisitTexts use as
// they stand instead of looking them up.
bool DescParserW::IsImmediate(const std::wstring& text) {
    if (text.empty()) {
        return false;
    }
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'\'' || c == L'"';
}

// 'it''s' gives it's: the doubled quote yields one quote and the closing one is dropped;
// characters after it are kept, so 'a'b gives ab.
std::wstring DescParserW::Unquote(const std::wstring& text) {
    if (text.empty() || (text[0] != L'\'' && text[0] != L'"')) {
        return text;
    }
    const wchar_t quote = text[0];
    std::wstring result;
    result.reserve(text.size());
    // After the opening quote a doubled quote stands for one; any other is dropped.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != quote) {
            result.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == quote) {
            result.push_back(quote);
            ++i;
        }
    }
    return result;
}

// A list holding a and a list of b and c prints as (a, (b, c)); null gives the empty text.
std::wstring DescParserW::DataElementToString(const DataElement* element) {
    if (!element) {
        return std::wstring();
    }
    if (!element->mIsList) {
        return static_cast<const SingleDataElementW*>(element)->mString;
    }
    const auto* list = static_cast<const ListDataElement*>(element);
    std::wstring result = L"(";
    for (size_t i = 0; i < list->mElements.size(); ++i) {
        if (i > 0) {
            result += L", ";
        }
        result += DataElementToString(list->mElements[i]);
    }
    result += L")";
    return result;
}

// Appends to target without clearing it, from newly allocated elements rather than spares; on an
// error the elements added so far stay in target, which owns them.
bool DescParserW::DerefList(const ListDataElement& source, ListDataElement& target) {
    for (const DataElement* element : source.mElements) {
        if (element->mIsList) {
            auto* list = new ListDataElement();
            target.mElements.push_back(list);
            if (!DerefList(*static_cast<const ListDataElement*>(element), *list)) {
                return false;
            }
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElementW*>(element)->mString;
        if (text.empty()) {
            continue;
        }
        if (text[0] == L'\'' || text[0] == L'"') {
            target.mElements.push_back(new SingleDataElementW(Unquote(text)));
        } else if (IsImmediate(text)) {
            target.mElements.push_back(new SingleDataElementW(text));
        } else if (DataElement* value = GetDefine(text)) {
            target.mElements.push_back(value->Duplicate());
        } else {
            return Error(DerefMessage(text));
        }
    }
    return true;
}

// A name with a single-value define yields that value unquoted; any other token, an unknown name
// included, is unquoted as it stands and still succeeds.
bool DescParserW::DataToString(const DataElement* element, std::wstring& out) {
    if (!element || element->mIsList) {
        return false;
    }
    const std::wstring& text = static_cast<const SingleDataElementW*>(element)->mString;
    if (const DataElement* value = GetDefine(text)) {
        if (value->mIsList) {
            return false;
        }
        out = Unquote(static_cast<const SingleDataElementW*>(value)->mString);
        return true;
    }
    out = Unquote(text);
    return true;
}

bool DescParserW::DataToList(const DataElement* element, ListDataElement& out) {
    // For a given list ListOf dereferences straight into out, so only a define's list needs the
    // deep-copy assignment, which replaces what out held.
    const ListDataElement* list = ListOf(element, out);
    if (list && list != &out) {
        out = *list;
    }
    return list != nullptr;
}

const ListDataElement* DescParserW::ListOf(const DataElement* element, ListDataElement& scratch) {
    if (!element) {
        return nullptr;
    }
    if (element->mIsList) {
        // A given list is appended into scratch; on failure scratch keeps whatever was added
        // before the error.
        return DerefList(*static_cast<const ListDataElement*>(element), scratch) ? &scratch
                                                                                 : nullptr;
    }
    // A single token counts only when it names a list define; an immediate or an unknown name
    // gives null without an error.
    const DataElement* value = GetDefine(static_cast<const SingleDataElementW*>(element)->mString);
    if (!value || !value->mIsList) {
        return nullptr;
    }
    return static_cast<const ListDataElement*>(value);
}

bool DescParserW::DataToStringVector(const DataElement* element, std::vector<std::wstring>& out) {
    out.clear();
    const bool ok = VisitTexts(element, [&out](const std::wstring& text) {
        out.push_back(text);
        return true;
    });
    if (!ok) {
        out.clear();
    }
    return ok;
}

template <typename Visit> bool DescParserW::VisitTexts(const DataElement* element, Visit&& visit) {
    // After a text the visitor refuses, the rest is still walked for the
    // errors a later item reports, as when every text was gathered first.
    bool accepted = true;
    // Once visit refuses, it is not called again, but the walk goes on.
    auto offer = [&](const std::wstring& text) {
        if (accepted && !visit(text)) {
            accepted = false;
        }
    };
    // Null fails without setting an error.
    if (!element) {
        return false;
    }
    if (element->mIsList) {
        // Straight from the tokens, as DerefList would give them; a list
        // inside (given or through a define) takes the general way below.
        const auto& source = *static_cast<const ListDataElement*>(element);
        bool nested = false;
        for (const DataElement* item : source.mElements) {
            if (item->mIsList) {
                nested = true;
                break;
            }
            const std::wstring& text = static_cast<const SingleDataElementW*>(item)->mString;
            if (text.empty()) {
                continue;
            }
            if (text[0] == L'\'' || text[0] == L'"') {
                offer(Unquote(text));
            } else if (IsImmediate(text)) {
                offer(text);
            } else if (const DataElement* value = GetDefine(text)) {
                if (value->mIsList) {
                    nested = true;
                    break;
                }
                offer(static_cast<const SingleDataElementW*>(value)->mString);
            } else {
                // An unknown name stops the walk at once with its error; texts already handed to
                // visit stay with it.
                return Error(DerefMessage(text));
            }
        }
        if (!nested) {
            return accepted;
        }
        ListDataElement list;
        (void)DerefList(source, list);
        return false; // an item is a list (after any error DerefList reports)
    }
    // A single token must name a define, so even an immediate such as 5 fails with the dereference
    // error; a single-value define gives false without one.
    const std::wstring& name = static_cast<const SingleDataElementW*>(element)->mString;
    const DataElement* value = GetDefine(name);
    if (!value) {
        return Error(DerefMessage(name));
    }
    if (!value->mIsList) {
        return false;
    }
    const auto& list = *static_cast<const ListDataElement*>(value);
    // A list define's items were dereferenced when it was defined, so they are offered as stored.
    for (const DataElement* item : list.mElements) {
        if (item->mIsList) {
            return false;
        }
        offer(static_cast<const SingleDataElementW*>(item)->mString);
    }
    return accepted;
}

bool DescParserW::DataToIntVector(const DataElement* element, std::vector<int>& out) {
    return ConvertTexts(element, out, WStringToInt);
}

bool DescParserW::DataToFloatVector(const DataElement* element, std::vector<float>& out) {
    return ConvertTexts(element, out, WStringToFloat);
}

template <typename T>
bool DescParserW::ConvertTexts(const DataElement* element, std::vector<T>& out,
                               bool (*convert)(const std::wstring&, T&)) {
    // Each number is read from its token where it stands, no text copied.
    out.clear();
    // A text that fails to convert makes visit refuse; later texts are not converted but can still
    // report a dereference error, and out is emptied.
    const bool ok = VisitTexts(element, [&out, convert](const std::wstring& text) {
        T value{};
        if (!convert(text, value)) {
            return false;
        }
        out.push_back(value);
        return true;
    });
    if (!ok) {
        out.clear();
    }
    return ok;
}
