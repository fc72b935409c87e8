#pragma once

#include <map>
#include <string>
#include <vector>

// One parameter value of a font descriptor command: a single token or a list.
class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;

    // A deep copy owned by the caller.
    virtual DataElement* Duplicate() const { return nullptr; }

    bool mIsList = false;
};

class SingleDataElementW final : public DataElement {
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::wstring text) : DataElement(false), mString(std::move(text)) {}

    DataElement* Duplicate() const override { return new SingleDataElementW(mString); }

    std::wstring mString;
};

// Owns its elements; copies are deep.
class ListDataElement final : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ~ListDataElement() override;
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);

    DataElement* Duplicate() const override { return new ListDataElement(*this); }
    void Clear();

    std::vector<DataElement*> mElements;
};

// Reads a font descriptor: "Command param param ...;" with '#' comment lines,
// quoted tokens, parenthesised lists and case-insensitive Defines. Each
// command is handed to HandleCommand of the subclass.
class DescParserW {
public:
    // Deepest list nesting the tokenizer accepts.
    static constexpr int kMaxListDepth = 64;

    DescParserW() = default;
    virtual ~DescParserW();
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;

    // Reads and runs a whole file (logical path). True when it opened and every
    // command succeeded; a failing command stops the reading, earlier ones keep
    // their effect. UTF-16 files are recognised by their byte-order mark.
    bool LoadDescriptor(const std::string& path);
    // Runs the commands of a text already decoded (the file reader's second half).
    bool LoadDescriptorText(const std::wstring& text);
    bool ParseCommand(const std::wstring& command);
    // Cuts text into target from pos; insideList: a ')' ends the call.
    bool ParseList(const std::wstring& text, ListDataElement& target, bool insideList, size_t& pos,
                   int depth = 0);

    bool DataToString(const DataElement* element, std::wstring& out);
    bool DataToList(const DataElement* element, ListDataElement& out);
    // DataToList without the copy: a define's own list, or the given list
    // dereferenced into scratch; null where DataToList fails. The define's
    // list stays valid until the defines change.
    const ListDataElement* ListOf(const DataElement* element, ListDataElement& scratch);
    bool DataToStringVector(const DataElement* element, std::vector<std::wstring>& out);
    bool DataToIntVector(const DataElement* element, std::vector<int>& out);
    bool DataToFloatVector(const DataElement* element, std::vector<float>& out);
    bool DerefList(const ListDataElement& source, ListDataElement& target);

    // Define names are stored upper-case; an existing value is deleted first.
    void SetDefine(const std::wstring& name, DataElement* value);
    // The "Define NAME VALUE" command: list values are stored dereferenced, a
    // single value naming a define copies that define's value.
    bool HandleDefine(ListDataElement& params);

    static std::wstring DataElementToString(const DataElement* element);
    static bool IsImmediate(const std::wstring& text);
    static std::wstring Unquote(const std::wstring& text);

    const std::wstring& GetError() const { return mError; }
    // 1-based line on which the command being run (or the failing one) began.
    int GetCommandLine() const { return mCommandLine; }
    // Commands cut so far; tells one command's messages from the next one's.
    int GetCommandCount() const { return mCommandCount; }

    // Called with each error message; returns false so callers can return it.
    virtual bool Error(const std::wstring& message);
    virtual DataElement* GetDefine(const std::wstring& name);
    // Runs one command; element 0 of the list is the command word.
    virtual bool HandleCommand(ListDataElement& params) = 0;

private:
    bool RunDescriptorText(const std::wstring& text);
    // Tokens and lists for ParseList, reused from earlier commands when there are any.
    SingleDataElementW* NewToken();
    ListDataElement* NewList();
    // Moves every element of list (nested ones too) to the spares; list ends empty.
    void Recycle(ListDataElement& list);
    void ReleaseSpares();

    std::vector<SingleDataElementW*> mSpareTokens;
    std::vector<ListDataElement*> mSpareLists;

    // Hands each text of a single value or list to visit (quoted ones
    // unquoted, names through the defines), as DataToStringVector gathers
    // them; false as it would fail, or when visit refused one.
    template <typename Visit>
    bool VisitTexts(const DataElement* element, Visit&& visit);
    template <typename T>
    bool ConvertTexts(const DataElement* element, std::vector<T>& out,
                      bool (*convert)(const std::wstring&, T&));

protected:
    std::wstring mError;
    std::wstring mCommand;
    std::map<std::wstring, DataElement*> mDefines;
    int mCommandLine = 0;
    int mCommandCount = 0;
};
