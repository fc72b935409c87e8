#include "engine/core/IniFile.h"
#include "fuzz/support/FuzzSupport.h"

// INI text read through IniFile_t::Load, every value read back in each form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("fuzz.ini", data, size);
    IniFile_t ini;
    ini.Load("fuzz.ini", true);
    if (const IniSection_t* section = ini.FindSection("Default")) {
        for (const auto& [key, value] : section->Values()) {
            (void)section->GetInt(key, 0);
            (void)section->GetFloat(key, 0.0f);
        }
    }
    return 0;
}
