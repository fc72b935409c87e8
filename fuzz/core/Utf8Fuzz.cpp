#include "engine/core/File.h"
#include "engine/core/StringUtils.h"
#include "fuzz/support/FuzzSupport.h"

#include <string>

// The project's own UTF-8 over any bytes read from a file: decoding, the
// validity check the XML guard uses, encoding back and the wide-text helpers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("user:text.txt", data, size);
    TFile file;
    if (!file.Open("user:text.txt", false)) {
        return 0;
    }
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != 1) {
        return 0;
    }
    (void)IsValidUtf8(bytes);
    const std::wstring wide = Utf8ToWString(bytes);
    (void)Utf8ToWString(WStringToUtf8(wide));
    (void)WStringToString(StringToWString(bytes));
    (void)ToUpperW(wide);
    int number = 0;
    float real = 0.0f;
    (void)WStringToInt(wide, number);
    (void)WStringToFloat(wide, real);
    return 0;
}
