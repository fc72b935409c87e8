#include "engine/core/StringUtils.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <string>

// The project's own UTF-8: any bytes decode, and what decodes encodes back to
// the same code points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = Utf8ToWString(bytes);
    const std::string again = WStringToUtf8(wide);
    if (Utf8ToWString(again) != wide) {
        std::abort();
    }
    (void)WStringToString(StringToWString(bytes));
    (void)ToUpperW(wide);
    int number = 0;
    float real = 0.0f;
    (void)WStringToInt(wide, number);
    (void)WStringToFloat(wide, real);
    return 0;
}
